// A conversion started with the wait dialog installed as its progress: the dialog exists
// while the rows are written (its owner disabled), the window keeps dispatching events,
// and a Cancel click followed by OK in "Interrupt processing?" ends the rows early with a
// well-formed file. The end of the run ends them without the question and keeps none of them.
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "common/controls/CWaitProgressDlg.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "document/ui/WaitConvertProgress.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/NestedLoop.h"

namespace {
std::string Write(const std::string& name, const wavefix::Bytes& bytes) {
    const std::filesystem::path dir = std::filesystem::path(TestOutputDir()) / "waitprogress";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return path;
}

int DataRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int rows = 0;
    bool data = false;
    while (std::getline(in, line)) {
        if (data)
            ++rows;
        data = data || line.rfind("\"Time[s]\"", 0) == 0;
    }
    return rows;
}
} // namespace

TEST(WaitConvertProgress, ShowsTheDialogAndCancelEndsTheRows) {
    EnsureApplication();
    wavefix::Code1Options fixture;
    fixture.dataCount = 20000;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("LONG.MEM", wavefix::WriteCode1File(fixture)).c_str()));

    CWaitConvertProgress progress;
    IConvertProgress* previous = SetConvertProgress(&progress);
    int questions = 0;
    MessageBoxHandler oldBox = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        questions += r.text == "Interrupt processing?" ? 1 : 0;
        return IDOK;
    });
    bool sawDialog = false;
    // Runs inside the conversion, from the events the dialog dispatches while it steps.
    QTimer::singleShot(0, [&] {
        sawDialog = theWaitProgressDlg.GetSafeHwnd() != nullptr;
        theWaitProgressDlg.OnCancel();
    });
    ConvertOptions o;
    const std::string out = Write("LONG.csv", {});
    o.outputPath = out.c_str();
    o.CheckAll(true);
    EXPECT_TRUE(DoCsvConvert(doc, o)); // Cancel keeps the rows so far
    SetMessageBoxHandler(oldBox);
    SetConvertProgress(previous);

    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(theWaitProgressDlg.GetSafeHwnd(), nullptr) << "the dialog is gone after the conversion";
    const int rows = DataRows(out);
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 20000);
    EXPECT_EQ(rows % 1000, 1) << "rows end after a whole step of the bar";
}

// The run ends (a signal) while the rows are written: they end at the next step of the bar
// without "Interrupt processing?", which the end of the run would answer Cancel, going on
// with every row left. The end is no Cancel: the earlier file of the name stays as it was,
// and no temporary is left beside it.
TEST(WaitConvertProgress, TheEndOfTheRunEndsTheRowsWithoutAQuestion) {
    EnsureApplication();
    wavefix::Code1Options fixture;
    fixture.dataCount = 20000;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("ENDING.MEM", wavefix::WriteCode1File(fixture)).c_str()));

    CWaitConvertProgress progress;
    IConvertProgress* previous = SetConvertProgress(&progress);
    int questions = 0;
    MessageBoxHandler oldBox = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        questions += r.text == "Interrupt processing?" ? 1 : 0;
        return CancelMessageBoxAnswer(r.type);
    });
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        sawDialog = theWaitProgressDlg.GetSafeHwnd() != nullptr;
        AfxSetEnding(true);
    });
    ConvertOptions o;
    const std::string earlier = "an earlier conversion\r\n";
    const std::string out = Write("ENDING.csv", wavefix::Bytes(earlier.begin(), earlier.end()));
    o.outputPath = out.c_str();
    o.CheckAll(true);
    EXPECT_FALSE(DoCsvConvert(doc, o));
    AfxSetEnding(false);
    SetMessageBoxHandler(oldBox);
    SetConvertProgress(previous);

    EXPECT_TRUE(sawDialog) << "the end came while the rows were written";
    EXPECT_EQ(questions, 0);
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), earlier);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(out).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".ENDING.csv."), std::string::npos) << e.path();
}

TEST(WaitConvertProgress, NestedScopesShareOneDialog) {
    EnsureApplication();
    CWaitConvertProgress progress;
    progress.Begin();
    progress.Begin();
    EXPECT_NE(theWaitProgressDlg.GetSafeHwnd(), nullptr);
    progress.End();
    EXPECT_NE(theWaitProgressDlg.GetSafeHwnd(), nullptr);
    progress.End();
    EXPECT_EQ(theWaitProgressDlg.GetSafeHwnd(), nullptr);
    progress.End(); // an unmatched End does nothing
}
