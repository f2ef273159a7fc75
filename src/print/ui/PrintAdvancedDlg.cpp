#include "print/ui/PrintAdvancedDlg.h"

#include <algorithm>
#include <cstdlib>

#include "common/ProfileValues.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/SysColor.h"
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
constexpr PartItem kGridParts[] = {{28035, 3}, {28036, 4}, {28037, 5}, {28038, 6}, {28039, 7}, {28040, 8}, {28041, 9}};
constexpr PartItem kTimeFontParts[] = {{28042, 10}, {28043, 11}};
constexpr PartItem kLastParts[] = {{28044, 12}, {28045, 13}, {28046, 14}, {28047, 15}};

constexpr const char* kWidths[] = {"0.1mm", "0.2mm", "0.3mm", "0.4mm", "0.5mm"};
constexpr const char* kTypes[] = {"Solid Line", "Dot Line"};
constexpr const char* kXyTypes[] = {"Dot", "Line", "Marker1", "Marker2", "Marker3", "Marker4",
                                    "Marker5", "Marker6", "Marker7", "Marker8"};
} // namespace

CPrintAdvancedDlg::CPrintAdvancedDlg(CWnd* parent) : CDialog(IDD, parent) {}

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

int CPrintAdvancedDlg::SelectedPart() const {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PART));
    if (!list || list->GetCurSel() < 0)
        return -1;
    return static_cast<int>(list->GetItemData(list->GetCurSel()));
}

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
    const int mode = m_settings.ColorMode >= 0 && m_settings.ColorMode <= 2 ? m_settings.ColorMode : 0;
    CheckRadioButton(IDC_COLOR_MODE, IDC_COLOR_MODE + 2, IDC_COLOR_MODE + mode);
    CheckDlgButton(IDC_EACH_CH, m_settings.FixedWidthColor ? 1 : 0);
    CheckDlgButton(IDC_EACH_GRAPH, m_settings.FixedWidthColorXY ? 1 : 0);
    CheckDlgButton(IDC_FIT_GAUGE, m_settings.GaugeObeyWaveColor ? 1 : 0);
    SetDlgItemText(IDC_HEADER, m_settings.PrtHeaderFormat.GetString());
    SetupPart();
    return r;
}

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
        list->SetCurSel(m_part >= 0 && m_part < list->GetCount() ? m_part : -1);
    }
}

void CPrintAdvancedDlg::SetupPart() {
    if (m_analogCh < 0 || m_analogCh >= kPrintAnalogColours || m_pulseCh < 0 || m_pulseCh >= kPrintPulseColours ||
        m_logicCh < 0 || m_logicCh >= kPrintLogicColours || m_graph < 0 || m_graph >= kPrintXyColours)
        return;  // a stored choice out of range: wait for a valid one
    const int part = SelectedPart();
    const bool eachCh = IsDlgButtonChecked(IDC_EACH_CH) != 0;
    const bool eachGraph = IsDlgButtonChecked(IDC_EACH_GRAPH) != 0;
    PrintSettings& s = m_settings;
    m_width = m_type = m_xyType = m_fontSize = nullptr;
    m_font = nullptr;
    m_colour = nullptr;
    switch (part) {
    case PartAnalog:
        m_width = &s.WavePenWidth[m_analogCh];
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
    case PartGridFrame: m_width = &s.GridFrameWidth; m_type = &s.GridFlagFrame; m_typeSolid = 1; m_typeDot = 2; m_colour = &s.GridFrame; break;
    case PartVLine: m_width = &s.GridLineWidth; m_type = &s.GridFlagVLine; m_typeSolid = 16; m_typeDot = 32; m_colour = &s.GridLine; break;
    case PartHLine: m_width = &s.GridLineWidth; m_type = &s.GridFlagHLine; m_typeSolid = 256; m_typeDot = 512; m_colour = &s.GridLine; break;
    case PartGridDot: m_colour = &s.GridDot; break;
    case PartGridBack: m_colour = &s.GridBack; break;
    case PartGauge: m_width = &s.GaugePenWidth; m_colour = &s.GaugePen; break;
    case PartGaugeFont:
        m_font = &s.GaugeLogFont; m_fontSize = &s.GaugeFontSize;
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
    m_swatch.m_crColor = m_colour ? *m_colour : GetSysColor(COLOR_BTNFACE);
    m_swatch.Invalidate();
}

void CPrintAdvancedDlg::OnWidth() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_WIDTH));
    if (m_width && c && c->GetCurSel() >= 0)
        *m_width = c->GetCurSel();
}

void CPrintAdvancedDlg::OnType() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    if (m_type && c && c->GetCurSel() >= 0)
        *m_type = c->GetCurSel() == 0 ? m_typeSolid : m_typeDot;
}

void CPrintAdvancedDlg::OnXyType() {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_XY_TYPE));
    if (m_xyType && c && c->GetCurSel() >= 0)
        *m_xyType = c->GetCurSel();
}

void CPrintAdvancedDlg::OnFont() {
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
}

void CPrintAdvancedDlg::OnColour() {
    if (!m_colour)
        return;
    COLORREF c = *m_colour;
    if (!ChooseColorDlg(c, 0, this, m_customColours))
        return;
    *m_colour = c;
    m_swatch.m_crColor = c;
    m_swatch.Invalidate();
}

BOOL CPrintAdvancedDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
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
            m_analogCh = i < 0 ? 0 : std::clamp(static_cast<int>(c->GetItemData(i)), 0, kAnalogChannels - 1);
            SetupPart();
            return TRUE;
        }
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
        m_settings.PrtHeaderFormat = text;
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_EACH_CH: m_settings.FixedWidthColor = IsDlgButtonChecked(IDC_EACH_CH) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_EACH_GRAPH: m_settings.FixedWidthColorXY = IsDlgButtonChecked(IDC_EACH_GRAPH) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_FIT_GAUGE: m_settings.GaugeObeyWaveColor = IsDlgButtonChecked(IDC_FIT_GAUGE) ? 1 : 0; SetupPart(); return TRUE;
        case IDC_COLOR_MODE: case IDC_COLOR_MODE + 1: case IDC_COLOR_MODE + 2:
            m_settings.ColorMode = id - IDC_COLOR_MODE;
            return TRUE;
        case IDC_FONT: OnFont(); return TRUE;
        case IDC_COLOR: OnColour(); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}
