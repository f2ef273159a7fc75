// A recording whose settings file cannot be written back (its annotation comments no longer
// fit the file's 1 MB image) is told to the user when its window is closed and when the
// program ends through File > Exit, as a template that cannot be saved is told; the settings
// file of that name stays as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartedApp.h"
#include "TestPaths.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/FrameworkIds.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const std::string& name) {
    const fs::path d = fs::path(TestOutputDir()) / "settingsfiletold" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// About 900 KB of annotation comments and some more, past what the file's image holds.
void GiveLargeComments(CLmtrDoc& doc) {
    std::vector<char> comments(900 * 1024, 'c');
    ASSERT_TRUE(doc.GetHead(0).SetWaveCommentBuf(1, comments.data(), static_cast<DWORD>(comments.size()), true));
    std::vector<char> more(150 * 1024, 'm');
    ASSERT_TRUE(doc.GetHead(0).SetWaveCommentBuf(2, more.data(), static_cast<DWORD>(more.size()), true));
}

wavefix::Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Told(const std::vector<std::string>& texts, const std::string& tps) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), "Failed to save.\n\n" + tps));
}

} // namespace

TEST(SettingsFileTold, AtTheWindowsCloseAndAtFileExit) {
    const fs::path d = Folder("close-exit");
    wavefix::Code1Options o;
    o.dataCount = 2000;
    const std::string closed = (d / "CLOSED.MEM").string(), exited = (d / "EXITED.MEM").string();
    wavefix::WriteBytesToFile(closed, wavefix::WriteCode1File(o));
    wavefix::WriteBytesToFile(exited, wavefix::WriteCode1File(o));
    const std::string closedTps = (d / "CLOSED_MEM.TPS").string(), exitedTps = (d / "EXITED_MEM.TPS").string();
    const wavefix::Bytes earlier = {'T', 'P', 'S', 0, 'k', 'e', 'p', 't'};
    wavefix::WriteBytesToFile(closedTps, earlier);
    wavefix::WriteBytesToFile(exitedTps, earlier);

    StartedApp s({}, {{"Main/ConfirmExit", "0"}, {"Main/AutoSaveSetting", "1"}, {"Main/AutoLoadSetting", "0"}});
    ASSERT_TRUE(s.started);
    for (const std::string& path : {exited, closed}) {
        ASSERT_NE(s.app.OpenDocumentFile(path.c_str()), nullptr) << path;
        auto* view = dynamic_cast<CWaveView*>(s.app.GetActiveWaveView());
        ASSERT_NE(view, nullptr);
        GiveLargeComments(*view->GetLmtrDoc());
    }
    // The active window, CLOSED.MEM's, closed as Ctrl+F4 closes it.
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(Told(s.boxes.texts, closedTps), 1);
    EXPECT_EQ(Told(s.boxes.texts, exitedTps), 0);

    s.Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    ASSERT_EQ(s.app.GetMainFrame(), nullptr) << "File > Exit ends the run";
    EXPECT_EQ(Told(s.boxes.texts, exitedTps), 1);
    EXPECT_EQ(Told(s.boxes.texts, closedTps), 1);
    EXPECT_EQ(ReadAll(closedTps), earlier);
    EXPECT_EQ(ReadAll(exitedTps), earlier);
}
