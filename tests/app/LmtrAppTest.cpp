// The application object in the test process: start-up with a recording profile store,
// the command line, the template choice on real files, Open, the pending file, the
// recent-file list, and the main window with the demo open.
#include "app/LmtrApp.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/AppIds.h"
#include "app/MainFrame.h"
#include "host/RecordingProfileStore.h"
#include "app/StartedApp.h"
#include "common/controls/CWaitProgressDlg.h"
#include "fixtures/DemoFolder.h"
#include "fixtures/WaveFileWriter.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "document/ui/FileDlg.h"
#include "platform/base/FileDialog.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Gives a fresh, empty folder under the test output directory's "lmtrapp". remove_all runs first
// so that files left from an earlier run cannot change what a test opens or counts.
fs::path Folder(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "lmtrapp" / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Writes a Code1 recording whose function field is the given one and returns its full path. The
// function field is what the template choice below depends on, together with the settings.
std::string WriteRecording(const fs::path& dir, const char* name, const char* function) {
    wavefix::Code1Options o;
    o.function = function;
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    return path;
}

// Number of documents the template of this kind holds. The choice test asks kinds 0 to 3.
int DocCount(CLmtrApp& app, int kind) { return app.GetTemplate(kind)->GetDocumentCount(); }

// True when some recorded write sets exactly this key. The prefix "key=" keeps "Main/FrameType"
// from matching a longer key that merely starts with it.
bool Wrote(const CRecordingProfileStore& s, const std::string& key) {
    for (const auto& w : s.writes)
        if (w.rfind(key + "=", 0) == 0)
            return true;
    return false;
}

TEST(LmtrApp, PlainStartOpensNothingAndWritesTheSettingsBackOnce) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    ASSERT_NE(s.Frame(), nullptr);
    EXPECT_TRUE(s.Frame()->IsWindowVisible());
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(s.Frame()->GetActiveFrameKind(), -1);
    EXPECT_TRUE(s.store->writes.empty()) << "nothing is written while running";
    s.Exit();
    // Writes happen only at Exit. FrameType and WaveLoadFolder are among them, while CmdShow and
    // HackMode are never written back.
    EXPECT_TRUE(Wrote(*s.store, "Main/FrameType"));
    EXPECT_TRUE(Wrote(*s.store, "Load/WaveLoadFolder"));
    EXPECT_FALSE(Wrote(*s.store, "Main/CmdShow"));
    EXPECT_FALSE(Wrote(*s.store, "Main/HackMode"));
}

// The show state kept from the last run: maximised comes back; a run that ended hidden or
// minimised, or an odd value, starts with its window shown.
TEST(LmtrApp, AStartAlwaysShowsItsWindow) {
    // Stored CmdShow values with the maximised state each must give. Only "3" comes back zoomed;
    // every other value, valid or not, gives a plain shown window.
    const struct {
        const char* stored;
        bool maximised;
    } cases[] = {{"3", true}, {"1", false}, {"0", false}, {"2", false}, {"6", false},
                 {"7", false}, {"11", false}, {"99", false}, {"-1", false}};
    for (const auto& c : cases) {
        // Each case is a separate start whose profile holds only this CmdShow value.
        StartedApp s({}, {{"Main/CmdShow", c.stored}});
        ASSERT_TRUE(s.started) << c.stored;
        EXPECT_TRUE(s.Frame()->IsWindowVisible()) << c.stored;
        EXPECT_FALSE(s.Frame()->IsIconic()) << c.stored;
        // IsZoomed returns a BOOL, so it is compared against FALSE to get a bool to match
        // maximised.
        EXPECT_EQ(s.Frame()->IsZoomed() != FALSE, c.maximised) << c.stored;
    }
}

// A CLmtrApp is built and exited without any start-up, inside its own scope so its destructor also
// runs before the check. Neither step may write to the profile store.
TEST(LmtrApp, AStartThatNeverRanWritesNothing) {
    EnsureApplication();
    // The raw pointer is kept so the recorded writes can still be read after ownership moves into
    // SetProfileStore. It is read before the store is reset at the end.
    auto store = std::make_unique<CRecordingProfileStore>();
    CRecordingProfileStore* raw = store.get();
    SetProfileStore(std::move(store));
    {
        CLmtrApp app;
        app.ExitInstance();
    }
    EXPECT_TRUE(raw->writes.empty());
    // Resetting here keeps this recording store from reaching any later test.
    SetProfileStore(nullptr);
}

TEST(LmtrApp, CommandLineOpensEveryGoodFileAndReportsABadOneOnce) {
    const fs::path d = Folder("cmdline");
    const std::string a = WriteRecording(d, "A.MEM", "MEM");
    const std::string b = WriteRecording(d, "B.MEM", "MEM");
    // The missing file sits between two good ones, so opening must go on past a failure: two
    // documents open and exactly one IDS_BAD_ARGUMENTS box is shown.
    StartedApp s({a, (d / "missing.MEM").string(), b});
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 2);
    // The document says why it failed; the start-up adds 20107 once.
    EXPECT_EQ(std::count(s.boxes.texts.begin(), s.boxes.texts.end(),
                         std::string(LoadStringResource(IDS_BAD_ARGUMENTS).GetString())),
              1);
    // The files opened before the window showed; the last one is the active child.
    EXPECT_EQ(s.Frame()->GetActiveFrameKind(), 0);
}

// A file of the command line that fails to open leaves no window size behind: the window
// of a good file after it, and every waveform window opened later, have the size they have
// after a clean start (the failed file's frame was made before the main window showed).
TEST(LmtrApp, AFailedCommandLineFileLeavesTheWindowSizesOfACleanStart) {
    const fs::path d = Folder("failedstart");
    const std::string good = WriteRecording(d, "GOOD.MEM", "MEM");
    const std::string later = WriteRecording(d, "LATER.MEM", "MEM");
    const std::string bogus = (d / "bogus.MEM").string();
    // A file that exists but holds 300 copies of one byte, so it fails as a recording rather than
    // as a missing path.
    wavefix::WriteBytesToFile(bogus, wavefix::Bytes(300, 0x5A));
    struct Sizes {
        QSize atStart, opened;
    };
    // Starts with the given arguments and records two sizes. The first is the active child's size
    // right after start-up; it stays a default, invalid QSize when nothing opened. The second is
    // the active child's size after opening LATER.MEM in the same run.
    auto sizesAfter = [&](std::vector<std::string> args) {
        StartedApp s(std::move(args));
        EXPECT_TRUE(s.started);
        PumpFor(20); // the client area shows and lays out
        Sizes out;
        if (CMDIChildWnd* child = s.Frame()->MDIGetActive())
            out.atStart = child->GetSubWindow()->size();
        EXPECT_NE(s.app.OpenDocumentFile(later.c_str()), nullptr);
        PumpFor(20);
        if (CMDIChildWnd* child = s.Frame()->MDIGetActive())
            out.opened = child->GetSubWindow()->size();
        return out;
    };
    // The reference run with only a good file. Its two sizes must match each other and have a real
    // width, so later cases can be compared with either one.
    const Sizes clean = sizesAfter({good});
    ASSERT_GT(clean.opened.width(), 0);
    ASSERT_EQ(clean.opened, clean.atStart);
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool goodAtStart;
    } cases[] = {
        {"missing", {(d / "missing.MEM").string()}, false},
        {"bogus", {bogus}, false},
        {"bogus then good", {bogus, good}, true},
    };
    for (const auto& c : cases) {
        const Sizes got = sizesAfter(c.args);
        // Only a case that opened a good file has a child at start to compare. In the other cases
        // atStart stays a default QSize.
        if (c.goodAtStart) {
            EXPECT_EQ(got.atStart, clean.atStart) << c.name;
        }
        EXPECT_EQ(got.opened, clean.opened) << c.name;
    }
}

TEST(LmtrApp, FilesOpenInTheTemplateTheirFunctionAndTheSettingsChoose) {
    const fs::path d = Folder("choice");
    const std::string mem = WriteRecording(d, "M.MEM", "MEM");
    const std::string rec = WriteRecording(d, "R.REC", "REC");
    struct Case {
        int frameType;
        bool priority;
        const std::string* file;
        int kind;
    } const cases[] = {
        {-1, false, &mem, kWaveFrame}, {2, false, &mem, kXyFrame},   {2, false, &rec, kWaveFrame},
        {1, false, &rec, kLoggingFrame}, {3, false, &mem, kFftFrame}, {3, true, &mem, kWaveFrame},
    };
    StartedApp s;
    ASSERT_TRUE(s.started);
    for (const Case& c : cases) {
        // The settings are changed on the running application just before each open, because the
        // choice is made at open time.
        s.app.m_settings.nFrameType = c.frameType;
        s.app.m_settings.bFramePriorityWave = c.priority;
        CDocument* doc = s.app.OpenDocumentFile(c.file->c_str());
        ASSERT_NE(doc, nullptr) << *c.file;
        // Exactly one document must be in the chosen template and none in the other three.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(DocCount(s.app, k), k == c.kind ? 1 : 0) << c.frameType << " " << *c.file << " " << k;
        // Closing everything lets the next case's counts start from zero.
        s.app.CloseAllDocuments(FALSE);
    }
}

TEST(LmtrApp, ACombinedFileIsNotOneOfItsFoldersSlides) {
    const fs::path a = Folder("slide_a");
    const fs::path b = Folder("slide_b");
    const std::string mem = WriteRecording(a, "A.MEM", "MEM");
    const std::string tpw = (b / "C.TPW").string();
    wavefix::WriteBytesToFile(tpw, wavefix::WriteCombinedFile({}));
    StartedApp s;
    ASSERT_NE(s.app.OpenDocumentFile(mem.c_str()), nullptr);
    // Opening a recording from slide_a sets the slide list's folder. Opening the combined file
    // from slide_b must leave that folder as it was.
    const CString folder = s.app.GetSlideFunction().GetList().GetFolder();
    EXPECT_FALSE(folder.IsEmpty());
    ASSERT_NE(s.app.OpenDocumentFile(tpw.c_str()), nullptr);
    EXPECT_EQ(s.app.GetSlideFunction().GetList().GetFolder(), folder);
}

TEST(LmtrApp, OpenCommandRemembersFolderAndIndexOnlyOnOk) {
    const fs::path d = Folder("open");
    const std::string mem = WriteRecording(d, "O.MEM", "MEM");
    // A remembered folder that exists (one that is gone gives way to the last one left).
    const CString start = Folder("open-start").string().c_str();
    StartedApp s;
    s.app.m_settings.strWaveLoadFolder = start;
    s.app.m_settings.nWaveLoadFilterIndex = 2;
    FileDialogRequest seen;
    bool answer = false;
    // The hook copies the request it receives, then answers with the recording and filter index 1.
    // It returns answer, which is false (Cancel) on the first call and true (OK) on the second.
    auto old = SetFileDialogHandler([&](FileDialogRequest& r) {
        seen = r;
        r.fileName = mem.c_str();
        r.filterIndex = 1;
        return answer;
    });
    s.app.OnCmdMsg(ID_FILE_OPEN, 0, nullptr);
    // The dialog is primed with the remembered folder, filter index and the IDS_WAVE_FILTER
    // string.
    EXPECT_EQ(seen.initialFolder, start);
    EXPECT_EQ(seen.filterIndex, 2);
    EXPECT_EQ(seen.filter, LoadStringResource(IDS_WAVE_FILTER));
    EXPECT_EQ(s.app.m_settings.strWaveLoadFolder, start) << "Cancel keeps the folder";
    EXPECT_EQ(s.app.m_settings.nWaveLoadFilterIndex, 2);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    answer = true;
    s.app.OnCmdMsg(ID_FILE_OPEN, 0, nullptr);
    // After OK the remembered folder becomes the chosen file's folder, and the index becomes the
    // one the dialog returned.
    EXPECT_EQ(s.app.m_settings.strWaveLoadFolder, CString(d.string().c_str()));
    EXPECT_EQ(s.app.m_settings.nWaveLoadFilterIndex, 1);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
    // Putting back the earlier handler keeps this hook away from later tests.
    SetFileDialogHandler(old);
}

TEST(LmtrApp, PendingFileOpensOnlyWhenItExistsAndRecentFilesClear) {
    const fs::path d = Folder("pending");
    StartedApp s;
    const std::string later = (d / "later.MEM").string();
    // The pending file names a path that does not exist yet.
    s.app.m_strPendingFile = later.c_str();
    // Start-up boxes are cleared so that only the box from this command is counted.
    s.boxes.texts.clear();
    s.app.OnCmdMsg(ID_OPEN_PENDING_FILE, 0, nullptr);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    EXPECT_FALSE(s.app.m_strPendingFile.IsEmpty()) << "a missing file keeps the name";
    // The file a conversion wrote and that is gone: said, not dropped in silence.
    ASSERT_EQ(s.boxes.texts.size(), 1u);
    EXPECT_NE(s.boxes.texts[0].find("Failed to open the file."), std::string::npos);
    EXPECT_NE(s.boxes.texts[0].find(later), std::string::npos);
    // The file now exists. The same command opens it and clears the name without a further box.
    WriteRecording(d, "later.MEM", "MEM");
    s.app.OnCmdMsg(ID_OPEN_PENDING_FILE, 0, nullptr);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(s.boxes.texts.size(), 1u);
    EXPECT_TRUE(s.app.m_strPendingFile.IsEmpty());
    ASSERT_NE(s.app.GetRecentFileList(), nullptr);
    // The recent-file list holds up to 8 entries, and this one open fills one of them.
    EXPECT_EQ(s.app.GetRecentFileList()->GetSize(), 8);
    EXPECT_EQ(s.app.GetRecentFileList()->GetCount(), 1);
    s.app.OnCmdMsg(ID_CLEAR_RECENT_FILES, 0, nullptr);
    EXPECT_EQ(s.app.GetRecentFileList()->GetCount(), 0);
}

TEST(LmtrApp, HandedOverFilesOpenOnlyWhenTheyAreWaveformFiles) {
    const fs::path d = Folder("handover");
    const std::string mem = WriteRecording(d, "H.MEM", "MEM");
    const std::string sibling = (d / "S.TLW").string();
    wavefix::WriteBytesToFile(sibling, wavefix::WriteSiblingFile("TLW"));
    StartedApp s;
    s.Frame()->OpenHandedOverFile(sibling.c_str());
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    ASSERT_EQ(s.boxes.texts.size(), 1u);
    // A rfind at position 0 is a prefix test: the box text must start with string resource 20101.
    EXPECT_EQ(s.boxes.texts[0].rfind(LoadStringResource(20101).GetString(), 0), 0u);
    s.Frame()->OpenHandedOverFile(mem.c_str());
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
}

// A path handed over that cannot be opened (a folder named like a recording) is told in
// the notice beside the window, titled as every other box of the program is.
TEST(LmtrApp, AHandedOverFolderIsRefusedInANoticeOfTheProgramsTitle) {
    const fs::path d = Folder("handover_folder");
    const std::string folder = (d / "DIR.MEM").string();
    fs::create_directories(folder);
    StartedApp s;
    ASSERT_TRUE(s.started);
    s.app.QueueHandOver(folder.c_str());
    QMessageBox* notice = nullptr;
    // The notice appears asynchronously. The loop polls the top-level widgets for a visible
    // QMessageBox up to 200 times at 10 ms, about two seconds, before the assert below fails.
    for (int i = 0; i < 200 && !notice; ++i) {
        PumpFor(10);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                notice = box;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QString::fromStdString(folder))) << notice->text().toStdString();
    // The title of the program's own boxes (the main window's caption without a document).
    EXPECT_EQ(notice->windowTitle().toStdString(), std::string(AfxGetProgramCaption().GetString()));
    // Both the program caption and the frame's title must equal the notice's title.
    EXPECT_EQ(notice->windowTitle().toStdString(), std::string(s.Frame()->GetTitle().GetString()));
    EXPECT_TRUE(s.boxes.texts.empty()) << "no box of its own besides the notice";
    // The notice is closed so it does not outlive the test's application.
    notice->close();
}

// A file handed over while work runs with its wait box open (a conversion's, whose pumping
// runs the program's timers) waits for the work: it opens once the box has closed.
TEST(LmtrApp, AFileHandedOverDuringWorkOpensOnceItsWaitBoxHasClosed) {
    const fs::path d = Folder("handover_work");
    const std::string mem = WriteRecording(d, "W.MEM", "MEM");
    StartedApp s;
    ASSERT_TRUE(s.started);
    // Creating the global wait dialog on the main frame stands for running work. While it exists,
    // the handed-over file must stay queued.
    ASSERT_TRUE(theWaitProgressDlg.Create(s.Frame()));
    s.app.QueueHandOver(mem.c_str());
    // 600 ms covers about three looks at the queue, and each of them must leave the file unopened.
    PumpFor(600); // the queue looks again every 200 ms
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0) << "opened while the work ran";
    // With the box gone, a following look at the queue opens the file. PumpUntil waits for that.
    theWaitProgressDlg.Destroy();
    EXPECT_TRUE(PumpUntil([&] { return s.app.GetOpenDocumentCount() == 1; }));
    EXPECT_TRUE(s.boxes.texts.empty());
}

// A file taken just before the end opens before it, so that it reaches the recent files:
// at File > Exit once the exit question is answered, not when the question is answered No
// (the run goes on, and the file opens from the loop).
TEST(LmtrApp, AFileTakenJustBeforeFileExitOpensBeforeTheEnd) {
    const fs::path d = Folder("handover_exit");
    const std::string first = WriteRecording(d, "X.MEM", "MEM");
    const std::string second = WriteRecording(d, "Y.MEM", "MEM");
    // ConfirmExit 1 makes File > Exit ask its question, which both rounds below answer.
    StartedApp s({}, {{"Main/ConfirmExit", "1"}});
    ASSERT_TRUE(s.started);
    s.app.QueueHandOver(first.c_str());
    {
        // The recorder answers IDCANCEL, so the exit does not happen. Its one recorded text is the
        // question.
        MessageBoxRecorder cancel(IDCANCEL);
        s.Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
        ASSERT_EQ(cancel.texts.size(), 1u) << "the exit question";
    }
    ASSERT_NE(s.app.GetMainFrame(), nullptr);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0) << "opened by an end that did not come";
    EXPECT_TRUE(PumpUntil([&] { return s.app.GetOpenDocumentCount() == 1; }));

    s.app.QueueHandOver(second.c_str());
    {
        MessageBoxRecorder ok(IDOK);
        s.Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    }
    // With OK the run ends, and every document, including the one opened at the end, is closed.
    ASSERT_EQ(s.app.GetMainFrame(), nullptr);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    CRecentFileList* recent = s.app.GetRecentFileList();
    // Both files reached the recent list, newest first: the file taken at exit is at 0 and the
    // earlier one at 1.
    ASSERT_EQ(recent->GetCount(), 2);
    EXPECT_EQ(std::string((*recent)[0].GetString()), second);
    EXPECT_EQ(std::string((*recent)[1].GetString()), first);
}

TEST(DemoFolder, SameBytesTwiceAndEveryFileOpens) {
    const auto first = wavefix::BuildDemoFiles();
    const auto second = wavefix::BuildDemoFiles();
    ASSERT_EQ(first.size(), second.size());
    // Two builds must give equal bytes file by file, pairing them by position.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
    const fs::path d = Folder("demo");
    ASSERT_TRUE(wavefix::WriteDemoFolder(d.string()));
    StartedApp s;
    for (const auto& f : first)
        EXPECT_NE(s.app.OpenDocumentFile((d / f.name).string().c_str()), nullptr) << f.name;
    EXPECT_TRUE(s.boxes.texts.empty());
    // The main recording looks like a real one: a colour of its own and a range per channel.
    POSITION pos = s.app.GetTemplate(0)->GetFirstDocPosition();
    auto* doc = dynamic_cast<CLmtrDoc*>(s.app.GetTemplate(0)->GetNextDoc(pos));
    ASSERT_NE(doc, nullptr);
    const CWaveHeadInfo& h = doc->GetHead();
    std::set<COLORREF> colors;
    // Eight analogue channels each need a positive resolution. Their colours go into a set whose
    // size of 8 proves they are all different.
    for (int ch = 0; ch < 8; ++ch) {
        colors.insert(h.GetChannelColor(ch));
        EXPECT_GT(h.AnalogCh(0, ch).m_dResolution, 0.0) << ch;
    }
    EXPECT_EQ(colors.size(), 8u);
    // Channel 0 must have exactly 10 / 3200 = 0.003125 per step.
    EXPECT_DOUBLE_EQ(h.AnalogCh(0, 0).m_dResolution, 10.0 / 3200);
    EXPECT_NE(h.GetLogicColor(0), h.GetLogicColor(1));
    // Every demo file opened as a document of its own.
    EXPECT_EQ(s.app.GetOpenDocumentCount(), static_cast<int>(first.size()));
}

TEST(LmtrApp, MainWindowWithTheDemoOpen) {
    const fs::path d = Folder("demoshot");
    ASSERT_TRUE(wavefix::WriteDemoFolder(d.string()));
    StartedApp s({(d / wavefix::kDemoMainFile).string()});
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
    QWidget* w = s.Frame()->GetWidget();
    // A fixed size gives a picture of the same dimensions on every run. Idle processing and the
    // event loop then run before the grab so pending updates are applied.
    w->resize(1100, 700);
    s.app.RunIdleProcessing();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().toImage().save(QString(TestOutputDir()) + "/app_main_window_demo.png"));
}

} // namespace

namespace {

// The file-dialog hook answers with a path in a folder, or Cancel; it keeps what it saw.
struct DialogAnswer {
    // A copy of the last request the hook received, so the test can check what the dialog was
    // given.
    FileDialogRequest seen;
    bool ok = true;
    std::string path;
    int index = 1;
    // Default 1 is the filter index handed back on every answer.
    int check = -1; // the template dialog's box, -1: left as shown
    // The handler in place before this one. The destructor puts it back, so each DialogAnswer acts
    // only while it is in scope.
    FileDialogHandler old;
    DialogAnswer() {
        // The lambda captures this, so the object must outlive every dialog call made while the
        // handler is installed.
        old = SetFileDialogHandler([this](FileDialogRequest& r) {
            seen = r;
            r.fileName = path.c_str();
            r.filterIndex = index;
            // Only the extra with id 1088 is set, and only when check is 0 or more; other extras
            // keep their values.
            for (auto& e : r.extras)
                if (e.id == 1088 && check >= 0)
                    e.check = check;
            return ok;
        });
    }
    ~DialogAnswer() { SetFileDialogHandler(old); }
};

TEST(AppFileDialogs, EachRemembersOnlyItsOwnFolderAndIndexAndCancelKeepsThem) {
    const fs::path d = Folder("appdialogs");
    StartedApp s;
    CAppSettings& st = s.app.m_settings;
    struct Case {
        const char* name;
        std::function<CString()> run;
        CString* folder;
        int* index;
        const char* filterStart;
        const char* ext;
    } const cases[] = {
        {"emf", [&] { return s.app.SaveEmfDialog("cap", false); }, &st.strMetaSaveFolder, &st.nMetaSaveFilterIndex,
         "Enhanced-Format", "EMF"},
        {"bmp", [&] { return s.app.SaveBmpDialog("cap"); }, &st.strBitmapSaveFolder, &st.nBitmapSaveFilterIndex,
         "Windows Bitmap", "BMP"},
        {"tpt", [&] { return s.app.SaveTemplateDialog("t"); }, &st.strWaveTmplFolder, &st.nWaveTmplFilterIndex,
         "Template files", "TPT"},
        {"tps", [&] { return s.app.LoadSettingFileDialog(); }, &st.strWaveSettingFolder,
         &st.nWaveSettingFilterIndex, "Waveform Setting", ""},
    };
    // Each dialog gets its own subfolder. Cancel comes first and must return an empty path,
    // leaving the fresh folder empty and the index at 0. OK follows and must store that subfolder
    // and index 1.
    for (const Case& c : cases) {
        const fs::path sub = d / c.name;
        fs::create_directories(sub);
        // A snapshot of the CSV folder, which must not change when the other dialogs remember
        // theirs.
        const CString otherFolder = st.strCsvSaveFolder;
        DialogAnswer answer;
        answer.path = (sub / "x").string();
        answer.ok = false;
        EXPECT_EQ(c.run(), CString()) << c.name;
        EXPECT_TRUE(c.folder->IsEmpty()) << c.name;
        EXPECT_EQ(*c.index, 0) << c.name;
        // Only the start of each filter is compared. The settings dialog expects no default
        // extension, and none of the dialogs may pass OFN_ENABLESIZING.
        EXPECT_EQ(answer.seen.filter.Left(static_cast<int>(strlen(c.filterStart))), c.filterStart) << c.name;
        EXPECT_EQ(answer.seen.defaultExtension, c.ext) << c.name;
        EXPECT_EQ(answer.seen.flags & OFN_ENABLESIZING, 0u);
        answer.ok = true;
        const CString path = c.run();
        EXPECT_FALSE(path.IsEmpty()) << c.name;
        EXPECT_EQ(*c.folder, CString(sub.string().c_str())) << c.name;
        EXPECT_EQ(*c.index, 1) << c.name;
        EXPECT_EQ(st.strCsvSaveFolder, otherFolder);
    }
    // Each dialog kept its own folder.
    EXPECT_NE(st.strMetaSaveFolder, st.strBitmapSaveFolder);
}

TEST(AppFileDialogs, TemplateDialogKeepsItsCheckBoxAfterCancelAndDropsTheSizingFlag) {
    EnsureApplication();
    MessageBoxRecorder boxes;
    DialogAnswer answer;
    answer.ok = false;
    // The hook sets the template dialog's box to checked while answering Cancel.
    answer.check = 1;
    CTemplateFileDlg dlg;
    dlg.SetFlags(dlg.GetFlags()); // as given
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The box's state survives Cancel: m_bAutoLoad reads true after DoModal returns IDCANCEL.
    EXPECT_TRUE(dlg.m_bAutoLoad);
    // CFileDlg removes OFN_ENABLESIZING from the flags it is given but keeps the others, such as
    // OFN_HIDEREADONLY.
    CFileDlg sized(TRUE, nullptr, nullptr, OFN_ENABLESIZING | OFN_HIDEREADONLY);
    EXPECT_EQ(sized.GetFlags() & OFN_ENABLESIZING, 0u);
    EXPECT_NE(sized.GetFlags() & OFN_HIDEREADONLY, 0u);
    // The filter string 20045 parses into exactly two entries.
    EXPECT_EQ(CFileDialog::ParseFilter(LoadStringResource(20045)).size(), 2u);
}

TEST(AppFileDialogs, CsvSeparatorFollowsTheSaveFormatAndTheLocale) {
    StartedApp s;
    s.app.m_cListSeparator = ';';
    s.app.m_settings.nCsvSaveFormat = 0;
    // Format 0 takes the locale's list separator, set to ';' here. Format 1 gives a space and
    // format 2 a tab.
    EXPECT_EQ(s.app.GetCsvSeparator(), ';');
    s.app.m_settings.nCsvSaveFormat = 1;
    EXPECT_EQ(s.app.GetCsvSeparator(), ' ');
    s.app.m_settings.nCsvSaveFormat = 2;
    EXPECT_EQ(s.app.GetCsvSeparator(), '\t');
}

TEST(AppFileDialogs, OpenViewFrameOpensASecondFrameOnOneDocument) {
    const fs::path d = Folder("viewframe");
    const std::string mem = WriteRecording(d, "V.MEM", "MEM");
    StartedApp s;
    CDocument* doc = s.app.OpenDocumentFile(mem.c_str());
    ASSERT_NE(doc, nullptr);
    // A second waveform frame on the same document adds a child frame but no document, and that
    // frame's active document is the original one.
    CFrameWnd* second = s.app.OpenViewFrame(kWaveFrame, doc, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.Frame()->GetChildFrames().size(), 2u);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(second->GetActiveDocument(), doc);
}

// The three image lists at their sizes, every image drawn, and no image a copy of the one
// before it (each picture comes from its own file).
TEST(AppImageLists, EachListHoldsItsPicturesDrawn) {
    StartedApp s;
    const struct {
        int kind, count, size;
    } lists[] = {{0, 9, 16}, {1, 20, 16}, {2, 2, 32}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.kind);
        const CImageList* list = s.app.GetImageList(l.kind);
        ASSERT_EQ(list->GetImageCount(), l.count);
        EXPECT_EQ(list->GetIconSize(), CSize(l.size, l.size));
        for (int i = 0; i < l.count; ++i) {
            const QImage image = list->GetImage(i)->convertToFormat(QImage::Format_ARGB32);
            // Pixels with any alpha count as drawn. At least a tenth of the area must be drawn:
            // more than 25 pixels for 16×16 and more than 102 for 32×32.
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(inked, l.size * l.size / 10) << "image " << i;
            if (i > 0) {
                // Each image must differ from the one before it, which catches one picture loaded
                // into two entries in a row.
                EXPECT_NE(*list->GetImage(i), *list->GetImage(i - 1)) << "image " << i;
            }
        }
    }
}

} // namespace
