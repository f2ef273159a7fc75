// The Channel settings dialog on a code-1 file with twelve analog channels: pages, the row
// arithmetic, Reset, which records are written, the views' display ranges and the whole
// way into the file through the document's header rewrite.
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "OtherUser.h"
#include "host/RecordingAppHost.h"
#include "common/controls/ControlsTestSupport.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocumentCommands.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/CommentDlg.h"
#include "views/wave/WaveView.h"

namespace {

using ScalingList = std::optional<std::vector<wavefix::Code1Options::Scaling>>;

// Into folder, or into a temporary folder of this process when none is given.
std::string WriteFixture(const std::string& name, const ScalingList& scaling,
                         const std::string& folder) {
    // Sixteen analog slots with only the first twelve marked used, and 100 data points; scaling
    // stays empty unless a test passes a list.
    wavefix::Code1Options o;
    o.analogSlots = 16;
    o.usedAnalog = "1111111111110000";
    o.dataCount = 100;
    o.scaling = scaling;
    // The second field of each channel ends up as its comment: the rewrite test reads channel 4's
    // comment back as "C4".
    for (int c = 0; c < 12; ++c) o.channels.push_back({c, std::string("C").append(std::to_string(c)), "V"});
    // The process id in the default folder name keeps separate test processes from sharing fixture
    // files.
    const auto dir = !folder.empty() ? std::filesystem::path(folder)
                                     : std::filesystem::temp_directory_path() /
                                           ("lm_chset_comment_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    return path;
}

// Reads the whole file as raw bytes, so the rewrite test can compare the file's size before and
// after.
std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Members are built in declaration order, and the constructor relies on it: the application exists
// first, then the recording host is installed, then the file is written and opened.
struct Scene {
    // The comma expression makes EnsureApplication run before any other member is constructed; the
    // int only carries the call.
    int app = (EnsureApplication(), 0);
    CRecordingAppHost host;
    // The previous host is kept here and put back as the last step of the destructor.
    IAppHost* previous = SetAppHost(&host);
    std::string path;
    std::unique_ptr<CLmtrDoc> doc = std::make_unique<CLmtrDoc>();
    std::unique_ptr<CWaveView> view;
    std::unique_ptr<CCommentDlg> dlg;

    explicit Scene(const char* name, bool withView = false, const ScalingList& scaling = {},
                   const std::string& folder = {})
        : path(WriteFixture(name, scaling, folder)) {
        // A failed open is only recorded as a failure; the constructor still goes on to build the
        // view and the dialog.
        EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
        doc->SetPathName(path.c_str(), FALSE);
        // Only tests that check display ranges need a view. It is attached and initialised before
        // the dialog is made, so it is among the document's views by the time OK or Apply runs.
        if (withView) {
            view = std::make_unique<CWaveView>();
            view->AttachDocument(doc.get());
            view->Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 600, 400), nullptr, 0);
            view->OnInitialUpdate();
        }
        dlg = std::make_unique<CCommentDlg>(doc.get());
        // With no folders, the dialog's lists come from no word-list file on disk.
        dlg->m_wordListFolders = {};
        dlg->Create(CCommentDlg::IDD, nullptr);
    }
    // The windows go first, then the view and the document, and the previous host is put back only
    // after all of them.
    ~Scene() {
        if (dlg->IsWindow()) dlg->DestroyWindow();
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        doc.reset();
        SetAppHost(previous);
    }
    CWaveHeadInfo& Head() { return doc->GetHead(0); }
    // SetCurSel alone sends no notification to the parent, so CBN_SELCHANGE is sent by hand to
    // make the dialog react as it would to a user pick.
    void SetScaling(int r, int index) {
        static_cast<CComboBox*>(dlg->GetDlgItem(CCommentDlg::IDC_SCALING + r))->SetCurSel(index);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CCommentDlg::IDC_SCALING + r, CBN_SELCHANGE), 0);
    }
    double Value(int spinBase, int r) { return dlg->Spin(spinBase, r).GetValue(); }
};

}  // namespace

TEST(CommentDlg, PagesAndRowArithmetic) {
    Scene s("pages.mem");
    const auto& pages = s.dlg->Pages();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0].kind, CCommentDlg::kPageAnalog);
    // A second page starting at channel 8 puts eight rows on a page: page 0 holds 0..7 and page 1
    // holds 8..11.
    EXPECT_EQ(pages[1].first, 8);
    EXPECT_EQ(pages[1].title, s.Head().GetChannelName(0, 8, 0) + " - " + s.Head().GetChannelName(0, 11, 0));
    // Apply stays disabled until a row changes.
    EXPECT_FALSE(s.dlg->IsApplyEnabled());
    // RATIO: EU/V 2 and Offset 1 over the points 0.5 and -0.5 give 2 and 0.
    s.SetScaling(0, 1);
    EXPECT_TRUE(s.dlg->GetDlgItem(CCommentDlg::IDC_EUV)->IsWindowEnabled());
    EXPECT_FALSE(s.dlg->GetDlgItem(CCommentDlg::IDC_VP1)->IsWindowEnabled());
    s.dlg->Spin(CCommentDlg::IDC_EUV_SPIN, 0).SetValue(2, false);
    s.dlg->Spin(CCommentDlg::IDC_OFFSET_SPIN, 0).SetValue(1, false);
    s.dlg->Spin(CCommentDlg::IDC_VP1_SPIN, 0).SetValue(0.5, false);
    s.dlg->Spin(CCommentDlg::IDC_VP2_SPIN, 0).SetValue(-0.5, false);
    // The spins are set with false, and the recompute comes from the Offset edit losing focus: 2 *
    // 0.5 + 1 = 2 and 2 * -0.5 + 1 = 0.
    s.dlg->OnEditKillFocus(CCommentDlg::IDC_OFFSET);
    EXPECT_DOUBLE_EQ(s.Value(CCommentDlg::IDC_SP1_SPIN, 0), 2.0);
    EXPECT_DOUBLE_EQ(s.Value(CCommentDlg::IDC_SP2_SPIN, 0), 0.0);
    // POINT: 0 -> 0 and 10 -> 100 give EU/V 10 and Offset 0; equal points give 0 and 0.
    s.SetScaling(1, 2);
    EXPECT_TRUE(s.dlg->GetDlgItem(CCommentDlg::IDC_VP1 + 1)->IsWindowEnabled());
    EXPECT_FALSE(s.dlg->GetDlgItem(CCommentDlg::IDC_EUV + 1)->IsWindowEnabled());
    s.dlg->Spin(CCommentDlg::IDC_VP1_SPIN, 1).SetValue(0, false);
    s.dlg->Spin(CCommentDlg::IDC_SP1_SPIN, 1).SetValue(0, false);
    s.dlg->Spin(CCommentDlg::IDC_VP2_SPIN, 1).SetValue(10, false);
    s.dlg->Spin(CCommentDlg::IDC_SP2_SPIN, 1).SetValue(100, false);
    // Gain = (100 - 0) / (10 - 0) = 10; offset = 0 - 10 * 0 = 0.
    s.dlg->OnEditKillFocus(CCommentDlg::IDC_SP2 + 1);
    EXPECT_DOUBLE_EQ(s.Value(CCommentDlg::IDC_EUV_SPIN, 1), 10.0);
    EXPECT_DOUBLE_EQ(s.Value(CCommentDlg::IDC_OFFSET_SPIN, 1), 0.0);
    // Both voltage points are now 0. EU/V comes out exactly 0 instead of a division by zero.
    s.dlg->Spin(CCommentDlg::IDC_VP2_SPIN, 1).SetValue(0, false);
    s.dlg->OnEditKillFocus(CCommentDlg::IDC_VP2 + 1);
    EXPECT_EQ(s.Value(CCommentDlg::IDC_EUV_SPIN, 1), 0.0);
    // Reset: 1, 0, 0.5, -0.5, 0.5, -0.5 and the channel's own unit; Apply enabled.
    s.SetScaling(2, 1);
    s.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CCommentDlg::IDC_RESET + 2, BN_CLICKED), 0);
    const double want[6] = {1, 0, 0.5, -0.5, 0.5, -0.5};
    const int bases[6] = {CCommentDlg::IDC_EUV_SPIN, CCommentDlg::IDC_OFFSET_SPIN, CCommentDlg::IDC_VP1_SPIN,
                          CCommentDlg::IDC_VP2_SPIN, CCommentDlg::IDC_SP1_SPIN, CCommentDlg::IDC_SP2_SPIN};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s.Value(bases[k], 2), want[k]);
    EXPECT_EQ(s.dlg->UnitEdit(2).GetWindowText(), s.Head().GetChannelUnit(0, 2));
    EXPECT_TRUE(s.dlg->IsApplyEnabled());
    // Reset alone marks the record as one to write.
    EXPECT_EQ(s.dlg->AnalogRecord(2).changed, 1);
    SaveScreenshot(*s.dlg, "chset-channel-settings");
    // Enter does not close the dialog.
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // A true return means the dialog consumed the Enter key.
    EXPECT_TRUE(s.dlg->PreTranslateMessage(&enter));
    EXPECT_TRUE(s.dlg->IsWindow());
}

TEST(CommentDlg, OnlyChangedRecordsAndTheViewsRanges) {
    Scene s("apply.mem", true);
    const CString before0 = s.Head().GetChannelComment(0, 0, false);
    // The ranges are set before any change, so the later checks show how OK converts them.
    s.view->SetAnaItemRangeHi(0, 9, 5);
    s.view->SetAnaItemRangeLo(0, 9, -5);
    // The input values under the fixture's own scaling.
    const bool on = s.Head().GetScalingMode(0, 9) != 0;
    const double g0 = on ? s.Head().GetScalingGain(0, 9) : 1.0, o0 = on ? s.Head().GetScalingOffset(0, 9) : 0.0;
    // Page 2: a comment typed into row 1 (channel 9) while the focus is elsewhere, RATIO 2.
    s.dlg->SelectPage(1);
    s.dlg->CommentEdit(1).SetWindowText("Pump");
    // The change handler is called directly; it is what flags the row as edited.
    s.dlg->OnEditChanged(CCommentDlg::IDC_COMMENT + 1);
    s.SetScaling(1, 1);
    s.dlg->Spin(CCommentDlg::IDC_EUV_SPIN, 1).SetValue(2, false);
    s.dlg->Spin(CCommentDlg::IDC_OFFSET_SPIN, 1).SetValue(0, false);
    s.dlg->OnOK();
    EXPECT_STREQ(s.Head().GetChannelComment(0, 9, false).GetString(), "Pump");
    EXPECT_EQ(s.Head().GetScalingMode(0, 9), 1u);
    EXPECT_DOUBLE_EQ(s.Head().GetScalingGain(0, 9), 2.0);
    // Channel 0 was never flagged, so OK leaves its comment and scaling mode alone.
    EXPECT_EQ(s.Head().GetChannelComment(0, 0, false), before0);
    EXPECT_EQ(s.Head().GetScalingMode(0, 0), 0u);
    // The same input span under the new gain (without scaling: -5 .. 5 becomes -10 .. 10).
    EXPECT_DOUBLE_EQ(s.view->GetAnaItemRangeHi(0, 9), (5 - o0) / g0 * 2);
    EXPECT_DOUBLE_EQ(s.view->GetAnaItemRangeLo(0, 9), (-5 - o0) / g0 * 2);
    const double hi = s.view->GetAnaItemRangeHi(0, 9);
    // A channel whose gain becomes 0 and then changes again keeps its range.
    s.Head().SetScalingGain(0, 9, 0.0);
    // AnalogRecord takes the channel number (9), not the row on the page.
    s.dlg->AnalogRecord(9).changed = 1;
    s.dlg->ApplyToDocument();
    EXPECT_DOUBLE_EQ(s.view->GetAnaItemRangeHi(0, 9), hi);
}

// A scaling changed in the dialog takes the views' display ranges into its units; when
// Overwrite then fails (a recording the user may not write), the record takes the file's
// scaling back, and the ranges go back into the file's units with it: those of the variable
// display the file holds.
TEST(CommentDlg, AFailedOverwriteTakesTheViewsRangesBackToTheFilesScaling) {
    // Channel 9 scaled x2 + 0.5, its variable display from 9.5 down to -3.5; channel 1 off.
    const wavefix::Code1Options::Scaling file{9, 1, 2.0f, 0.5f, true, 9.5f, -3.5f};
    // The fixture is written into this folder; the test stops if it has no path.
    const OtherUserFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Scene s("readonly.mem", true, std::vector<wavefix::Code1Options::Scaling>{file}, folder.Path());
    // Without the document commands, ID_DOC_OVERWRITE would reach no handler.
    InstallDocumentCommands(*s.doc);
    auto range = [&] {
        return std::pair(s.view->GetAnaItemRangeHi(0, 9), s.view->GetAnaItemRangeLo(0, 9));
    };
    const std::pair<double, double> fileRange{file.upper, file.lower};
    ASSERT_EQ(range(), fileRange);
    // The ratio is kept so it can be compared after the failed overwrite.
    const double mag = s.view->GetAnaItemRatio(0, 9);
    // RATIO x4 + 1: the same input span, -2 .. 4.5, in the new units.
    s.dlg->SelectPage(1);
    s.SetScaling(1, 1);
    // The input span is (9.5 - 0.5) / 2 = 4.5 down to (-3.5 - 0.5) / 2 = -2. In the new units that
    // is 4.5 * 4 + 1 = 19 and -2 * 4 + 1 = -7.
    s.dlg->Spin(CCommentDlg::IDC_EUV_SPIN, 1).SetValue(4, false);
    s.dlg->Spin(CCommentDlg::IDC_OFFSET_SPIN, 1).SetValue(1, false);
    s.dlg->OnOK();
    ASSERT_DOUBLE_EQ(s.Head().GetScalingGain(0, 9), 4.0);
    EXPECT_EQ(range(), std::pair(4.5 * 4 + 1, -2.0 * 4 + 1));

    // ASSERT stops the test here if the file cannot be made read-only, so the overwrite never runs
    // against a writable file.
    ASSERT_EQ(::chmod(s.path.c_str(), 0444), 0);
    // Every message box is answered IDOK, and its text is recorded.
    MessageBoxRecorder boxes(IDOK);
    {
        ScopedOtherUser user;
        s.doc->OnCmdMsg(ID_DOC_OVERWRITE, CN_COMMAND, nullptr);
    }
    ::chmod(s.path.c_str(), 0644);
    EXPECT_EQ(boxes.texts.size(), 3u); // the question, the cause and the failure
    // 2.0f and 0.5f are exact in float, so the double comparisons hold.
    EXPECT_DOUBLE_EQ(s.Head().GetScalingGain(0, 9), file.gain);
    EXPECT_DOUBLE_EQ(s.Head().GetScalingOffset(0, 9), file.offset);
    EXPECT_EQ(range(), fileRange);
    EXPECT_DOUBLE_EQ(s.view->GetAnaItemRatio(0, 9), mag);
}

TEST(CommentDlg, CancelWritesNoHistoryAndOkSavesIt) {
    // The slot is emptied first, so a value left by an earlier run cannot pass the Cancel check.
    WriteProfileString("History", "Comment01", "");
    {
        Scene s("cancel.mem");
        s.dlg->CommentEdit(0).SetWindowText("typed");
        s.dlg->OnEditChanged(CCommentDlg::IDC_COMMENT);
        // Losing focus puts the typed text at the front of the in-memory history.
        s.dlg->OnEditKillFocus(CCommentDlg::IDC_COMMENT);
        EXPECT_STREQ(s.dlg->CommentHistory().History()[0].GetString(), "typed");
        s.dlg->OnCancel();
        EXPECT_STREQ(GetProfileString("History", "Comment01", "").GetString(), "");
    }
    // The first scene is gone by now. A new dialog with OK must write the slot that Cancel left
    // empty.
    Scene s("ok.mem");
    s.dlg->CommentEdit(0).SetWindowText("kept");
    s.dlg->OnEditChanged(CCommentDlg::IDC_COMMENT);
    s.dlg->OnEditKillFocus(CCommentDlg::IDC_COMMENT);
    s.dlg->OnOK();
    EXPECT_STREQ(GetProfileString("History", "Comment01", "").GetString(), "kept");
}

TEST(CommentDlg, EditsReachTheFileThroughTheDocument) {
    std::string path;
    std::vector<char> before;
    {
        // The scope destroys the dialog and the document before the file is reopened.
        Scene s("rewrite.mem");
        path = s.path;
        before = Bytes(path);
        s.dlg->CommentEdit(3).SetWindowText("Flow");
        s.dlg->OnEditChanged(CCommentDlg::IDC_COMMENT + 3);
        // POINT on row 3: 0 -> 0 and 10 -> 100 give a gain of 10, with the unit l/s.
        s.SetScaling(3, 2);
        s.dlg->UnitEdit(3).SetWindowText("l/s");
        s.dlg->OnEditChanged(CCommentDlg::IDC_UNIT + 3);
        s.dlg->Spin(CCommentDlg::IDC_VP1_SPIN, 3).SetValue(0, false);
        s.dlg->Spin(CCommentDlg::IDC_VP2_SPIN, 3).SetValue(10, false);
        s.dlg->Spin(CCommentDlg::IDC_SP1_SPIN, 3).SetValue(0, false);
        s.dlg->Spin(CCommentDlg::IDC_SP2_SPIN, 3).SetValue(100, false);
        s.dlg->OnEditKillFocus(CCommentDlg::IDC_SP2 + 3);
        s.dlg->OnOK();
        // This recorder is given no answer, because no box is expected at all.
        MessageBoxRecorder boxes;
        // Rewrites the header of file 0 of the document on disk.
        OverwriteWaveHeader(*s.doc, 0, false);
        EXPECT_TRUE(boxes.texts.empty());
    }
    // A fresh document reads the values from the file, not from memory.
    CLmtrDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    const CWaveHeadInfo& h = reopened.GetHead(0);
    EXPECT_STREQ(h.GetChannelComment(0, 3, false).GetString(), "Flow");
    EXPECT_NE(h.GetScalingMode(0, 3), 0u);
    EXPECT_NEAR(h.GetScalingGain(0, 3), 10.0, 1e-6);
    EXPECT_STREQ(h.m_AnalogCh[3].m_strScalingUnit.GetString(), "l/s");
    // Every other channel reads as before.
    EXPECT_STREQ(h.GetChannelComment(0, 4, false).GetString(), "C4");
    const std::vector<char> after = Bytes(path);
    // An equal size shows the header was written over in place, with no change in length.
    EXPECT_EQ(after.size(), before.size());
}
