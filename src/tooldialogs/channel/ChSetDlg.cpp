/*
 * Lists the channels of the active wave view, or the sixteen graphs of an XY view, in one of two
 * owner-drawn colour lists, and hands the selected row to a wave page or a logic page for editing.
 * UpdateList links the active view and fills the matching list. Selection changes run through
 * OnSelChanged, which loads a page and sets the caption button. Changes made in views or pages
 * come back through the Refresh methods, which rewrite only cells whose text differs.
 * m_bCheckNotify is cleared while the code sets check boxes itself, so OnCheckChanged ignores
 * them. Column widths, the number format and the window placement are read from the profile in
 * OnInitDialog and written back in Close and OnDestroy.
 */
#include "tooldialogs/channel/ChSetDlg.h"

#include <algorithm>

#include <QGridLayout>
#include <QWidget>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/channel/ChSetFormat.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {
constexpr const char* kSection = "ChSetDlg";
// String resource ids of the wave list's column titles, one per column in order; InsertColumns
// loads each one with LoadStringResource.
constexpr UINT kIdsWaveColumns[CChSetDlg::kWaveColumns] = {29003, 29004, 29005, 29006, 29007, 29008, 29009};
// The XY list's titles. Column 0 holds the axis label, column 1 the graph and column 2 the axis
// channel's name, and each later XY column c shows what wave column c - 1 shows.
constexpr UINT kIdsXyColumns[CChSetDlg::kXyColumns] = {29030, 29004, 29003, 29005, 29006, 29007, 29008, 29009};
// Lower bound for every column width, applied after reading the profile and again when saving. A
// stored 3 comes back as 10, so a column dragged shut still reappears.
constexpr int kMinWidth = 10;

// Setters of a display item on the view and on its sibling panes.
template <typename Fn>
void OnEveryPane(CWaveBaseView* view, Fn fn) {
    // A null view does nothing. Non-wave views, such as XY views, only get fn called on
    // themselves.
    if (!view)
        return;
    fn(*view);
    if (auto* wave = dynamic_cast<CWaveView*>(view))
        for (CWaveView* pane : wave->SiblingPanes()) fn(*pane);
}

// Returns the item's index on the view, or a negative value when the channel is not on it; callers
// check n < 0. Any kind other than analog or pulse is searched as logic.
int FindKindItem(const CWaveBaseView& v, int ik, int ch) {
    return ik == kAnaKind ? v.FindAnaItem(0, ch) : ik == kPlsKind ? v.FindPlsItem(0, ch) : v.FindLogItem(0, ch);
}

// Maps a list row kind to a display item kind. Any row kind that is not pulse or logic, XY axis
// rows included, counts as analog.
int ItemKindOf(int rowKind) { return rowKind == kColorListPulse ? kPlsKind : rowKind == kColorListLogic ? kLogKind : kAnaKind; }
}  // namespace

// Both lists are owned here and exist before DoDataExchange binds them. Widths default to 50 and
// 100 until OnInitDialog reads the profile.
CChSetDlg::CChSetDlg()
    : CToolDlgBase(IDD, nullptr), m_pWaveList(std::make_unique<CColorListCtrl>()),
      m_pXyList(std::make_unique<CColorListCtrl>()), m_wavePage(this), m_logicPage(this) {
    m_waveWidths.fill(50);
    m_xyWidths.fill(100);
}

// Destroying the window here runs OnDestroy while the lists and pages still exist, so the widths
// are still saved.
CChSetDlg::~CChSetDlg() {
    if (IsWindow())
        DestroyWindow();
}

// Returns FALSE when the window already exists, so the dialog is never created twice.
BOOL CChSetDlg::Create(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    return CDialog::Create(IDD, parent);
}

// The placement is saved before the window goes. UpdateData(TRUE) pulls the control values into
// the members before destruction.
void CChSetDlg::Close() {
    if (!IsWindow())
        return;
    CRect rc;
    GetWindowRect(&rc);
    WriteProfileRect(kSection, "Placement", rc);
    UpdateData(TRUE);
    DestroyWindow();
}

void CChSetDlg::DoDataExchange(CDataExchange* pDX) {
    CToolDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WAVE_LIST, *m_pWaveList);
    DDX_Control(pDX, IDC_XY_LIST, *m_pXyList);
}

BOOL CChSetDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    // The number format flag defaults to 1 when the profile has no entry.
    m_nExp = static_cast<int>(GetProfileInt(kSection, "Exp", 1));
    // A false return from the read leaves the fit flag set. FillWaveList and FillXyList then grow
    // the columns to their texts instead of trusting the defaults.
    m_fitWaveColumns =
        !ReadProfileIntList(kSection, "ColWidth", m_waveWidths.data(), kWaveColumns, 100);
    m_fitXyColumns =
        !ReadProfileIntList(kSection, "ColXyWidth", m_xyWidths.data(), kXyColumns, 100);
    // For example, a stored width of 4 becomes 10.
    for (int& w : m_waveWidths) w = std::max(w, kMinWidth);
    for (int& w : m_xyWidths) w = std::max(w, kMinWidth);
    // The pages must exist before PlacePages, which moves their widgets into the grid.
    m_wavePage.CreatePage(this);
    m_logicPage.CreatePage(this);
    PlacePages();
    // Both lists get the same owner drawing, check boxes and full-row selection.
    for (CColorListCtrl* list : {m_pWaveList.get(), m_pXyList.get()}) {
        list->SetOwnerDraw(true);
        list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        // A list's own request stays with it: a right click's is answered by NM_RCLICK's
        // menu already, the keyboard's opens that menu at the selected row. The dialog's
        // number-format menu never follows one.
        list->MapMessage(WM_CONTEXTMENU, [this, list](WPARAM, LPARAM lParam) -> LRESULT {
            // A position of (-1, -1) is how Windows marks a context menu request made from the
            // keyboard; requests from a right click carry real coordinates and are left alone
            // here.
            if (GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1)
                ShowListMenuAtSelectedRow(*list);
            return 0;
        });
    }
    // Check notifications are honoured only from now on, after both lists are set up.
    m_bCheckNotify = true;
    // Columns are inserted only after the widths have been read and clamped.
    InsertColumns();
    CRect rc;
    if (RestoreProfileRect(kSection, "Placement", rc))
        MoveWindow(rc, FALSE);
    // The dialog starts empty: the wave page is cleared, the logic page is disabled, and kind 0
    // shows the wave page.
    m_wavePage.Clear();
    m_logicPage.EnableControls(false);
    ShowPageFor(0);
    // Cleared here so that the next ClearDisplay runs in full and UpdateList does not treat the
    // first fill as a refill after a clear.
    m_bCleared = false;
    return TRUE;
}

// The pages take the place of static 1080 in the dialog's grid, one visible at a time.
void CChSetDlg::PlacePages() {
    // Without the placeholder or the dialog's widget, the pages stay where CreatePage put them.
    CWnd* place = GetDlgItem(IDC_PAGE_PLACE);
    QWidget* st = place ? place->GetWidget() : nullptr;
    QWidget* root = GetWidget();
    if (!st || !root)
        return;
    // Only the first grid that holds the placeholder is used; the loop breaks after moving the
    // pages.
    for (QGridLayout* grid : root->findChildren<QGridLayout*>()) {
        const int at = grid->indexOf(st);
        if (at < 0)
            continue;
        int r = 0, c = 0, rs = 1, cs = 1;
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        // Both pages take the placeholder's cell and span, and ShowPageFor decides which one is
        // visible.
        for (CWnd* page : {static_cast<CWnd*>(&m_wavePage), static_cast<CWnd*>(&m_logicPage)})
            if (QWidget* w = page->GetWidget())
                grid->addWidget(w, r, c, rs, cs, Qt::AlignTop);
        st->hide();
        break;
    }
}

// Existing columns are deleted first, so calling this again never duplicates them. Every column is
// right-aligned.
void CChSetDlg::InsertColumns() {
    auto fill = [](CColorListCtrl& list, const UINT* ids, const int* widths, int n) {
        while (list.GetColumnCount() > 0) list.DeleteColumn(0);
        for (int c = 0; c < n; ++c) list.InsertColumn(LoadStringResource(ids[c]), c, widths[c], LVCFMT_RIGHT);
    };
    fill(*m_pWaveList, kIdsWaveColumns, m_waveWidths.data(), kWaveColumns);
    fill(*m_pXyList, kIdsXyColumns, m_xyWidths.data(), kXyColumns);
}

void CChSetDlg::OnDestroy() {
    // The wave page is flushed before the linked view is dropped further down.
    m_wavePage.Flush();
    // Widths are read only for columns that exist, up to the array size, and are clamped to
    // kMinWidth.
    if (m_pWaveList->IsWindow())
        for (int c = 0; c < kWaveColumns && c < m_pWaveList->GetColumnCount(); ++c)
            m_waveWidths[c] = std::max(kMinWidth, m_pWaveList->GetColumnWidth(c));
    if (m_pXyList->IsWindow())
        for (int c = 0; c < kXyColumns && c < m_pXyList->GetColumnCount(); ++c)
            m_xyWidths[c] = std::max(kMinWidth, m_pXyList->GetColumnWidth(c));
    WriteProfileInt(kSection, "Exp", m_nExp);
    WriteProfileIntList(kSection, "ColWidth", m_waveWidths.data(), kWaveColumns);
    WriteProfileIntList(kSection, "ColXyWidth", m_xyWidths.data(), kXyColumns);
    // The view is released before the base class tears the dialog down.
    m_pLinkedView = nullptr;
    CToolDlgBase::OnDestroy();
}

// After a resize the visible page is chosen again from the selected row. XY mode always passes the
// axis kind, so the wave page shows.
void CChSetDlg::OnSize(UINT type, int cx, int cy) {
    CToolDlgBase::OnSize(type, cx, cy);
    if (!m_pWaveList->IsWindow())
        return;
    const int row = m_bXy ? m_pXyList->GetSelectedItem(0) : m_pWaveList->GetSelectedItem(0);
    ShowPageFor(m_bXy ? kColorListXyAxis : m_pWaveList->GetItemKind(row));
}

// Width is at least the caption button's width plus 100, and height keeps the button's bottom edge
// 10 pixels inside the window. For example, a 200-pixel button gives a minimum width of 300.
void CChSetDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
    CToolDlgBase::OnGetMinMaxInfo(mmi);
    CWnd* button = GetDlgItem(IDC_CAPTION);
    if (!button || !mmi)
        return;
    CRect b, w;
    button->GetWindowRect(&b);
    GetWindowRect(&w);
    mmi->ptMinTrackSize.x = std::max<LONG>(mmi->ptMinTrackSize.x, b.Width() + 100);
    mmi->ptMinTrackSize.y = std::max<LONG>(mmi->ptMinTrackSize.y, b.bottom - w.top + 10);
}

// On deactivation, the focused control is remembered before the base class handles the message and
// the page is flushed after it.
void CChSetDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (state == WA_INACTIVE)
        m_wavePage.RememberFocus();
    CToolDlgBase::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE)
        m_wavePage.Flush();
}

// An id of 0 means nothing was remembered. A remembered control that is hidden also falls back to
// the base class.
void CChSetDlg::RestoreFocus() {
    if (const int id = m_wavePage.GetRememberedFocus()) {
        CWnd* w = m_wavePage.GetDlgItem(id);
        if (w && w->IsWindowVisible()) {
            w->SetFocus();
            return;
        }
    }
    CToolDlgBase::RestoreFocus();
}

// wParam of the colour list messages carries the sender's window handle. Any handle other than the
// XY list's is taken as the wave list.
LRESULT CChSetDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    auto listOf = [this](WPARAM w) -> CColorListCtrl* {
        const auto hwnd = reinterpret_cast<HWND>(w);
        if (m_pXyList->IsWindow() && hwnd == m_pXyList->GetSafeHwnd()) return m_pXyList.get();
        return m_pWaveList.get();
    };
    switch (msg) {
    case WM_COLORLIST_CHECK_CHANGED:
        OnCheckChanged(listOf(wParam), static_cast<int>(lParam));
        return 0;
    case WM_COLORLIST_SEL_CHANGED:
        OnSelChanged(listOf(wParam), static_cast<int>(lParam));
        return 0;
    // The pending selection change is accepted without any action.
    case WM_COLORLIST_SEL_CHANGING:
        return 0;
    // The toggle message carries the row in lParam and opens the colour chooser for it.
    case WM_COLORLIST_TOGGLE_CHANGED:
        OnColour(static_cast<int>(lParam));
        return 0;
    default:
        return CToolDlgBase::WindowProc(msg, wParam, lParam);
    }
}

BOOL CChSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == NM_RCLICK &&
        (static_cast<int>(hdr->idFrom) == IDC_WAVE_LIST || static_cast<int>(hdr->idFrom) == IDC_XY_LIST)) {
        // At the pointer of the click, which the list gives in its own coordinates.
        CColorListCtrl* list = static_cast<int>(hdr->idFrom) == IDC_XY_LIST ? m_pXyList.get() : m_pWaveList.get();
        // ptAction of the item activation is in the list's client coordinates and is converted to
        // screen coordinates before the menu is shown.
        CPoint at = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->ptAction;
        list->ClientToScreen(&at);
        SetForegroundWindow();
        ShowListMenu(at);
        *result = 1;  // handled: the request that follows a right click is the list's (OnInitDialog)
        return TRUE;
    }
    // Comment editing is only offered on the wave list.
    if (hdr && (hdr->code == LVN_BEGINLABELEDIT || hdr->code == LVN_ENDLABELEDIT) &&
        static_cast<int>(hdr->idFrom) == IDC_WAVE_LIST) {
        const auto* nm = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        if (hdr->code == LVN_BEGINLABELEDIT) {
            // Returning 1 from LVN_BEGINLABELEDIT cancels the edit, so rows whose comment cannot
            // be edited never open an editor.
            const bool ok = CanEditComment(m_pWaveList->GetItemKind(nm->item.iItem), m_pWaveList->GetItemChannel(nm->item.iItem));
            if (ok)
                OnBeginCommentEdit(nm->item.iItem);
            *result = ok ? 0 : 1;
        } else {
            // pszText is null when the user cancelled the edit; it is passed on as is.
            OnEndCommentEdit(nm->item.iItem, nm->item.pszText);
            *result = 0; // the cell was written from the stored comment
        }
        return TRUE;
    }
    if (hdr && hdr->code == NM_DBLCLK && static_cast<int>(hdr->idFrom) == IDC_WAVE_LIST) {
        SortSelectedChannel();
        return TRUE;
    }
    // Both rows of a graph share it, so the row is halved: row 5, the Y axis of graph 2, resets
    // graph 2. This only happens in XY mode.
    if (hdr && hdr->code == NM_DBLCLK && static_cast<int>(hdr->idFrom) == IDC_XY_LIST) {
        if (CWaveBaseView* v = GetBaseView(); v && m_bXy)
            v->ResetGraphOrder(m_pXyList->GetSelectedItem(0) / 2, true);
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

// --- views ---------------------------------------------------------------------------------

CWaveBaseView* CChSetDlg::GetBaseView() const { return dynamic_cast<CWaveBaseView*>(m_pLinkedView); }
// Null when the linked view is an XY view or no view is linked, which is how the code below tells
// the two modes apart.
CWaveView* CChSetDlg::GetWaveView() const { return dynamic_cast<CWaveView*>(m_pLinkedView); }

// The view and its sibling panes get the same update code. Nothing happens without a linked view.
void CChSetDlg::RedrawViews(int what) {
    CWaveBaseView* v = GetBaseView();
    if (!v)
        return;
    v->UpdateView(what);
    v->UpdateSiblingPanes(what);
}

// --- the list ------------------------------------------------------------------------------

void CChSetDlg::UpdateList(bool force) {
    // Frame kind 0 takes the active wave view and kind 1 the active XY view. Any other kind, or a
    // view that is not a CWaveBaseView, clears the display.
    if (!IsWindow())
        return;
    UpdateCaption(true);
    IAppHost& host = GetAppHost();
    const int kind = host.GetActiveFrameKind();
    CView* view = kind == 0 ? host.GetActiveWaveView() : kind == 1 ? host.GetActiveXyView() : nullptr;
    if (!view || !dynamic_cast<CWaveBaseView*>(view)) {
        m_wavePage.EnableControls(false);
        m_pLinkedView = nullptr;
        ClearDisplay();
        return;
    }
    // The lists are refilled only when the view changed, when force is set, or when the display
    // had been cleared since the last fill.
    const bool same = SetLinkedView(view);
    const bool wasCleared = m_bCleared;
    m_bCleared = false;
    if (same && !force && !wasCleared)
        return;
    m_bXy = kind == 1;
    if (CWnd* b = GetDlgItem(IDC_CAPTION))
        b->EnableWindow(TRUE);
    m_pWaveList->EnableWindow(TRUE);
    m_pWaveList->ShowWindow(m_bXy ? SW_HIDE : SW_SHOW);
    m_pXyList->ShowWindow(m_bXy ? SW_SHOW : SW_HIDE);
    if (m_bXy)
        FillXyList(GetBaseView());
    else
        FillWaveList(GetWaveView());
    // Any remembered copy source is dropped, since its channel numbers belonged to the list before
    // the refill.
    m_nCopiedCh = -1;
    m_nCopiedKind = 0;
}

// Rows come in a fixed order, analog then pulse then logic, taken from the view's current sheet.
// RowsMatchSheet relies on the same order.
void CChSetDlg::FillWaveList(CWaveView* view) {
    if (!view)
        return;
    CLmtrDoc* doc = view->GetLmtrDoc();
    if (!doc)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    // Redraw is off during the fill, so the list paints once at the end.
    m_pWaveList->SetRedraw(FALSE);
    m_pWaveList->DeleteAllItems();
    int row = 0;
    for (int i = 0; i < view->GetAnaItemCount(); ++i) {
        const int ch = static_cast<int>(view->GetItem(kAnaKind, view->GetCurrentSheet(), i)->channel);
        m_pWaveList->InsertChannelItem(row++, h.GetChannelName(0, ch, 0), ch, view->GetAnaItemColorAt(i),
                                       kColorListAnalog, 0);
    }
    for (int i = 0; i < view->GetPlsItemCount(); ++i) {
        const int ch = static_cast<int>(view->GetItem(kPlsKind, view->GetCurrentSheet(), i)->channel);
        m_pWaveList->InsertChannelItem(row++, h.GetPulseChannelName(0, ch, 0), ch, view->GetPlsItemColorAt(i),
                                       kColorListPulse, 0);
    }
    for (int i = 0; i < view->GetLogItemCount(); ++i) {
        const int ch = static_cast<int>(view->GetItem(kLogKind, view->GetCurrentSheet(), i)->channel);
        // Logic channels are numbered four per probe, so channel 9 is probe 2, bit 1.
        m_pWaveList->InsertChannelItem(row++, h.GetLogicBitName(0, ch / 4, ch % 4, 0), ch, view->GetLogItemColorAt(i),
                                       kColorListLogic, 0);
    }
    m_nWaveRows = row;
    // After the fill the rows match the sheet, so RefreshItems only writes the cells and does not
    // refill again.
    RefreshItems();
    // Columns are grown only when no widths were stored in the profile.
    if (m_fitWaveColumns)
        m_pWaveList->GrowColumnsToTexts();
    m_pWaveList->SetRedraw(TRUE);
    if (m_nWaveRows == 0) {
        // A sheet without channels: no page edits one of another sheet.
        m_wavePage.Clear();
        m_logicPage.EnableControls(false);
        ShowPageFor(0);
        if (CWnd* b = GetDlgItem(IDC_CAPTION)) {
            b->SetWindowText("");
            b->EnableWindow(FALSE);
        }
        return;
    }
    // The row last selected for this view is restored. A kept row beyond the current row count
    // falls back to 0; for example, a kept row 12 on a sheet with five rows selects row 0.
    auto it = m_rowOfView.find(view);
    int sel = it == m_rowOfView.end() ? 0 : it->second;
    if (sel < 0 || sel >= m_nWaveRows)
        sel = 0;
    if (CWnd* b = GetDlgItem(IDC_CAPTION))
        b->EnableWindow(TRUE);
    SelectRow(*m_pWaveList, sel);
}

// Walks the sheet in FillWaveList's order and returns false at the first row whose kind or channel
// differs. It is true only when the counts also match, so extra list rows make it false.
bool CChSetDlg::RowsMatchSheet(CWaveView* view) const {
    const int sheet = view->GetCurrentSheet();
    int row = 0;
    for (const auto& [ik, rowKind] : {std::pair{kAnaKind, kColorListAnalog}, std::pair{kPlsKind, kColorListPulse},
                                     std::pair{kLogKind, kColorListLogic}})
        for (int i = 0; i < view->GetItemCount(ik, sheet); ++i, ++row)
            if (row >= m_pWaveList->GetItemCount() || m_pWaveList->GetItemKind(row) != rowKind ||
                m_pWaveList->GetItemChannel(row) != static_cast<int>(view->GetItem(ik, sheet, i)->channel))
                return false;
    return row == m_pWaveList->GetItemCount();
}

// Sixteen graphs, two rows each: the X axis at row 2g and the Y axis at row 2g+1. Row 7 is
// therefore graph 3's Y axis. The channel field of each row holds the graph index.
void CChSetDlg::FillXyList(CWaveBaseView* view) {
    if (!view)
        return;
    m_pXyList->SetRedraw(FALSE);
    m_pXyList->DeleteAllItems();
    for (int g = 0; g < 16; ++g) {
        CString x, y;
        x.Format("XY%d[X AXIS]", g + 1);
        y.Format("XY%d[Y AXIS]", g + 1);
        m_pXyList->InsertChannelItem(2 * g, x, g, view->GetGraphColor(g), kColorListXyAxis, 0);
        m_pXyList->InsertChannelItem(2 * g + 1, y, g, view->GetGraphColor(g), kColorListXyAxis, 0);
    }
    RefreshXyItems();
    if (m_fitXyColumns)
        m_pXyList->GrowColumnsToTexts();
    m_pXyList->SetRedraw(TRUE);
    auto it = m_rowOfView.find(view);
    int sel = it == m_rowOfView.end() ? 0 : it->second;
    // Sixteen graphs with two rows each give 32 rows, so any kept row outside 0..31 falls back to
    // 0.
    if (sel < 0 || sel >= 32)
        sel = 0;
    SelectRow(*m_pXyList, sel);
}

void CChSetDlg::SelectRow(CColorListCtrl& list, int row) {
    // Every selected row is deselected first; the loop ends when no selected row is left.
    for (int r = list.GetSelectedItem(0); r >= 0 && list.IsItemSelected(r); r = list.GetSelectedItem(0))
        list.DeselectItem(r);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
    // OnSelChanged is called here directly, so the page and the caption button follow the new row.
    OnSelChanged(&list, row);
}

// A linear search in the list that belongs to the kind; it returns -1 when the row is absent.
int CChSetDlg::FindRow(int kind, int ch) const {
    CColorListCtrl& list = kind == kColorListXyAxis ? *m_pXyList : *m_pWaveList;
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemKind(r) == kind && list.GetItemChannel(r) == ch)
            return r;
    return -1;
}

void CChSetDlg::SelectAnalogChannel(int ch) {
    // A channel that is not listed leaves the selection as it is.
    if (const int r = FindRow(kColorListAnalog, ch); r >= 0) SelectRow(*m_pWaveList, r);
}
void CChSetDlg::SelectPulseChannel(int ch) {
    if (const int r = FindRow(kColorListPulse, ch); r >= 0) SelectRow(*m_pWaveList, r);
}
void CChSetDlg::SelectLogicChannel(int ch) {
    if (const int r = FindRow(kColorListLogic, ch); r >= 0) SelectRow(*m_pWaveList, r);
}
void CChSetDlg::SelectXyItem(int row) {
    if (row >= 0 && row < m_pXyList->GetItemCount()) SelectRow(*m_pXyList, row);
}

// --- cells ---------------------------------------------------------------------------------

CString CChSetDlg::CellText(int kind, int ch, int column) const {
    // Builds the text of one wave-list cell from the linked view's display item and the document
    // header. It returns an empty string when there is no view, no document, or no item for the
    // channel on the sheet.
    CWaveBaseView* v = GetBaseView();
    CWaveView* wave = GetWaveView();
    CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    if (!v || !doc)
        return CString();
    const CWaveHeadInfo& h = doc->GetHead(0);
    CString s;
    // Logic rows fill only the channel, graph and zero columns; all others stay empty.
    if (kind == kColorListLogic) {
        if (column == kColCh) {
            s.Format("%s:%s", h.GetLogicBitName(0, ch / 4, ch % 4, 0).GetString(),
                     h.GetLogicBitComment(0, ch / 4, ch % 4).GetString());
        } else if (column == kColGraph) {
            // The graph belongs to the probe, ch / 4, and is shown 1-based. Without a wave view it
            // shows G1.
            s.Format("G%d", (wave ? wave->GetLogicGraph(0, ch / 4) : 0) + 1);
        } else if (column == kColZero) {
            const int n = v->FindLogItem(0, ch);
            const int pos = n < 0 ? 0 : v->GetItem(kLogKind, v->GetCurrentSheet(), n)->position;
            const int count = wave ? wave->GetLogicPositionCount() : 1;
            if (wave && wave->IsLogicPercentLayout())
                s.Format("%d%%", pos);
            else
                s.Format("Posn%d", std::clamp(pos, 0, std::max(0, count - 1)) + 1);
        }
        return s;
    }
    const bool pulse = kind == kColorListPulse;
    const int ik = pulse ? kPlsKind : kAnaKind;
    const int n = pulse ? v->FindPlsItem(0, ch) : v->FindAnaItem(0, ch);
    if (n < 0)
        return s;
    const DisplayItem* it = v->GetItem(ik, v->GetCurrentSheet(), n);
    switch (column) {
    case kColCh:
        if (pulse)
            s.Format("%s[%s]:%s", h.GetPulseChannelName(0, ch, 0).GetString(), h.GetPulseUnit(0, ch).GetString(),
                     h.GetPulseComment(0, ch).GetString());
        else
            s.Format("%s[%s]:%s", h.GetChannelName(0, ch, 0).GetString(), h.GetChannelUnit(0, ch).GetString(),
                     h.GetChannelComment(0, ch, false).GetString());
        break;
    case kColGraph: s.Format("G%d", it->graph + 1); break;
    case kColZoom:
        // A non-zero scaleMode shows no zoom. Otherwise the magnification index is clamped to
        // 0..11, and inverted analog items get a leading minus; pulse items never do.
        if (it->scaleMode != 0)
            s = "---";
        else
            s = (!pulse && it->invert ? CString("-") : CString()) + chset::MagText(std::clamp(it->magIndex, 0, 11));
        break;
    case kColRange:
    case kColZero: {
        // With scaleMode 0 there is no range to show, and the zero column shows the stored
        // position as a percentage.
        if (it->scaleMode == 0) {
            if (column == kColRange)
                s = "---";
            else
                s.Format("%d%%", it->position);
            break;
        }
        chset::ScaleQuantities q;
        // Pulse channels use quantity kind 2 and analog channels kind 0, the same mapping
        // OnSelChanged passes to LoadChannel.
        CChSetWavePage::Quantities(v, ch, pulse ? 2 : 0, q);
        double ratio = 0, offset = 0, range = 0, zero = 0;
        // The stored upper and lower limits become a ratio and offset, which then give the range
        // and zero shown, in the format the exp flag selects.
        chset::UpperLowerToRatio(q, it->upper, it->lower, ratio, offset);
        chset::RatioToRange(q, ratio, offset, range, zero);
        s = chset::FormatByFlag(column == kColRange ? range : zero, IsExpForm());
        break;
    }
    case kColUpper:
    case kColLower: {
        // With a non-zero scaleMode the stored limits are shown directly.
        if (it->scaleMode != 0) {
            s = chset::FormatByFlag(column == kColUpper ? it->upper : it->lower, IsExpForm());
            break;
        }
        chset::ScaleQuantities q;
        CChSetWavePage::Quantities(v, ch, pulse ? 2 : 0, q);
        double up = 0, lo = 0;
        const int idx = std::clamp(it->magIndex, 0, 11);
        // With scaleMode 0 the limits are derived from the magnification factor and the position's
        // offset, and are always shown in SI form whatever the exp flag says.
        chset::MagToUpperLower(q, chset::kMagFactor[idx], chset::PositionToOffset(q, it->position), up, lo);
        s = chset::FormatSiForm(column == kColUpper ? up : lo);
        break;
    }
    default: break;
    }
    return s;
}

void CChSetDlg::SetCell(CColorListCtrl& list, int row, int column, const CString& text) {
    // Writing only on change keeps unchanged cells from being set again on every refresh.
    if (list.GetItemText(row, column) != text)
        list.SetItemText(row, column, text);
}

void CChSetDlg::RefreshRow(int kind, int ch) {
    if (m_bXy) {
        // An axis channel's values show on the XY rows of every graph that uses it.
        RefreshXyItems();
        return;
    }
    CWaveBaseView* v = GetBaseView();
    const int row = FindRow(kind, ch);
    if (!v || row < 0)
        return;
    const int n = FindKindItem(*v, ItemKindOf(kind), ch);
    const DisplayItem* it = n < 0 ? nullptr : v->GetItem(ItemKindOf(kind), v->GetCurrentSheet(), n);
    if (!it)
        return;
    // Notifications are off while the check box is set here, so OnCheckChanged does not apply the
    // view's own state back to the view.
    m_bCheckNotify = false;
    m_pWaveList->SetCheck(row, it->shown != 0);
    m_bCheckNotify = true;
    m_pWaveList->SetItemColor(row, it->colour);
    // Logic rows are only touched in the channel, graph and zero columns among the first five.
    const int columns = kind == kColorListLogic ? 5 : kWaveColumns;
    for (int c = 0; c < columns; ++c)
        if (kind != kColorListLogic || c == kColCh || c == kColGraph || c == kColZero)
            SetCell(*m_pWaveList, row, c, CellText(kind, ch, c));
}

void CChSetDlg::RefreshAnalogRow(int ch) { RefreshRow(kColorListAnalog, ch); }
void CChSetDlg::RefreshPulseRow(int ch) { RefreshRow(kColorListPulse, ch); }
void CChSetDlg::RefreshLogicRow(int ch) { RefreshRow(kColorListLogic, ch); }

void CChSetDlg::RefreshItems() {
    if (!IsWindow() || m_bXy)
        return;
    // The view switched to a sheet of other channels: its rows, not the old sheet's.
    if (CWaveView* view = GetWaveView(); view && !m_bCleared && !RowsMatchSheet(view)) {
        FillWaveList(view);
        return;
    }
    for (int r = 0; r < m_pWaveList->GetItemCount(); ++r)
        RefreshRow(m_pWaveList->GetItemKind(r), m_pWaveList->GetItemChannel(r));
}

void CChSetDlg::RefreshXyRow(int graph) { RefreshXyRows(graph); }

void CChSetDlg::RefreshXyRows(int g) {
    CWaveBaseView* v = GetBaseView();
    // Graphs outside 0..15 and calls outside XY mode are ignored.
    if (!v || !m_bXy || g < 0 || g >= 16)
        return;
    CLmtrDoc* doc = v->GetLmtrDoc();
    for (int axis = 0; axis < 2; ++axis) {
        const int row = 2 * g + axis;
        // Stops when the list has fewer rows than the graph needs.
        if (row >= m_pXyList->GetItemCount())
            return;
        // Both axis rows show the same enable state, and setting it does not feed back through
        // OnCheckChanged.
        m_bCheckNotify = false;
        m_pXyList->SetCheck(row, v->GetGraphChEnable(g));
        m_bCheckNotify = true;
        m_pXyList->SetItemColor(row, v->GetGraphColor(g));
        CString graph;
        graph.Format("G%d", v->GetGraphPosition(g) + 1);
        SetCell(*m_pXyList, row, 1, graph);
        const XyChannelId id = v->GetGraphChannel(g, axis);
        // The id holds the channel in its low 16 bits and the kind in bits 16 to 23; kind 1 is
        // pulse and anything else analog. For example, 0x10003 is pulse channel 3.
        const int ch = static_cast<int>(id & 0xFFFF), kind = static_cast<int>((id >> 16) & 0xFF);
        const int rowKind = kind == 1 ? kColorListPulse : kColorListAnalog;
        // Without a document the name column keeps its old text.
        if (doc) {
            const CWaveHeadInfo& h = doc->GetHead(0);
            CString name;
            if (kind == 1)
                name.Format("%s[%s]", h.GetPulseChannelName(0, ch, 0).GetString(), h.GetPulseUnit(0, ch).GetString());
            else
                name.Format("%s[%s]", h.GetChannelName(0, ch, 0).GetString(), h.GetChannelUnit(0, ch).GetString());
            SetCell(*m_pXyList, row, 2, name);
        }
        // Zoom .. Lower: the axis channel's forms, as its wave row shows them.
        for (int c = 3; c < kXyColumns; ++c) SetCell(*m_pXyList, row, c, CellText(rowKind, ch, c - 1));
    }
}

void CChSetDlg::RefreshXyItems() {
    if (!IsWindow() || !m_bXy)
        return;
    // Every graph's two rows are rewritten.
    for (int g = 0; g < 16; ++g) RefreshXyRows(g);
}

void CChSetDlg::UpdatePage() {
    if (!IsWindow())
        return;
    // Only the visible page reloads its channel, and a wave page that holds kind 1 is not
    // reloaded.
    if (m_logicPage.IsWindowVisible())
        m_logicPage.Load(m_logicPage.GetChannel());
    else if (m_wavePage.GetKind() != 1)
        m_wavePage.LoadChannel(m_wavePage.GetChannel(), m_wavePage.GetKind());
}

// --- actions -------------------------------------------------------------------------------

void CChSetDlg::OnCheckChanged(CColorListCtrl* list, int row) {
    // Programmatic check changes arrive while m_bCheckNotify is false and are dropped here.
    if (!m_bCheckNotify || !list)
        return;
    CWaveBaseView* v = GetBaseView();
    if (!v || row < 0 || row >= list->GetItemCount())
        return;
    const bool on = list->GetCheck(row) != FALSE;
    if (list == m_pXyList.get()) {
        // Either axis row of a graph toggles the whole graph: rows 4 and 5 both set graph 2.
        v->SetGraphChEnable(row / 2, on);
        v->UpdateView(6);
        UpdateToolDialogs(kToolUpdateXy);
        return;
    }
    const int kind = list->GetItemKind(row), ch = list->GetItemChannel(row);
    // The shown flag is set on the view and on each of its sibling panes, so all panes show the
    // same channels.
    OnEveryPane(v, [&](CWaveBaseView& p) {
        if (kind == kColorListAnalog) p.SetAnaItemShown(0, ch, on);
        else if (kind == kColorListPulse) p.SetPlsItemShown(0, ch, on);
        else p.SetLogItemShown(0, ch, on);
    });
    RedrawViews(6);
    UpdateToolDialogs(kToolUpdateCursors);
}

void CChSetDlg::ShowPageFor(int kind) {
    // Only the logic kind shows the logic page; every other kind, 0 and the XY axis kind included,
    // shows the wave page. Pages without windows are skipped.
    const bool logic = kind == kColorListLogic;
    if (m_logicPage.IsWindow())
        m_logicPage.ShowWindow(logic ? SW_SHOW : SW_HIDE);
    if (m_wavePage.IsWindow())
        m_wavePage.ShowWindow(logic ? SW_HIDE : SW_SHOW);
}

void CChSetDlg::UpdateCaptionButton(int kind, int ch) {
    CWaveBaseView* v = GetBaseView();
    CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    CWnd* b = GetDlgItem(IDC_CAPTION);
    if (!doc || !b)
        return;
    const CWaveHeadInfo& h = doc->GetHead(0);
    CString s;
    // Analog and pulse captions read name[unit]; any other kind is treated as a logic bit.
    if (kind == kColorListAnalog)
        s = h.GetChannelName(0, ch, 0) + "[" + h.GetChannelUnit(0, ch) + "]";
    else if (kind == kColorListPulse)
        s = h.GetPulseChannelName(0, ch, 0) + "[" + h.GetPulseUnit(0, ch) + "]";
    else
        s = h.GetLogicBitName(0, ch / 4, ch % 4, 0);
    if (b->GetWindowText() != s)
        b->SetWindowText(s);
}

void CChSetDlg::OnSelChanged(CColorListCtrl* list, int row) {
    CWaveBaseView* v = GetBaseView();
    if (!v || !list || row < 0 || row >= list->GetItemCount())
        return;
    // The row is remembered per view, so FillWaveList and FillXyList can restore it when that view
    // becomes active again.
    m_rowOfView[v] = row;
    if (list == m_pXyList.get()) {
        // The row gives both graph and axis: row 5 is graph 2's Y axis. Its packed channel id is
        // split as in RefreshXyRows.
        const XyChannelId id = v->GetGraphChannel(row / 2, row % 2);
        const int ch = static_cast<int>(id & 0xFFFF), kind = static_cast<int>((id >> 16) & 0xFF);
        m_wavePage.LoadChannel(ch, kind == 1 ? 2 : 0);
        ShowPageFor(kColorListXyAxis);
        UpdateCaptionButton(kind == 1 ? kColorListPulse : kColorListAnalog, ch);
        return;
    }
    const int kind = list->GetItemKind(row), ch = list->GetItemChannel(row);
    if (kind == kColorListLogic) {
        // A logic row puts the wave page into its logic state and loads the bit's channel into the
        // logic page.
        m_wavePage.ShowLogicRow();
        m_logicPage.Load(ch);
    } else {
        m_wavePage.LoadChannel(ch, kind == kColorListPulse ? 2 : 0);
    }
    ShowPageFor(kind);
    UpdateCaptionButton(kind, ch);
}

void CChSetDlg::OnColour(int row) {
    CWaveBaseView* v = GetBaseView();
    if (!v)
        return;
    CColorListCtrl& list = m_bXy ? *m_pXyList : *m_pWaveList;
    if (row < 0 || row >= list.GetItemCount())
        return;
    // Both axis rows share the graph's colour. Cancelling the chooser changes nothing.
    if (m_bXy) {
        COLORREF c = v->GetGraphColor(row / 2);
        if (!ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors))
            return;
        v->SetGraphColor(row / 2, c);
        RefreshXyRows(row / 2);
        v->UpdateView(6);
        return;
    }
    const int kind = list.GetItemKind(row), ch = list.GetItemChannel(row);
    const int ik = ItemKindOf(kind);
    const int n = FindKindItem(*v, ik, ch);
    if (n < 0)
        return;
    // The chooser starts from the item's colour on the current sheet.
    COLORREF c = v->GetItem(ik, v->GetCurrentSheet(), n)->colour;
    if (!ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors))
        return;
    // The colour is set on every pane that shows the channel, and pens are rebuilt on each pane
    // even when it does not.
    OnEveryPane(v, [&](CWaveBaseView& p) {
        const int m = FindKindItem(p, ik, ch);
        if (m >= 0) p.GetItem(ik, p.GetCurrentSheet(), m)->colour = c;
        p.RecreateItemPens(p.GetCurrentSheet());
    });
    RefreshRow(kind, ch);
    RedrawViews(6);
}

void CChSetDlg::LetGoOfView(CView* view) {
    // The row kept for the view would otherwise go to a later view at the same address.
    m_rowOfView.erase(dynamic_cast<CWaveBaseView*>(view));
    CToolDlgBase::LetGoOfView(view);
}

void CChSetDlg::ClearDisplay() {
    // Runs once until UpdateList fills a list again, which resets m_bCleared.
    if (m_bCleared)
        return;
    m_bCleared = true;
    if (CWnd* b = GetDlgItem(IDC_CAPTION)) {
        b->SetWindowText("");
        b->EnableWindow(FALSE);
    }
    // The empty wave list stays visible but disabled, and the XY list is hidden.
    if (m_pWaveList->IsWindow()) {
        m_pWaveList->DeleteAllItems();
        m_pWaveList->ShowWindow(SW_SHOW);
        m_pWaveList->EnableWindow(FALSE);
        m_pXyList->ShowWindow(SW_HIDE);
    }
    m_nWaveRows = 0;
    m_bXy = false;
    m_wavePage.Clear();
    m_logicPage.EnableControls(false);
    ShowPageFor(0);
    CToolDlgBase::ClearDisplay();
}

// --- logic units ---------------------------------------------------------------------------

void CChSetDlg::SetLogicGraph(int ch, int graph) {
    CWaveView* w = GetWaveView();
    if (!w || ch < 0 || graph < 0 || graph >= w->GetGraphCount() || w->GetLogicGraph(0, ch / 4) == graph)
        return;
    w->SetLogicGraph(0, ch / 4, graph);
    for (CWaveView* p : w->SiblingPanes()) p->SetLogicGraph(0, ch / 4, graph);
    RedrawViews(12);
    RefreshUnitRows(ch);
}

// In percent layout the index is turned into that layout's percentage; otherwise the index itself
// is stored. Indexes outside the layout's count are ignored.
void CChSetDlg::SetLogicPosByIndex(int ch, int index) {
    CWaveView* w = GetWaveView();
    if (!w || ch < 0)
        return;
    const int n = w->GetLogicPositionCount();
    if (index < 0 || index >= n)
        return;
    StoreLogicPos(ch, w->IsLogicPercentLayout() ? CWaveView::LogicPositionPercent(index, n) : index);
}

// Only percentages from 0 to 95 are accepted.
void CChSetDlg::SetLogicPercent(int ch, int value) {
    if (value < 0 || value >= 96)
        return;
    StoreLogicPos(ch, value);
}

// The position is stored per probe on the view and each sibling pane. An unchanged value returns
// before any redraw.
void CChSetDlg::StoreLogicPos(int ch, int value) {
    CWaveView* w = GetWaveView();
    const int probe = ch / 4;
    if (!w || ch < 0 || value < 0 || w->GetLogicPos(0, probe) == value)
        return;
    w->SetLogicPos(0, probe, value);
    for (CWaveView* p : w->SiblingPanes()) p->SetLogicPos(0, probe, value);
    // Code 0 would rebuild the sheets from the header and drop the new position.
    RedrawViews(8);
    RefreshUnitRows(ch);
}

void CChSetDlg::RefreshUnitRows(int ch) {
    CWaveView* w = GetWaveView();
    CLmtrDoc* doc = w ? w->GetLmtrDoc() : nullptr;
    // Code 14 places its channels from 16 on in groups of 16 bits.
    const bool group16 = doc && doc->GetHead(0).m_nDataFormat == 14 && ch >= 16;
    // Rows of the whole unit are refreshed: channel 21 refreshes 20 to 23, or 16 to 31 in the
    // 16-bit grouping.
    const int bits = group16 ? 16 : 4, first = ch / bits * bits;
    for (int b = 0; b < bits; ++b) RefreshLogicRow(first + b);
}

// When the view rejects the height, nothing else changes. Otherwise the panes follow, and every
// row is refreshed.
void CChSetDlg::SetLogicHeight(int index) {
    CWaveView* w = GetWaveView();
    if (!w || !w->SetLogicHeight(index))
        return;
    for (CWaveView* p : w->SiblingPanes()) p->SetLogicHeight(index);
    RedrawViews(8);
    RefreshItems();
}
