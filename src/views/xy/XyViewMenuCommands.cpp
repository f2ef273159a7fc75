// The X-Y view's display commands beyond the layout ones: colours and colour schemes,
// gauge fonts, numbers and labels, cursor line style, the commands of one trace (colour,
// graph, width, style), markers, the title, templates and capture.
#include <algorithm>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/CInputNumberDlg.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "views/base/ColourMenuTable.h"
#include "views/xy/XyView.h"

namespace {

// Binds the X-Y view's menu commands to handlers and, for checkable or conditional items, to
// update handlers that set the check and enable state. Most handlers change a field of m_style, of
// the view itself or of the target trace, redraw the affected parts with DrawParts, and for many
// of them save the profile. Trace commands act on the trace whose index m_targetTrace holds and do
// nothing when that index is out of range. Command ranges turn an ID's offset from the range's
// first ID into a value, such as a bit, a style number or a width. Template loading and saving
// first copy the view's state into header 0 of the document.
enum : UINT {
    ID_XY_CAPTURE = 32959,
    ID_XY_BKG_COLOR = 32871,
    ID_XY_GRID_EMP_COLOR = 32877,
    ID_XY_GRID_AUX_COLOR = 32870,
    ID_XY_GRID_DOT_COLOR = 33759,
    ID_XY_SCHEME_BLACK = 33808,
    ID_XY_SCHEME_WHITE = 33809,
    ID_XY_TITLE_EDIT = 32972,
    ID_XY_TITLE_PROPERTY = 33080,
    ID_XY_XGAUGE_COUNTS = 33465,
    ID_XY_YGAUGE_COUNTS = 33470,
    ID_XY_ZERO_POS = 33706,
    ID_XY_GAUGE_LABEL_FIRST = 33731,  // .. 33734: channel number, comment, unit, per division
    ID_XY_GAUGE_LABEL_LAST = 33734,
    ID_XY_GAUGE_NUM_FIRST = 33712,    // .. 33714: auxiliary unit, floating point, exponential
    ID_XY_GAUGE_NUM_LAST = 33714,
    ID_XY_GAUGE_UNIT = 33841,
    ID_XY_XGAUGE_RESIZE = 33717,
    ID_XY_YGAUGE_RESIZE = 33718,
    ID_XY_GAUGE_TEXT_COLOR = 32869,
    ID_XY_GAUGE_LINE_COLOR = 32868,
    ID_XY_GAUGE_FONT = 32874,
    ID_XY_GAUGE_VERT_FONT = 32875,
    ID_XY_FIRST_YGAUGE = 32960,
    ID_XY_MARKER_FIRST = 32965,       // .. 32967 redraw only
    ID_XY_MARKER_ZERO = 32968,
    ID_XY_MARKER_JUMP = 32969,
    ID_XY_MARKER_SEARCH = 32970,
    ID_XY_CSR_STYLE_NORMAL = 33736,
    ID_XY_CSR_STYLE_CUSTOM = 33737,
    ID_XY_CSR_TYPE_FIRST = 33738,     // .. 33741
    ID_XY_CSR_TYPE_LAST = 33741,
    ID_XY_CSR_WIDTH_FIRST = 33743,    // .. 33745: widths 1 to 3
    ID_XY_CSR_WIDTH_LAST = 33745,
    ID_XY_CSR_COLOR = 33758,
    ID_XY_TRACE_CONTROL = 33622,
    ID_XY_TRACE_COLOR = 33576,
    ID_XY_COLOR_MENU_FIRST = 33519,   // .. 33538 the table, 33539 the colour dialog
    ID_XY_COLOR_MENU_LAST = 33539,
    ID_XY_TRACE_GRAPH_FIRST = 33554,  // .. 33569
    ID_XY_TRACE_GRAPH_LAST = 33569,
    ID_XY_TRACE_WIDTH_FIRST = 33570,  // .. 33574: widths 1 to 5
    ID_XY_TRACE_WIDTH_LAST = 33574,
    ID_XY_TRACE_STYLE_FIRST = 33610,  // .. 33619: dot, line, markers 1 to 8
    ID_XY_TRACE_STYLE_LAST = 33619,
    ID_XY_TEMPLATE_LOAD = 33704,
    ID_XY_TEMPLATE_SAVE = 33705,
    ID_XY_TEMPLATE_AUTO = 33754,
};

constexpr UINT kIdsGaugeCounts = 20202;  // "Gauge Counts."

}  // namespace

// Returns the current sheet's setting for the targeted trace, or nullptr when m_targetTrace lies
// outside [0, GetXyGraphCount()). With 3 traces, an index of 3 or -1 gives nullptr. Every trace
// command checks this result first.
XyGraphSetting* CXyView::TargetTrace() {
    if (m_targetTrace < 0 || m_targetTrace >= GetXyGraphCount()) return nullptr;
    return GetXyGraph(GetCurrentSheet(), m_targetTrace);
}

// Returns false, with no redraw, when there is no target trace or the colour is unchanged.
// Otherwise the current sheet's trace pens are rebuilt before drawing, because traces are drawn
// with those pens. The tool dialogs are then told that the X-Y colours changed.
bool CXyView::SetTraceColour(COLORREF colour) {
    XyGraphSetting* g = TargetTrace();
    if (!g || g->colour == colour) return false;
    g->colour = colour;
    CreateTracePens(GetCurrentSheet());
    DrawParts(0x1B2, 0x132);
    UpdateToolDialogs(kToolUpdateXyColours);
    return true;
}

// The scheme number goes to LoadColourScheme unchanged; the menu passes 1 or 2. The graph area is
// redrawn only when loading reports success.
void CXyView::ApplyColourScheme(int scheme) {
    if (LoadColourScheme(scheme)) DrawParts(0x82, 0x82);
}

// Returns false at once when there is no document or the path is empty. The data range is clamped
// to [0, 0xFFFFFFFE] before the cast to 32 bits. A negative start therefore becomes 0, and a start
// of 5,000,000,000 becomes 0xFFFFFFFE. The result is the reader's.
bool CXyView::LoadTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    // The view's state first, so that what a template lacks stays as it is.
    StoreTemplateGraphs(&head);
    StoreTemplate(&head);
    FeedbackWaveCommentInfoToHead(&head);
    head.SetDataRange(static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_rangeStart, 0, 0xFFFFFFFE)),
                      static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_rangeEnd, 0, 0xFFFFFFFE)));
    const bool ok = ReadTemplateFile(head, path);
    // Channel tables, cursor positions and layout are rebuilt whether or not the read succeeded,
    // so the view follows the header as it now stands. Cursors are clamped after the tables are
    // rebuilt, and the layout is recalculated last.
    RebuildChannelTables(0, true);
    ClampCursorPositions();
    RecalcLayout(true, true);
    return ok;
}

// Follows the same steps as LoadTemplate up to the data range, so the file receives the view's
// current state. Returns false without writing when there is no document or path.
bool CXyView::SaveTemplate(const CString& path) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || path.IsEmpty()) return false;
    CWaveHeadInfo& head = doc->GetHead(0);
    StoreTemplateGraphs(&head);
    StoreTemplate(&head);
    FeedbackWaveCommentInfoToHead(&head);
    head.SetDataRange(static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_rangeStart, 0, 0xFFFFFFFE)),
                      static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_rangeEnd, 0, 0xFFFFFFFE)));
    return WriteTemplateFile(head, path);
}

// Registers every menu handler of this file. Each lambda captures this, so none may run after the
// view is gone.
void CXyView::MapMenuCommands() {
    // Colours of the graph area: background, grid lines and dots.
    auto areaColour = [this](UINT id, COLORREF WaveProfile::* member) {
        // Builds one handler per colour field; the field is passed as a pointer to member of
        // WaveProfile and applied to m_style. A cancelled picker changes nothing. Otherwise the
        // background brush and pens are rebuilt from the new colour before the redraw, and the
        // profile is saved.
        MapCommand(id, [this, member] {
            if (!PickColour(m_style.*member)) return;
            CreateBkBrush();
            CreatePens();
            DrawParts(0x82, 0x82);
            SaveProfileSettings();
        });
    };
    areaColour(ID_XY_BKG_COLOR, &WaveProfile::waveBkgColor);
    areaColour(ID_XY_GRID_EMP_COLOR, &WaveProfile::gridEmpLineColor);
    areaColour(ID_XY_GRID_AUX_COLOR, &WaveProfile::gridAuxLineColor);
    areaColour(ID_XY_GRID_DOT_COLOR, &WaveProfile::gridDotColor);
    MapCommand(ID_XY_SCHEME_BLACK, [this] { ApplyColourScheme(1); });
    MapCommand(ID_XY_SCHEME_WHITE, [this] { ApplyColourScheme(2); });
    // These update handlers set neither the check nor the enable state.
    MapUpdateUI(ID_XY_SCHEME_BLACK, [](CCmdUI*) {});
    MapUpdateUI(ID_XY_SCHEME_WHITE, [](CCmdUI*) {});

    // Title: the header's title text, edited in place or in the dialog.
    MapCommand(ID_XY_TITLE_EDIT, [this] {
        // The in-place editor starts with the current title and is limited to the header's maximum
        // comment length.
        if (CLmtrDoc* doc = GetLmtrDoc())
            BeginTitleEdit(doc->GetHead(0).GetTitleComment(), doc->GetHead(0).GetMaxCommentLen());
    });
    MapCommand(ID_XY_TITLE_PROPERTY, [this] {
        CLmtrDoc* doc = GetLmtrDoc();
        if (!doc) return;
        CString title = doc->GetHead(0).GetTitleComment();
        // The dialog edits a copy; the header changes only when EditTitle reports acceptance.
        if (EditTitle(title, 0)) ApplyTitleText(title);
    });

    // Gauges.
    for (UINT id : {ID_XY_XGAUGE_COUNTS, ID_XY_YGAUGE_COUNTS}) {
        // Axis 0 is the X gauge count and 1 the Y, one handler pair each.
        const int axis = id == ID_XY_XGAUGE_COUNTS ? 0 : 1;
        MapCommand(id, [this, axis] {
            // The dialog offers 2 to 16 and starts at the current count. Cancelling, or confirming
            // an unchanged value, leaves the gauge alone.
            CInputNumberDlg dlg(this);
            dlg.m_nValue = GetGaugeCount(axis);
            dlg.m_nMin = 2;
            dlg.m_nMax = 16;
            dlg.m_strCaption = LoadStringResource(kIdsGaugeCounts);
            if (dlg.DoModal() != IDOK || dlg.m_nValue == GetGaugeCount(axis)) return;
            SetGaugeCount(axis, dlg.m_nValue, true);
        });
        // Only gauge type 3 has a count to set, so the item is disabled for every other type.
        MapUpdateUI(id, [this, axis](CCmdUI* ui) { ui->Enable(GetGaugeType(axis) == 3); });
    }
    MapCommand(ID_XY_ZERO_POS, [this] {
        m_style.gageZeroPosY = !m_style.gageZeroPosY;
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapUpdateUI(ID_XY_ZERO_POS, [this](CCmdUI* ui) { ui->SetCheck(m_style.gageZeroPosY); });
    MapCommandRange(ID_XY_GAUGE_LABEL_FIRST, ID_XY_GAUGE_LABEL_LAST, [this](UINT id) {
        // Each ID toggles one bit of gageDrawInfo; the third ID (unit) gives 1 << 2 = 4. The
        // result is copied into m_labelBits[0] so that both hold the same bits.
        const int bit = 1 << (id - ID_XY_GAUGE_LABEL_FIRST);
        m_style.gageDrawInfo ^= bit;
        m_labelBits[0] = m_style.gageDrawInfo;
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapUpdateUIRange(ID_XY_GAUGE_LABEL_FIRST, ID_XY_GAUGE_LABEL_LAST, [this](CCmdUI* ui) {
        const UINT id = ui->m_nID;
        const int tx = GetGaugeType(0), ty = GetGaugeType(1);
        const bool perDiv = id == ID_XY_GAUGE_LABEL_LAST;
        // The per-division label is enabled only when either gauge has type 1 or 2. The other
        // labels are enabled whenever either gauge type is not 0.
        ui->Enable(perDiv ? (tx == 1 || tx == 2 || ty == 1 || ty == 2) : (tx != 0 || ty != 0));
        ui->SetCheck((m_style.gageDrawInfo & (1 << (id - ID_XY_GAUGE_LABEL_FIRST))) != 0);
    });
    MapCommandRange(ID_XY_GAUGE_NUM_FIRST, ID_XY_GAUGE_NUM_LAST, [this](UINT id) {
        // Radio group: the offset 0, 1 or 2 is itself the number style.
        m_style.gageNumStyle = static_cast<int>(id - ID_XY_GAUGE_NUM_FIRST);
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapUpdateUIRange(ID_XY_GAUGE_NUM_FIRST, ID_XY_GAUGE_NUM_LAST, [this](CCmdUI* ui) {
        ui->SetCheck(m_style.gageNumStyle == static_cast<int>(ui->m_nID - ID_XY_GAUGE_NUM_FIRST));
    });
    MapCommand(ID_XY_GAUGE_UNIT, [this] {
        m_style.gageNumUnit = !m_style.gageNumUnit;
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapUpdateUI(ID_XY_GAUGE_UNIT, [this](CCmdUI* ui) { ui->SetCheck(m_style.gageNumUnit); });
    MapCommand(ID_XY_XGAUGE_RESIZE, [this] { BeginGaugeResize(0); });
    MapCommand(ID_XY_YGAUGE_RESIZE, [this] { BeginGaugeResize(1); });
    // Resizing needs a gauge, so type 0 disables the item; BeginGaugeResize checks this again.
    MapUpdateUI(ID_XY_XGAUGE_RESIZE, [this](CCmdUI* ui) { ui->Enable(GetGaugeType(0) != 0); });
    MapUpdateUI(ID_XY_YGAUGE_RESIZE, [this](CCmdUI* ui) { ui->Enable(GetGaugeType(1) != 0); });
    MapCommand(ID_XY_GAUGE_TEXT_COLOR, [this] {
        if (!PickColour(m_style.gageTextColor)) return;
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapCommand(ID_XY_GAUGE_LINE_COLOR, [this] {
        if (!PickColour(m_style.gageLineColor)) return;
        DrawParts(0x20, 0x20);
        SaveProfileSettings();
    });
    MapCommand(ID_XY_GAUGE_FONT, [this] {
        // The annotation fonts are recreated from the picked LOGFONT before drawing.
        if (!PickFont(m_style.gageFont)) return;
        CreateAnnotationFonts();
        DrawParts(0x30, 0x30);
        SaveProfileSettings();
    });
    MapCommand(ID_XY_GAUGE_VERT_FONT, [this] {
        if (!PickFont(m_style.gageVertFont)) return;
        // The escapement is forced to 900 after picking, which is 90 degrees in tenths of a
        // degree. The font therefore draws vertical text whatever the dialog returned.
        m_style.gageVertFont.lfEscapement = 900;
        DrawParts(0x20, 0x20);
        SaveProfileSettings();
    });

    MapCommand(ID_XY_FIRST_YGAUGE, [this] {
        // Showing or hiding the first Y gauge changes sizes, so the layout is recalculated rather
        // than only redrawn.
        m_firstYGaugeShown = !m_firstYGaugeShown;
        RecalcLayout(true, true);
        SaveProfileSettings();
    });

    // Markers of the strips.
    MapCommandRange(ID_XY_MARKER_FIRST, ID_XY_MARKER_SEARCH, [this](UINT id) {
        // Only the zero, jump and search IDs toggle a flag, at indices 0, 1 and 2 of
        // m_markerShown. The other IDs of the range only redraw.
        if (id == ID_XY_MARKER_ZERO) {
            m_markerShown[0] = !m_markerShown[0];
            DrawParts(0x08, 0x08);
            return;
        }
        if (id == ID_XY_MARKER_JUMP || id == ID_XY_MARKER_SEARCH) {
            bool& shown = m_markerShown[id == ID_XY_MARKER_JUMP ? 1 : 2];
            shown = !shown;
            // Jump and search also make the document's logging views update, passing -1.
            if (CLmtrDoc* doc = GetLmtrDoc()) UpdateLoggingViews(*doc, -1);
        }
        DrawParts(0x04, 0x04);
    });
    MapUpdateUIRange(ID_XY_MARKER_FIRST, ID_XY_MARKER_SEARCH, [this](CCmdUI* ui) {
        switch (ui->m_nID) {
        case ID_XY_MARKER_ZERO: ui->SetCheck(m_markerShown[0]); break;
        case ID_XY_MARKER_JUMP: ui->SetCheck(m_markerShown[1]); break;
        case ID_XY_MARKER_SEARCH: ui->SetCheck(m_markerShown[2]); break;
        // IDs without a flag are shown unchecked.
        default: ui->SetCheck(0); break;
        }
    });

    // Cursor lines: style, line type and width for both cursors; Normal ignores the latter two.
    auto rebuildCursorPens = [this] {
        // SyncCursorLineFromStyle runs before CreatePens, so the pens are made after the new style
        // values have been applied.
        SyncCursorLineFromStyle();
        CreatePens();
        DrawParts(0x82, 0x02);
    };
    MapCommandRange(ID_XY_CSR_STYLE_NORMAL, ID_XY_CSR_STYLE_CUSTOM, [this, rebuildCursorPens](UINT id) {
        // Offset 0 is Normal and 1 is Custom.
        m_style.csrLineStyle = static_cast<int>(id - ID_XY_CSR_STYLE_NORMAL);
        rebuildCursorPens();
    });
    MapUpdateUIRange(ID_XY_CSR_STYLE_NORMAL, ID_XY_CSR_STYLE_CUSTOM, [this](CCmdUI* ui) {
        ui->SetCheck(m_style.csrLineStyle == static_cast<int>(ui->m_nID - ID_XY_CSR_STYLE_NORMAL));
    });
    MapCommandRange(ID_XY_CSR_TYPE_FIRST, ID_XY_CSR_TYPE_LAST, [this, rebuildCursorPens](UINT id) {
        m_style.csrLineType = static_cast<int>(id - ID_XY_CSR_TYPE_FIRST);
        rebuildCursorPens();
    });
    MapUpdateUIRange(ID_XY_CSR_TYPE_FIRST, ID_XY_CSR_TYPE_LAST, [this](CCmdUI* ui) {
        // Type and width are disabled under Normal (0), since only the custom style uses them.
        ui->Enable(m_style.csrLineStyle != 0);
        ui->SetCheck(m_style.csrLineType == static_cast<int>(ui->m_nID - ID_XY_CSR_TYPE_FIRST));
    });
    MapCommandRange(ID_XY_CSR_WIDTH_FIRST, ID_XY_CSR_WIDTH_LAST, [this, rebuildCursorPens](UINT id) {
        // Width is the offset plus one, so the middle ID gives 2.
        m_style.csrLineWidth = static_cast<int>(id - ID_XY_CSR_WIDTH_FIRST) + 1;
        rebuildCursorPens();
    });
    MapUpdateUIRange(ID_XY_CSR_WIDTH_FIRST, ID_XY_CSR_WIDTH_LAST, [this](CCmdUI* ui) {
        ui->Enable(m_style.csrLineStyle != 0);
        ui->SetCheck(m_style.csrLineWidth == static_cast<int>(ui->m_nID - ID_XY_CSR_WIDTH_FIRST) + 1);
    });
    MapCommand(ID_XY_CSR_COLOR, [this, rebuildCursorPens] {
        if (!PickColour(m_style.abCsrLineColor)) return;
        rebuildCursorPens();
        SaveProfileSettings();
    });

    // The commands of the trace the context menu remembered.
    MapCommand(ID_XY_TRACE_CONTROL, [this] {
        // Opens the channel setting dialog for the target trace, passing 3 and its index. Nothing
        // happens when the target is invalid.
        if (TargetTrace()) GetAppHost().ShowChSetDlg(true, 3, m_targetTrace);
    });
    MapCommand(ID_XY_TRACE_COLOR, [this] {
        XyGraphSetting* g = TargetTrace();
        if (!g) return;
        COLORREF c = g->colour;
        // The picker starts at the trace's colour. If the same colour comes back, SetTraceColour
        // skips all work.
        if (PickColour(c)) SetTraceColour(c);
    });
    MapCommandRange(ID_XY_COLOR_MENU_FIRST, ID_XY_COLOR_MENU_LAST, [this](UINT id) {
        XyGraphSetting* g = TargetTrace();
        if (!g) return;
        COLORREF c = g->colour;
        // The range's last ID opens the colour dialog. The 20 IDs before it index the colour
        // table, so the third ID selects kColourMenuTable[2].
        if (id == ID_XY_COLOR_MENU_LAST) {
            if (!PickColour(c)) return;
        } else {
            c = lm::wave::kColourMenuTable[id - ID_XY_COLOR_MENU_FIRST];
        }
        SetTraceColour(c);
    });
    MapCommandRange(ID_XY_TRACE_GRAPH_FIRST, ID_XY_TRACE_GRAPH_LAST, [this](UINT id) {
        XyGraphSetting* g = TargetTrace();
        // The offset 0 to 15 is a graph number. Numbers at or past the panel count are ignored
        // here and shown disabled below.
        const int graph = static_cast<int>(id - ID_XY_TRACE_GRAPH_FIRST);
        if (!g || graph >= GetPanelCount()) return;
        g->position = graph;
        // Both the current position and the entry for the current division are set.
        g->positionTable[m_xyDivisionIndex] = graph;
        DrawParts(0x1B2, 0x132);
        UpdateToolDialogs(kToolUpdateXy);
    });
    MapUpdateUIRange(ID_XY_TRACE_GRAPH_FIRST, ID_XY_TRACE_GRAPH_LAST, [this](CCmdUI* ui) {
        const XyGraphSetting* g = TargetTrace();
        const int graph = static_cast<int>(ui->m_nID - ID_XY_TRACE_GRAPH_FIRST);
        ui->Enable(g && graph < GetPanelCount());
        ui->SetCheck(g && g->position == graph);
    });
    MapCommandRange(ID_XY_TRACE_WIDTH_FIRST, ID_XY_TRACE_WIDTH_LAST, [this](UINT id) {
        XyGraphSetting* g = TargetTrace();
        // Width is the offset plus one, from 1 to 5; an unchanged width costs no redraw.
        const int width = static_cast<int>(id - ID_XY_TRACE_WIDTH_FIRST) + 1;
        if (!g || g->width == width) return;
        g->width = width;
        DrawParts(0x82, 0x02);
    });
    MapUpdateUIRange(ID_XY_TRACE_WIDTH_FIRST, ID_XY_TRACE_WIDTH_LAST, [this](CCmdUI* ui) {
        const XyGraphSetting* g = TargetTrace();
        ui->Enable(g != nullptr);
        ui->SetCheck(g && g->width == static_cast<int>(ui->m_nID - ID_XY_TRACE_WIDTH_FIRST) + 1);
    });
    MapCommandRange(ID_XY_TRACE_STYLE_FIRST, ID_XY_TRACE_STYLE_LAST, [this](UINT id) {
        XyGraphSetting* g = TargetTrace();
        // Style is the offset itself, from 0 to 9; an unchanged style skips the redraw.
        const int style = static_cast<int>(id - ID_XY_TRACE_STYLE_FIRST);
        if (!g || g->style == style) return;
        g->style = style;
        DrawParts(0x82, 0x02);
    });
    MapUpdateUIRange(ID_XY_TRACE_STYLE_FIRST, ID_XY_TRACE_STYLE_LAST, [this](CCmdUI* ui) {
        const XyGraphSetting* g = TargetTrace();
        ui->Enable(g != nullptr);
        ui->SetCheck(g && g->style == static_cast<int>(ui->m_nID - ID_XY_TRACE_STYLE_FIRST));
    });

    // Templates, the auto-load switch and capture.
    MapCommand(ID_XY_TEMPLATE_LOAD, [this] {
        // An empty path ends the command. The first argument is false for loading here and true
        // for saving below.
        const CString path = GetAppHost().AskTemplateFile(false, CString());
        if (!path.IsEmpty()) LoadTemplate(path);
    });
    MapCommand(ID_XY_TEMPLATE_SAVE, [this] {
        const CString path = GetAppHost().AskTemplateFile(true, CString());
        if (!path.IsEmpty()) SaveTemplate(path);
    });
    MapCommand(ID_XY_TEMPLATE_AUTO, [] {
        // Toggles an application setting, not a view setting; nothing is saved here.
        CAppSettings& app = GetAppHost().Settings();
        app.bAutoLoadWaveTemplateFile = !app.bAutoLoadWaveTemplateFile;
    });
    MapUpdateUI(ID_XY_TEMPLATE_AUTO, [](CCmdUI* ui) {
        const CAppSettings& app = GetAppHost().Settings();
        // The switch is enabled only while a template file name is set.
        ui->Enable(!app.strWaveTemplateFile.IsEmpty());
        ui->SetCheck(app.bAutoLoadWaveTemplateFile);
    });
    MapCommand(ID_XY_CAPTURE, [this] { CaptureScreen(); });
}
