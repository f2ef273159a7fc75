/*
 * Checks that UpdateToolDialogs sends, for each kind from 0 to 9, a fixed list of refreshes in a
 * fixed order to the installed app host, which CRecordingAppHost logs as strings. It also checks
 * that a kind outside that range, or a host without a main window, logs nothing. Each check
 * installs a fresh recording host through ScopedAppHost, so every kind starts from an empty log.
 */
#include "document/ui/ToolDialogBroadcast.h"

#include <gtest/gtest.h>

#include "host/RecordingAppHost.h"

namespace {

using Calls = std::vector<std::string>;

// Expected for kind 0: all eight refreshes, each logged as "refresh", its name and the digit the
// host records with it.
const Calls kAll = {
    "refresh CsrUpdateFromActiveView 1", "refresh VoltRefresh 0",
    "refresh RngUpdateFromView 0",       "refresh CalcUpdateFromActiveView 0",
    "refresh ChSetUpdateList 1",         "refresh SrchUpdateControls 1",
    "refresh XyRefresh 0",               "refresh InfoUpdateFromActiveView 1"};
// Expected for kind 8: the same eight refreshes in the same order as kAll, but with every digit 0.
const Calls kFocus = {
    "refresh CsrUpdateFromActiveView 0", "refresh VoltRefresh 0",
    "refresh RngUpdateFromView 0",       "refresh CalcUpdateFromActiveView 0",
    "refresh ChSetUpdateList 0",         "refresh SrchUpdateControls 0",
    "refresh XyRefresh 0",               "refresh InfoUpdateFromActiveView 0"};

TEST(UpdateToolDialogs, EachKindCallsItsRefreshesInOrder) {
    // Indexed by kind, so its size must match the loop bound below; kinds 3 and 4 both expect only
    // ChSetUpdatePage.
    const Calls expected[10] = {
        kAll,
        {"refresh CsrUpdateFromActiveView 1", "refresh VoltRefresh 0",
         "refresh ChSetRefreshItems 0", "refresh SrchUpdateControls 1"},
        {"refresh ChSetRefreshXyItems 0", "refresh XyRefresh 0"},
        {"refresh ChSetUpdatePage 0"},
        {"refresh ChSetUpdatePage 0"},
        {"refresh CsrRefresh 0"},
        {"refresh CsrUpdateItemColors 0", "refresh ChSetRefreshItems 0",
         "refresh SrchLevelUpdateItemColors 0", "refresh InfoUpdateFromActiveView 1"},
        {"refresh ChSetRefreshXyItems 0", "refresh SrchUpdateControls 1",
         "refresh InfoUpdateFromActiveView 1"},
        kFocus,
        {"refresh CsrUpdateFromActiveView 1", "refresh VoltRefresh 0",
         "refresh RngUpdateFromView 0", "refresh ChSetRefreshItems 0",
         "refresh SrchUpdateControls 1"},
    };
    for (int kind = 0; kind < 10; ++kind) {
        // A new host for each kind keeps one kind's calls out of the next kind's comparison.
        CRecordingAppHost host;
        ScopedAppHost scope(&host);
        UpdateToolDialogs(kind);
        // Comparing the whole vectors checks both the count and the order of the calls.
        EXPECT_EQ(host.calls, expected[kind]) << "kind " << kind;
    }
}

TEST(UpdateToolDialogs, NothingBeforeTheMainWindowOrForAnUnknownKind) {
    CRecordingAppHost host;
    ScopedAppHost scope(&host);
    // 10 is one past the last kind and -1 is below the first.
    UpdateToolDialogs(10);
    UpdateToolDialogs(-1);
    EXPECT_TRUE(host.calls.empty());
    // Even kind 0, which otherwise logs all of kAll, must log nothing once the host reports no
    // main window.
    host.mainWindow = false;
    UpdateToolDialogs(0);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
