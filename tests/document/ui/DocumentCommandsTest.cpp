// The document's commands and walks through a recording host: another view of the file
// with and without Shift, X-Y greyed for paired samples, Overwrite greyed for code 15 and
// its two questions, Load Waveform Setting File, and the map address under any locale.
#include "document/ui/DocumentCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "OtherUser.h"
#include "TestPaths.h"
#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "host/RecordingAppHost.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/CmdUI.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace fs = std::filesystem;

namespace {

// Only the Shift key state is overridden; tests set shift to switch the view commands between
// their two paths.
struct ShiftHost : IDocumentHost {
    bool shift = false;
    bool IsShiftKeyDown() const override { return shift; }
};

// SetUp installs this fixture's document host and a message-box recorder, keeping what was there
// before; TearDown puts both back in reverse order so later tests see the earlier handlers. scoped
// is declared after host, so host outlives it.
class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousDocHost = SetDocumentHost(&m_docHost);
        // The handler returns answer as it stands when the box is shown, so a test picks the reply
        // before running the command; every box text is kept in order in boxes.
        m_oldBox = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes.emplace_back(r.text.GetString());
            return answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(m_oldBox);
        SetDocumentHost(m_previousDocHost);
    }
    // Files go under the test output folder's doccommands folder, created on first use; writing
    // the same name again replaces the earlier bytes.
    std::string Write(const char* name, const wavefix::Bytes& bytes) {
        const fs::path d = fs::path(TestOutputDir()) / "doccommands";
        fs::create_directories(d);
        const std::string p = (d / name).string();
        wavefix::WriteBytesToFile(p, bytes);
        return p;
    }
    // A command whose update handler leaves m_enabled unset counts as enabled through
    // value_or(true), so an id with no update handler reads as enabled.
    static bool Enabled(CLmtrDoc& doc, UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return ui.m_enabled.value_or(true);
    }
    // No CCmdUI is passed, as when the command is chosen rather than updated.
    static void Run(CLmtrDoc& doc, UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr); }

    CRecordingAppHost host;
    ScopedAppHost scoped{&host};
    ShiftHost m_docHost;
    IDocumentHost* m_previousDocHost = nullptr;
    MessageBoxHandler m_oldBox;
    std::vector<std::string> boxes;
    // IDCANCEL by default, so any question a command asks is declined unless a test sets another
    // answer.
    int answer = IDCANCEL;
};

TEST_F(DocumentCommands, ViewCommandsStoreTheActiveViewFirstUnlessShiftAndGreyXyForPairedSamples) {
    wavefix::Code1Options mem;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("mem.MEM", wavefix::WriteCode1File(mem)).c_str()));
    InstallDocumentCommands(doc);
    ASSERT_FALSE(doc.HasPairedSamples());
    EXPECT_TRUE(Enabled(doc, ID_VIEW_KIND_WAVE + 2));
    Run(doc, ID_VIEW_KIND_WAVE);
    Run(doc, ID_VIEW_KIND_WAVE + 2);
    m_docHost.shift = true;
    Run(doc, ID_VIEW_KIND_WAVE);
    Run(doc, ID_VIEW_KIND_WAVE + 1);
    // Each unshifted command records a store of the view active at that moment before its open;
    // the two shifted commands record only their opens.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"store view 1", "open view 0", "store view 0", "open view 2",
                                                    "open view 0", "open view 1"}));

    // A REC function gives paired samples, which greys the X-Y view (WAVE+2) while the second view
    // stays enabled.
    wavefix::Code1Options rec;
    rec.function = "REC";
    CLmtrDoc paired;
    ASSERT_TRUE(paired.OnOpenDocument(Write("rec.REC", wavefix::WriteCode1File(rec)).c_str()));
    InstallDocumentCommands(paired);
    ASSERT_TRUE(paired.HasPairedSamples());
    EXPECT_FALSE(Enabled(paired, ID_VIEW_KIND_WAVE + 2));
    EXPECT_TRUE(Enabled(paired, ID_VIEW_KIND_WAVE + 1));
}

TEST_F(DocumentCommands, OverwriteAsksByTheVariableSettingAndIsGreyedForCode15) {
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("ow.MEM", wavefix::WriteCode1File({})).c_str()));
    InstallDocumentCommands(doc);
    EXPECT_TRUE(Enabled(doc, ID_DOC_OVERWRITE));
    for (bool withVariable : {false, true}) {
        host.settings.bWaveSaveWithVariable = withVariable;
        boxes.clear();
        Run(doc, ID_DOC_OVERWRITE);
        ASSERT_EQ(boxes.size(), 1u);
        // Which of the two string resources the question shows depends only on
        // bWaveSaveWithVariable; the default IDCANCEL answer means nothing is written.
        EXPECT_EQ(boxes[0], LoadStringResource(withVariable ? 20155 : 20152).GetString());
    }
    wavefix::Code15Options q;
    CLmtrDoc code15;
    ASSERT_TRUE(code15.OnOpenDocument(Write("q.MEM", wavefix::WriteCode15File(q)).c_str()));
    InstallDocumentCommands(code15);
    // The file really has format code 15 before Overwrite is checked to be greyed for it.
    ASSERT_EQ(code15.GetHead(0).GetDataFormatCode(), 15);
    EXPECT_FALSE(Enabled(code15, ID_DOC_OVERWRITE));
}

// Overwrite of a recording the user may not write: after the messages every tool dialog
// refreshes from the record, which shows what the file holds again; a written file needs
// no refresh.
TEST_F(DocumentCommands, AFailedOverwriteRefreshesTheToolDialogs) {
    const OtherUserFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.File("readonly.MEM");
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, wavefix::WriteCode1File({})));
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        InstallDocumentCommands(doc);
        doc.GetHead(0).SetChannelComment(0, 0, "Edited");
        // Permissions are set after the edit and before the command, so only the write itself
        // meets the read-only file.
        ASSERT_EQ(::chmod(path.c_str(), readOnly ? 0444 : 0644), 0);
        host.calls.clear();
        boxes.clear();
        answer = IDOK;
        {
            // The optional limits the other user to the single Run in the read-only case; the
            // writable pass runs as the usual user.
            std::optional<ScopedOtherUser> user;
            if (readOnly)
                user.emplace();
            Run(doc, ID_DOC_OVERWRITE);
        }
        ::chmod(path.c_str(), 0644);
        // A written file shows only the question; a failed write adds the cause and the failure
        // message.
        EXPECT_EQ(boxes.size(), readOnly ? 3u : 1u); // the question, then the cause and the failure
        const bool refreshed = std::find(host.calls.begin(), host.calls.end(),
                                         "refresh InfoFillList 0") != host.calls.end();
        EXPECT_EQ(refreshed, readOnly);
        EXPECT_EQ(std::find(host.calls.begin(), host.calls.end(), "refresh ChSetUpdateList 1") !=
                      host.calls.end(),
                  readOnly);
        // After a failed write the record is read again, so the edited comment is gone; a written
        // file keeps "Edited".
        EXPECT_STREQ(doc.GetHead(0).GetChannelComment(0, 0, false).GetString(),
                     readOnly ? "" : "Edited");
    }
}

TEST_F(DocumentCommands, LoadSettingsCancelledDoesNothingAndABadFileIsReportedWithItsPath) {
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("ls.MEM", wavefix::WriteCode1File({})).c_str()));
    InstallDocumentCommands(doc);
    // With no setting file chosen on the host, the command ends quietly: no box at all.
    Run(doc, ID_DOC_LOAD_SETTING);
    EXPECT_TRUE(boxes.empty());
    host.settingFile = (fs::path(TestOutputDir()) / "doccommands" / "none.tps").string().c_str();
    Run(doc, ID_DOC_LOAD_SETTING);
    // The file layer may say why first; the command's own message comes last.
    ASSERT_FALSE(boxes.empty());
    // Only the last box is compared, since earlier ones may come from the file layer; it is the
    // resource text, a blank line, then the path.
    EXPECT_EQ(boxes.back(), std::string(LoadStringResource(20100).GetString()) + "\n\n" + host.settingFile.GetString());
    Run(doc, ID_DOC_CH_SETTINGS);
    EXPECT_EQ(host.calls.back(), "ch settings");
}

TEST_F(DocumentCommands, MapAddressIsWrittenWithAPointWhateverTheLocaleAndNeedsAHost) {
    // A decimal-comma locale when the system has one; the address must not change.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    for (const char* loc : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, loc))
            break;
    // Coordinates are printed with six decimals and a point, whatever the locale: 35.6812344
    // becomes 35.681234 and -139.7671 becomes -139.767100, each appearing twice, the second time
    // after the %7C separators.
    EXPECT_EQ(BuildMapAddress("maps.example", 35.6812344, -139.7671), 
              "https://maps.example/maps/api/staticmap?center=35.681234,-139.767100&zoom=17&size=512x512"
              "&maptype=roadmap&markers=color:yellow%7Clabel:T%7C35.681234,-139.767100&sensor=false");
    double v = 0;
    EXPECT_TRUE(ParseCoordinate(" 35.5 ", v));
    EXPECT_DOUBLE_EQ(v, 35.5);
    // A comma is refused even under a comma locale; blanks around a number are accepted.
    EXPECT_FALSE(ParseCoordinate("35,5", v));
    EXPECT_FALSE(ParseCoordinate("", v));
    std::setlocale(LC_ALL, old.c_str());
    // An empty host, a latitude past 90 or a longitude past 180 yields an empty address.
    EXPECT_EQ(BuildMapAddress("", 1, 1), "");
    EXPECT_EQ(BuildMapAddress("h", 90.5, 1), "");
    EXPECT_EQ(BuildMapAddress("h", 1, -180.5), "");
    // A host given with a scheme and a trailing slash is used as it stands.
    EXPECT_EQ(BuildMapAddress("http://h/", 0, 0).Left(26), "http://h/maps/api/staticma");

    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("map.MEM", wavefix::WriteCode1File({})).c_str()));
    InstallDocumentCommands(doc);
    // The map command is greyed until the host has a map host name.
    EXPECT_FALSE(Enabled(doc, ID_DOC_SHOW_MAP)) << "no host configured";
    host.mapHost = "maps.example";
    EXPECT_TRUE(Enabled(doc, ID_DOC_SHOW_MAP));
    Run(doc, ID_DOC_SHOW_MAP); // no valid GPS position: nothing opens
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DocumentCommands, WalksReachTheToolDialogsOnlyWithAMainWindow) {
    CLmtrDoc doc;
    RedrawAllViews(doc);
    UpdateLoggingViews(doc, 2);
    NotifySectionCursorChanged(doc, 1);
    NotifyVoltCursorChanged(doc);
    NotifyXyCursorChanged(doc);
    RebuildLoggingViews(doc);
    // With a main window the walks reach the tool dialogs in this fixed order, one refresh per
    // dialog step.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"refresh CsrRefreshItems 0", "refresh CalcRefreshItems 0",
                                        "refresh ChSetRefreshItems 0", "refresh SrchRefreshLevelPage 0",
                                        "refresh InfoFillList 0", "refresh CsrRefresh 0",
                                        "refresh RngUpdateFromView 0", "refresh VoltUpdateValues 0",
                                        "refresh XyUpdateValues 0", "refresh CsrRefresh 0"}));
    host.calls.clear();
    // Without a main window the same walks record nothing, and no views are found or counted.
    host.mainWindow = false;
    RedrawAllViews(doc);
    UpdateLoggingViews(doc, 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(FindView(doc, kDocWaveView, 0), nullptr);
    EXPECT_EQ(CountViews(doc, kDocLoggingView), 0);
}

} // namespace
