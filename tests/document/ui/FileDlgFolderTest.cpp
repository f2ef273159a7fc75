// Where a Save dialog that names no folder opens: the first one after start in the folder of
// the active recording, later ones where a file dialog was last left; an Open dialog and a
// Save dialog with a folder of its own keep theirs.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "document/ui/FileDlg.h"
#include "host/RecordingAppHost.h"
#include "platform/base/Document.h"
#include "platform/base/FileDialog.h"

namespace fs = std::filesystem;

TEST(FileDlgFolder, FirstSaveOpensInTheRecordingsFolderThenWhereTheLastDialogWasLeft) {
    EnsureApplication();
    // Each test runs in a process of its own: no dialog has been left yet.
    ASSERT_TRUE(CFileDlg::GetCurrentDir().IsEmpty());
    const fs::path base = fs::path(TestOutputDir()) / "filedlgfolder";
    const fs::path recordings = base / "recordings";
    const fs::path elsewhere = base / "elsewhere";
    fs::create_directories(recordings);
    fs::create_directories(elsewhere);
    CDocument doc;
    doc.SetPathName((recordings / "REC.MEM").string().c_str(), FALSE);
    CRecordingAppHost host;
    host.viewDocument = &doc;
    ScopedAppHost scoped(&host);

    std::vector<std::string> folders;
    std::string answer;
    FileDialogHandler previous = SetFileDialogHandler([&](FileDialogRequest& r) {
        folders.push_back(r.initialFolder.GetString());
        r.fileName = answer.c_str();
        return true;
    });
    auto run = [&](BOOL open, const char* initial, const std::string& chosen) {
        CFileDlg dlg(open, "CSV", nullptr, OFN_HIDEREADONLY, "CSV|*.CSV||");
        if (initial)
            dlg.SetInitialDir(initial);
        answer = chosen;
        dlg.DoModal();
    };
    run(FALSE, nullptr, (elsewhere / "a.CSV").string());          // the first Save
    run(FALSE, nullptr, (recordings / "b.CSV").string());         // after one was left elsewhere
    run(FALSE, base.string().c_str(), (base / "c.CSV").string()); // a folder of its own
    run(TRUE, nullptr, (base / "d.CSV").string());                // an Open dialog: untouched
    SetFileDialogHandler(previous);

    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(fs::path(folders[0]), recordings);
    EXPECT_EQ(fs::path(folders[1]), elsewhere);
    EXPECT_EQ(fs::path(folders[2]), base);
    EXPECT_EQ(folders[3], "");
}
