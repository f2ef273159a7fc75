// The main frame's eight tool dialogs: show, hide, toggle, cycle, close and re-open all,
// translucency, and the working-status layouts.
#include "app/MainFrame.h"

#include "app/AppIds.h"
#include "app/ToolDlgState.h"
#include "analysis/ui/CalcDlg.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/InfoDlg.h"
#include "tooldialogs/RngCsrDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "tooldialogs/VoltCsrDlg.h"
#include "views/wave/WaveChildFrame.h"
#include "views/xy/XyChildFrame.h"
#include "views/xy/XyCsrDlg.h"
#include "common/ProfileValues.h"
#include "common/controls/CDensityDlg.h"
#include "common/controls/CInputBoxDlg.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/WindowFunctions.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CView.h"
#include "views/logging/LoggingChildFrame.h"

namespace {
// Placement sections in the order "Reset Location" writes them.
const int kResetOrder[kToolDialogSlots] = {kCsrDlgSlot,  kRngCsrDlgSlot, kVoltCsrDlgSlot, kInfoDlgSlot,
                                           kSrchDlgSlot, kCalcDlgSlot,   kChSetDlgSlot,   kXyCsrDlgSlot};
// Where each dialog keeps its window rectangle, by slot: most under "Placement" in a section
// of their own, the volt and section cursor dialogs under their own key in the section
// "Placement". Keep in step with the dialogs' SavePlacement and OnInitDialog.
struct PlacementKey {
    const char* section;
    const char* key;
};
// Indexed by slot number in MoveDlgPlacement and ResetToolDlgPlacements, so the entries must
// follow the order of the slot constants.
const PlacementKey kPlacementKeys[kToolDialogSlots] = {
    {"CsrDlg", "Placement"},  {"Placement", "VoltCsrDlg"}, {"Placement", "RngCsrDlg"}, {"InfoDlg", "Placement"},
    {"SrchDlg", "Placement"}, {"CalcDlg", "Placement"},    {"ChSetDlg", "Placement"},  {"XyCsrDlg", "Placement"}};
} // namespace

// Creates the eight dialog objects without windows and fills m_toolDlgs and m_ops per slot; every
// other method here indexes these tables, so this must run first. Each m_ops entry holds three
// callables: create (true when the window came up), the step run to close the slot, and the
// refresh from the active view.
void CMainFrame::BuildSlotOps() {
    m_pCsrDlg = std::make_unique<CCsrDlg>();
    m_pVoltCsrDlg = std::make_unique<CVoltCsrDlg>();
    m_pRngCsrDlg = std::make_unique<CRngCsrDlg>();
    m_pInfoDlg = std::make_unique<CInfoDlg>();
    m_pSrchDlg = std::make_unique<CSrchDlg>();
    m_pCalcDlg = std::make_unique<CCalcDlg>();
    m_pChSetDlg = std::make_unique<CChSetDlg>();
    m_pXyCsrDlg = std::make_unique<CXyCsrDlg>();
    m_toolDlgs = {m_pCsrDlg.get(),  m_pVoltCsrDlg.get(), m_pRngCsrDlg.get(), m_pInfoDlg.get(),
                  m_pSrchDlg.get(), m_pCalcDlg.get(),    m_pChSetDlg.get(),  m_pXyCsrDlg.get()};
    m_ops[kCsrDlgSlot] = {[this] { return m_pCsrDlg->Create(this); }, [this] { m_pCsrDlg->Close(); },
                          [this] { m_pCsrDlg->UpdateFromActiveView(true); }};
    m_ops[kVoltCsrDlgSlot] = {[this] { return m_pVoltCsrDlg->Create(this); },
                              [this] { m_pVoltCsrDlg->SavePlacement(); }, [this] { m_pVoltCsrDlg->Refresh(); }};
    m_ops[kRngCsrDlgSlot] = {[this] { return m_pRngCsrDlg->Create(this); },
                             [this] { m_pRngCsrDlg->SavePlacement(); }, [this] { m_pRngCsrDlg->UpdateFromView(); }};
    m_ops[kInfoDlgSlot] = {[this] { return m_pInfoDlg->Create(this); }, [this] { m_pInfoDlg->SavePlacement(); },
                           [this] { m_pInfoDlg->UpdateFromActiveView(true); }};
    m_ops[kSrchDlgSlot] = {[this] { return m_pSrchDlg->Create(this); }, [this] { m_pSrchDlg->SavePlacement(); },
                           [this] { m_pSrchDlg->UpdateControls(true); }};
    m_ops[kCalcDlgSlot] = {[this] { return m_pCalcDlg->Create(this); }, [this] { m_pCalcDlg->Close(); },
                           [this] { m_pCalcDlg->ClearDisplay(); }};
    m_ops[kChSetDlgSlot] = {[this] { return m_pChSetDlg->Create(this); }, [this] { m_pChSetDlg->Close(); },
                            [this] { m_pChSetDlg->UpdateList(true); }};
    m_ops[kXyCsrDlgSlot] = {[this] { return m_pXyCsrDlg->Create(this); },
                            [this] { m_pXyCsrDlg->SavePlacement(); }, [this] { m_pXyCsrDlg->Refresh(); }};
}

// A null or unknown dialog falls back to slot 0, so cycling from it starts after the first slot.
int CMainFrame::ToolDlgIndex(const CToolDlgBase* dlg) const {
    for (int i = 0; i < kToolDialogSlots; ++i)
        if (m_toolDlgs[i] == dlg)
            return i;
    return 0;
}

// An index out of range, such as -1 or 8, yields the dialog of slot 0.
CToolDlgBase* CMainFrame::ToolDlgFromIndex(int index) const {
    return m_toolDlgs[index >= 0 && index < kToolDialogSlots ? index : 0];
}

void CMainFrame::CreateAndRefresh(int slot, bool refresh) {
    if (!m_ops[slot].create())
        return;
    // The calculation dialog only blanks on idle; creating it is enough.
    if (refresh && slot != kCalcDlgSlot)
        m_ops[slot].refresh();
}

// A never-opened or already closed slot does nothing.
void CMainFrame::CloseToolDlg(int slot) {
    if (m_toolDlgs[slot] && m_toolDlgs[slot]->IsWindow())
        m_ops[slot].close();
}

// Moves the stored rectangle to a new top-left corner, keeping its size, so the window comes up
// there when next created: stored (100,50)-(400,250) and at (10,20) give (10,20)-(310,220).
// Without a stored rectangle nothing is written.
void CMainFrame::MoveDlgPlacement(int slot, const POINT& at) {
    const PlacementKey& where = kPlacementKeys[slot];
    RECT rc;
    if (!ReadProfileRect(where.section, where.key, rc))
        return;
    CRect r(rc);
    r.MoveToXY(at.x, at.y);
    WriteProfileRect(where.section, where.key, r);
}

// Show clears the hidden flag, rewrites the placement when a point is given, creates the window if
// needed and shows it if hidden; an existing window is not moved, since only the stored placement
// changes. Hide closes only a visible window. A slot out of range or without a dialog is ignored.
void CMainFrame::ShowToolDlg(int slot, bool show, const POINT* at) {
    if (slot < 0 || slot >= kToolDialogSlots || !m_toolDlgs[slot])
        return;
    CToolDlgBase* dlg = m_toolDlgs[slot];
    if (!show) {
        if (dlg->IsWindow() && dlg->IsWindowVisible())
            m_ops[slot].close();
        return;
    }
    m_bToolDlgsHidden = false;
    if (at)
        MoveDlgPlacement(slot, *at);
    if (!dlg->IsWindow())
        CreateAndRefresh(slot, true);
    if (dlg->IsWindow() && !dlg->IsWindowVisible())
        dlg->ShowWindow(SW_SHOW);
}

// rowKind 0 to 3 picks an analog, pulse, logic or X-Y row by number; other values only show the
// dialog. Nothing is selected when hiding or when the window could not be created.
void CMainFrame::ShowChSetDlg(bool show, int rowKind, int number, const POINT* at) {
    ShowToolDlg(kChSetDlgSlot, show, at);
    if (!show || !m_pChSetDlg->IsWindow())
        return;
    switch (rowKind) {
    case 0: m_pChSetDlg->SelectAnalogChannel(number); break;
    case 1: m_pChSetDlg->SelectPulseChannel(number); break;
    case 2: m_pChSetDlg->SelectLogicChannel(number); break;
    case 3: m_pChSetDlg->SelectXyItem(number); break;
    default: break;
    }
}

// While m_bRestoreDlgState is set every slot acts. Otherwise information needs a frame kind of 0
// or more, search and channel settings a wave or X-Y view, the X-Y cursor an X-Y view, and the
// other slots a wave view.
bool CMainFrame::ToolDlgCommandActs(int slot) {
    if (m_bRestoreDlgState)
        return true;
    const int kind = GetActiveFrameKind(); // 0 wave, 1 X-Y, 2 logging
    const bool wave = GetActiveWaveView() != nullptr;
    const bool xy = GetActiveXyView() != nullptr;
    switch (slot) {
    case kInfoDlgSlot: return kind >= 0;
    case kSrchDlgSlot: return wave || xy;
    case kChSetDlgSlot: return wave || xy;
    case kXyCsrDlgSlot: return xy;
    default: return wave;
    }
}

// Uses the run-time class of the active child frame; the main frame itself counts as no child.
// Unlike ToolDlgCommandActs, channel settings are also enabled over a logging frame.
bool CMainFrame::ToolDlgCommandEnabled(int slot) {
    if (m_bRestoreDlgState)
        return true;
    CFrameWnd* f = GetActiveFrame();
    const bool child = f && f != this;
    const bool wave = child && f->IsKindOf(RUNTIME_CLASS(CWaveChildFrame));
    const bool xy = child && f->IsKindOf(RUNTIME_CLASS(CXyChildFrame));
    const bool logging = child && f->IsKindOf(RUNTIME_CLASS(CLoggingChildFrame));
    switch (slot) {
    case kInfoDlgSlot: return child;
    case kSrchDlgSlot: return wave || xy;
    case kChSetDlgSlot: return wave || xy || logging;
    case kXyCsrDlgSlot: return xy;
    default: return wave;
    }
}

// The hidden flag is cleared even if creation failed.
void CMainFrame::OnToggleToolDlg(int slot) {
    if (!ToolDlgCommandActs(slot))
        return;
    if (m_toolDlgs[slot]->IsWindow()) {
        m_ops[slot].close();
        return;
    }
    CreateAndRefresh(slot, true);
    m_bToolDlgsHidden = false;
}

// Records in m_bOpen which dialogs had a window, for RestoreToolDlgs; a slot without a dialog
// keeps its earlier value.
void CMainFrame::HideAllToolDlgs() {
    m_bToolDlgsHidden = true;
    for (int i = 0; i < kToolDialogSlots; ++i) {
        if (!m_toolDlgs[i])
            continue;
        m_bOpen[i] = m_toolDlgs[i]->IsWindow();
        CloseToolDlg(i);
    }
}

// Acts only when the restore setting is on or force is given. Recreates each slot recorded open
// that has no window now, then focuses the last active dialog, read before any creation, if its
// window exists.
void CMainFrame::RestoreToolDlgs(bool focusLast, bool force) {
    if (!m_bRestoreDlgState && !force)
        return;
    m_bToolDlgsHidden = false;
    CToolDlgBase* last = m_pLastActiveToolDlg;
    for (int i = 0; i < kToolDialogSlots; ++i)
        if (m_bOpen[i] && m_toolDlgs[i] && !m_toolDlgs[i]->IsWindow())
            CreateAndRefresh(i, true);
    if (focusLast && last && last->IsWindow())
        last->TakeFocus();
}

// Dialogs without a window are not created.
void CMainFrame::ShowAllToolDlgs() {
    for (CToolDlgBase* dlg : m_toolDlgs)
        if (dlg && dlg->IsWindow() && !dlg->IsWindowVisible())
            dlg->ShowWindow(SW_SHOW);
}

void CMainFrame::RefreshToolDlgs() {
    for (int i = 0; i < kToolDialogSlots; ++i)
        if (m_toolDlgs[i] && m_toolDlgs[i]->IsWindow() && m_toolDlgs[i]->IsWindowVisible())
            m_ops[i].refresh();
}

// Only the inactive alpha is applied; m_nAlphaActive plays no part here.
void CMainFrame::ApplyTranslucency() {
    for (CToolDlgBase* dlg : m_toolDlgs)
        if (dlg && dlg->IsWindow() && dlg->IsWindowVisible())
            SetLayeredAlpha(dlg, m_bLayered, m_nAlphaInactive);
}

// Closes the open dialogs while recording them, zeroes every placement in kResetOrder, then forces
// a restore so the same dialogs come back reading the new placements.
void CMainFrame::ResetToolDlgPlacements() {
    HideAllToolDlgs();
    for (int slot : kResetOrder)
        WriteProfileRect(kPlacementKeys[slot].section, kPlacementKeys[slot].key, CRect(0, 0, 0, 0));
    RestoreToolDlgs(true, true);
}

// Wraps around: with eight slots, forward from 7 gives (7+1)%8 = 0 and backward from 0 gives
// (0+8-1)%8 = 7. The start slot is checked last, so it is refocused when it is the only open one;
// with none open nothing changes.
void CMainFrame::CycleToolDlg(CToolDlgBase* from, bool forward) {
    const int start = ToolDlgIndex(from);
    int slot = start;
    do {
        slot = forward ? (slot + 1) % kToolDialogSlots : (slot + kToolDialogSlots - 1) % kToolDialogSlots;
        CToolDlgBase* dlg = m_toolDlgs[slot];
        if (dlg && dlg->IsWindow()) {
            dlg->TakeFocus();
            return;
        }
    } while (slot != start);
}

// Focuses the active child frame's view, or the main frame itself when there is no child or no
// view window.
void CMainFrame::TakeFocus() {
    if (IsWindowVisible())
        SetForegroundWindow();
    CFrameWnd* child = GetActiveFrame();
    CView* view = child && child != this ? child->GetActiveView() : nullptr;
    if (view && view->IsWindow())
        view->SetFocus();
    else
        SetFocus();
}

// arg reaches only the cases that take a flag; the rest ignore it.
void CMainFrame::RefreshToolDialog(ToolDlgRefresh what, bool arg) {
    using R = ToolDlgRefresh;
    switch (what) {
    case R::CsrUpdateFromActiveView: m_pCsrDlg->UpdateFromActiveView(arg); break;
    case R::CsrRefresh: m_pCsrDlg->Refresh(); break;
    case R::CsrUpdateItemColors: m_pCsrDlg->UpdateItemColors(); break;
    case R::CsrRefreshItems: m_pCsrDlg->RefreshItems(); break;
    case R::VoltRefresh: m_pVoltCsrDlg->Refresh(); break;
    case R::VoltUpdateValues: m_pVoltCsrDlg->UpdateValues(); break;
    case R::RngUpdateFromView: m_pRngCsrDlg->UpdateFromView(); break;
    case R::InfoUpdateFromActiveView: m_pInfoDlg->UpdateFromActiveView(arg); break;
    case R::InfoFillList: m_pInfoDlg->FillList(); break;
    case R::SrchUpdateControls: m_pSrchDlg->UpdateControls(arg); break;
    case R::SrchRefreshLevelPage: m_pSrchDlg->RefreshLevelPage(); break;
    case R::SrchLevelUpdateItemColors: m_pSrchDlg->UpdateLevelItemColors(); break;
    case R::CalcUpdateFromActiveView: m_pCalcDlg->UpdateFromActiveView(); break;
    case R::CalcRefreshItems: m_pCalcDlg->RefreshItems(); break;
    case R::ChSetUpdateList: m_pChSetDlg->UpdateList(arg); break;
    case R::ChSetRefreshItems: m_pChSetDlg->RefreshItems(); break;
    case R::ChSetRefreshXyItems: m_pChSetDlg->RefreshXyItems(); break;
    case R::ChSetUpdatePage: m_pChSetDlg->UpdatePage(); break;
    case R::XyRefresh: m_pXyCsrDlg->Refresh(); break;
    case R::XyUpdateValues: m_pXyCsrDlg->UpdateValues(); break;
    }
}

// --- working status -----------------------------------------------------------------------------

CString CMainFrame::BuildDlgState(const CString& name) {
    // Takes the top-left screen corner of each dialog with a window; other slots stay empty.
    DlgStatePoints points;
    for (int i = 0; i < kToolDialogSlots; ++i) {
        if (m_toolDlgs[i] && m_toolDlgs[i]->IsWindow()) {
            CRect r;
            m_toolDlgs[i]->GetWindowRect(&r);
            points[i] = POINT{r.left, r.top};
        }
    }
    return BuildDlgStateText(name, points);
}

// Slots without a point are untouched. The channel settings dialog goes through ShowChSetDlg with
// row kind 0 and number 0, which also selects analog channel 0.
void CMainFrame::ApplyDlgState(const CString& text) {
    const DlgStatePoints points = ParseDlgState(text);
    for (int i = 0; i < kToolDialogSlots; ++i) {
        if (!points[i])
            continue;
        if (i == kChSetDlgSlot)
            ShowChSetDlg(true, 0, 0, &*points[i]);
        else
            ShowToolDlg(i, true, &*points[i]);
    }
}

// An empty stored state changes nothing; otherwise every dialog closes first, so only those in the
// state come back.
void CMainFrame::OnRestoreDlgState(int n) {
    const CString value = ReadDlgStateSlot(n);
    if (value.IsEmpty())
        return;
    HideAllToolDlgs();
    ApplyDlgState(value);
}

// Proposes the stored name after confirming the overwrite, or else the default name numbered from
// 1 (slot 0 gives 1). An empty answer keeps the proposal; a cancelled box or refused overwrite
// writes nothing.
void CMainFrame::OnRegisterDlgState(int n) {
    const CString stored = ReadDlgStateSlot(n);
    CString name;
    if (!stored.IsEmpty()) {
        if (!ConfirmBox(IDS_DLGSTATE_OVERWRITE, true))
            return;
        name = DlgStateName(stored);
    } else {
        name = CString::Formatted(LoadStringResource(IDS_DLGSTATE_DEFAULT_NAME).GetString(), n + 1);
    }
    CInputBoxDlg box(this);
    box.m_strCaption = LoadStringResource(IDS_DLGSTATE_CAPTION);
    box.m_strLabel = LoadStringResource(IDS_DLGSTATE_LABEL);
    box.m_strText = name;
    if (box.DoModal() != IDOK)
        return;
    if (!box.m_strText.IsEmpty())
        name = SanitiseDlgStateName(box.m_strText);
    WriteDlgStateSlot(n, BuildDlgState(name));
    AfxMessageBox(CString::Formatted(LoadStringResource(IDS_DLGSTATE_REGISTERED).GetString(), name.GetString()),
                  MB_OK | MB_ICONINFORMATION);
}

// Does nothing unless layered windows are supported and enabled. On OK both alphas are stored back
// and the inactive one is applied at once.
void CMainFrame::OnDensity() {
    if (!IsLayeredWindowSupported() || !m_bLayered)
        return;
    CDensityDlg dlg(this);
    dlg.m_nActive = static_cast<UINT>(m_nAlphaActive);
    dlg.m_nInactive = static_cast<UINT>(m_nAlphaInactive);
    if (dlg.DoModal() != IDOK)
        return;
    m_nAlphaActive = static_cast<int>(dlg.m_nActive);
    m_nAlphaInactive = static_cast<int>(dlg.m_nInactive);
    ApplyTranslucency();
}
