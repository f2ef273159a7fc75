/*
 * Turns a change kind into a fixed sequence of tool-dialog refresh requests sent through the
 * application host. Kinds 0 and 8 share one list of eight requests and differ only in the flag
 * given to the four requests that take one.
 */
#include "document/ui/ToolDialogBroadcast.h"

#include "host/AppHost.h"

namespace {

using R = ToolDlgRefresh;

// The refreshes of kind 0; kind 8 is the same list with false wherever an argument is taken.
void RefreshAll(IAppHost& host, bool arg) {
    host.RefreshToolDialog(R::CsrUpdateFromActiveView, arg);
    host.RefreshToolDialog(R::VoltRefresh, false);
    host.RefreshToolDialog(R::RngUpdateFromView, false);
    host.RefreshToolDialog(R::CalcUpdateFromActiveView, false);
    host.RefreshToolDialog(R::ChSetUpdateList, arg);
    host.RefreshToolDialog(R::SrchUpdateControls, arg);
    host.RefreshToolDialog(R::XyRefresh, false);
    host.RefreshToolDialog(R::InfoUpdateFromActiveView, arg);
}

} // namespace

void UpdateToolDialogs(int kind) {
    IAppHost& host = GetAppHost();
    if (!host.HasMainWindow() || kind < 0 || kind > 9)
        return;
    // Requests made without a flag get false through the default argument.
    auto call = [&host](R what, bool arg = false) { host.RefreshToolDialog(what, arg); };
    switch (kind) {
    case kToolUpdateAll:
        RefreshAll(host, true);
        break;
    case kToolUpdateCursors:
        call(R::CsrUpdateFromActiveView, true);
        call(R::VoltRefresh);
        call(R::ChSetRefreshItems);
        call(R::SrchUpdateControls, true);
        break;
    case kToolUpdateXy:
        call(R::ChSetRefreshXyItems);
        call(R::XyRefresh);
        break;
    // Kinds 3 and 4 both refresh only the channel-settings page.
    case kToolUpdatePage3:
    case kToolUpdatePage4:
        call(R::ChSetUpdatePage);
        break;
    case kToolUpdateCursor:
        call(R::CsrRefresh);
        break;
    case kToolUpdateColours:
        call(R::CsrUpdateItemColors);
        call(R::ChSetRefreshItems);
        call(R::SrchLevelUpdateItemColors);
        call(R::InfoUpdateFromActiveView, true);
        break;
    case kToolUpdateXyColours:
        call(R::ChSetRefreshXyItems);
        call(R::SrchUpdateControls, true);
        call(R::InfoUpdateFromActiveView, true);
        break;
    case kToolUpdateFocus:
        RefreshAll(host, false);
        break;
    case kToolUpdateRanges:
        // Kind 9 is kind 1 with the range dialog's update inserted after the voltage refresh.
        call(R::CsrUpdateFromActiveView, true);
        call(R::VoltRefresh);
        call(R::RngUpdateFromView);
        call(R::ChSetRefreshItems);
        call(R::SrchUpdateControls, true);
        break;
    }
}
