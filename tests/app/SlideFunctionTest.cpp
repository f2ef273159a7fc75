// The slide commands over a recording host: steps open the file of the list in the kind of
// frame that was active and close the old frames first; the position text, the update
// rules, Browse Folder, File Number and the paged menu; a file deleted after the scan.
#include <QApplication>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/SlideFunction.h"
#include "platform/base/Document.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/ModalHooks.h"

namespace {
// Creates the one QApplication this file needs, only if none exists yet, and puts it on the
// offscreen platform unless QT_QPA_PLATFORM is already set. The object is never deleted, so it
// lasts for the rest of the test process.
void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps references to argc and argv, which must stay
    // valid as long as the application object lives.
    static int argc = 1;
    static char name[] = "lumetra_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A folder named after the tag under the test output directory. It is emptied and made afresh on
// construction and left in place afterwards, so each test starts with only the files it makes.
class Folder {
public:
    explicit Folder(const char* tag) {
        m_path = std::string(TestOutputDir()) + "/slidefn-" + tag;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // Makes an empty file, sets its times to the given seconds since the epoch and returns its
    // full path. The date sorts read these times, so every file made without a time shares the
    // date 1000.
    std::string File(const std::string& name, long seconds = 1000) const {
        const std::string p = m_path + "/" + name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fclose(f);
        // The first timespec is the access time and the second the modification time; flag 0
        // follows a symbolic link.
        const timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), t, 0);
        return p;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Opens by recording: each open makes a document that the host then notes, as the
// application's OpenDocumentFile does.
class Host : public ISlideHost {
public:
    // This must point at the slide function before the first OpenSlideFile, which reads IsSliding
    // through it.
    CSlideFunction* slide = nullptr;
    std::vector<std::string> log;
    int activeKind = -1;
    // Starts at -99, a value no step passes, so a test can tell that SetFrameType was never
    // called.
    int frameType = -99;
    std::vector<std::unique_ptr<CDocument>> docs;
    // Logs each open as "open <path>", adding " sliding" while the function is inside a step, so
    // the log shows the order of closes and opens. A missing file fails before any document
    // exists; otherwise the new document is noted to the slide function, as the application does.
    CDocument* OpenSlideFile(const CString& path) override {
        log.push_back(std::string("open ") + path.GetString() + (slide->IsSliding() ? " sliding" : ""));
        if (!std::filesystem::exists(path.GetString()))
            return nullptr; // the open fails as the application's would
        docs.push_back(std::make_unique<CDocument>());
        slide->NoteSlideFile(docs.back().get(), path);
        return docs.back().get();
    }
    int GetActiveFrameKind() const override { return activeKind; }
    void SetFrameType(int kind) override { frameType = kind; }
    // Logs the index in docs of the document whose frames close, so "close 0" names the first
    // document opened.
    void CloseFramesOf(CDocument* doc) override {
        for (std::size_t i = 0; i < docs.size(); ++i)
            if (docs[i].get() == doc)
                log.push_back("close " + std::to_string(i));
    }
};
} // namespace

TEST(SlideFunction, StepsOpenTheNextFileInTheSameKindOfFrame) {
    Folder f("steps");
    for (const char* n : {"a.MEM", "b.MEM", "c.REC", "d.MEM"})
        f.File(n);
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    // Name order lists a.MEM, b.MEM, c.REC and d.MEM, so b.MEM is second of four.
    slide.m_nSortKind = kSlideSortName;
    EXPECT_STREQ(slide.PositionText().GetString(), "---");
    EXPECT_FALSE(slide.GetCommandState(IDC_SLIDE_POSITION).enabled);
    // The command counts as handled even while the function is inactive, yet nothing is opened or
    // closed.
    EXPECT_TRUE(slide.OnCommand(ID_SLIDE_NEXT_FILE)); // inactive: nothing happens
    EXPECT_TRUE(host.log.empty());

    // Opening a file the plain way makes the function active over that file's folder; the .REC
    // file is listed alongside the .MEM files.
    ASSERT_TRUE(host.OpenSlideFile((f.Path() + "/b.MEM").c_str()));
    EXPECT_TRUE(slide.IsActive());
    EXPECT_STREQ(slide.PositionText().GetString(), "2/4");
    EXPECT_STREQ(slide.GetCommandState(IDC_SLIDE_POSITION).text.GetString(), "2/4");
    EXPECT_TRUE(slide.GetCommandState(ID_SLIDE_PREV_FILE).enabled);

    host.log.clear();
    host.activeKind = 2; // a logging frame
    // The old document closes before the next file opens, the open runs while IsSliding is true,
    // and the active frame kind 2 is passed on to SetFrameType.
    EXPECT_TRUE(slide.OnCommand(ID_SLIDE_NEXT_FILE));
    EXPECT_EQ(host.log, (std::vector<std::string>{"close 0", "open " + f.Path() + "/c.REC sliding"}));
    EXPECT_EQ(host.frameType, 2);
    EXPECT_FALSE(slide.IsSliding());
    EXPECT_STREQ(slide.GetCurrentName().GetString(), "c.REC"); // the plain name once it opened
    EXPECT_EQ(slide.GetSlideDocument(), host.docs[1].get());

    // Ctrl+">>" goes to the last; Next there does nothing; Prev on the first neither.
    host.log.clear();
    // The true argument is the Ctrl form: the step is the whole count, clamped to the last file,
    // so from 3/4 it lands on 4/4.
    slide.OnCommand(IDC_SLIDE_NEXT, true);
    EXPECT_STREQ(slide.PositionText().GetString(), "4/4");
    EXPECT_FALSE(slide.GetCommandState(ID_SLIDE_NEXT_FILE).enabled);
    const std::size_t opened = host.log.size();
    // At the last file Next opens nothing, so the log keeps its size.
    slide.OnCommand(ID_SLIDE_NEXT_FILE);
    EXPECT_EQ(host.log.size(), opened);
    slide.OnCommand(ID_SLIDE_FIRST_FILE);
    EXPECT_STREQ(slide.PositionText().GetString(), "1/4");
    EXPECT_FALSE(slide.GetCommandState(ID_SLIDE_PREV_FILE).enabled);
    const std::size_t before = host.log.size();
    // From 1/4, Prev likewise opens nothing.
    slide.OnCommand(IDC_SLIDE_PREV);
    EXPECT_EQ(host.log.size(), before);

    // No active frame: the frame type is left alone.
    host.activeKind = -1;
    host.frameType = -99;
    // With no active frame kind (-1) the step still opens the last file but does not call
    // SetFrameType.
    slide.OnCommand(ID_SLIDE_LAST_FILE);
    EXPECT_EQ(host.frameType, -99);
}

TEST(SlideFunction, AFileDeletedAfterTheScanFailsWithoutHarm) {
    Folder f("deleted");
    f.File("a.MEM");
    const std::string gone = f.File("b.MEM");
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    slide.m_nSortKind = kSlideSortName;
    ASSERT_TRUE(host.OpenSlideFile((f.Path() + "/a.MEM").c_str()));
    std::filesystem::remove(gone);
    // The step from a.MEM to the removed b.MEM fails in the host's open and returns false, yet the
    // position has already moved to 2/2.
    EXPECT_FALSE(slide.SlideToFile(1, false));
    EXPECT_FALSE(slide.IsSliding());
    EXPECT_STREQ(slide.PositionText().GetString(), "2/2"); // points at the missing file
    // Forgetting a.MEM's document stands for the close of the old frame.
    slide.ForgetDocument(host.docs[0].get());              // the old frame's close follows
    EXPECT_TRUE(slide.IsActive());
    // Stepping back from index 1 reaches a.MEM, which still exists, so the step succeeds and reads
    // 1/2.
    EXPECT_TRUE(slide.SlideToFile(-1, false));             // and steps back as usual
    EXPECT_STREQ(slide.PositionText().GetString(), "1/2");
}

// Once a file has opened the function stays active for the rest of the run: when the file
// it shows closes, only that document is let go; the position stays, the commands stay
// enabled, and a step opens the next file without closing anything.
TEST(SlideFunction, ClosingTheShownFileKeepsThePositionAndTheSteps) {
    Folder f("closed");
    for (const char* n : {"a.MEM", "b.MEM", "c.MEM", "d.MEM"})
        f.File(n);
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    slide.m_nSortKind = kSlideSortName;
    // The host never opened this document, so the slide function has never noted it.
    CDocument other;
    ASSERT_TRUE(host.OpenSlideFile((f.Path() + "/c.MEM").c_str()));
    slide.ForgetDocument(&other); // another file's window closes: nothing changes
    EXPECT_EQ(slide.GetSlideDocument(), host.docs[0].get());

    // Forgetting the shown document clears it but keeps the function active at c.MEM, third of
    // four.
    slide.ForgetDocument(host.docs[0].get());
    EXPECT_TRUE(slide.IsActive());
    EXPECT_EQ(slide.GetSlideDocument(), nullptr);
    EXPECT_STREQ(slide.PositionText().GetString(), "3/4");
    for (UINT id : {IDC_SLIDE_POSITION, IDC_SLIDE_PREV, IDC_SLIDE_NEXT, IDC_SLIDE_UPDATE, ID_SLIDE_NEXT_FILE,
                    ID_SLIDE_PREV_FILE, ID_SLIDE_FILE_NUMBER})
        EXPECT_TRUE(slide.GetCommandState(id).enabled) << id;
    host.log.clear();
    EXPECT_TRUE(slide.OnCommand(IDC_SLIDE_NEXT));
    // No document is shown, so the step opens d.MEM without any close.
    EXPECT_EQ(host.log, std::vector<std::string>{"open " + f.Path() + "/d.MEM sliding"});
    EXPECT_STREQ(slide.PositionText().GetString(), "4/4");
    host.log.clear();
    EXPECT_TRUE(slide.OnCommand(ID_SLIDE_FIRST_FILE));
    // The step closes d.MEM's document, the second one the host made (index 1), before opening
    // a.MEM.
    EXPECT_EQ(host.log, (std::vector<std::string>{"close 1", "open " + f.Path() + "/a.MEM sliding"}));
    EXPECT_STREQ(slide.PositionText().GetString(), "1/4");
}

TEST(SlideFunction, SortCommandsAndUpdateKeepTheShownFile) {
    Folder f("sort");
    // The times are x 3000, y 1000 and z 2000. By name z is last (3/3); by date ascending the
    // order is y, z, x, so z moves to 2/3; descending gives x, z, y and z stays at 2/3.
    f.File("x.MEM", 3000);
    f.File("y.MEM", 1000);
    f.File("z.MEM", 2000);
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    slide.m_nSortKind = kSlideSortName;
    ASSERT_TRUE(host.OpenSlideFile((f.Path() + "/z.MEM").c_str()));
    EXPECT_STREQ(slide.PositionText().GetString(), "3/3");
    // ID_SLIDE_SORT_NONE + 3 selects sort kind 3, the date sort, and only that sort's item is
    // checked.
    slide.OnCommand(ID_SLIDE_SORT_NONE + 3); // by date
    EXPECT_EQ(slide.m_nSortKind, 3);
    EXPECT_EQ(slide.GetCommandState(ID_SLIDE_SORT_NONE + 3).check, 1);
    EXPECT_EQ(slide.GetCommandState(ID_SLIDE_SORT_NONE + 1).check, 0);
    EXPECT_STREQ(slide.PositionText().GetString(), "2/3"); // y, z, x
    slide.OnCommand(ID_SLIDE_SORT_DESCENDING);
    EXPECT_STREQ(slide.PositionText().GetString(), "2/3"); // x, z, y
    EXPECT_STREQ(slide.GetSlideFileName(0, false).GetString(), "x.MEM");
    f.File("w.MEM", 4000);
    // The update rescans the folder and keeps z.MEM shown. Descending by date gives w (4000), x,
    // z, y, which puts z at 3/4.
    slide.OnCommand(IDC_SLIDE_UPDATE);
    EXPECT_STREQ(slide.PositionText().GetString(), "3/4");
    EXPECT_FALSE(slide.GetCommandState(ID_SLIDE_NORMAL_MODE).enabled);
}

TEST(SlideFunction, BrowseFolderOpensTheFirstFileAndLeavesOpenWindows) {
    Folder a("browse-a"), b("browse-b");
    a.File("1.MEM");
    b.File("q.REC");
    b.File("p.MEM");
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    slide.m_nSortKind = kSlideSortName;
    ASSERT_TRUE(host.OpenSlideFile((a.Path() + "/1.MEM").c_str()));
    host.log.clear();
    std::string title;
    // The handler takes the folder dialog's place. It checks that the dialog starts in the current
    // list's folder and answers with folder b; the previous handler is put back after the command.
    FolderBrowseHandler previous = SetFolderBrowseHandler([&](FolderBrowseRequest& r) {
        title = r.title.GetString();
        EXPECT_STREQ(r.initialFolder.GetString(), a.Path().c_str());
        r.folder = b.Path().c_str();
        return true;
    });
    // Browse Folder opens the first file of the new folder by name, p.MEM before q.REC. It closes
    // nothing, although 1.MEM is still open.
    slide.OnCommand(ID_SLIDE_BROWSE_FOLDER);
    SetFolderBrowseHandler(previous);
    EXPECT_EQ(title, "Please select the folder that retrieves a waveform file of the slide function. ");
    EXPECT_EQ(host.log, (std::vector<std::string>{"open " + b.Path() + "/p.MEM sliding"})) << "nothing closed";
    EXPECT_STREQ(slide.PositionText().GetString(), "1/2");

    // A folder that does not exist changes nothing.
    previous = SetFolderBrowseHandler([&](FolderBrowseRequest& r) {
        r.folder = (b.Path() + "/missing").c_str();
        return true;
    });
    slide.OnCommand(ID_SLIDE_BROWSE_FOLDER);
    SetFolderBrowseHandler(previous);
    EXPECT_STREQ(slide.GetList().GetFolder().GetString(), b.Path().c_str());
}

TEST(SlideFunction, FileNumberAndThePagedMenu) {
    // Builds the QApplication before this test's dialog and menus are made.
    EnsureApp();
    Folder f("menu");
    // Two-digit names 00 to 74 make name order the numeric order, so file n is listed at position
    // n + 1.
    for (int i = 0; i < 75; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.MEM", i);
        f.File(name);
    }
    Host host;
    CSlideFunction slide(host);
    host.slide = &slide;
    slide.m_nSortKind = kSlideSortName;
    // Thirty entries per menu page, so 75 files make pages of 30, 30 and 15.
    slide.m_nMenuNum = 30;
    ASSERT_TRUE(host.OpenSlideFile((f.Path() + "/00.MEM").c_str()));

    // The handler takes the File Number dialog's place: it writes 40 into the dialog's item 1110
    // and presses OK. The number counts from 1, so file 40 of 75 (39.MEM) opens.
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& d) {
        d.SetDlgItemText(1110, "40");
        d.ClickButton(IDOK);
        return IDOK;
    });
    slide.OnCommand(ID_SLIDE_FILE_NUMBER);
    SetModalDialogHandler(previous);
    EXPECT_STREQ(slide.PositionText().GetString(), "40/75");

    // Builds a popup with a placeholder and an end entry, lets FillPageMenu fill it with the next
    // page, and reads the entries back. Each entry's ID must be ID_SLIDE_MENU_FIRST plus its
    // position, and the counts below show that neither marker entry remains.
    auto page = [&](std::vector<std::string>& names) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_SLIDE_MENU_PLACEHOLDER, "_placeholder_");
        menu.AppendMenu(MF_STRING, ID_SLIDE_MENU_END, "_end_");
        slide.FillPageMenu(menu);
        names.clear();
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            names.emplace_back(text.GetString());
            EXPECT_EQ(menu.GetMenuItemID(static_cast<int>(i)), ID_SLIDE_MENU_FIRST + i);
        }
    };
    std::vector<std::string> names;
    // Each fill advances the page: 00-29, then 30-59, then the 15 files 60-74, then back to 00-29.
    const std::pair<const char*, std::size_t> expected[] = {{"00.MEM", 30}, {"30.MEM", 30}, {"60.MEM", 15}, {"00.MEM", 30}};
    for (const auto& [firstName, count] : expected) {
        page(names);
        ASSERT_EQ(names.size(), count);
        EXPECT_EQ(names.front(), firstName);
    }
    // Picking entry 5 of the page shown (files 1-30) opens file 6; the next opening shows
    // that page again.
    slide.OnCommand(ID_SLIDE_MENU_FIRST + 5);
    EXPECT_STREQ(slide.PositionText().GetString(), "6/75");
    page(names);
    EXPECT_EQ(names.front(), "00.MEM");
}
