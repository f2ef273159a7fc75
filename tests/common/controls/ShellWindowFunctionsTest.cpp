/*
 * Checks the shell and window helpers in the offscreen application. The tests cover confirmations
 * through a recorded message box, clipboard text, the replaceable folder-browser hook, DLL
 * versions and error texts, layered-window opacity, screen metrics, and the search for a child's
 * frame window.
 */
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/WindowFunctions.h"
#include "platform/ui/CFrameWnd.h"

namespace {

TEST(ShellFunctions, ConfirmAsksOnlyWhenTold) {
    EnsureApplication();
    // Every box is answered IDCANCEL and its text recorded. With asking turned off, no box appears
    // and the answer is yes.
    MessageBoxRecorder cancel(IDCANCEL);
    EXPECT_TRUE(ConfirmBoxText("Exit?", false));
    EXPECT_TRUE(cancel.texts.empty());
    EXPECT_FALSE(ConfirmBoxText("Exit?", true));
    EXPECT_FALSE(ConfirmBox(27000, true));
    ASSERT_EQ(cancel.texts.size(), 2u);
    EXPECT_EQ(cancel.texts[1], "Please wait...");
    MessageBoxRecorder ok(IDOK);
    EXPECT_TRUE(ConfirmBoxText("Exit?", true));
}

TEST(ShellFunctions, ClipboardTextAndFolderBrowserThroughTheHook) {
    EnsureApplication();
    // Text with a tab and CRLF reaches the application clipboard unchanged.
    EXPECT_TRUE(CopyTextToClipboard("CH1\t1.5\r\n", nullptr));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("CH1\t1.5\r\n"));

    std::vector<std::string> initial;
    // SetFolderBrowseHandler answers the previous handler, which is restored below.
    auto old = SetFolderBrowseHandler([&](FolderBrowseRequest& r) {
        initial.push_back(r.initialFolder.GetString());
        if (r.title == "cancel")
            return false;
        r.folder = "/data/runs";
        return true;
    });
    EXPECT_EQ(BrowseForFolder(nullptr, "Folder", "/data", GetComCtlLevel()), "/data/runs");
    // A null initial folder reaches the handler as an empty text, and a handler that returns false
    // gives an empty result.
    EXPECT_EQ(BrowseForFolder(nullptr, "cancel", nullptr, 0), "");
    SetFolderBrowseHandler(old);
    EXPECT_EQ(initial, (std::vector<std::string>{"/data", ""}));
    EXPECT_EQ(GetComCtlLevel(), 17u);
}

TEST(ShellFunctions, VersionsAndErrorTexts) {
    // A version packs the major number in the upper 16 bits and the minor in the lower, so this
    // asks for at least 4.72; an unknown name or null gives 0.
    EXPECT_GE(GetDllVersion("COMCTL32.DLL"), (4u << 16) | 72u);
    EXPECT_EQ(GetDllVersion("nothing.dll"), 0u);
    EXPECT_EQ(GetDllVersion(nullptr), 0u);
    EXPECT_FALSE(GetLastErrorText(2).IsEmpty());
    EXPECT_FALSE(ShellOpen("/no/such/file.mem", nullptr, nullptr, 1));
    EXPECT_FALSE(ShellOpen("", nullptr, nullptr, 1));
}

TEST(WindowFunctions, TranslucencyIsOpacity) {
    EXPECT_EQ(LayeredAlphaFromPercent(100), 255);
    // A percent maps to 0..255 by truncation: 30 * 255 / 100 = 76.5 gives 76. Values past either
    // end are clamped.
    EXPECT_EQ(LayeredAlphaFromPercent(30), 76);
    EXPECT_EQ(LayeredAlphaFromPercent(250), 255);
    EXPECT_EQ(LayeredAlphaFromPercent(-5), 0);
    RecordingParent wnd(0, 0);
    ASSERT_TRUE(InitLayeredWindowApi());
    SetLayeredAlpha(&wnd, true, 30);
    EXPECT_EQ(wnd.GetWindowOpacity(), 76);
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_LAYERED);
    SetLayeredAlpha(&wnd, false, 30);
    EXPECT_EQ(wnd.GetWindowOpacity(), 255);
    FreeDynamicUser32();
    // After the API is freed the call changes nothing, so the opacity stays 255; the API is then
    // set up again.
    SetLayeredAlpha(&wnd, true, 50); // no longer available: nothing changes
    EXPECT_EQ(wnd.GetWindowOpacity(), 255);
    InitLayeredWindowApi();
    // A null window is accepted.
    SetLayeredAlpha(nullptr, true, 50);
}

TEST(WindowFunctions, ScreenMetrics) {
    EnsureApplication();
    int w = -1, h = -1;
    GetMonitorRects(&w, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GE(GetDesktopDeviceCaps(), 1);
    EXPECT_EQ(LoadSmallIcon(65001), nullptr); // no such picture
}

TEST(WindowFunctions, FindParentFrameStartsAtTheParent) {
    EnsureApplication();
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->LoadFrame(90));
    CWnd pane, inner, loose;
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &pane, 2));
    ASSERT_TRUE(loose.Create(nullptr, "loose", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(FindParentFrame(&inner), frame);
    EXPECT_EQ(FindParentFrame(&pane), frame);
    // The search starts at the parent, so the frame itself and a top-level window find nothing.
    EXPECT_EQ(FindParentFrame(frame), nullptr);
    EXPECT_EQ(FindParentFrame(&loose), nullptr);
    EXPECT_EQ(FindParentFrame(nullptr), nullptr);
    inner.DestroyWindow();
    pane.DestroyWindow();
    frame->DestroyWindow();
}

} // namespace
