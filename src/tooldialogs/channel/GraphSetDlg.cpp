/*
 * Implements the graph-settings dialog of one wave view. LoadFromView reads per-channel records
 * (shown, colour, gauge, graph, width, logic position) for analog, pulse and logic items from the
 * view's current sheet. The records are shown eight rows per tab page, and SaveRowControls copies
 * the controls back before any page change, bulk assignment or Apply. Edits mark a record changed
 * through MarkRow and enable Apply. Apply pushes the graph count, gauge settings and changed
 * records into the view through ApplyCalls (replaceable through m_pCalls), then clears every
 * changed flag and relayouts. The static Assign functions compute the graph and colour patterns of
 * the context menu, which is offered for combined files.
 */
#include "tooldialogs/channel/GraphSetDlg.h"

#include <algorithm>
#include <utility>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/FontColorFunctions.h"
#include "common/ProfileValues.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/Messages.h"
#include "views/wave/WaveView.h"

namespace {
// Sixteen-entry palette; every colour assignment indexes it modulo 16.
constexpr COLORREF kTable[16] = {RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(0, 0, 255),     RGB(0, 255, 255),
                                 RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(166, 202, 240), RGB(192, 220, 192),
                                 RGB(255, 251, 240), RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
                                 RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(128, 128, 128)};
// Gauge-type names in combo order; indexes 3 and 4 are the types that enable the gauge number.
constexpr const char* kGaugeTypes[5] = {"None", "Upper/Lower", "Detail", "Multiple", "Multi-Detail"};
// Commands of the assignment menu (run-time popup).
constexpr UINT kIdAssignGraph = 36000, kIdAssignColour = 36010;

// Finds the view item for a page kind and channel on the view's current sheet, or null when the
// view has none. Logic records are per bit, so callers pass a bit index as ch for logic.
DisplayItem* ItemOf(CWaveView& v, int kind, int ch) {
    const int ik = kind == CGraphSetDlg::kPageAnalog ? kAnaKind : kind == CGraphSetDlg::kPagePulse ? kPlsKind : kLogKind;
    const int n = ik == kAnaKind ? v.FindAnaItem(0, ch) : ik == kPlsKind ? v.FindPlsItem(0, ch) : v.FindLogItem(0, ch);
    return n < 0 ? nullptr : v.GetItem(ik, v.GetCurrentSheet(), n);
}
}  // namespace

// --- the assignment formulas --------------------------------------------------------------------

int CGraphSetDlg::AssignGraph(int mode, int index, int u, int g) {
    // Counts below 1 become 1 and negative indexes 0, so no division or modulo sees zero. With u =
    // 4 channels per unit and g = 3 graphs, channel 9 goes to graph 9/4 % 3 = 2 for Each File and
    // to (9 % 4) % 3 = 1 for Each Channel; any other mode gives 9 % 3 = 0.
    u = std::max(1, u), g = std::max(1, g), index = std::max(0, index);
    switch (mode) {
    case kEachFile: return (index / u) % g;
    case kEachChannel: return (index % u) % g;  // taken modulo the graph count
    default: return index % g;
    }
}

// Each Channel offsets the probe's graph by its place in the unit and cycles positions within a
// graph. With q = 2 positions, v = 4 and g = 3, probe 5 gets graph (2 + 1) % 3 = 0 and position 1.
// Otherwise probes go round the graphs, and each full round moves one position on: probe 5 gets
// graph 2 and position (5 / 3) % 2 = 1.
void CGraphSetDlg::AssignLogic(int mode, int probe, int g, int q, int v, int& graph, int& position) {
    g = std::max(1, g), q = std::max(1, q), v = std::max(1, v), probe = std::max(0, probe);
    if (mode == kEachChannel) {
        graph = (probe / q + probe % v) % g;
        position = probe % q;
    } else {
        graph = probe % g;
        position = (probe / g) % q;
    }
}

// Light/Shade uses the Each Channel colour but scales it by 0.8 for every channel past the first
// unit. With u = 4, channel 6 gets palette entry 1 for Each File and entry 2 for Each Channel, and
// the scaled entry 2 for Light/Shade. Any other mode returns own unchanged.
COLORREF CGraphSetDlg::AssignColour(int mode, int index, int u, COLORREF own) {
    u = std::max(1, u), index = std::max(0, index);
    switch (mode) {
    case kEachFile: return kTable[(index / u) % 16];
    case kEachChannel: return kTable[(index % u) % 16];
    case kLightShade: return index >= u ? ScaleColor(kTable[(index % u) % 16], 0.8) : kTable[(index % u) % 16];
    case kInOrder: return kTable[index % 16];
    default: return own;
    }
}

// A probe has four bits, so a unit spans 4 x v bits. With v = 2, bit 11 is in unit 11 / 4 / 2 = 1
// for Each File and at offset 11 % 8 = 3 for Each Channel.
COLORREF CGraphSetDlg::AssignLogicColour(int mode, int bit, int v, COLORREF own) {
    v = std::max(1, v), bit = std::max(0, bit);
    switch (mode) {
    case kEachFile: return kTable[(bit / 4 / v) % 16];
    case kEachChannel: return kTable[(bit % (4 * v)) % 16];
    case kLightShade: return bit >= 4 * v ? ScaleColor(kTable[(bit % (4 * v)) % 16], 0.8) : kTable[(bit % (4 * v)) % 16];
    case kInOrder: return kTable[bit % 16];
    default: return own;
    }
}

// --- construction ---------------------------------------------------------------------------------

CGraphSetDlg::CGraphSetDlg(CWaveView* view, CWnd* parent)
    : CDialog(IDD, parent), m_pView(view), m_analog(kAnalog), m_pulse(kPulse), m_logic(kLogic) {}

// Any kind other than analog or pulse selects the logic records.
std::vector<CGraphSetDlg::Record>& CGraphSetDlg::RecordsOf(int kind) {
    return kind == kPageAnalog ? m_analog : kind == kPagePulse ? m_pulse : m_logic;
}

// Only combined or app-file documents get the assignment context menu.
bool CGraphSetDlg::IsCombined() const {
    CLmtrDoc* doc = m_pView ? m_pView->GetLmtrDoc() : nullptr;
    return doc && (doc->m_bCombined || doc->GetHead(0).m_bAppFile);
}

bool CGraphSetDlg::PercentLayout() const { return m_pView && m_pView->IsLogicPercentLayout(); }

// The positions a graph holds in the view's logic layout with the dialog's graph count.
int CGraphSetDlg::ProbeCount() const {
    // At least 1, so the Posn list is never empty and AssignLogic never divides by zero.
    return m_pView ? std::max(1, m_pView->GetLogicPositionCountFor(m_pView->GetLogicHeight(), m_nGraphs)) : 1;
}

// True on a logic tab starting at bit 16 or later of a code-14 file, where the probe controls of a
// tab move together.
bool CGraphSetDlg::GroupOf16Page() const {
    if (!m_pView || !m_pView->GetLmtrDoc() || m_pages.empty()) return false;
    const Page& page = m_pages[static_cast<size_t>(m_nPage)];
    return page.kind == kPageLogic && page.first >= 16 && m_pView->GetLmtrDoc()->GetHead(0).m_nDataFormat == 14;
}

BOOL CGraphSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Apply starts disabled. m_bInit stays false until the end, so the control setup below marks
    // no row as changed.
    SetApply(false);
    if (auto* graphs = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPHS)))
        for (int n = 1; n <= 16; ++n) {
            CString s;
            // Sixteen entries, so graph count n sits at list index n - 1.
            s.Format(n == 1 ? "%d Graph" : "%d Graphs", n);
            graphs->AddString(s);
        }
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_GAUGE_TYPE)))
        for (const char* t : kGaugeTypes) types->AddString(t);
    // Upward ranges: the up arrow moves towards the upper end and so raises the number.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_GAUGE_SPIN)))
        spin->SetRange32(2, 32);
    for (int p = 0; p < 4; ++p)
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PROBE_PERCENT_SPIN + p)))
            spin->SetRange32(0, 95);
    for (int i = 0; i < kRows; ++i) {
        m_colours[static_cast<size_t>(i)].SubclassDlgItem(IDC_COLOUR + i, this);
        // List index w - 1 stands for line width w, the same mapping UpdateList and
        // SaveRowControls use.
        if (auto* width = static_cast<CComboBox*>(GetDlgItem(IDC_WIDTH + i)))
            for (int w = 1; w <= 5; ++w) {
                CString s;
                s.Format("%d", w);
                width->AddString(s);
            }
    }
    // Records and pages must exist before the tabs are built from m_pages.
    LoadFromView();
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
    // Each tab's item data packs the page's first channel into the high word and its kind into the
    // low word: first x 65536 + kind.
    for (size_t i = 0; tab && i < m_pages.size(); ++i)
        tab->InsertItem(TCIF_TEXT | TCIF_PARAM, static_cast<int>(i), m_pages[i].title, -1,
                        static_cast<LPARAM>(m_pages[i].first * 65536 + m_pages[i].kind));
    if (tab && !m_pages.empty())
        tab->SetCurSel(0);
    if (auto* graphs = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPHS)))
        graphs->SetCurSel(m_nGraphs - 1);
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_GAUGE_TYPE)))
        types->SetCurSel(m_nGaugeType);
    SetDlgItemInt(IDC_GAUGE_NUM, static_cast<UINT>(m_nGaugeNum));
    // The gauge number can be edited only for the multiple gauge types.
    for (int id : {IDC_GAUGE_NUM, IDC_GAUGE_SPIN})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nGaugeType >= 3);
    // FillLists needs the graph count read by LoadFromView. ShowPage(0) then fills the rows, and
    // m_bInit is set only after that.
    FillLists();
    ShowPage(0);
    m_bInit = true;
    return TRUE;
}

void CGraphSetDlg::LoadFromView() {
    // Without a view the page list stays empty and the records are left untouched. Without a
    // document the records are filled but no page is added.
    m_pages.clear();
    if (!m_pView)
        return;
    CWaveView& v = *m_pView;
    CLmtrDoc* doc = v.GetLmtrDoc();
    // Graph count, gauge type and gauge number are clamped into the ranges their controls offer.
    m_nGraphs = std::clamp(v.GetGraphCount(), 1, 16);
    m_nGaugeType = std::clamp(v.m_style.gageType, 0, 4);
    m_nGaugeNum = std::clamp(v.m_style.gageMultiNum, 2, 32);
    for (int kind : {kPageAnalog, kPagePulse, kPageLogic}) {
        std::vector<Record>& recs = RecordsOf(kind);
        for (size_t ch = 0; ch < recs.size(); ++ch) {
            const DisplayItem* it = ItemOf(v, kind, static_cast<int>(ch));
            Record& r = recs[ch];
            // Reset first, so a channel the view lacks ends up not present with default values.
            r = Record();
            if (!it)
                continue;
            r.present = 1;
            r.shown = it->shown;
            r.colour = it->colour;
            r.gauge = it->flag2;
            // A logic bit takes its probe's graph (probe = bit / 4) from the view, not the item's
            // own graph.
            r.graph = kind == kPageLogic ? v.GetLogicGraph(0, static_cast<int>(ch) / 4) : it->graph;
            r.width = std::clamp(it->width, 1, 5);
            r.position = it->position;
        }
    }
    if (!doc)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    auto addPages = [&](int kind, int size, auto name) {
        std::vector<Record>& recs = RecordsOf(kind);
        // One page per block of eight channels that has at least one present channel; blocks with
        // none are skipped. If only analog channels 9 and 12 of block 8..15 are present, the tab
        // is titled with their two names. A logic tab whose present bits all belong to one probe
        // shows that probe's name alone.
        for (int first = 0; first < size; first += kRows) {
            int lo = -1, hi = -1;
            for (int c = first; c < first + kRows && c < size; ++c)
                if (recs[static_cast<size_t>(c)].present) {
                    if (lo < 0) lo = c;
                    hi = c;
                }
            if (lo < 0)
                continue;
            CString a = name(lo), b = name(hi), title;
            if (a == b && kind == kPageLogic)
                title.Format(" %s", a.GetString());
            else
                title.Format("%s - %s", a.GetString(), b.GetString());
            m_pages.push_back({kind, first, title});
        }
    };
    addPages(kPageAnalog, kAnalog, [&](int c) { return h.GetChannelName(0, c, 0); });
    addPages(kPagePulse, kPulse, [&](int c) { return h.GetPulseChannelName(0, c, 0); });
    addPages(kPageLogic, kLogic, [&](int b) { return h.GetLogicChannelName(0, b / 4, 0); });
}

void CGraphSetDlg::FillLists() {
    // Refills the graph lists as G1..Gn for the current count and the probe position lists as
    // Posn1..PosnN. ResetContent drops every selection, so the rows must be shown again
    // afterwards.
    auto fill = [this](int id, const char* format, int n) {
        auto* box = static_cast<CComboBox*>(GetDlgItem(id));
        if (!box) return;
        box->ResetContent();
        for (int k = 1; k <= n; ++k) {
            CString s;
            s.Format(format, k);
            box->AddString(s);
        }
    };
    for (int i = 0; i < kRows; ++i) fill(IDC_GRAPH + i, "G%d", m_nGraphs);
    for (int p = 0; p < 4; ++p) {
        fill(IDC_PROBE_GRAPH + p, "G%d", m_nGraphs);
        fill(IDC_PROBE_POS + p, "Posn%d", ProbeCount());
    }
}

// --- rows -----------------------------------------------------------------------------------------

void CGraphSetDlg::UpdateList(int i) {
    // Shows row i from its record. A channel past the record array or not present is shown as a
    // blank default record with its controls disabled.
    if (m_pages.empty() || !m_pView)
        return;
    const Page& page = m_pages[static_cast<size_t>(m_nPage)];
    const bool logic = page.kind == kPageLogic;
    const int ch = page.first + i;
    std::vector<Record>& recs = RecordsOf(page.kind);
    const Record blank;
    const Record& r = ch < static_cast<int>(recs.size()) && recs[static_cast<size_t>(ch)].present ? recs[static_cast<size_t>(ch)] : blank;
    const CWaveHeadInfo& h = m_pView->GetLmtrDoc()->GetHead(0);
    // Logic tabs hide the gauge, graph and width columns and use the probe controls instead.
    for (int id : {IDC_GAUGE + i, IDC_GRAPH + i, IDC_WIDTH + i})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(logic ? SW_HIDE : SW_SHOW);
    if (i == 0) {
        // Column labels: "Gauge" and "Width" of channel rows, "Posn" of probe rows.
        const std::pair<int, bool> labels[] = {{IDC_LABEL_GAUGE, !logic}, {IDC_LABEL_WIDTH, !logic}, {IDC_LABEL_POSN, logic}};
        for (const auto& [id, shown] : labels)
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    CString name;
    if (r.present)
        name = page.kind == kPageAnalog ? h.GetChannelName(0, ch, 0)
               : page.kind == kPagePulse ? h.GetPulseChannelName(0, ch, 0)
                                         : h.GetLogicBitName(0, ch / 4, ch % 4, 0);
    SetDlgItemText(IDC_SHOWN + i, name);
    CheckDlgButton(IDC_SHOWN + i, r.shown ? BST_CHECKED : BST_UNCHECKED);
    m_colours[static_cast<size_t>(i)].m_crColor = r.colour;
    m_colours[static_cast<size_t>(i)].Invalidate();
    CheckDlgButton(IDC_GAUGE + i, r.gauge ? BST_CHECKED : BST_UNCHECKED);
    if (auto* g = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH + i)))
        g->SetCurSel(r.graph >= 0 && r.graph < m_nGraphs ? r.graph : 0);
    if (auto* w = static_cast<CComboBox*>(GetDlgItem(IDC_WIDTH + i)))
        w->SetCurSel(r.width - 1);
    for (int id : {IDC_SHOWN + i, IDC_COLOUR + i})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(r.present != 0);
    for (int id : {IDC_GAUGE + i, IDC_GRAPH + i, IDC_WIDTH + i})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(r.present && !logic);
    // Only rows 0 and 4 update a probe control set, set i / 4, which holds the graph and position
    // of the probe starting at that bit.
    if (i % 4 == 0) {
        const int p = i / 4;
        const bool percent = PercentLayout();
        // The position as a "Posn" list in the row layout, as a 0..95 % edit in the other.
        const std::pair<int, bool> controls[] = {{IDC_PROBE_GRAPH + p, true},
                                                 {IDC_PROBE_POS + p, !percent},
                                                 {IDC_PROBE_PERCENT + p, percent},
                                                 {IDC_PROBE_PERCENT_SPIN + p, percent},
                                                 {IDC_PROBE_PERCENT_LABEL + p, percent}};
        for (const auto& [id, used] : controls)
            if (CWnd* w = GetDlgItem(id)) {
                w->ShowWindow(logic && used ? SW_SHOW : SW_HIDE);
                w->EnableWindow(logic && used && r.present);
            }
        if (logic) {
            if (auto* g = static_cast<CComboBox*>(GetDlgItem(IDC_PROBE_GRAPH + p)))
                g->SetCurSel(r.graph >= 0 && r.graph < m_nGraphs ? r.graph : 0);
            if (auto* pos = static_cast<CComboBox*>(GetDlgItem(IDC_PROBE_POS + p)))
                if (pos->SetCurSel(r.position) < 0) pos->SetCurSel(ProbeCount() - 1);
            if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PROBE_PERCENT_SPIN + p)))
                spin->SetPos32(std::clamp(r.position, 0, 95));
            SetDlgItemInt(IDC_PROBE_PERCENT + p, static_cast<UINT>(std::clamp(r.position, 0, 95)), FALSE);
        }
    }
}

void CGraphSetDlg::SaveRowControls(int i) {
    // Copies row i's controls into its record; rows without a present record are skipped.
    // Non-logic rows save shown, colour, gauge, graph and width. Logic rows save shown and colour
    // per bit, and rows 0 and 4 also save the probe's graph and position into that first bit's
    // record.
    if (m_pages.empty())
        return;
    const Page& page = m_pages[static_cast<size_t>(m_nPage)];
    const int ch = page.first + i;
    std::vector<Record>& recs = RecordsOf(page.kind);
    if (ch >= static_cast<int>(recs.size()) || !recs[static_cast<size_t>(ch)].present)
        return;
    Record& r = recs[static_cast<size_t>(ch)];
    r.shown = IsDlgButtonChecked(IDC_SHOWN + i) == BST_CHECKED;
    r.colour = m_colours[static_cast<size_t>(i)].m_crColor;
    if (page.kind != kPageLogic) {
        r.gauge = IsDlgButtonChecked(IDC_GAUGE + i) == BST_CHECKED;
        // A list with no selection (-1) is stored as graph 0 and width 1.
        if (auto* g = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH + i))) r.graph = std::max(0, g->GetCurSel());
        if (auto* w = static_cast<CComboBox*>(GetDlgItem(IDC_WIDTH + i))) r.width = std::max(0, w->GetCurSel()) + 1;
    } else if (i % 4 == 0) {
        if (auto* g = static_cast<CComboBox*>(GetDlgItem(IDC_PROBE_GRAPH + i / 4))) r.graph = std::max(0, g->GetCurSel());
        if (PercentLayout()) {
            BOOL ok = FALSE;
            // An unreadable percent leaves the position as it was; larger values are cut to 95.
            const UINT v = GetDlgItemInt(IDC_PROBE_PERCENT + i / 4, &ok, FALSE);
            if (ok) r.position = static_cast<int>(std::min<UINT>(v, 95));
        } else if (auto* p = static_cast<CComboBox*>(GetDlgItem(IDC_PROBE_POS + i / 4))) {
            r.position = std::max(0, p->GetCurSel());
        }
    }
}

void CGraphSetDlg::ShowPage(int page) {
    // An out-of-range page is ignored. m_bInit is held false while the rows are filled, so
    // notifications raised by setting the controls mark nothing, and is then restored.
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return;
    const bool init = m_bInit;
    m_bInit = false;
    m_nPage = page;
    for (int i = 0; i < kRows; ++i) UpdateList(i);
    m_bInit = init;
}

void CGraphSetDlg::SelectPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return;
    // The rows are saved while m_nPage still names the old page. SetCurSel raises no tab
    // notifications, so the save and show that OnNotify would do are done here.
    for (int i = 0; i < kRows; ++i) SaveRowControls(i);
    if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB)))
        tab->SetCurSel(page);
    ShowPage(page);
}

void CGraphSetDlg::SetApply(bool on) {
    m_bApply = on;
    if (CWnd* w = GetDlgItem(IDC_APPLY))
        w->EnableWindow(on);
}

void CGraphSetDlg::MarkRow(int i) {
    // Ignored during setup and while a page is being shown.
    if (!m_bInit || m_pages.empty())
        return;
    const Page& page = m_pages[static_cast<size_t>(m_nPage)];
    std::vector<Record>& recs = RecordsOf(page.kind);
    const int ch = page.first + i;
    if (ch < static_cast<int>(recs.size()))
        recs[static_cast<size_t>(ch)].changed = 1;
    SetApply(true);
}

void CGraphSetDlg::OnGraphCountChanged() {
    auto* graphs = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPHS));
    const int n = graphs ? std::clamp(graphs->GetCurSel() + 1, 1, 16) : m_nGraphs;
    // Rows are saved before FillLists clears the list selections, so no typed change is lost.
    for (int i = 0; i < kRows; ++i) SaveRowControls(i);
    m_nGraphs = n;
    FillLists();
    // Each channel takes the graph the view keeps for it with this many graphs; a logic
    // probe its graph and position.
    for (int kind : {kPageAnalog, kPagePulse, kPageLogic}) {
        std::vector<Record>& recs = RecordsOf(kind);
        for (size_t ch = 0; ch < recs.size(); ++ch) {
            if (!recs[ch].present)
                continue;
            const int c = static_cast<int>(ch);
            if (kind == kPageLogic) {
                recs[ch].graph = m_pView->GetLogicValue(0, c / 4, n - 1);
                recs[ch].position = m_pView->GetLogicLayoutPos(0, c / 4, n);
            } else if (const DisplayItem* it = ItemOf(*m_pView, kind, c)) {
                // layoutGraphs is indexed by count - 1: with 3 graphs, slot 2. Every present
                // record is marked changed, so Apply writes the whole new layout.
                recs[ch].graph = it->layoutGraphs[static_cast<size_t>(n - 1)];
            }
            recs[ch].changed = 1;
        }
    }
    ShowPage(m_nPage);
    SetApply(true);
}

// A probe row's graph or position changed. In a code-14 file the probes from bit 16 on move
// in groups of 16 bits: the four rows of such a tab take the same choice.
void CGraphSetDlg::OnProbeChanged(int id) {
    // The comparison treats ids from IDC_PROBE_POS upwards as position boxes and lower ids as
    // graph boxes.
    const int base = id >= IDC_PROBE_POS ? IDC_PROBE_POS : IDC_PROBE_GRAPH;
    if (!GroupOf16Page()) {
        MarkRow((id - base) * 4);
        return;
    }
    auto* changed = static_cast<CComboBox*>(GetDlgItem(id));
    const int sel = changed ? changed->GetCurSel() : -1;
    // The other boxes of the same set take the new selection, and every probe row is marked so
    // Apply writes them all.
    for (int p = 0; p < 4; ++p) {
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(base + p)); box && base + p != id && sel >= 0)
            box->SetCurSel(sel);
        MarkRow(p * 4);
    }
}

// --- applying ---------------------------------------------------------------------------------------

// --- what Apply does to the view -------------------------------------------------------

void CGraphSetDlg::ApplyCalls::SetGraphCount(CWaveView& v, int count) { v.SetGraphCount(count, true); }

void CGraphSetDlg::ApplyCalls::SetGaugeType(CWaveView& v, int type) {
    v.m_style.gageType = type;
    // The gauge width is recomputed and the view relaid out after the type change.
    v.CalcGaugeWidth(false);
    v.RecalcLayout(true, false);
}

void CGraphSetDlg::ApplyCalls::SetGaugeNumber(CWaveView& v, int number) {
    v.m_style.gageMultiNum = number;
    // The new number is saved to the view's profile settings after the gauge width is recomputed.
    v.CalcGaugeWidth(false);
    v.SaveProfileSettings();
}

void CGraphSetDlg::ApplyCalls::SetChannel(CWaveView& v, int kind, int ch, const Record& r, int graphs) {
    // Shown is set in this view and in every sibling pane. Colour, gauge, graph and width are set
    // only through this view, with the graph clamped to the current count.
    std::vector<CWaveView*> panes = v.SiblingPanes();
    panes.insert(panes.begin(), &v);
    for (CWaveView* p : panes)
        if (DisplayItem* it = ItemOf(*p, kind, ch)) it->shown = static_cast<BYTE>(r.shown);
    if (kind == kPageAnalog) v.SetAnalogColor(0, ch, r.colour, true);
    else v.SetPulseColor(0, ch, r.colour, true);
    DisplayItem* it = ItemOf(v, kind, ch);
    if (!it)
        return;
    it->flag2 = static_cast<BYTE>(r.gauge);
    if (kind == kPageAnalog) v.SetAnaItemGraph(0, ch, std::clamp(r.graph, 0, graphs - 1));
    else v.SetPlsItemGraph(0, ch, std::clamp(r.graph, 0, graphs - 1));
    if (it->width != r.width) it->width = r.width;
}

void CGraphSetDlg::ApplyCalls::SetLogicBit(CWaveView& v, int bit, const Record& r) {
    // Bits get shown in every pane and their colour; graph and position are set per probe through
    // SetLogicProbe.
    std::vector<CWaveView*> panes = v.SiblingPanes();
    panes.insert(panes.begin(), &v);
    for (CWaveView* p : panes)
        if (DisplayItem* it = ItemOf(*p, kPageLogic, bit)) it->shown = static_cast<BYTE>(r.shown);
    v.SetLogicColor(0, bit, r.colour, true);
}

void CGraphSetDlg::ApplyCalls::SetLogicProbe(CWaveView& v, int probe, int graph, int position) {
    v.SetLogicGraph(0, probe, graph);
    v.SetLogicPos(0, probe, position);
}

void CGraphSetDlg::ApplyCalls::Update(CWaveView& v) {
    // A relayout, not code 0: code 0 rebuilds the sheets from the header and would undo
    // what was just applied.
    v.UpdateView(1);
    UpdateToolDialogs(kToolUpdateAll);
}

bool CGraphSetDlg::Apply() {
    if (!m_pView)
        return false;
    // The gauge number is checked before anything reaches the view. An invalid one shows a message
    // and returns false, so OK keeps the dialog open and Apply stays enabled.
    for (int i = 0; i < kRows; ++i) SaveRowControls(i);
    BOOL ok = FALSE;
    const int num = static_cast<int>(GetDlgItemInt(IDC_GAUGE_NUM, &ok, FALSE));
    if (!ok || num < 2 || num > 32) {
        AfxMessageBox("Please enter an integer between 2 and 32.");
        return false;
    }
    m_nGaugeNum = num;
    CWaveView& v = *m_pView;
    ApplyCalls defaults;
    ApplyCalls& calls = m_pCalls ? *m_pCalls : defaults;
    // Only settings that differ from the view's are sent.
    if (m_nGraphs != v.GetGraphCount())
        calls.SetGraphCount(v, m_nGraphs);
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_GAUGE_TYPE)))
        m_nGaugeType = std::clamp(types->GetCurSel(), 0, 4);
    if (m_nGaugeType != v.m_style.gageType)
        calls.SetGaugeType(v, m_nGaugeType);
    // The gauge number is applied only for the multiple gauge types.
    if (m_nGaugeType >= 3 && m_nGaugeNum != v.m_style.gageMultiNum)
        calls.SetGaugeNumber(v, m_nGaugeNum);
    for (int kind : {kPageAnalog, kPagePulse}) {
        const std::vector<Record>& recs = RecordsOf(kind);
        for (size_t ch = 0; ch < recs.size(); ++ch)
            if (recs[ch].present && recs[ch].changed)
                calls.SetChannel(v, kind, static_cast<int>(ch), recs[ch], m_nGraphs);
    }
    // Logic: shown and colour per bit; graph and position per probe at its first bit, and
    // in a code-14 file from bit 16 on per group of 16 bits, for its four probes.
    const bool groups16 = v.GetLmtrDoc() && v.GetLmtrDoc()->GetHead(0).m_nDataFormat == 14;
    for (size_t b = 0; b < m_logic.size(); ++b) {
        const Record& r = m_logic[b];
        if (!r.present || !r.changed)
            continue;
        calls.SetLogicBit(v, static_cast<int>(b), r);
        const int probe = static_cast<int>(b / 4), graph = std::clamp(r.graph, 0, m_nGraphs - 1);
        // In a code-14 file, from bit 16 on only every sixteenth bit's record sets graph and
        // position, copied to four probes: bit 16 sets probes 4..7, bit 32 probes 8..11. The group
        // is written only when that first bit's record is changed.
        if (groups16 && b >= 16) {
            if (b % 16 == 0)
                for (int k = 0; k < 4; ++k) calls.SetLogicProbe(v, probe + k, graph, r.position);
        } else if (b % 4 == 0) {
            // Otherwise each probe's first bit carries its graph and position.
            calls.SetLogicProbe(v, probe, graph, r.position);
        }
    }
    std::vector<CWaveView*> panes = v.SiblingPanes();
    panes.insert(panes.begin(), &v);
    // Pens are rebuilt in every pane after colours and widths change.
    for (CWaveView* p : panes) p->RecreateItemPens(p->GetCurrentSheet());
    // Clearing the flags means a second Apply without new edits sends no channel again.
    for (auto* recs : {&m_analog, &m_pulse, &m_logic})
        for (Record& r : *recs) r.changed = 0;
    calls.Update(v);
    return true;
}

void CGraphSetDlg::OnOK() {
    // The dialog stays open when Apply refuses.
    if (Apply())
        EndDialog(IDOK);
}

// --- assignments ----------------------------------------------------------------------------------

void CGraphSetDlg::OnAssignGraph(int mode) {
    CLmtrDoc* doc = m_pView ? m_pView->GetLmtrDoc() : nullptr;
    // Needs at least two graphs. Analog and pulse channels use AssignGraph with the header's
    // channels per unit. Logic probes use AssignLogic, stored at each probe's first bit.
    if (!doc || m_nGraphs < 2)
        return;
    for (int i = 0; i < kRows; ++i) SaveRowControls(i);
    const CWaveHeadInfo& h = doc->GetHead(0);
    const int u = static_cast<int>(h.m_nAppChPerUnit), v = static_cast<int>(h.m_nAppLogicPerUnit);
    for (auto* recs : {&m_analog, &m_pulse})
        for (size_t c = 0; c < recs->size(); ++c)
            if ((*recs)[c].present) {
                (*recs)[c].graph = AssignGraph(mode, static_cast<int>(c), u, m_nGraphs);
                (*recs)[c].changed = 1;
            }
    for (size_t b = 0; b < m_logic.size(); b += 4)
        if (m_logic[b].present) {
            AssignLogic(mode, static_cast<int>(b / 4), m_nGraphs, ProbeCount(), v, m_logic[b].graph, m_logic[b].position);
            m_logic[b].changed = 1;
        }
    ShowPage(m_nPage);
    SetApply(true);
}

void CGraphSetDlg::OnWaveColor(int mode) {
    CLmtrDoc* doc = m_pView ? m_pView->GetLmtrDoc() : nullptr;
    if (!doc)
        return;
    for (int i = 0; i < kRows; ++i) SaveRowControls(i);
    const CWaveHeadInfo& h = doc->GetHead(0);
    const int u = static_cast<int>(h.m_nAppChPerUnit), v = static_cast<int>(h.m_nAppLogicPerUnit);
    // Each channel's colour from the header is passed as the fallback that modes without a formula
    // return.
    for (size_t c = 0; c < m_analog.size(); ++c)
        if (m_analog[c].present) {
            m_analog[c].colour = AssignColour(mode, static_cast<int>(c), u, h.m_AnalogCh[c].m_crColor);
            m_analog[c].changed = 1;
        }
    for (size_t c = 0; c < m_pulse.size(); ++c)
        if (m_pulse[c].present) {
            m_pulse[c].colour = AssignColour(mode, static_cast<int>(c), u, h.m_PulseCh[c].m_crColor);
            m_pulse[c].changed = 1;
        }
    for (size_t b = 0; b < m_logic.size(); ++b)
        if (m_logic[b].present) {
            m_logic[b].colour = AssignLogicColour(mode, static_cast<int>(b), v, h.GetLogicColor(static_cast<int>(b)));
            m_logic[b].changed = 1;
        }
    ShowPage(m_nPage);
    SetApply(true);
}

void CGraphSetDlg::OnContextMenu(CWnd*, CPoint pt) {
    // Only combined or app-file documents get the menu, and the graph items are greyed below two
    // graphs. TPM_RETURNCMD returns the chosen id instead of posting a command (0 when dismissed),
    // so the choice is dispatched here.
    if (!IsCombined())
        return;
    CMenu root, graph, colour;
    root.CreatePopupMenu();
    graph.CreatePopupMenu();
    colour.CreatePopupMenu();
    const UINT grey = m_nGraphs < 2 ? MF_GRAYED : 0;
    graph.AppendMenu(MF_STRING | grey, kIdAssignGraph + kEachFile, "Each &File");
    graph.AppendMenu(MF_STRING | grey, kIdAssignGraph + kEachChannel, "Each &Channel");
    graph.AppendMenu(MF_STRING | grey, kIdAssignGraph + kInOrder, "In &Order");
    colour.AppendMenu(MF_STRING, kIdAssignColour + kEachFile, "Each &File");
    colour.AppendMenu(MF_STRING, kIdAssignColour + kEachChannel, "Each &Channel");
    colour.AppendMenu(MF_STRING, kIdAssignColour + kLightShade, "Each C&hannel (Light/Shade)");
    colour.AppendMenu(MF_STRING, kIdAssignColour + kInOrder, "In &Order");
    colour.AppendMenu(MF_STRING, kIdAssignColour + kReset, "&Reset");
    root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&graph), "Assign &Graph");
    root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&colour), "Waveform &Color");
    const UINT id = root.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
    if (id >= kIdAssignGraph && id < kIdAssignGraph + 5)
        OnAssignGraph(static_cast<int>(id - kIdAssignGraph));
    else if (id >= kIdAssignColour && id < kIdAssignColour + 5)
        OnWaveColor(static_cast<int>(id - kIdAssignColour));
}

// --- messages -------------------------------------------------------------------------------------

BOOL CGraphSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_APPLY && code == BN_CLICKED) {
        // After a successful Apply, focus moves to OK and Apply is disabled until the next edit.
        if (Apply()) {
            if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
            SetApply(false);
        }
        return TRUE;
    }
    if (id == IDC_GRAPHS && code == CBN_SELCHANGE) {
        OnGraphCountChanged();
        return TRUE;
    }
    if (id == IDC_GAUGE_TYPE && code == CBN_SELCHANGE) {
        auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_GAUGE_TYPE));
        const bool multi = types && types->GetCurSel() >= 3;
        for (int w : {IDC_GAUGE_NUM, IDC_GAUGE_SPIN})
            if (CWnd* c = GetDlgItem(w)) c->EnableWindow(multi);
        SetApply(true);
        return TRUE;
    }
    if (id >= IDC_PROBE_PERCENT && id < IDC_PROBE_PERCENT + 4 && code == EN_CHANGE) {
        // Marked only after setup, since SetDlgItemInt in UpdateList also raises EN_CHANGE.
        if (m_bInit) MarkRow((id - IDC_PROBE_PERCENT) * 4);
        return TRUE;
    }
    if (id == IDC_GAUGE_NUM && code == EN_CHANGE) {
        if (m_bInit) SetApply(true);
        return TRUE;
    }
    if (id >= IDC_COLOUR && id < IDC_COLOUR + kRows && code == BN_CLICKED) {
        CColorButton& b = m_colours[static_cast<size_t>(id - IDC_COLOUR)];
        COLORREF c = b.m_crColor;
        // A cancelled colour choice leaves the button and the row unchanged.
        if (ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors)) {
            b.m_crColor = c;
            b.Invalidate();
            MarkRow(id - IDC_COLOUR);
        }
        return TRUE;
    }
    // Check boxes mark their row and still pass to the default handling.
    if ((id >= IDC_SHOWN && id < IDC_SHOWN + kRows) || (id >= IDC_GAUGE && id < IDC_GAUGE + kRows)) {
        MarkRow(id >= IDC_SHOWN ? id - IDC_SHOWN : id - IDC_GAUGE);
        return CDialog::OnCommand(wParam, lParam);
    }
    if (code == CBN_SELCHANGE) {
        if (id >= IDC_GRAPH && id < IDC_GRAPH + kRows) MarkRow(id - IDC_GRAPH);
        else if (id >= IDC_WIDTH && id < IDC_WIDTH + kRows) MarkRow(id - IDC_WIDTH);
        else if ((id >= IDC_PROBE_GRAPH && id < IDC_PROBE_GRAPH + 4) || (id >= IDC_PROBE_POS && id < IDC_PROBE_POS + 4))
            OnProbeChanged(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CGraphSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && static_cast<int>(hdr->idFrom) == IDC_TAB) {
        // The rows are saved into the old page before the change, and a result of 0 allows it.
        // TCN_SELCHANGE then shows the newly selected page.
        if (hdr->code == TCN_SELCHANGING) {
            for (int i = 0; i < kRows; ++i) SaveRowControls(i);
            if (result) *result = 0;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            auto* tab = static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB));
            ShowPage(tab ? tab->GetCurSel() : 0);
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CGraphSetDlg::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+Tab moves to the next page and Ctrl+Shift+Tab to the previous, wrapping round. With 3
    // pages, the page before page 0 is (0 + 3 - 1) % 3 = 2. Focus moves to the graph-count box
    // first.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
        !m_pages.empty()) {
        const int n = static_cast<int>(m_pages.size());
        if (CWnd* g = GetDlgItem(IDC_GRAPHS)) GotoDlgCtrl(g);
        SelectPage(GetKeyState(VK_SHIFT) < 0 ? (m_nPage + n - 1) % n : (m_nPage + 1) % n);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
