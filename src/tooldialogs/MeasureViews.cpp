/*
 * Helpers shared by the measurement tool dialogs: they find the time-axis view a dialog works on,
 * make the logging views that follow it catch up, write control texts, parse typed positions, and
 * open and close the dialogs with their saved placement. CursorTargetView is the usual first call,
 * and the view it returns is what the other view helpers take. CreateOnce, RestorePosition and
 * CloseSavingPlacement form one window lifetime and share the profile section and key their
 * callers pass. Each function stands alone and keeps no state.
 */
#include "tooldialogs/MeasureViews.h"

#include "host/AppHost.h"
#include "common/NumberParse.h"
#include "common/ProfileValues.h"
#include "document/LmtrDoc.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMenu.h"
#include "views/logging/LoggingView.h"
#include "views/wave/WaveView.h"

namespace measure {

// Frame kind 0 takes the active time-axis view; kind 2 goes through the active logging view to the
// view it references. Any other kind, or a failed cast at either step, gives null.
CWaveView* CursorTargetView() {
    IAppHost& host = GetAppHost();
    switch (host.GetActiveFrameKind()) {
    case 0: return dynamic_cast<CWaveView*>(host.GetActiveWaveView());
    case 2:
        if (auto* logging = dynamic_cast<CLoggingView*>(host.GetActiveLoggingView()))
            return dynamic_cast<CWaveView*>(logging->GetRefWaveView());
        return nullptr;
    default: return nullptr;
    }
}

bool IsTimeCursorShown(CWaveView& view, int ab) {
    const auto& m = view.Marks();
    // The flags are indexed first by the view's current cursor set, then by cursor; any nonzero ab
    // counts as B.
    return m.timeShown[m.timeSet][ab ? 1 : 0];
}

// Both must hold: a negative search mark means none, even with the flag on.
bool IsSearchMarkShown(CWaveView& view) { return view.Marks().searchShown && view.GetSearchMark() >= 0; }

void FollowLoggingViews(CWaveView& view, int which, bool section) {
    CDocument* doc = view.GetDocument();
    if (!doc)
        return;
    // Copied first: following may not change the view list, but a walk over a copy is safe
    // whatever the logging view does.
    const auto links = doc->GetViewLinks();
    for (CDocViewLink* link : links) {
        // Null links, views that are not logging views, and logging views referencing another
        // time-axis view are skipped.
        auto* logging = dynamic_cast<CLoggingView*>(link ? link->GetViewObject() : nullptr);
        if (!logging || logging->GetRefWaveView() != &view)
            continue;
        if (section)
            logging->FollowSectionCursors();
        else
            logging->FollowCursor(which);
    }
}

bool SetTextIfChanged(CWnd* dlg, int id, const CString& text) {
    CWnd* ctrl = dlg ? dlg->GetDlgItem(id) : nullptr;
    // A missing dialog or control gives false, as does equal text, so no SetWindowText is sent.
    if (!ctrl || ctrl->GetWindowText() == text)
        return false;
    ctrl->SetWindowText(text);
    return true;
}

bool ParseTypedPosition(const char* text, std::int64_t offset, std::int64_t& out) {
    std::int64_t n = 0;
    if (!ParseInt64Saturating(text, n))
        return false;
    std::int64_t sum = 0;
    // The sum can only overflow toward offset's sign, so that sign picks the end: n = INT64_MAX -
    // 1 with offset 5 gives INT64_MAX.
    if (__builtin_add_overflow(n, offset, &sum))
        sum = offset > 0 ? INT64_MAX : INT64_MIN;
    out = sum;
    return true;
}

BOOL CreateOnce(CDialog& dlg, UINT templateId, CWnd* parent) {
    if (dlg.IsWindow())
        return TRUE;
    // The qualified call goes to CDialog's template-based Create, not to a dialog's own
    // Create(CWnd*) that calls this helper.
    return dlg.CDialog::Create(templateId, parent);
}

void CloseSavingPlacement(CDialog& dlg, const char* section, const char* key) {
    if (!dlg.IsWindow())
        return;
    CRect rc;
    dlg.GetWindowRect(&rc);
    WriteProfileRect(section, key, rc);
    // Control values are read while the window still exists, before DestroyWindow takes the
    // controls away.
    dlg.UpdateData(TRUE);
    dlg.DestroyWindow();
}

CMenu* FindPopup(CMenu& menu, const char* name) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        if (text == name)
            return menu.GetSubMenu(static_cast<int>(i));
    }
    return nullptr;
}

CPoint ContextMenuPoint(const CWnd& dlg, CPoint screenPt) {
    // Only both coordinates at -1 mean the keyboard; a point with one of them at -1 is used as
    // given.
    if (screenPt.x != -1 || screenPt.y != -1)
        return screenPt;
    CPoint pt(5, 5);
    dlg.ClientToScreen(&pt);
    return pt;
}

void RestorePosition(CDialog& dlg, const char* section, const char* key) {
    CRect rc;
    if (!RestoreProfileRect(section, key, rc))
        return;
    CRect now;
    dlg.GetWindowRect(&now);
    // Only the saved top-left is used; without a saved rectangle the template's position stays.
    // FALSE skips the repaint.
    dlg.MoveWindow(rc.left, rc.top, now.Width(), now.Height(), FALSE);
}

}  // namespace measure
