/*
 * Edits the pen widths, line styles, colours and fonts of the print settings one part at a time,
 * and draws a live miniature page from them. The part list, together with the channel and graph
 * combos, decides which fields of m_settings SetupPart binds to the m_width, m_type, m_xyType,
 * m_font, m_fontSize and m_colour pointers. The width, type, font and colour handlers write
 * through those pointers, so SetupPart must run after every change of part, channel or check. Each
 * edit invalidates the preview child, whose OnPaint calls DrawPreview to redraw the page through a
 * CGaugePlotter. The selected part and channels are read from the profile when the dialog starts
 * and written back in the destructor.
 */
#include "print/ui/PrintAdvancedDlg.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/ProfileValues.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CPaintDC.h"
#include "print/plot/GaugePlotter.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/Messages.h"

namespace {
constexpr const char* kSection = "Print";
constexpr int kAnalogChannels = kPrintAnalogColours;  // 0..287

struct PartItem {
    UINT text;
    int part;
};
// Each entry pairs a string resource with the part code that is stored as the list item's data.
// The list adds them in array order after the trace parts.
constexpr PartItem kGridParts[] = {{28035, 3}, {28036, 4}, {28037, 5}, {28038, 6}, {28039, 7}, {28040, 8}, {28041, 9}};
constexpr PartItem kTimeFontParts[] = {{28042, 10}, {28043, 11}};
constexpr PartItem kLastParts[] = {{28044, 12}, {28045, 13}, {28046, 14}, {28047, 15}};

// The position in the width list is the stored pen width, 0..4. The preview multiplies it by 20
// before giving it to the plotter.
constexpr const char* kWidths[] = {"0.1mm", "0.2mm", "0.3mm", "0.4mm", "0.5mm"};
constexpr const char* kTypes[] = {"Solid Line", "Dot Line"};
constexpr const char* kXyTypes[] = {"Dot", "Line", "Marker1", "Marker2", "Marker3", "Marker4",
                                    "Marker5", "Marker6", "Marker7", "Marker8"};

// The miniature page, in 0.01 mm: 120 x 64 mm on screen.
constexpr int kPreviewWidthMm = 120, kPreviewHeightMm = 64;
constexpr int kFrameInset = 2;  // pixels of the sunken frame around the preview window

// The sample traces of the miniature: 60 samples across ten divisions.
double SineAt(void*, std::int64_t i) { return 1.8 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 60); }
// Rises from -2 at sample 0 to -0.8 at sample 60, so the pulse marker stands below the graph's
// middle.
double RampAt(void*, std::int64_t i) { return static_cast<double>(i) * 1.2 / 60 - 2.0; }
// 100 samples make one turn, so the 101 points drawn end where the circle began.
double CircleX(void*, std::int64_t i) { return 1.8 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 100); }
double CircleY(void*, std::int64_t i) { return 1.8 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / 100); }
// Gives the minimum and maximum of F over first..last inclusive; DrawTrace takes this as the range
// callback alongside the sample function.
template <double (*F)(void*, std::int64_t)>
void RangeOf(void* c, std::int64_t first, std::int64_t last, double* lo, double* hi) {
    *lo = *hi = F(c, first);
    for (std::int64_t i = first + 1; i <= last; ++i) {
        *lo = std::min(*lo, F(c, i));
        *hi = std::max(*hi, F(c, i));
    }
}
// High when the sample's last decimal digit is 3..6, i.e. a pulse of four samples in every ten.
unsigned LogicAt(void*, std::int64_t i) { return i % 10 >= 3 && i % 10 <= 6 ? 1u : 0u; }
// Bit 1 records a low sample and bit 2 a high one, and the loop stops once both are seen. Both
// give 0xFFFFFFFF, only high gives 1, and only low or an empty range gives 0.
unsigned LogicRange(void* c, std::int64_t first, std::int64_t last) {
    unsigned seen = 0;
    for (std::int64_t i = first; i <= last && seen != 3; ++i)
        seen |= LogicAt(c, i) ? 2u : 1u;
    return seen == 3 ? 0xFFFFFFFFu : seen == 2 ? 1u : 0u;
}

// The grid starts at the area's x0 and y0 and uses the given division steps. Widths are scaled by
// 20, and five subdivisions per division carry the dot colour.
PlotGrid PreviewGrid(const PrintSettings& s, const PlotArea& area, double xStep, double yStep) {
    PlotGrid g;
    g.area = area;
    g.xOrigin = area.x0, g.xStep = xStep, g.yOrigin = area.y0, g.yStep = yStep;
    g.flags = s.GridFlagFrame | s.GridFlagVLine | s.GridFlagHLine | kGridSubDots;
    g.background = s.GridBack;
    g.frameWidth = s.GridFrameWidth * 20, g.frameColour = s.GridFrame;
    g.lineWidth = s.GridLineWidth * 20, g.lineColour = s.GridLine;
    g.subX = g.subY = 5;
    g.dotColour = s.GridDot;
    return g;
}

// Left gauges tick from the area's y0 and bottom gauges from x0, one unit per tick. The left side
// gets a larger second spacing (1000 against 300).
PlotGauge PreviewGauge(const PrintSettings& s, const PlotArea& area, int side, int channel, COLORREF text) {
    PlotGauge v;
    v.area = area;
    v.channel = channel;
    v.flags = side | kAxisEveryMajor;
    v.tickOrigin = side == kAxisLeft ? area.y0 : area.x0;
    v.tickStep = 1;
    v.subdivisions = 2;
    v.gap = 50, v.tickLength = 100, v.spacing1 = 30;
    v.spacing2 = side == kAxisLeft ? 1000 : 300;
    v.spacing3 = 300;
    v.penWidth = s.GaugePenWidth * 20, v.penColour = s.GaugePen;
    v.unit.str().assign(1, 'V'); // GCC 12 warns falsely (-Wrestrict) on the literal assignment here
    v.font = s.GaugeLogFont, v.fontSize = s.GaugeFontSize;
    v.fontColour = text;
    return v;
}
} // namespace

CPrintAdvancedDlg::CPrintAdvancedDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Keeps only the channels whose record has both m_bStored and m_bUsed2 set, paired with their
// channel numbers so that the combo can map names back to channels.
void CPrintAdvancedDlg::SetAnalogChannels(const CWaveHeadInfo& head) {
    std::vector<std::pair<CString, int>> channels;
    for (int ch = 0; ch < kAnalogChannels; ++ch) {
        const AnalogChannelRecord& r = head.AnalogCh(0, ch);
        if (r.m_bStored && r.m_bUsed2)
            channels.emplace_back(r.m_strName, ch);
    }
    SetAnalogChannels(std::move(channels));
}

// Writes nothing unless OnInitDialog ran. m_part is a position in the list, and the list's order
// differs between the two modes, so the value goes under a key chosen by XyMode.
CPrintAdvancedDlg::~CPrintAdvancedDlg() {
    if (!m_started)
        return;  // never shown: nothing was chosen
    WriteProfileInt(kSection, XyMode() ? "SelectPartXY" : "SelectPart", m_part);
    WriteProfileInt(kSection, "AnalogCh", m_analogCh);
    WriteProfileInt(kSection, "PulseCh", m_pulseCh);
    WriteProfileInt(kSection, "LogicCh", m_logicCh);
    WriteProfileInt(kSection, "Graph", m_graph);
}

void CPrintAdvancedDlg::Show(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void CPrintAdvancedDlg::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on ? TRUE : FALSE);
}

// Returns the part code stored as the selected row's data. With no list or no selection it returns
// -1, and SetupPart then binds nothing.
int CPrintAdvancedDlg::SelectedPart() const {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PART));
    if (!list || list->GetCurSel() < 0)
        return -1;
    return static_cast<int>(list->GetItemData(list->GetCurSel()));
}

// Only the pulse channel is clamped at load. FillLists clamps the analog channel, and SetupPart
// returns early while any other choice is out of range.
BOOL CPrintAdvancedDlg::OnInitDialog() {
    m_part = static_cast<int>(GetProfileInt(kSection, XyMode() ? "SelectPartXY" : "SelectPart", 0));
    m_analogCh = static_cast<int>(GetProfileInt(kSection, "AnalogCh", 0));
    m_pulseCh = std::max(0, static_cast<int>(GetProfileInt(kSection, "PulseCh", 0)));
    m_logicCh = static_cast<int>(GetProfileInt(kSection, "LogicCh", 0));
    m_graph = static_cast<int>(GetProfileInt(kSection, "Graph", 0));
    m_started = true;
    m_swatch.SubclassDlgItem(IDC_COLOR, this);
    m_parts.SubclassDlgItem(IDC_PART, this);
    constexpr int kComboIds[] = {IDC_ANALOG_CH, IDC_PULSE_CH, IDC_LOGIC_CH, IDC_GRAPH, IDC_WIDTH, IDC_TYPE, IDC_XY_TYPE};
    for (size_t i = 0; i < std::size(kComboIds); ++i)
        m_combos[i].SubclassDlgItem(kComboIds[i], this);
    const BOOL r = CDialog::OnInitDialog();
    FillLists();
    // A ColorMode outside 0..2 checks the first radio, but m_settings.ColorMode keeps its value
    // until a radio is clicked.
    const int mode = m_settings.ColorMode >= 0 && m_settings.ColorMode <= 2 ? m_settings.ColorMode : 0;
    CheckRadioButton(IDC_COLOR_MODE, IDC_COLOR_MODE + 2, IDC_COLOR_MODE + mode);
    CheckDlgButton(IDC_EACH_CH, m_settings.FixedWidthColor ? 1 : 0);
    CheckDlgButton(IDC_EACH_GRAPH, m_settings.FixedWidthColorXY ? 1 : 0);
    CheckDlgButton(IDC_FIT_GAUGE, m_settings.GaugeObeyWaveColor ? 1 : 0);
    SetDlgItemText(IDC_HEADER, m_settings.PrtHeaderFormat.GetString());
    // SetupPart runs before the preview window exists, so its RedrawPreview finds no handle and
    // does nothing. CreatePreview then creates the child that paints the page.
    SetupPart();
    CreatePreview();
    return r;
}

// At 96 dpi, the 120 mm width is 120 * 96 / 25.4 = 453.5, rounded to 454 px, and the 64 mm height
// rounds to 242 px. The frame grows by the inset on each side, to 458 x 246. With no frame control
// or widget, no preview is made.
void CPrintAdvancedDlg::CreatePreview() {
    CWnd* frame = GetDlgItem(IDC_PREVIEW);
    if (!frame || !frame->GetWidget())
        return;
    // 120 x 64 mm at the display's resolution; the dialog's layout grows around it.
    CClientDC screen(this);
    const int dpiX = std::max(1, screen.GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, screen.GetDeviceCaps(LOGPIXELSY));
    const int w = static_cast<int>(std::lround(kPreviewWidthMm * dpiX / 25.4));
    const int h = static_cast<int>(std::lround(kPreviewHeightMm * dpiY / 25.4));
    frame->GetWidget()->setFixedSize(w + 2 * kFrameInset, h + 2 * kFrameInset);
    // m_owner lets the child's OnPaint call back into DrawPreview.
    m_preview.m_owner = this;
    m_preview.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(kFrameInset, kFrameInset, kFrameInset + w, kFrameInset + h),
                     frame, 0xFFFF);
    CenterWindow();
}

void CPrintAdvancedDlg::CPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A child with no owner paints nothing.
    if (m_owner)
        m_owner->DrawPreview(&dc, client);
}

void CPrintAdvancedDlg::RedrawPreview() {
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate();
}

// Converts the client rectangle from pixels to 0.01 mm at the device's resolution, so the
// coordinates below are in 0.01 mm of a 120 x 64 mm page. E.g. 454 px at 96 dpi gives 454 * 2540 /
// 96 = 12012.
void CPrintAdvancedDlg::DrawPreview(CDC* dc, const RECT& rect) {
    if (!dc)
        return;  // no device: nothing to draw on
    if (!m_plotter)
        m_plotter = std::make_unique<CGaugePlotter>();
    CGaugePlotter& p = *m_plotter;
    // The plotter is kept between paints, so its caches and state are cleared before it is
    // attached to this paint's device.
    p.ClearCaches();
    p.Reset();
    p.Attach(dc, dc);
    // Gauge and label texts go over the grid, never on boxes of their own.
    const int oldBkMode = dc->SetBkMode(TRANSPARENT);
    const int dpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    const int left = static_cast<int>(std::lround(rect.left * 2540.0 / dpiX));
    const int top = static_cast<int>(std::lround(rect.top * 2540.0 / dpiY));
    const int W = static_cast<int>(std::lround((rect.right - rect.left) * 2540.0 / dpiX));
    const int H = static_cast<int>(std::lround((rect.bottom - rect.top) * 2540.0 / dpiY));
    p.SetArea(RECT{left, top, left + W, top + H});
    p.SetRotation(0);
    p.SetScalePercent(100);
    p.SetOffset(0, 0);
    // ColorMode 1 selects grey, 2 selects mono, and any other value leaves colour.
    if (m_settings.ColorMode == 1)
        p.SetGrayMode();
    else if (m_settings.ColorMode == 2)
        p.SetMonoMode();
    PlotArea page;
    page.right = W, page.bottom = H;
    p.MapRect(page);
    p.FillRect(RECT{0, 0, W, H}, GetSysColor(COLOR_BTNFACE));
    // The sheet with its shadow.
    p.FillRect(RECT{1300, 400, 10700, 6350}, GetSysColor(COLOR_BTNSHADOW));
    // The sheet is 94 x 59.5 mm, and its shadow is the same size moved 3 mm right and down.
    p.FillRect(RECT{1000, 100, 10400, 6050}, RGB(255, 255, 255));
    // A negative font index means no font was made, and the header is then skipped.
    const int headerFont = p.AddFont(&m_settings.HeaderLogFont, m_settings.HeaderFontSize, 0);
    const CString header = LoadStringResource(28008) + (XyMode() ? "    100ms/DIV" : "    1s/DIV (100ms x1/10)");
    if (headerFont >= 0)
        p.DrawText(header, m_settings.HeaderFont, RECT{1700, 400, 10100, 1200}, kAlignStart | kAlignMiddle, headerFont);
    if (XyMode())
        DrawXyPreview(p);
    else
        DrawTimePreview(p);
    // The plotter's device changes are undone first; then the background mode saved at the start
    // is put back.
    p.RestoreDC();
    dc->SetBkMode(oldBkMode);
}

// Without the each-channel check, every trace gets pen width 0 and a fixed colour (red for analog
// and pulse, blue for logic), and the markers read CH1, P1 and A1.
void CPrintAdvancedDlg::DrawTimePreview(CGaugePlotter& p) {
    const PrintSettings& s = m_settings;
    const bool eachCh = s.FixedWidthColor != 0;
    const int analog = std::clamp(m_analogCh, 0, kPrintAnalogColours - 1);
    const int pulse = std::clamp(m_pulseCh, 0, kPrintPulseColours - 1);
    const int logic = std::clamp(m_logicCh, 0, kPrintLogicColours - 1);
    PlotArea graph;
    // The graph is 60 x 40 mm and spans samples 0..60 across and -2..2 up. Steps of 6 and 0.5 give
    // ten by eight divisions.
    graph.left = 3200, graph.top = 1200, graph.right = 9200, graph.bottom = 5200;
    graph.x0 = 0, graph.x1 = 60, graph.y0 = -2, graph.y1 = 2;
    const PlotGrid grid = PreviewGrid(s, graph, 6, 0.5);
    p.DrawFrameAndGrid(grid);
    GaugeTextFormat time;
    time.area = graph;
    time.tickOrigin = 0, time.tickStep = 6;
    time.flags = 17826120;
    time.gap = 50, time.spacing2 = 600;
    // Six samples per one-second division give 1/6 s per sample.
    time.secondsPerDivision = 1, time.secondsPerPoint = 1.0 / 6;
    time.font = s.TGaugeLogFont, time.fontSize = s.TGaugeFontSize, time.fontColour = s.TGaugeFont;
    time.penWidth = s.GaugePenWidth * 20, time.penColour = s.GaugePen;
    p.DrawAxes(time);
    // The gauge text takes this trace colour when GaugeObeyWaveColor is set, and the gauge font
    // colour otherwise.
    const COLORREF analogColour = eachCh ? s.Wave[analog] : RGB(255, 0, 0);
    p.DrawGauges(PreviewGauge(s, graph, kAxisLeft, eachCh ? analog : 0,
                              s.GaugeObeyWaveColor ? analogColour : s.GaugeFont));

    PlotTrace t;
    t.area = graph;
    t.origin = 0, t.end = 60, t.step = 1;
    // The ramp is drawn before the sine, so the analog trace lies on top. pulseColour is saved
    // because t is reused.
    t.penWidth = eachCh ? s.PulsePenWidth[pulse] * 20 : 0;
    t.colour = eachCh ? s.PulseWave[pulse] : RGB(255, 0, 0);
    p.DrawTrace(t, &RampAt, &RangeOf<RampAt>, nullptr);
    const COLORREF pulseColour = t.colour;
    t.penWidth = eachCh ? s.WavePenWidth[analog] * 20 : 0;
    t.colour = analogColour;
    p.DrawTrace(t, &SineAt, &RangeOf<SineAt>, nullptr);
    PlotLogicTrace l;
    l.area = graph;
    l.origin = 0, l.end = 60, l.step = 1;
    l.lowY = 700, l.levelHeight = 400;
    l.penWidth = eachCh ? s.LogicWavePenWidth[logic] * 20 : 0;
    l.colour = eachCh ? s.LogicWave[logic] : RGB(0, 0, 255);
    p.DrawLogicTrace(l, &LogicAt, &LogicRange, nullptr);

    // Channel markers right of the graph, standing on each trace's last level.
    PlotArea page;
    page.right = 12000, page.bottom = 6400;
    // The markers and the info line lie outside the graph area, so the plotter is mapped to the
    // whole 120 x 64 mm page again.
    p.MapRect(page);
    const int markerFont = p.AddFont(&s.ChMarkerLogFont, s.ChMarkerFontSize, 0);
    // Each marker is a 5 mm arrow pointing up at x = 93.5 mm, with its label to the right. A
    // failed pen or font skips it.
    auto marker = [&](int y, COLORREF colour, const CString& label) {
        const int pen = p.AddPen(0, colour);
        if (pen < 0 || markerFont < 0)
            return;
        constexpr int x = 9350;
        p.DrawLine(x, y, x, y - 500, pen);
        p.DrawLine(x - 75, y - 300, x, y - 500, pen);
        p.DrawLine(x + 75, y - 300, x, y - 500, pen);
        p.DrawText(label, colour, RECT{x + 100, y - 500, x + 1000, y}, kAlignStart | kAlignMiddle, markerFont);
    };
    // Measures a value's height from the graph top: 2 is at the top and -2 at 4000 below it. E.g.
    // RampAt(60) = -0.8 gives 1200 + 2.8 / 4 * 4000 = 4000.
    auto levelY = [&](double v) { return graph.top + static_cast<int>((graph.y1 - v) / (graph.y1 - graph.y0) * 4000); };
    // Logic labels group four bits under each letter. Channel 5 gives 'A' + 1 = B and 5 % 4 + 1 =
    // 2, so B2; the % 8 keeps the letter within A..H.
    marker(graph.top + l.lowY, l.colour,
           eachCh ? CString::Formatted("%c%d", 'A' + logic / 4 % 8, logic % 4 + 1) : CString("A1"));
    marker(levelY(RampAt(nullptr, 60)), pulseColour, CString::Formatted("P%d", eachCh ? pulse + 1 : 1));
    marker(levelY(SineAt(nullptr, 60)), analogColour, CString::Formatted("CH%d", eachCh ? analog + 1 : 1));
    const int infoFont = p.AddFont(&s.ChInfoLogFont, s.ChInfoFontSize, 0);
    if (infoFont >= 0)
        p.DrawText(CString::Formatted("CH%d    2V fs ( 500mV x1 )    50%%    OFF", eachCh ? analog + 1 : 1), s.ChInfoFont,
                   RECT{3200, 5300, 10300, 6000}, kAlignStart | kAlignMiddle, infoFont);
}

// The X-Y graph is a 40 x 40 mm square over -2..2 on both axes. Gauge text is blue when
// GaugeObeyWaveColor is set.
void CPrintAdvancedDlg::DrawXyPreview(CGaugePlotter& p) {
    const PrintSettings& s = m_settings;
    const bool eachGraph = s.FixedWidthColorXY != 0;
    const int graphNo = std::clamp(m_graph, 0, kPrintXyColours - 1);
    PlotArea graph;
    graph.left = 4200, graph.top = 1200, graph.right = 8200, graph.bottom = 5200;
    graph.x0 = -2, graph.x1 = 2, graph.y0 = -2, graph.y1 = 2;
    p.DrawFrameAndGrid(PreviewGrid(s, graph, 0.5, 0.5));
    const COLORREF text = s.GaugeObeyWaveColor ? RGB(0, 0, 255) : s.GaugeFont;
    p.DrawGauges(PreviewGauge(s, graph, kAxisLeft, 1, text));
    p.DrawGauges(PreviewGauge(s, graph, kAxisBottom, 0, text));
    PlotXyTrace t;
    t.area = graph;
    t.count = 101;
    t.penWidth = eachGraph ? s.XYWavePenWidth[graphNo] * 20 : 0;
    t.colour = eachGraph ? s.XYWave[graphNo] : RGB(255, 0, 0);
    // Style 1 draws a joined curve. Styles 2..9 use marker shapes 1..8, and 0 or any out-of-range
    // style uses marker index 0. Without the each-graph check, the style is 1.
    const int style = eachGraph ? s.XYLine[graphNo] : 1;
    if (style == 1)
        p.DrawGraph(t, &CircleX, &CircleY, nullptr, nullptr);
    else
        p.DrawGraphMarkers(t, style >= 2 && style <= 9 ? style - 1 : 0, &CircleX, &CircleY, nullptr);
    PlotArea page;
    page.right = 12000, page.bottom = 6400;
    p.MapRect(page);
    const int infoFont = p.AddFont(&s.ChInfoLogFont, s.ChInfoFontSize, 0);
    if (infoFont >= 0)
        p.DrawText(CString::Formatted("XY%d\n", eachGraph ? graphNo + 1 : 1) +
                       "X  CH1    2V fs ( 500mV x1 )    50%    OFF\nY  CH2    2V fs ( 500mV x1 )    50%    OFF",
                   s.ChInfoFont, RECT{8400, 1200, 10400, 5200}, kAlignStart | kAlignTop, infoFont);
}

// With a document, the analog combo lists the stored channels with their numbers as item data, and
// a remembered channel that is missing resets m_analogCh to 0. Without a document it lists
// CH1..CH32 with the index as data, and a remembered channel outside those leaves no selection and
// is only clamped.
void CPrintAdvancedDlg::FillLists() {
    auto fill = [this](int id, auto&& items) {
        if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            c->ResetContent();
            for (const char* s : items)
                c->AddString(s);
        }
    };
    fill(IDC_WIDTH, kWidths);
    fill(IDC_TYPE, kTypes);
    fill(IDC_XY_TYPE, kXyTypes);
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ANALOG_CH))) {
        c->ResetContent();
        if (m_haveDoc) {
            int sel = -1;
            for (const auto& [name, ch] : m_channels) {
                const int i = c->AddString(name.GetString());
                c->SetItemData(i, static_cast<DWORD_PTR>(ch));
                if (ch == m_analogCh)
                    sel = i;
            }
            c->SetCurSel(sel);
            if (sel < 0)
                m_analogCh = 0;
        } else {
            for (int i = 0; i < 32; ++i) {
                c->AddString(CString::Formatted("CH%d", i + 1).GetString());
                c->SetItemData(i, static_cast<DWORD_PTR>(i));
            }
            c->SetCurSel(m_analogCh >= 0 && m_analogCh < 32 ? m_analogCh : -1);
        }
        m_analogCh = std::clamp(m_analogCh, 0, kAnalogChannels - 1);
    }
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PULSE_CH))) {
        c->ResetContent();
        c->AddString("P1");
        c->AddString("P2");
        // The pulse, logic and graph choices are used as stored here; while any of them is out of
        // range, SetupPart returns early.
        c->SetCurSel(m_pulseCh);
    }
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LOGIC_CH))) {
        c->ResetContent();
        for (int g = 0; g < 8; ++g)
            for (int b = 1; b <= 4; ++b)
                c->AddString(CString::Formatted("%c%d", 'A' + g, b).GetString());
        c->SetCurSel(m_logicCh);
    }
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_GRAPH))) {
        c->ResetContent();
        for (int i = 1; i <= 16; ++i)
            c->AddString(CString::Formatted("XY%d", i).GetString());
        c->SetCurSel(m_graph);
    }
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PART))) {
        list->ResetContent();
        auto add = [list](UINT text, int part) {
            const int i = list->AddString(LoadStringResource(text).GetString());
            list->SetItemData(i, static_cast<DWORD_PTR>(part));
        };
        if (XyMode()) {
            add(28034, PartXy);
        } else {
            add(28032, PartAnalog);
            add(28050, PartPulse);
            add(28033, PartLogic);
        }
        for (const auto& p : kGridParts)
            add(p.text, p.part);
        if (!XyMode())
            for (const auto& p : kTimeFontParts)
                add(p.text, p.part);
        for (const auto& p : kLastParts)
            add(p.text, p.part);
        // m_part is a position in the list, and the list's order depends on XyMode.
        list->SetCurSel(m_part >= 0 && m_part < list->GetCount() ? m_part : -1);
    }
}

// Binds the edit pointers to the selected part's fields in m_settings, for the chosen channel or
// graph. It then shows, enables and selects the controls according to which pointers are set. With
// no part selected, every pointer stays null and all the editing controls are disabled.
void CPrintAdvancedDlg::SetupPart() {
    if (m_analogCh < 0 || m_analogCh >= kPrintAnalogColours || m_pulseCh < 0 || m_pulseCh >= kPrintPulseColours ||
        m_logicCh < 0 || m_logicCh >= kPrintLogicColours || m_graph < 0 || m_graph >= kPrintXyColours)
        return;  // a stored choice out of range: wait for a valid one
    const int part = SelectedPart();
    const bool eachCh = IsDlgButtonChecked(IDC_EACH_CH) != 0;
    const bool eachGraph = IsDlgButtonChecked(IDC_EACH_GRAPH) != 0;
    PrintSettings& s = m_settings;
    // Clearing the pointers first makes the handlers do nothing for whatever the new part lacks.
    m_width = m_type = m_xyType = m_fontSize = nullptr;
    m_font = nullptr;
    m_colour = nullptr;
    switch (part) {
    case PartAnalog:
        m_width = &s.WavePenWidth[m_analogCh];
        // The analog colour can be edited only with the each-channel check; pulse and logic
        // colours can always be edited.
        if (eachCh)
            m_colour = &s.Wave[m_analogCh];
        break;
    case PartPulse:
        m_width = &s.PulsePenWidth[m_pulseCh];
        m_colour = &s.PulseWave[m_pulseCh];
        break;
    case PartLogic:
        m_width = &s.LogicWavePenWidth[m_logicCh];
        m_colour = &s.LogicWave[m_logicCh];
        break;
    case PartXy:
        m_width = &s.XYWavePenWidth[m_graph];
        m_xyType = &s.XYLine[m_graph];
        if (eachGraph)
            m_colour = &s.XYWave[m_graph];
        break;
    // The type field is a flag word. The solid and dot values for this line kind are kept in
    // m_typeSolid and m_typeDot, and OnType writes one of them back.
    case PartGridFrame: m_width = &s.GridFrameWidth; m_type = &s.GridFlagFrame; m_typeSolid = 1; m_typeDot = 2; m_colour = &s.GridFrame; break;
    case PartVLine: m_width = &s.GridLineWidth; m_type = &s.GridFlagVLine; m_typeSolid = 16; m_typeDot = 32; m_colour = &s.GridLine; break;
    case PartHLine: m_width = &s.GridLineWidth; m_type = &s.GridFlagHLine; m_typeSolid = 256; m_typeDot = 512; m_colour = &s.GridLine; break;
    case PartGridDot: m_colour = &s.GridDot; break;
    case PartGridBack: m_colour = &s.GridBack; break;
    case PartGauge: m_width = &s.GaugePenWidth; m_colour = &s.GaugePen; break;
    case PartGaugeFont:
        m_font = &s.GaugeLogFont; m_fontSize = &s.GaugeFontSize;
        // With the fit-to-wave check, the gauge font takes the trace colour, so no colour is bound
        // for editing.
        if (IsDlgButtonChecked(IDC_FIT_GAUGE) == 0)
            m_colour = &s.GaugeFont;
        break;
    case PartTimeFont: m_font = &s.TGaugeLogFont; m_fontSize = &s.TGaugeFontSize; m_colour = &s.TGaugeFont; break;
    case PartChMarkerFont: m_font = &s.ChMarkerLogFont; m_fontSize = &s.ChMarkerFontSize; break;
    case PartHeaderFont: m_font = &s.HeaderLogFont; m_fontSize = &s.HeaderFontSize; m_colour = &s.HeaderFont; break;
    case PartChInfoFont: m_font = &s.ChInfoLogFont; m_fontSize = &s.ChInfoFontSize; m_colour = &s.ChInfoFont; break;
    case PartZeroPosFont: m_font = &s.ZeroPosLogFont; m_fontSize = &s.ZeroPosFontSize; break;
    case PartMarkerFont: m_font = &s.CsrValueLogFont; m_fontSize = &s.CsrValueFontSize; break;
    default: break;
    }
    const bool trace = part == PartAnalog || part == PartPulse || part == PartLogic;
    Show(IDC_EACH_CH, trace);
    Show(IDC_CH_LABEL, trace || part == PartXy);
    Show(IDC_ANALOG_CH, part == PartAnalog);
    Show(IDC_PULSE_CH, part == PartPulse);
    Show(IDC_LOGIC_CH, part == PartLogic);
    Show(IDC_EACH_GRAPH, part == PartXy);
    Show(IDC_GRAPH, part == PartXy);
    Show(IDC_FIT_GAUGE, part == PartGaugeFont);
    Show(IDC_HEADER_LABEL, part == PartHeaderFont);
    Show(IDC_HEADER, part == PartHeaderFont);
    Show(IDC_TYPE, part != PartXy);
    Show(IDC_XY_TYPE, part == PartXy);
    // The per-channel analog and per-graph X-Y pens only apply with their check.
    const bool widthOn = m_width && !(part == PartAnalog && !eachCh) && !(part == PartXy && !eachGraph);
    Enable(IDC_ANALOG_CH, eachCh);
    Enable(IDC_CH_LABEL, part != PartAnalog || eachCh);
    Enable(IDC_GRAPH, eachGraph);
    Enable(IDC_WIDTH_LABEL, widthOn);
    Enable(IDC_WIDTH, widthOn);
    // The type label is on for a grid line kind, or for the X-Y part with the each-graph check.
    const bool typeOn = m_type || (m_xyType && eachGraph);
    Enable(IDC_TYPE_LABEL, typeOn);
    Enable(IDC_TYPE, m_type != nullptr);
    Enable(IDC_XY_TYPE, m_xyType && eachGraph);
    Enable(IDC_FONT_LABEL, m_font != nullptr);
    Enable(IDC_FONT, m_font != nullptr);
    Enable(IDC_COLOR_LABEL, m_colour != nullptr);
    Enable(IDC_COLOR, m_colour != nullptr);
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_WIDTH)))
        c->SetCurSel(m_width && *m_width >= 0 && *m_width <= 4 ? *m_width : -1);
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE)))
        c->SetCurSel(m_type ? (*m_type == m_typeSolid ? 0 : 1) : -1);
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_XY_TYPE)))
        c->SetCurSel(m_xyType ? (*m_xyType >= 0 && *m_xyType <= 9 ? *m_xyType : 1) : -1);
    // When there is no colour to edit, the swatch shows the button-face colour.
    m_swatch.m_crColor = m_colour ? *m_colour : GetSysColor(COLOR_BTNFACE);
    m_swatch.Invalidate();
    RedrawPreview();
}

// The list position itself, 0..4, becomes the stored width.
void CPrintAdvancedDlg::OnWidth() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_WIDTH));
    if (m_width && c && c->GetCurSel() >= 0)
        *m_width = c->GetCurSel();
    RedrawPreview();
}

// The second entry writes the dot value, the first the solid value.
void CPrintAdvancedDlg::OnType() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    if (m_type && c && c->GetCurSel() >= 0)
        *m_type = c->GetCurSel() == 0 ? m_typeSolid : m_typeDot;
    RedrawPreview();
}

void CPrintAdvancedDlg::OnXyType() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_XY_TYPE));
    if (m_xyType && c && c->GetCurSel() >= 0)
        *m_xyType = c->GetCurSel();
    RedrawPreview();
}

void CPrintAdvancedDlg::OnFont() {
    // The font and its size pointer must both be bound. A cancelled picker changes neither.
    if (!m_font || !m_fontSize)
        return;
    FontDialogRequest request;
    request.font = *m_font;
    request.flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    request.scalableOnly = true;
    request.parent = this;
    if (!RunFontDialog(request))
        return;
    *m_font = request.font;
    // A picker that gives no size: the height at 96 pixels per inch.
    *m_fontSize = request.pointSize > 0 ? request.pointSize : std::abs(static_cast<int>(m_font->lfHeight)) * 720 / 96;
    RedrawPreview();
}

void CPrintAdvancedDlg::OnColour() {
    if (!m_colour)
        return;
    COLORREF c = *m_colour;
    // The same m_customColours is passed on every call, so custom colours picked earlier are
    // offered again.
    if (!ChooseColorDlg(c, 0, this, m_customColours))
        return;
    *m_colour = c;
    m_swatch.m_crColor = c;
    m_swatch.Invalidate();
    RedrawPreview();
}

BOOL CPrintAdvancedDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Code 1 from the part list is its selection change. A selection change from any other combo
    // not handled below falls through to the base handler.
    if (code == CBN_SELCHANGE || (id == IDC_PART && code == 1 /* LBN_SELCHANGE */)) {
        auto sel = [this](int cid) {
            auto* c = dynamic_cast<CComboBox*>(GetDlgItem(cid));
            return c ? c->GetCurSel() : -1;
        };
        switch (id) {
        case IDC_PART:
            if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PART)))
                m_part = list->GetCurSel();
            SetupPart();
            return TRUE;
        case IDC_ANALOG_CH: {
            auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ANALOG_CH));
            const int i = c ? c->GetCurSel() : -1;
            // The item data holds the channel number, which with a document's channels can differ
            // from the position. No selection gives channel 0.
            m_analogCh = i < 0 ? 0 : std::clamp(static_cast<int>(c->GetItemData(i)), 0, kAnalogChannels - 1);
            SetupPart();
            return TRUE;
        }
        // For these combos the position is the channel number itself. No selection gives -1, which
        // makes SetupPart return without rebinding.
        case IDC_PULSE_CH: m_pulseCh = sel(IDC_PULSE_CH); SetupPart(); return TRUE;
        case IDC_LOGIC_CH: m_logicCh = sel(IDC_LOGIC_CH); SetupPart(); return TRUE;
        case IDC_GRAPH: m_graph = sel(IDC_GRAPH); SetupPart(); return TRUE;
        case IDC_WIDTH: OnWidth(); return TRUE;
        case IDC_TYPE: OnType(); return TRUE;
        case IDC_XY_TYPE: OnXyType(); return TRUE;
        default: break;
        }
    }
    if (code == EN_CHANGE && id == IDC_HEADER) {
        CString text;
        GetDlgItemText(IDC_HEADER, text);
        // The header format is stored on every edit change, and the preview follows it.
        m_settings.PrtHeaderFormat = text;
        RedrawPreview();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        // The checks store their setting at once and rebind, because they change which fields can
        // be edited.
        case IDC_EACH_CH: m_settings.FixedWidthColor = IsDlgButtonChecked(IDC_EACH_CH) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_EACH_GRAPH: m_settings.FixedWidthColorXY = IsDlgButtonChecked(IDC_EACH_GRAPH) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_FIT_GAUGE: m_settings.GaugeObeyWaveColor = IsDlgButtonChecked(IDC_FIT_GAUGE) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_COLOR_MODE: case IDC_COLOR_MODE + 1: case IDC_COLOR_MODE + 2:
            // The three colour-mode radios have consecutive IDs, so the offset is the stored mode.
            m_settings.ColorMode = id - IDC_COLOR_MODE;
            RedrawPreview();
            return TRUE;
        case IDC_FONT: OnFont(); return TRUE;
        case IDC_COLOR: OnColour(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
