// Comment editing in the Waveform Control's wave list: the editor starts with the stored
// comment and its limit, Enter stores into the header record, Esc keeps the comment and
// writes the cell again.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "ChannelScene.h"
#include "host/RecordingAppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/ListCtrlWidget.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveView.h"

namespace {

// A code-1 file: analog channels 0 and 2 and the four bits of logic channel 0.
struct Scene : channeltest::ChSetScene {
    Scene() { Open(channeltest::WriteFixture("comment.mem", channeltest::TwoChannels(200))); }
    CColorListCtrl& List() { return dlg.WaveList(); }
    QLineEdit* Editor() { return static_cast<ListCtrlWidget*>(List().GetWidget())->LabelEditor(); }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Editor(), &press);
    }
    void Unselect() {
        for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemState(r, 0, LVIS_SELECTED);
    }
    // Selects a row and runs the list menu's Edit Comment command.
    bool Edit(int row) {
        Unselect();
        List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_EDIT_COMMENT, 0);
        return List().IsEditingLabel() != FALSE;
    }
};

}  // namespace

TEST(ChSetCommentEdit, EnterStoresTheCommentEscKeepsIt) {
    Scene s;
    const int maxLen = s.Head().GetMaxChCommentLen();
    const CString before = s.Head().GetChannelComment(0, 2, false);
    const CString cell = s.List().GetItemText(1, CChSetDlg::kColCh);

    // Esc: the comment stays and the emptied cell shows it again.
    ASSERT_TRUE(s.Edit(1));
    EXPECT_EQ(s.List().GetEditLabelText(), before);
    EXPECT_STREQ(s.List().GetItemText(1, CChSetDlg::kColCh).GetString(), "");
    EXPECT_EQ(s.Editor()->maxLength(), maxLen);
    s.Editor()->setText("Drain");
    s.Key(Qt::Key_Escape);
    EXPECT_TRUE(s.dlg.IsWindow());
    EXPECT_FALSE(s.List().IsEditingLabel());
    EXPECT_EQ(s.Head().GetChannelComment(0, 2, false), before);
    EXPECT_EQ(s.List().GetItemText(1, CChSetDlg::kColCh), cell);

    // Enter: stored in the header record, the cell rebuilt from it; typing stops at the limit.
    ASSERT_TRUE(s.Edit(1));
    s.Editor()->clear();
    s.Editor()->insert(QString(maxLen + 5, QChar('x')));
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.Head().GetChannelComment(0, 2, false), CString(std::string(static_cast<size_t>(maxLen), 'x').c_str()));
    EXPECT_EQ(s.List().GetItemText(1, CChSetDlg::kColCh), s.dlg.CellText(kColorListAnalog, 2, CChSetDlg::kColCh));
    EXPECT_EQ(s.Head().GetChannelComment(0, 0, false), CString("Inlet")); // other channels untouched
}

TEST(ChSetCommentEdit, LogicBitCommentAndNoEditWithoutSelection) {
    Scene s;
    const int row = s.dlg.FindRow(kColorListLogic, 1);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(s.Edit(row));
    s.Editor()->setText("Valve");
    s.List().EndEditLabel(TRUE);
    EXPECT_STREQ(s.Head().GetLogicBitComment(0, 0, 1).GetString(), "Valve");
    EXPECT_NE(s.List().GetItemText(row, CChSetDlg::kColCh).Find("Valve"), -1);

    s.Unselect();
    EXPECT_FALSE(s.dlg.EditComment());
    EXPECT_FALSE(s.List().IsEditingLabel());
}
