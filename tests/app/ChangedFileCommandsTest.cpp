// The commands that read a recording refuse one that changed on disk while it was open
// (cut short, rewritten in place with another recording's bytes, deleted): conversion,
// print and preview to PDF, capture, calculation and search each tell the user, with the
// path and what happened to the file, and ask nothing, write no output and nothing to the
// recording.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "StartedApp.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "analysis/ui/CalcDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "common/controls/CColorListCtrl.h"
#include "app/AppCommands.h"
#include "app/AppOptionCommands.h"
#include "app/ConvertCommands.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "host/AppHost.h"
#include "platform/base/FileDialog.h"
#include "platform/ui/CPreviewView.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

// Opens a generated recording in a freshly started app, changes the file on disk in one of three
// ways, then runs each command that reads it and checks the one message box it shows. Every
// pairing of change and command gets a new copy of the recording and a new app, so nothing from
// one refusal carries into the next. File dialogs and modal dialogs are answered by handlers that
// count each call. The printer record is pointed at a PDF inside an output folder that must stay
// empty. The recording's bytes right after the change are compared with what is on disk at the
// end.
enum class Change { Cut, Rewritten, Deleted };

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so the
// deleted case never compares it.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Made through a descriptor of its own, as another program would.
void MakeChange(Change change, const fs::path& path, const wavefix::Bytes& other) {
    if (change == Change::Deleted) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        return;
    }
    // O_WRONLY without O_TRUNC keeps the length, so the rewrite overwrites the bytes from offset 0
    // and the file keeps its size.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The cut keeps half the length of the passed bytes; for Cut the caller passes the recording's
    // own bytes, so the file ends halfway through its own data.
    if (change == Change::Cut)
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(other.size() / 2)), 0);
    else
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
    ::close(fd);
}

} // namespace

TEST(ChangedFileCommands, EveryCommandThatReadsTheRecordingRefusesAFileChangedOnDisk) {
    const fs::path dir = fs::path(TestOutputDir()) / "changedfile";
    fs::remove_all(dir);
    fs::create_directories(dir);
    wavefix::Code1Options ramp, sine;
    ramp.dataCount = sine.dataCount = 1000;
    sine.pattern = wavefix::Pattern::Sine;
    // Both fixtures have 1000 samples and differ only in pattern, so their files are equal in size
    // and a rewrite changes content without changing length.
    const wavefix::Bytes bytes = wavefix::WriteCode1File(ramp), other = wavefix::WriteCode1File(sine);
    ASSERT_EQ(bytes.size(), other.size());
    const fs::path out = dir / "out";

    struct Command {
        const char* name;
        std::function<void(StartedApp&, CWaveView&)> run;
    };
    // Each entry reaches a command the way the UI does: through the app's command routing, through
    // the wave view's command handler, or by showing a tool dialog and pressing its button.
    const Command commands[] = {
        {"Convert All", [](StartedApp& s, CWaveView&) { s.Command(ID_CONVERT_ALL); }},
        {"detail print",
         [](StartedApp&, CWaveView& v) { v.OnCmdMsg(CWaveBaseView::ID_DETAIL_PRINT, CN_COMMAND, nullptr); }},
        {"screen preview",
         [](StartedApp&, CWaveView& v) { v.OnCmdMsg(CWaveBaseView::ID_SCREEN_PREVIEW, CN_COMMAND, nullptr); }},
        {"capture to a file", [](StartedApp&, CWaveView& v) { v.OnCmdMsg(32959, CN_COMMAND, nullptr); }},
        {"calculation",
         [](StartedApp& s, CWaveView&) {
             s.Frame()->ShowCalcDlg(true);
             // If the cast fails, the assertion returns only from this lambda, and the run still
             // goes on to the box checks.
             auto* calc = dynamic_cast<CCalcDlg*>(GetAppHost().GetToolDlg(kCalcDlgSlot));
             ASSERT_TRUE(calc);
             calc->ClickButton(CCalcDlg::IDC_CALC);
             EXPECT_EQ(calc->List().GetItemCount(), 0) << "no results";
         }},
        {"search",
         [](StartedApp& s, CWaveView&) {
             s.Frame()->ShowSrchDlg(true);
             auto* srch = dynamic_cast<CSrchDlg*>(GetAppHost().GetToolDlg(kSrchDlgSlot));
             ASSERT_TRUE(srch);
             // The search runs on the kMaxTab page, and a false return is its refusal.
             srch->SetPage(CSrchDlg::kMaxTab);
             EXPECT_FALSE(srch->Search(false, false));
         }},
    };
    for (const Change change : {Change::Cut, Change::Rewritten, Change::Deleted}) {
        for (const Command& c : commands) {
            // Labels each failure with the command and the change, since all eighteen runs share
            // this one body.
            SCOPED_TRACE(std::string(c.name) + ", " +
                         (change == Change::Cut ? "cut" : change == Change::Rewritten ? "rewritten" : "deleted"));
            const fs::path recording = dir / "REC.MEM";
            wavefix::WriteBytesToFile(recording.string(), bytes);
            // A new app for each run, so state left by one refused command cannot reach the next.
            StartedApp s({}, {{"Main/CaptureDevice", "1"}});
            ASSERT_TRUE(s.started);
            ASSERT_NE(s.app.OpenDocumentFile(recording.c_str()), nullptr);
            PumpFor(10);
            auto* wave = dynamic_cast<CWaveView*>(s.app.GetActiveWaveView());
            ASSERT_TRUE(wave);
            // The change comes after the open, so the app holds a recording whose file no longer
            // matches it.
            MakeChange(change, recording, change == Change::Cut ? bytes : other);
            const bool exists = change != Change::Deleted;
            // The bytes after the change are the baseline: a command that wrote to the recording
            // would make the last comparison differ.
            const std::string onDisk = exists ? Slurp(recording) : std::string();

            fs::remove_all(out);
            fs::create_directories(out);
            // Print and preview output is aimed into out, so a print that got through would leave
            // a file there.
            GetAppPrinterRecord().pdfPath = (out / "print.pdf").c_str();
            int asked = 0;
            // Any file dialog is counted and answered with a name inside out, so a command that
            // asked for a path both raises asked and could write into out.
            FileDialogHandler previousFiles = SetFileDialogHandler([&](FileDialogRequest& r) {
                ++asked;
                r.fileName = (out / "answer").c_str();
                return true;
            });
            {
                // Modal dialogs are counted and answered OK in the same way, for the command and
                // the pumping after it.
                ModalAnswer dialogs([&](CDialog&) {
                    ++asked;
                    return IDOK;
                });
                s.boxes.texts.clear();
                c.run(s, *wave);
                PumpFor(10);
            }
            // Puts back the previous file dialog handler so later runs and tests get their own.
            SetFileDialogHandler(std::move(previousFiles));
            EXPECT_EQ(asked, 0) << "nothing is asked of a refused recording";
            // Exactly one box: the refusal, with nothing shown after it.
            ASSERT_EQ(s.boxes.texts.size(), 1u);
            // A file gone from its path is told as deleted, any other change as a change.
            const char* said =
                exists ? "\nThis file was changed on disk" : "\nThis file was deleted";
            // rfind at position 0 checks that the text starts with the path followed directly by
            // the reason.
            EXPECT_EQ(s.boxes.texts[0].rfind(recording.string() + said, 0), 0u) << s.boxes.texts[0];
            EXPECT_TRUE(fs::is_empty(out)) << "an output was written";
            EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
            if (exists) {
                EXPECT_EQ(Slurp(recording), onDisk) << "the recording was written";
            }
            // Clears the PDF path so the next run or test does not print into this folder.
            GetAppPrinterRecord().pdfPath.Empty();
        }
    }
}
