/*
 * Runs the modeless search tool dialog, which hosts the time, max and level pages as child dialogs
 * stacked in one layout over a place holder, with the tab control choosing which one is shown.
 * Next and Back call Search, which takes its settings from the pages, runs a CSearchRunner over
 * all the data or the selection of the active wave view, marks and jumps to each hit, and then
 * opens or refreshes the cursor dialog. With only an X-Y view active, the time page's sample moves
 * that view's trace cursor instead. While no view is active, ClearDisplay parks the dialog on the
 * time tab and UpdateControls later returns it to the saved tab. Range choice, tab and placement
 * persist in the "SrchDlg" profile section.
 */
#include "analysis/ui/SrchDlg.h"

#include <algorithm>
#include <climits>

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "analysis/AnalysisView.h"
#include "analysis/SearchRunner.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/SrchLevelPage.h"
#include "analysis/ui/SrchMaxPage.h"
#include "analysis/ui/SrchTimePage.h"
#include "document/LmtrDoc.h"
#include "host/AppHost.h"
#include "common/ProfileValues.h"
#include "common/controls/WindowFunctions.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ButtonIcon.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"

namespace {
constexpr const char* kSection = "SrchDlg";
constexpr UINT kIdsTabs[] = {15077, 15078, 15079};
constexpr UINT kIdsNoResults = 15159, kIdsSearching = 15160;
constexpr UINT kIconNext = 224, kIconBack = 226;  // the pictures of Next and Back

// GetKeyState sets the high bit, which makes the value negative, while the key is down. So this
// reads the key's state at the moment of the call, not a queued key press.
bool EscHeldNow() { return GetKeyState(VK_ESCAPE) < 0; }
} // namespace

// The max and level pages get this dialog so they can call back into it, for example to refresh
// the Next and Back buttons after a check changes.
CSrchDlg::CSrchDlg()
    : CToolDlgBase(IDD, nullptr), m_pTime(std::make_unique<CSrchTimePage>()),
      m_pMax(std::make_unique<CSrchMaxPage>(this)), m_pLevel(std::make_unique<CSrchLevelPage>(this)) {}

// The pages are owned through unique_ptr, but the window must be gone first, so OnDestroy runs its
// profile writes and page teardown before the members are released.
CSrchDlg::~CSrchDlg() {
    if (IsWindow())
        DestroyWindow();
}

// A second Create on an open dialog is refused with FALSE rather than making another window.
BOOL CSrchDlg::Create(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    return CDialog::Create(IDD, parent);
}

// Maps a tab index to its page. Any index outside 0..kTabCount-1 gives null, so callers loop only
// over the valid range.
CPropertyPage* CSrchDlg::Page(int tab) const {
    switch (tab) {
    case kTimeTab: return m_pTime.get();
    case kMaxTab: return m_pMax.get();
    case kLevelTab: return m_pLevel.get();
    default: return nullptr;
    }
}

// GetCurSel answers -1 when nothing is selected. Before the tab control exists, and in that case,
// the time tab (0) is reported.
int CSrchDlg::GetTab() const {
    const int t = m_tab.IsWindow() ? m_tab.GetCurSel() : 0;
    return t < 0 ? 0 : t;
}

BOOL CSrchDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    m_bCleared = false;
    CRect rc;
    if (RestoreProfileRect(kSection, "Placement", rc))
        SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Only a stored 1 means the selection; any other stored value falls back to the whole range.
    m_nRange = static_cast<int>(GetProfileInt(kSection, "Range", 0)) == 1 ? 1 : 0;
    int tab = static_cast<int>(GetProfileInt(kSection, "Tab", 0));
    if (tab < 0 || tab >= kTabCount)
        tab = 0;
    CheckRadioButton(IDC_ALL, IDC_SELECTION, m_nRange == 1 ? IDC_SELECTION : IDC_ALL);
    SetButtonIcon(GetDlgItem(IDC_NEXT), LoadSmallIcon(kIconNext));
    SetButtonIcon(GetDlgItem(IDC_BACK), LoadSmallIcon(kIconBack));
    m_tab.SubclassDlgItem(IDC_TAB, this);
    for (int i = 0; i < kTabCount; ++i) m_tab.InsertItem(i, LoadStringResource(kIdsTabs[i]));
    m_tab.SetCurSel(tab);
    // The pages are child dialogs laid over the place holder beside the tabs.
    CWnd* holder = GetDlgItem(IDC_PAGE);
    // A layout is added only when the holder has none yet, so a second OnInitDialog does not stack
    // a second layout on the same widget.
    QWidget* host = holder ? holder->GetWidget() : nullptr;
    if (host && !host->layout()) {
        auto* lay = new QVBoxLayout(host);
        lay->setContentsMargins(0, 0, 0, 0);
    }
    QSize room(0, 0);
    // The pages all sit in the holder's layout and SelectPage shows just one of them. The room is
    // the union of their size hints: pages of 200x120 and 180x150 give 200x150.
    for (int i = 0; i < kTabCount; ++i) {
        CPropertyPage* page = Page(i);
        if (page->CreatePage(this) && host && page->GetWidget()) {
            host->layout()->addWidget(page->GetWidget());
            room = room.expandedTo(page->GetWidget()->sizeHint());
        }
    }
    // The place holder is a label, whose size does not follow a layout: give it the
    // largest page's room.
    if (host) {
        host->setMinimumSize(room);
        if (GetWidget())
            GetWidget()->adjustSize();
    }
    // Shows the restored tab and sets the buttons and range controls for it.
    SelectPage(tab);
    analysisui::SetControlTip(this, IDC_NEXT, 16005);
    analysisui::SetControlTip(this, IDC_BACK, 16006);
    // Forced, so the page lists are filled even when the linked view is the same one as before.
    UpdateControls(true);
    return TRUE;
}

void CSrchDlg::OnDestroy() {
    // m_nRange starts at -1, and 0 is stored until a range has been read from the radio buttons.
    WriteProfileInt(kSection, "Range", m_nRange < 0 ? 0 : m_nRange);
    WriteProfileInt(kSection, "Tab", GetTab());
    for (int i = 0; i < kTabCount; ++i)
        if (Page(i)->IsWindow())
            Page(i)->DestroyWindow();
    CToolDlgBase::OnDestroy();
}

// The radio state is read before DestroyWindow because OnDestroy writes m_nRange to the profile.
void CSrchDlg::SavePlacement() {
    if (!IsWindow())
        return;
    CRect rc;
    GetWindowRect(&rc);
    WriteProfileRect(kSection, "Placement", rc);
    m_nRange = IsDlgButtonChecked(IDC_SELECTION) ? 1 : 0;
    DestroyWindow();
}

// Left empty so that Enter, or a default button, does not end the modeless dialog; only Cancel
// closes it, through SavePlacement.
void CSrchDlg::OnOK() {}
void CSrchDlg::OnCancel() { SavePlacement(); }

void CSrchDlg::SetPage(int tab) {
    if (!IsWindow() || tab < 0 || tab >= kTabCount)
        return;
    m_tab.SetCurSel(tab);
    SelectPage(tab);
}

void CSrchDlg::SelectPage(int tab) {
    if (tab >= 0 && tab < kTabCount)
        for (int i = 0; i < kTabCount; ++i)
            if (Page(i)->IsWindow())
                Page(i)->ShowWindow(i == tab ? SW_SHOW : SW_HIDE);
    UpdateButtons();
    UpdateRangeControls();
}

// With a wave view, Reset is on; on the level tab with no checked row, Next and Back are off.
// Otherwise Next is on, and Back only on the level tab or on the max tab with methods 2 to 4. With
// only an X-Y view, Next is on just on the time tab and Back stays off. With no view, all three
// are off.
void CSrchDlg::UpdateButtons() {
    if (!IsWindow())
        return;
    CWnd* next = GetDlgItem(IDC_NEXT);
    CWnd* back = GetDlgItem(IDC_BACK);
    CWnd* reset = GetDlgItem(IDC_RESET);
    const int tab = GetTab();
    bool n = false, b = false, r = false;
    if (analysisui::ActiveWaveView()) {
        r = true;
        if (tab == kLevelTab && m_pLevel->CountCheckedRows() == 0) {
            n = b = false;
        } else {
            n = true;
            const int m = m_pMax->GetMethod();
            b = tab == kLevelTab || (tab == kMaxTab && m >= 2 && m <= 4);
        }
    } else if (analysisui::ActiveXyView()) {
        n = tab == kTimeTab;
        r = true;
    }
    if (next)
        next->EnableWindow(n);
    if (back)
        back->EnableWindow(b);
    if (reset)
        reset->EnableWindow(r);
}

// The all/selection choice is used only by the max and level searches on a wave view, so it is
// disabled everywhere else.
void CSrchDlg::UpdateRangeControls() {
    if (!IsWindow())
        return;
    const int tab = GetTab();
    const bool on = analysisui::ActiveWaveView() && (tab == kMaxTab || tab == kLevelTab);
    for (int id : {IDC_ALL, IDC_SELECTION, IDC_RANGE_GROUP})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

void CSrchDlg::UpdateControls(bool force) {
    if (!IsWindow())
        return;
    UpdateButtons();
    UpdateRangeControls();
    m_pTime->UpdateControls();
    m_pMax->UpdateControls();
    m_pLevel->UpdateControls();
    IAnalysisView* wave = analysisui::ActiveWaveView();
    IXySearchView* xy = analysisui::ActiveXyView();
    CView* view = wave ? analysisui::AsView(wave) : xy ? analysisui::AsView(xy) : nullptr;
    // Without any view the dialog is cleared and unlinked, and the pages keep no view to read
    // from.
    if (!view) {
        UpdateCaption(false);
        ClearDisplay();
        SetLinkedView(nullptr);
        return;
    }
    UpdateCaption(true);
    m_tab.EnableWindow(TRUE);
    // Coming back from a cleared state, the tab that ClearDisplay saved is selected again.
    if (m_bCleared) {
        m_bCleared = false;
        SetPage(m_nSavedTab);
    }
    // When SetLinkedView answers true and no force is asked, the page lists are kept as they are;
    // otherwise they are refilled from the view.
    if (SetLinkedView(view) && !force)
        return;
    m_pTime->RefreshAll();
    m_pMax->FillChannelList(0);
    if (wave)
        m_pLevel->RebuildList();
    UpdateButtons();
}

void CSrchDlg::RefreshLevelPage() {
    if (IsWindow())
        m_pLevel->RefreshListTexts();
}

void CSrchDlg::UpdateLevelItemColors() {
    if (IsWindow())
        m_pLevel->UpdateItemColors();
}

// m_bCleared guards the saved tab, so a second clear does not overwrite it with the time tab it
// switched to.
void CSrchDlg::ClearDisplay() {
    if (m_bCleared || !IsWindow())
        return;
    m_bCleared = true;
    m_nSavedTab = GetTab();
    SetPage(kTimeTab);
    m_tab.EnableWindow(FALSE);
    CToolDlgBase::ClearDisplay();
}

void CSrchDlg::RestoreFocus() {
    if (m_pTime->IsWindowVisible())
        m_pTime->RestoreFocus();
    if (m_pMax->IsWindowVisible())
        m_pMax->RestoreFocus();
    if (m_pLevel->IsWindowVisible())
        m_pLevel->RestoreFocus();
    CToolDlgBase::RestoreFocus();
}

// When the dialog loses activation, each page remembers its focused control, and RestoreFocus
// later gives the focus back.
void CSrchDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (state == WA_INACTIVE && IsWindow()) {
        m_pTime->SaveFocus();
        m_pMax->SaveFocus();
        m_pLevel->SaveFocus();
    }
    CToolDlgBase::OnActivate(state, other, minimized);
}

// The time page's sample is accepted only inside a non-empty data span [start, end], ends
// included. Otherwise the no-results message is shown.
bool CSrchDlg::SearchXy() {
    IXySearchView* xy = analysisui::ActiveXyView();
    if (!xy || GetTab() != kTimeTab)
        return false;
    const std::int64_t s = m_pTime->GetXySample();
    const std::int64_t a = xy->GetDataStart(), b = xy->GetDataEnd();
    if (!(a < b) || s < a || s > b) {
        AfxMessageBox(kIdsNoResults);
        return false;
    }
    xy->MoveTraceCursor(s);
    IAppHost& host = GetAppHost();
    CToolDlgBase* csr = host.GetToolDlg(kXyCsrDlgSlot);
    if (!csr || !csr->IsWindow())
        host.ShowToolDlg(kXyCsrDlgSlot, true);
    host.RefreshToolDialog(ToolDlgRefresh::XyRefresh, false);
    return true;
}

bool CSrchDlg::Search(bool backward, bool repeat) {
    if (!IsWindow())
        return false;
    IAnalysisView* view = analysisui::ActiveWaveView();
    // A file changed on disk is not searched as the recording that was opened.
    CLmtrDoc* doc = view ? view->GetAnalysisDocument() : nullptr;
    if (!view)
        if (IXySearchView* xy = analysisui::ActiveXyView())
            doc = xy->GetAnalysisDocument();
    // The changed-file check runs for the X-Y case too, before SearchXy is reached.
    if (doc && doc->RefuseIfFileChanged())
        return false;
    if (!view)
        return SearchXy();
    const int tab = GetTab();
    m_nRange = IsDlgButtonChecked(IDC_SELECTION) ? 1 : 0;
    CSearchRunner runner;
    runner.tab = tab;
    runner.rangeChoice = m_nRange;
    runner.maxMethod = m_pMax->GetMethod();
    runner.maxKey = m_pMax->GetChannelKey();
    runner.maxWindow = m_pMax->GetWindowSamples();
    runner.conditions = &m_pLevel->Conditions();
    // The time sample is read lazily, through a callback, when the runner asks for it.
    runner.timeSample = [this] { return m_pTime->GetWaveSample(); };
    // With the selection range the view's selection bounds are used, otherwise the data bounds.
    // Both feed only the wait box's progress range.
    const std::int64_t start = m_nRange == 1 ? view->GetSelectionStart() : view->GetDataStart();
    const std::int64_t end = m_nRange == 1 ? view->GetSelectionEnd() : view->GetDataEnd();
    // A run lets the program go on: the view (and its document) may close meanwhile.
    const analysisui::CViewWatch viewWatch(view);
    bool any = false;
    std::int64_t previous = -1;
    for (;;) {
        std::int64_t hit = 0;
        bool found = false;
        // The time search runs without the progress window or inert windows, so it has no view
        // watch to cut it short.
        if (tab == kTimeTab) {
            analysisui::CWaitBox none(m_wait);
            // Only a single search may go backward: a repeat always runs forward.
            found = runner.SearchOnce(*view, none, backward && !repeat, hit);
        } else {
            // Nothing may close the document or its view while the worker reads it.
            analysisui::CInertWindows inert(this);
            // The progress range is in thousands of samples, clamped to int: a start of 5,000,000
            // becomes 5000.
            m_wait.SetRange(static_cast<int>(std::clamp<std::int64_t>(start / 1000, INT_MIN, INT_MAX)),
                            static_cast<int>(std::clamp<std::int64_t>(end / 1000, INT_MIN, INT_MAX)));
            m_wait.Create(this);
            m_wait.SetStatus(LoadStringResource(kIdsSearching));
            m_wait.SetSubStatus("");
            analysisui::CWaitBox box(m_wait, &viewWatch);
            found = runner.SearchOnce(*view, box, backward && !repeat, hit);
            m_wait.Destroy();
            // A search cut short by a close has nothing to show and no one to tell.
            if (runner.documentClosed || !viewWatch.Lives() || !IsWindow())
                return false;
        }
        // A repeat that stands still (an extreme of the whole range) ends there.
        if (!found || hit == previous)
            break;
        // Each hit becomes the search mark and the view jumps to it. previous lets the next pass
        // detect a repeat that found the same sample again.
        view->SetSearchMark(hit);
        view->JumpTo(hit, 1);
        any = true;
        previous = hit;
        // The Esc test is made after each hit, so a repeat shows at least one hit before it can
        // stop. A test hook replaces the keyboard read when set.
        if (!repeat || (m_pEscHeld ? m_pEscHeld() : EscHeldNow()))
            break;
    }
    // Nothing was found on the first pass, whether it was a single search or a repeat.
    if (!any) {
        AfxMessageBox(kIdsNoResults);
        return false;
    }
    IAppHost& host = GetAppHost();
    CToolDlgBase* csr = host.GetToolDlg(kCsrDlgSlot);
    if (!csr || !csr->IsWindow()) {
        host.ShowToolDlg(kCsrDlgSlot, true);
        // The cursor dialog opened for the hit must leave Next and Back free for the next
        // search: it moves beside this dialog when it came up over it, or, on a screen too
        // small for that, at least off the two buttons.
        csr = host.GetToolDlg(kCsrDlgSlot);
        if (csr && csr->IsWindow() && IsWindow()) {
            CRect mine, its, overlap;
            GetWindowRect(&mine);
            csr->GetWindowRect(&its);
            const CRect area = GetWorkArea(this);
            CRect to = its;
            // First the cursor dialog moves off this dialog, when it overlaps it. Then, if the new
            // place still covers Next or Back, it moves off those two buttons within the work
            // area.
            if (overlap.IntersectRect(mine, its))
                to = analysisui::PlaceClearOf(its, mine, area);
            CRect buttons = ButtonsRect();
            if (!buttons.IsRectEmpty() && overlap.IntersectRect(buttons, to))
                to = analysisui::PlaceClearOf(to, buttons, area);
            if (to != its)
                csr->SetWindowPos(nullptr, to.left, to.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    // The view may have closed during a repeat that ran on the time tab, so the logging views are
    // rebuilt only if it still lives.
    if (viewWatch.Lives())
        analysisui::RebuildLoggingViews(view->GetAnalysisDocument());
    host.RefreshToolDialog(ToolDlgRefresh::CsrRefresh, false);
    return true;
}

CRect CSrchDlg::ButtonsRect() const {
    CRect all;
    for (int id : {IDC_NEXT, IDC_BACK})
        if (CWnd* b = GetDlgItem(id); b && b->IsWindow()) {
            CRect r;
            b->GetWindowRect(&r);
            // The first rectangle found starts the union, so a missing button leaves just the
            // other one's rectangle.
            all = all.IsRectEmpty() ? r : (all | r);
        }
    return all;
}

BOOL CSrchDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_NEXT:
        if (code == BN_CLICKED) {
            const int tab = GetTab(), m = m_pMax->GetMethod();
            // Ctrl+Next repeats only where repeating makes sense: on the level tab, or on the max
            // tab with a method other than 0 or 1. On other tabs Ctrl is ignored.
            const bool repeat =
                GetKeyState(VK_CONTROL) < 0 && (tab == kLevelTab || (tab == kMaxTab && m != 0 && m != 1));
            Search(false, repeat);
        }
        return TRUE;
    case IDC_BACK:
        if (code == BN_CLICKED)
            Search(true, false);
        return TRUE;
    case IDC_ALL:
    case IDC_SELECTION:
        if (code == BN_CLICKED) {
            // The time page shows texts for the chosen range, so they follow the radio buttons at
            // once.
            m_nRange = IsDlgButtonChecked(IDC_SELECTION) ? 1 : 0;
            m_pTime->UpdateRangeTexts();
        }
        return TRUE;
    case IDC_RESET:
        if (code == BN_CLICKED)
            if (IAnalysisView* view = analysisui::ActiveWaveView()) {
                // Only the wave view has search marks to clear; with only an X-Y view, Reset does
                // nothing here.
                view->ClearSearchMarks();
                analysisui::RebuildLoggingViews(view->GetAnalysisDocument());
            }
        return TRUE;
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CSrchDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // A tab switch made with the mouse or the keyboard shows the matching page.
    if (hdr && static_cast<int>(hdr->idFrom) == IDC_TAB && hdr->code == TCN_SELCHANGE) {
        SelectPage(GetTab());
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

BOOL CSrchDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        // Ctrl+Tab steps forward and Ctrl+Shift+Tab steps back, wrapping around. From tab 0, back
        // gives (0 + 2) % 3 = 2. While cleared the key is eaten and nothing changes.
        if (pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
            if (!m_bCleared) {
                const bool back = GetKeyState(VK_SHIFT) < 0;
                SetPage((GetTab() + (back ? kTabCount - 1 : 1)) % kTabCount);
                m_tab.SetFocus();
            }
            return TRUE;
        }
        if (pMsg->wParam == VK_RETURN) {
            // Enter in a page's edit commits it as leaving the edit does.
            CWnd* focus = CWnd::GetFocus();
            const int id = focus ? focus->GetDlgCtrlID() : 0;
            // Enter goes to the page that holds the focus, so it commits that page's edit instead
            // of acting as the dialog's default button.
            if (focus && m_pTime->IsWindow() && m_pTime->IsChild(focus)) {
                m_pTime->OnEnter(id);
                return TRUE;
            }
            if (focus && m_pLevel->IsWindow() && m_pLevel->IsChild(focus)) {
                m_pLevel->OnEnter(id);
                return TRUE;
            }
        }
    }
    return CToolDlgBase::PreTranslateMessage(pMsg);
}
