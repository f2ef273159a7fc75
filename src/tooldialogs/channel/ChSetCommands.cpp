// The list commands of the Waveform Control dialog: copying one channel's scale settings to
// another or to all, graphs and logic positions of the selected row, the number format and
// the two automatic allocations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/channel/ChSetScale.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {
// Looks up the display item of a list kind and channel on the view's current sheet; null when the
// view holds no item for that channel.
DisplayItem* ItemOf(CWaveBaseView& v, int kind, int ch) {
    const bool pulse = kind == kColorListPulse;
    const int n = pulse ? v.FindPlsItem(0, ch) : v.FindAnaItem(0, ch);
    return n < 0 ? nullptr : v.GetItem(pulse ? kPlsKind : kAnaKind, v.GetCurrentSheet(), n);
}
// Copies the scale fields only; the colour, graph and shown state of the target stay as they were.
void CopyScale(const DisplayItem& from, DisplayItem& to) {
    to.offset = from.offset;
    to.magnification = from.magnification;
    to.position = from.position;
    to.magIndex = from.magIndex;
    to.scaleMode = from.scaleMode;
    to.magDerived = from.magDerived;
    to.offsetDerived = from.offsetDerived;
    to.upper = from.upper;
    to.lower = from.lower;
}
// The channel an X-Y list row shows: its graph's X axis on even rows, Y on odd ones, as a
// list kind (analog or pulse) and channel.
struct XyAxis {
    // graph is the list row / 2; kind is a list kind (kColorListAnalog or kColorListPulse); ch is
    // the channel number.
    int graph, kind, ch;
};
// Row 5 gives graph 2 and axis 1 (Y). In the channel id, bits 16..23 equal to 1 mean pulse and the
// low 16 bits are the channel, so 0x00010004 is pulse channel 4.
XyAxis XyAxisOfRow(const CWaveBaseView& v, int row) {
    const int g = row / 2;
    const XyChannelId id = v.GetGraphChannel(g, row % 2);
    return {g, ((id >> 16) & 0xFF) == 1 ? kColorListPulse : kColorListAnalog, static_cast<int>(id & 0xFFFF)};
}
}  // namespace

// Stores only which channel was copied, not its values. Paste reads the source item's scale at
// paste time, so edits made after copying are carried over.
void CChSetDlg::CopyChSettings() {
    CColorListCtrl& list = m_bXy ? *m_pXyList : *m_pWaveList;
    const int row = list.GetSelectedItem(0);
    if (!GetBaseView() || row < 0)
        return;
    if (m_bXy) {
        const XyAxis a = XyAxisOfRow(*GetBaseView(), row);
        m_nCopiedCh = a.ch;
        m_nCopiedKind = a.kind;
        return;
    }
    // Logic rows have no scale to copy; selecting one leaves the previous copy in place.
    const int kind = list.GetItemKind(row);
    if (kind != kColorListAnalog && kind != kColorListPulse)
        return;
    m_nCopiedCh = list.GetItemChannel(row);
    m_nCopiedKind = kind;
}

// Copies the scale settings of the copied channel onto one channel of the time-axis view
// (sibling panes included); true when the kinds matched.
bool CChSetDlg::PasteOnto(int kind, int ch) {
    // Fails when nothing has been copied, when the kinds differ, or when the view lacks either
    // item. The copied values go onto the matching item of each sibling pane too.
    CWaveBaseView* v = GetBaseView();
    if (!v || m_nCopiedCh < 0 || kind != m_nCopiedKind)
        return false;
    const DisplayItem* from = ItemOf(*v, m_nCopiedKind, m_nCopiedCh);
    if (!from || !ItemOf(*v, kind, ch))
        return false;
    CopyScale(*from, *ItemOf(*v, kind, ch));
    if (auto* wave = dynamic_cast<CWaveView*>(v))
        for (CWaveView* pane : wave->SiblingPanes())
            if (DisplayItem* to = ItemOf(*pane, kind, ch)) CopyScale(*from, *to);
    return true;
}

// With all set, PasteOnto is tried on every row and rejects rows of the other kind, so copying an
// analog channel changes only analog rows. A single paste onto the source row itself is skipped.
void CChSetDlg::PasteChSettings(bool all) {
    if (m_bXy) {
        PasteOnXyAxis(all);
        return;
    }
    if (!GetWaveView() || m_nCopiedCh < 0)
        return;
    bool pasted = false;
    if (all) {
        for (int r = 0; r < m_pWaveList->GetItemCount(); ++r) {
            const int kind = m_pWaveList->GetItemKind(r), ch = m_pWaveList->GetItemChannel(r);
            if (PasteOnto(kind, ch)) {
                pasted = true;
                RefreshRow(kind, ch);
            }
        }
    } else {
        const int row = m_pWaveList->GetSelectedItem(0);
        if (row < 0)
            return;
        const int kind = m_pWaveList->GetItemKind(row), ch = m_pWaveList->GetItemChannel(row);
        if (kind == m_nCopiedKind && ch == m_nCopiedCh)
            return;
        pasted = PasteOnto(kind, ch);
        if (pasted)
            RefreshRow(kind, ch);
    }
    // One redraw after the last channel, whatever the number of channels pasted.
    RedrawViews(8);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::VoltUpdateValues, false);
    // The page is reloaded only when something changed.
    if (pasted)
        UpdatePage();
}

// The X-Y list pastes onto the selected axis only, when it shows another channel of the
// copied kind.
void CChSetDlg::PasteOnXyAxis(bool all) {
    // The X-Y list has no paste-to-all; with all set it returns at once. The pasted scale also
    // goes onto sibling panes through PasteOnto.
    CWaveBaseView* v = GetBaseView();
    const int row = m_pXyList->GetSelectedItem(0);
    if (all || !v || row < 0 || m_nCopiedCh < 0)
        return;
    const XyAxis a = XyAxisOfRow(*v, row);
    if (a.kind != m_nCopiedKind || a.ch == m_nCopiedCh || !PasteOnto(a.kind, a.ch))
        return;
    v->UpdateView(8);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::XyUpdateValues, false);
    RefreshXyItems();
    UpdatePage();
}

// Moves the selected X-Y graph to another panel of the view's current division.
void CChSetDlg::SetXyGraphPosition(int panel) {
    // The panel must lie within rows × columns: with 2 rows and 3 columns, 0..5 are accepted.
    // Moving a graph to its current panel does nothing.
    auto* xy = dynamic_cast<CXyView*>(GetBaseView());
    const int row = m_pXyList->GetSelectedItem(0);
    if (!xy || row < 0)
        return;
    // Both rows of a graph (X and Y) map to the same graph.
    const int g = row / 2;
    if (panel < 0 || panel >= xy->GetRows() * xy->GetColumns() || xy->GetGraphPosition(g) == panel)
        return;
    xy->SetGraphPosition(g, panel);
    xy->UpdateView(12);
    RefreshXyRows(g);
    UpdatePage();
}

// In the X-Y list the menu's graph index means a panel and goes to SetXyGraphPosition.
void CChSetDlg::SetRowGraph(int graph) {
    if (m_bXy) {
        SetXyGraphPosition(graph);
        return;
    }
    CWaveView* w = GetWaveView();
    const int row = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || !w || row < 0)
        return;
    const int kind = m_pWaveList->GetItemKind(row), ch = m_pWaveList->GetItemChannel(row);
    // Logic rows are placed through SetLogicGraph rather than through a display item.
    if (kind == kColorListLogic) {
        SetLogicGraph(ch, graph);
        UpdatePage();
        return;
    }
    const DisplayItem* it = ItemOf(*w, kind, ch);
    // An index outside the view's graph count, or the graph the item is already in, changes
    // nothing.
    if (!it || graph < 0 || graph >= w->GetGraphCount() || it->graph == graph)
        return;
    // Every pane gets the same graph, so sibling panes stay in step.
    auto set = [&](CWaveView& p) {
        if (kind == kColorListPulse) p.SetPlsItemGraph(0, ch, graph);
        else p.SetAnaItemGraph(0, ch, graph);
    };
    set(*w);
    for (CWaveView* p : w->SiblingPanes()) set(*p);
    RedrawViews(12);
    RefreshRow(kind, ch);
    UpdatePage();
}

// Works only on a logic row of the time-axis list. The logic page is reloaded afterwards so it
// shows the new position.
void CChSetDlg::SetRowLogicPosition(int index) {
    const int row = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || row < 0 || m_pWaveList->GetItemKind(row) != kColorListLogic)
        return;
    SetLogicPosByIndex(m_pWaveList->GetItemChannel(row), index);
    m_logicPage.Load(m_pWaveList->GetItemChannel(row));
}

// Deals out graphs round-robin within each channel group. With 3 graphs, four analog channels of
// the same group get graphs 0, 1, 2, 0; the next group starts again at 0.
void CChSetDlg::AutoGraphAllocation() {
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    if (m_bXy || !doc)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    // At least one graph, so the modulo below never divides by zero.
    const int graphs = std::max(1, w->GetGraphCount());
    int counters[6] = {};  // wave calculation, calculation, GPS, other analog, pulse, logic units
    int lastUnit = -1;
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r) {
        const int kind = m_pWaveList->GetItemKind(r), ch = m_pWaveList->GetItemChannel(r);
        if (kind == kColorListLogic) {
            // All four bits of a logic unit (ch / 4) share one graph. The test compares with the
            // previous logic row only, so adjacent rows of one unit take a single turn.
            if (ch / 4 != lastUnit) {
                lastUnit = ch / 4;
                const int g = counters[5]++ % graphs;
                w->SetLogicGraph(0, ch / 4, g);
                for (CWaveView* p : w->SiblingPanes()) p->SetLogicGraph(0, ch / 4, g);
            }
        } else {
            // The tests run in order, so a channel that is both a wave calculation and a
            // calculation channel lands in group 0.
            const int group = kind == kColorListPulse ? 4
                              : h.IsWaveCalcChannel(ch) ? 0
                              : h.IsCalcChannel(ch)     ? 1
                              : h.IsGpsChannel(ch)      ? 2
                                                        : 3;
            const int g = counters[group]++ % graphs;
            auto set = [&](CWaveView& p) {
                if (kind == kColorListPulse) p.SetPlsItemGraph(0, ch, g);
                else p.SetAnaItemGraph(0, ch, g);
            };
            set(*w);
            for (CWaveView* p : w->SiblingPanes()) set(*p);
        }
    }
    // Every row's graph cell is rewritten afterwards, including rows this pass did not move.
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r)
        SetCell(*m_pWaveList, r, kColGraph, CellText(m_pWaveList->GetItemKind(r), m_pWaveList->GetItemChannel(r), kColGraph));
    RedrawViews(12);
}

// Spreads the analog traces of each graph evenly from the top down, or puts them all at the centre
// when centre is set; scale mode 0 is forced on each.
void CChSetDlg::AutoPositionAllocation(bool centre) {
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    if (m_bXy || !doc)
        return;
    const bool grid24 = doc->GetHead(0).m_bDivision24 != 0;
    // perGraph holds the analog count of each graph from the first pass; seen counts those already
    // placed in the second.
    std::vector<int> perGraph(kMaxGraphs, 0), seen(kMaxGraphs, 0);
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r)
        if (m_pWaveList->GetItemKind(r) == kColorListAnalog)
            if (const DisplayItem* it = ItemOf(*w, kColorListAnalog, m_pWaveList->GetItemChannel(r)))
                ++perGraph[static_cast<size_t>(std::clamp(it->graph, 0, kMaxGraphs - 1))];
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r) {
        if (m_pWaveList->GetItemKind(r) != kColorListAnalog)
            continue;
        const int ch = m_pWaveList->GetItemChannel(r);
        const DisplayItem* it = ItemOf(*w, kColorListAnalog, ch);
        if (!it)
            continue;
        const size_t g = static_cast<size_t>(std::clamp(it->graph, 0, kMaxGraphs - 1));
        const int k = seen[g]++;
        // Three channels in one graph give step 100 / 4 = 25 and positions 75, 50, 25. Above 99
        // channels the step stays at 1 and positions stop at 0.
        const double step = std::max(1.0, 100.0 / (perGraph[g] + 1));
        int position = std::max(0, 100 - (k + 1) * static_cast<int>(std::floor(step)));
        if (centre)
            position = 50;
        // The offset maps position 0..100 to -1..+1 (75 gives 0.5), scaled by kGrid24 when the
        // header's division flag is set.
        const double offset = (position - 50) * 2.0 / 100.0 * (grid24 ? chset::kGrid24 : 1.0);
        auto set = [&](CWaveView& p) {
            if (DisplayItem* d = ItemOf(p, kColorListAnalog, ch)) {
                d->scaleMode = 0;
                d->position = position;
                d->offset = offset;
            }
        };
        set(*w);
        for (CWaveView* p : w->SiblingPanes()) set(*p);
        RefreshRow(kColorListAnalog, ch);
    }
    UpdatePage();
    RedrawViews(8);
}

void CChSetDlg::ToggleSelectedRows() {
    CWaveBaseView* v = GetBaseView();
    const int first = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || !v || first < 0)
        return;
    // The new state is the opposite of the first selected row's check, and every selected row
    // takes it, so a mixed selection comes out uniform.
    const bool on = !m_pWaveList->GetCheck(first);
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r) {
        if (!m_pWaveList->IsItemSelected(r))
            continue;
        const int kind = m_pWaveList->GetItemKind(r), ch = m_pWaveList->GetItemChannel(r);
        // Logic rows go to SetLogItemShown; any kind other than analog or pulse goes there too.
        auto set = [&](CWaveBaseView& p) {
            if (kind == kColorListAnalog) p.SetAnaItemShown(0, ch, on);
            else if (kind == kColorListPulse) p.SetPlsItemShown(0, ch, on);
            else p.SetLogItemShown(0, ch, on);
        };
        set(*v);
        if (auto* w = dynamic_cast<CWaveView*>(v))
            for (CWaveView* p : w->SiblingPanes()) set(*p);
        RefreshRow(kind, ch);
    }
    RedrawViews(6);
}

// Brings the selected analog row's trace on top of the others. A pulse row is left alone:
// pulse traces are not in the analog drawing order, and its channel number would raise the
// analog channel of the same number.
void CChSetDlg::SortSelectedChannel() {
    CWaveView* v = GetWaveView();
    const int row = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || !v || row < 0 || m_pWaveList->GetItemKind(row) != kColorListAnalog)
        return;
    v->SortChannelOrder(0, m_pWaveList->GetItemChannel(row), true);
}

void CChSetDlg::ColourSelectedRows() {
    CWaveBaseView* v = GetBaseView();
    const int first = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || !v || first < 0)
        return;
    // The colour dialog starts from the first selected row's colour, or 0 when the row has no
    // record. Cancelling changes nothing.
    COLORREF c = m_pWaveList->GetItemRecord(first) ? m_pWaveList->GetItemRecord(first)->colour : 0;
    if (!ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors))
        return;
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r) {
        if (!m_pWaveList->IsItemSelected(r))
            continue;
        const int kind = m_pWaveList->GetItemKind(r), ch = m_pWaveList->GetItemChannel(r);
        const int ik = kind == kColorListPulse ? kPlsKind : kind == kColorListLogic ? kLogKind : kAnaKind;
        auto set = [&](CWaveBaseView& p) {
            // A view without the item keeps its colour but still has its pens rebuilt.
            const int n = ik == kAnaKind ? p.FindAnaItem(0, ch) : ik == kPlsKind ? p.FindPlsItem(0, ch) : p.FindLogItem(0, ch);
            if (n >= 0) p.GetItem(ik, p.GetCurrentSheet(), n)->colour = c;
            p.RecreateItemPens(p.GetCurrentSheet());
        };
        set(*v);
        if (auto* w = dynamic_cast<CWaveView*>(v))
            for (CWaveView* p : w->SiblingPanes()) set(*p);
        RefreshRow(kind, ch);
    }
    RedrawViews(6);
}

void CChSetDlg::SetNumberFormat(bool exponent) {
    // Only the list on show is rebuilt with the new number format.
    m_nExp = exponent ? 1 : 0;
    if (m_bXy)
        RefreshXyItems();
    else
        RefreshItems();
    UpdatePage();
}

BOOL CChSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_COPY_SETTINGS: CopyChSettings(); return TRUE;
    case ID_PASTE_SETTINGS: PasteChSettings(false); return TRUE;
    case ID_PASTE_ALL: PasteChSettings(true); return TRUE;
    case ID_AUTO_GRAPH: AutoGraphAllocation(); return TRUE;
    // Shift held while the command arrives puts every trace at the centre instead of spreading
    // them.
    case ID_AUTO_POSITION: AutoPositionAllocation(GetKeyState(VK_SHIFT) < 0); return TRUE;
    case ID_FORMAT_FIXED: SetNumberFormat(false); return TRUE;
    case ID_FORMAT_EXP: SetNumberFormat(true); return TRUE;
    case ID_TOGGLE_SELECTED: ToggleSelectedRows(); return TRUE;
    case ID_COLOUR_SELECTED: ColourSelectedRows(); return TRUE;
    case ID_SORT_ORDER: SortSelectedChannel(); return TRUE;
    case ID_EDIT_COMMENT: EditComment(); return TRUE;
    default: break;
    }
    // Range commands carry their index in the id: ID_GRAPH_FIRST + 2 selects graph 2. The X-Y
    // channel ids are built the same way from channel numbers in ShowXyMenu, so the offset is the
    // channel.
    if (id >= ID_GRAPH_FIRST && id <= ID_GRAPH_LAST) {
        SetRowGraph(static_cast<int>(id - ID_GRAPH_FIRST));
        return TRUE;
    }
    if (id >= ID_XY_ANALOG_FIRST && id <= ID_XY_ANALOG_LAST) {
        SetXyAxisChannel(0, static_cast<int>(id - ID_XY_ANALOG_FIRST));
        return TRUE;
    }
    if (id >= ID_XY_PULSE_FIRST && id <= ID_XY_PULSE_LAST) {
        SetXyAxisChannel(1, static_cast<int>(id - ID_XY_PULSE_FIRST));
        return TRUE;
    }
    if (id >= ID_LOGIC_POS_FIRST && id <= ID_LOGIC_POS_LAST) {
        SetRowLogicPosition(static_cast<int>(id - ID_LOGIC_POS_FIRST));
        return TRUE;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

// --- menus ------------------------------------------------------------------------------------

namespace {
// The menu resource that holds this dialog's popups, found by their text.
constexpr UINT kMenuId = 396;
// Matches the top-level item's text exactly, accelerator ampersands included, as in "&Graph".
CMenu* FindPopup(CMenu& menu, const char* name) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        if (text == name)
            return menu.GetSubMenu(static_cast<int>(i));
    }
    return nullptr;
}
// Gives the position instead, since a submenu has no command id to remove it by.
int FindPopupPos(CMenu& menu, const char* name) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        if (text == name)
            return static_cast<int>(i);
    }
    return -1;
}
// Keeps the first `count` items of a submenu and checks item `check` (-1: none).
void TrimAndCheck(CMenu* sub, int count, int check, UINT firstId) {
    if (!sub)
        return;
    for (int i = static_cast<int>(sub->GetMenuItemCount()) - 1; i >= std::max(0, count); --i)
        sub->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    if (check >= 0 && check < count)
        sub->CheckMenuItem(firstId + static_cast<UINT>(check), MF_BYCOMMAND | MF_CHECKED);
}
}  // namespace

// Builds the X-Y list's menu: Logic Position and comment editing are removed, Paste is named after
// the copied channel, Paste on All is grayed, Graph is cut to the panel count and CH Select lists
// the view's analog and pulse items.
void CChSetDlg::ShowXyMenu(CPoint pt) {
    CWaveBaseView* v = GetBaseView();
    CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    const int row = m_pXyList->GetSelectedItem(0);
    if (!m_bXy || !doc || row < 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    CMenu* pop = FindPopup(menu, "_INFO_CH_SET_LIST_");
    if (!pop)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    if (const int at = FindPopupPos(*pop, "&Logic Position"); at >= 0)
        pop->RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
    pop->RemoveMenu(ID_EDIT_COMMENT, MF_BYCOMMAND);
    const XyAxis axis = XyAxisOfRow(*v, row);
    const int g = axis.graph, ch = axis.ch, kind = axis.kind == kColorListPulse ? 1 : 0;
    // Paste is offered whenever a channel was copied that differs from this axis's channel, by
    // kind or by number.
    if (m_nCopiedCh >= 0 && (m_nCopiedKind != axis.kind || m_nCopiedCh != ch)) {
        const CString name = m_nCopiedKind == kColorListPulse ? h.GetPulseChannelName(0, m_nCopiedCh, 0)
                                                               : h.GetChannelName(0, m_nCopiedCh, 0);
        CString paste;
        paste.Format("%s &Paste", name.GetString());
        pop->ModifyMenu(ID_PASTE_SETTINGS, MF_BYCOMMAND | MF_STRING, ID_PASTE_SETTINGS, paste);
    } else {
        pop->EnableMenuItem(ID_PASTE_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    }
    // An axis takes one channel's settings at a time: Paste on All has nothing to do here.
    pop->EnableMenuItem(ID_PASTE_ALL, MF_BYCOMMAND | MF_GRAYED);
    const auto* xy = dynamic_cast<const CXyView*>(v);
    const int panels = xy ? xy->GetRows() * xy->GetColumns() : 1;
    // The ticked Graph entry is the graph's current panel.
    TrimAndCheck(FindPopup(*pop, "&Graph"), panels, v->GetGraphPosition(g), ID_GRAPH_FIRST);
    if (CMenu* sel = FindPopup(*pop, "C&H Select")) {
        for (int c = 0; c < v->GetAnaItemCount(); ++c) {
            const int a = static_cast<int>(v->GetItem(kAnaKind, v->GetCurrentSheet(), c)->channel);
            // Items are inserted before the placeholder in the view's item order, analog first,
            // then pulse; each id adds the channel number to its range start, and the axis's
            // current channel is ticked.
            sel->InsertMenu(ID_XY_PLACEHOLDER, MF_BYCOMMAND | MF_STRING | (kind == 0 && a == ch ? MF_CHECKED : 0),
                            ID_XY_ANALOG_FIRST + static_cast<UINT>(a), h.GetChannelName(0, a, 0));
        }
        for (int c = 0; c < v->GetPlsItemCount(); ++c) {
            const int p = static_cast<int>(v->GetItem(kPlsKind, v->GetCurrentSheet(), c)->channel);
            sel->InsertMenu(ID_XY_PLACEHOLDER, MF_BYCOMMAND | MF_STRING | (kind == 1 && p == ch ? MF_CHECKED : 0),
                            ID_XY_PULSE_FIRST + static_cast<UINT>(p), h.GetPulseChannelName(0, p, 0));
        }
        // The placeholder goes only after the channel items are in, since they are placed relative
        // to it.
        sel->RemoveMenu(ID_XY_PLACEHOLDER, MF_BYCOMMAND);
    }
    pop->EnableMenuItem(ID_AUTO_GRAPH, MF_BYCOMMAND | MF_GRAYED);
    pop->EnableMenuItem(ID_AUTO_POSITION, MF_BYCOMMAND | MF_GRAYED);
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // The command is returned rather than posted and then sent to this window, so it runs through
    // OnCommand before the menu objects are destroyed.
    const UINT cmd = pop->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
    if (cmd != 0)
        SendMessage(WM_COMMAND, cmd, 0);
}

// Puts a channel on the selected row's axis: row / 2 is the graph and row % 2 the axis. Choosing
// the channel already there does nothing.
void CChSetDlg::SetXyAxisChannel(int kind, int ch) {
    CWaveBaseView* v = GetBaseView();
    const int row = m_pXyList->GetSelectedItem(0);
    if (!m_bXy || !v || row < 0 || ch < 0)
        return;
    const int g = row / 2, axis = row % 2;
    if (v->GetGraphChannel(g, axis) == MakeXyChannelId(0, kind, ch))
        return;
    v->SetGraphChannel(g, axis, 0, ch, kind);
    v->UpdateView(12);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::XyUpdateValues, false);
    // The selection handler and the graph's two rows are refreshed so the list shows the new
    // channel.
    OnSelChanged(m_pXyList.get(), row);
    RefreshXyRows(g);
}

// Builds the time-axis list's menu. Logic rows get Graph for their unit (ch / 4) and Logic
// Position, and lose copy and paste. Analog and pulse rows lose Logic Position and get paste items
// named after a copied channel of their kind.
void CChSetDlg::ShowListMenu(CPoint pt) {
    if (m_bXy) {
        ShowXyMenu(pt);
        return;
    }
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    const int row = m_pWaveList->GetSelectedItem(0);
    if (m_bXy || !doc || row < 0)
        return;
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    CMenu* pop = FindPopup(menu, "_INFO_CH_SET_LIST_");
    if (!pop)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    const int code = h.GetDataFormatCode();
    const int kind = m_pWaveList->GetItemKind(row), ch = m_pWaveList->GetItemChannel(row);
    if (const int at = FindPopupPos(*pop, "C&H Select"); at >= 0)
        pop->RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
    if (kind == kColorListLogic) {
        TrimAndCheck(FindPopup(*pop, "&Graph"), w->GetGraphCount(), w->GetLogicGraph(0, ch / 4), ID_GRAPH_FIRST);
        const int n = w->FindLogItem(0, ch);
        TrimAndCheck(FindPopup(*pop, "&Logic Position"), w->GetLogicPositionCount(),
                     n < 0 ? -1 : w->GetItem(kLogKind, w->GetCurrentSheet(), n)->position, ID_LOGIC_POS_FIRST);
        // Logic units from 4 up under format code 14 cannot take a comment; CanEditComment applies
        // the same rule.
        if (code == 14 && ch / 4 >= 4)
            pop->EnableMenuItem(ID_EDIT_COMMENT, MF_BYCOMMAND | MF_GRAYED);
        for (UINT id : {ID_COPY_SETTINGS, ID_PASTE_SETTINGS, ID_PASTE_ALL}) pop->RemoveMenu(id, MF_BYCOMMAND);
    } else {
        if (const int at = FindPopupPos(*pop, "&Logic Position"); at >= 0)
            pop->RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
        const bool pulse = kind == kColorListPulse;
        if (m_nCopiedCh >= 0 && m_nCopiedKind == kind && m_nCopiedCh != ch) {
            const CString name = pulse ? h.GetPulseChannelName(0, m_nCopiedCh, 0) : h.GetChannelName(0, m_nCopiedCh, 0);
            CString paste, all;
            paste.Format("%s &Paste", name.GetString());
            all.Format("%s Paste &All", name.GetString());
            pop->ModifyMenu(ID_PASTE_SETTINGS, MF_BYCOMMAND | MF_STRING, ID_PASTE_SETTINGS, paste);
            pop->ModifyMenu(ID_PASTE_ALL, MF_BYCOMMAND | MF_STRING, ID_PASTE_ALL, all);
        } else {
            pop->EnableMenuItem(ID_PASTE_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
            pop->EnableMenuItem(ID_PASTE_ALL, MF_BYCOMMAND | MF_GRAYED);
        }
        const DisplayItem* it = ItemOf(*w, kind, ch);
        TrimAndCheck(FindPopup(*pop, "&Graph"), w->GetGraphCount(), it ? it->graph : -1, ID_GRAPH_FIRST);
        const DWORD input = ch >= 0 && ch < lm::header::kAnalogSlots ? h.m_AnalogCh[ch].m_nChType : 0;
        // The input types whose comment is grayed here are the ones CanEditComment refuses, so the
        // menu and in-place editing agree.
        if (!pulse && ((code == 11 && input == 2) || (code == 14 && (input == 4 || input == 5))))
            pop->EnableMenuItem(ID_EDIT_COMMENT, MF_BYCOMMAND | MF_GRAYED);
    }
    // Auto allocation is grayed with fewer than two graphs, where every channel would land in
    // graph 0.
    if (w->GetGraphCount() < 2)
        pop->EnableMenuItem(ID_AUTO_GRAPH, MF_BYCOMMAND | MF_GRAYED);
    // The popup is prepared here; no update pass may undo it.
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    const UINT id = pop->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
    if (id != 0)
        SendMessage(WM_COMMAND, id, 0);
}

// --- comment editing in the list -------------------------------------------------------------

bool CChSetDlg::CanEditComment(int kind, int ch) const {
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    if (m_bXy || !doc || ch < 0)
        return false;
    const CWaveHeadInfo& h = doc->GetHead(0);
    const int code = h.GetDataFormatCode();
    if (kind == kColorListLogic)
        return !(code == 14 && ch / 4 >= 4) && h.GetLogicStoredFlag(0, ch / 4, ch % 4);
    if (kind == kColorListPulse)
        return true;
    const DWORD input = ch < lm::header::kAnalogSlots ? h.m_AnalogCh[ch].m_nChType : 0;
    return kind == kColorListAnalog && !((code == 11 && input == 2) || (code == 14 && (input == 4 || input == 5)));
}

bool CChSetDlg::EditComment() {
    const int row = m_pWaveList->GetSelectedItem(0);
    if (row < 0 || !CanEditComment(m_pWaveList->GetItemKind(row), m_pWaveList->GetItemChannel(row)))
        return false;
    // The list takes the focus before the in-place editor is started on the channel column.
    m_pWaveList->SetFocus();
    return m_pWaveList->EditLabel(row, kColCh) != FALSE;
}

// The editor starts with the stored comment rather than the cell's text, limited to the header's
// comment length (at least 1). The cell is emptied while editing and rewritten in
// OnEndCommentEdit.
void CChSetDlg::OnBeginCommentEdit(int row) {
    CWaveView* w = GetWaveView();
    const CWaveHeadInfo& h = w->GetLmtrDoc()->GetHead(0);
    const int kind = m_pWaveList->GetItemKind(row), ch = m_pWaveList->GetItemChannel(row);
    const CString comment = kind == kColorListLogic   ? h.GetLogicBitComment(0, ch / 4, ch % 4)
                            : kind == kColorListPulse ? h.GetPulseComment(0, ch)
                                                      : h.GetChannelComment(0, ch, false);
    m_pWaveList->SetEditLabelText(comment);
    m_pWaveList->LimitEditLabel(std::max(1, h.GetMaxChCommentLen()));
    m_pWaveList->SetItemText(row, kColCh, "");
}

// A null text means the edit was cancelled. A rule that no longer allows editing keeps the comment
// unchanged.
void CChSetDlg::OnEndCommentEdit(int row, const char* text) {
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    if (row < 0 || row >= m_pWaveList->GetItemCount())
        return;
    const int kind = m_pWaveList->GetItemKind(row), ch = m_pWaveList->GetItemChannel(row);
    // Cancelled (or the view went away): the comment stays; the emptied cell is written again.
    if (text && doc && CanEditComment(kind, ch)) {
        CWaveHeadInfo& h = doc->GetHead(0);
        if (kind == kColorListLogic)
            h.SetLogicBitComment(0, ch / 4, ch % 4, text);
        else if (kind == kColorListPulse)
            h.SetPulseComment(0, ch, text);
        else
            h.SetChannelComment(0, ch, text);
    }
    // The cell is rebuilt in every case, undoing the blanking done when the edit began.
    m_pWaveList->SetItemText(row, kColCh, CellText(kind, ch, kColCh));
    // All views are redrawn whenever text came back and a document exists, whether or not the
    // comment was written.
    if (text && doc)
        doc->UpdateAllViews(nullptr, kHintRedrawAll);
}

void CChSetDlg::ShowListMenuAtSelectedRow(CColorListCtrl& list) {
    const int row = list.GetSelectedItem(0);
    if (row < 0)
        return;
    // The row is scrolled into view first, so its rectangle lies on screen.
    list.EnsureVisible(row, FALSE);
    CRect r;
    if (!list.GetItemRect(row, &r, LVIR_BOUNDS))
        return;
    // Below the row's start, as a menu opened on an item from the keyboard shows.
    CPoint at(r.left + 10, r.bottom);
    list.ClientToScreen(&at);
    ShowListMenu(at);
}

BOOL CChSetDlg::PreTranslateMessage(MSG* pMsg) {
    // Shift+F10 asks a list for its menu as the menu key does.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F10 &&
        GetKeyState(VK_SHIFT) < 0)
        for (CColorListCtrl* list : {m_pWaveList.get(), m_pXyList.get()})
            if (pMsg->hwnd == list->GetSafeHwnd() && list->IsWindowVisible()) {
                ShowListMenuAtSelectedRow(*list);
                return TRUE;
            }
    return CToolDlgBase::PreTranslateMessage(pMsg);
}

void CChSetDlg::OnContextMenu(CWnd*, CPoint pt) {
    // (-1, -1) marks a context menu asked for from the keyboard; the menu then opens 5 pixels
    // inside the dialog's client corner.
    if (pt.x == -1 && pt.y == -1) {
        pt = CPoint(5, 5);
        ClientToScreen(&pt);
    }
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    CMenu* pop = FindPopup(menu, "_INFO_CH_SET_DLG");
    if (!pop)
        return;
    // The tick shows the list's current number format.
    pop->CheckMenuItem(IsExpForm() ? ID_FORMAT_EXP : ID_FORMAT_FIXED, MF_BYCOMMAND | MF_CHECKED);
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    const UINT id = pop->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
    if (id != 0)
        SendMessage(WM_COMMAND, id, 0);
}
