// Where a file dialog that names no folder (or one that is gone) opens: the first one after
// start in the folder of the active recording, later ones where a file dialog was last left;
// a dialog with a folder of its own keeps it. The waveform dialogs follow the same rule.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "document/ui/FileDlg.h"
#include "document/ui/WaveFileDialogs.h"
#include "host/RecordingAppHost.h"
#include "platform/base/Document.h"
#include "platform/base/FileDialog.h"

namespace fs = std::filesystem;

TEST(FileDlgFolder, FirstDialogOpensInTheRecordingsFolderThenWhereTheLastOneWasLeft) {
    EnsureApplication();
    // As after start: no dialog has been left yet (the folder of the run so far comes back
    // at the end).
    const CString leftBefore = CFileDlg::GetCurrentDir();
    CFileDlg::SetCurrentDir("");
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
    run(TRUE, nullptr, (elsewhere / "a.CSV").string());           // the first dialog, an Open
    run(FALSE, nullptr, (recordings / "b.CSV").string());         // after one was left elsewhere
    run(FALSE, base.string().c_str(), (base / "c.CSV").string()); // a folder of its own
    run(TRUE, (base / "gone").string().c_str(),
        (elsewhere / "d.CSV").string()); // a folder that is gone
    {
        // The Open dialog with its information panel, given no folder.
        CWaveFileLoadDlg load;
        answer = (recordings / "e.MEM").string();
        load.DoModal();
    }
    SetFileDialogHandler(previous);
    CFileDlg::SetCurrentDir(leftBefore);

    ASSERT_EQ(folders.size(), 5u);
    EXPECT_EQ(fs::path(folders[0]), recordings);
    EXPECT_EQ(fs::path(folders[1]), elsewhere);
    EXPECT_EQ(fs::path(folders[2]), base);
    EXPECT_EQ(fs::path(folders[3]), base);
    EXPECT_EQ(fs::path(folders[4]), elsewhere);
}
