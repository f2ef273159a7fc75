/*
 * Tests in-place label editing in a CListCtrl. LabelEditTest's parent answers LVN_BEGINLABELEDIT,
 * where it can refuse, preset the editor text or set a length limit. It also answers
 * LVN_ENDLABELEDIT, where it sees the final text and decides whether the cell takes it. Keys and
 * focus changes are sent straight to the QLineEdit the list widget uses as its editor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/ListCtrlWidget.h"

namespace {

class LabelEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &parent, 50));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
        list.InsertItem(0, "alpha");
        list.InsertItem(1, "beta");
        list.SetItemText(1, 1, "2.5");
        parent.ShowWindow(SW_SHOW);
        parent.MapNotifyRange(0, 0, 0xFFFF, [](UINT, NMHDR*, LRESULT*) {});
        // Records the row and column being edited. A non-empty startText replaces the editor's
        // text, the limit is applied, and answering 1 refuses the edit.
        parent.MapNotify(LVN_BEGINLABELEDIT, 50, [this](NMHDR* h, LRESULT* r) {
            const auto* nm = reinterpret_cast<NMLVDISPINFO*>(h);
            begins.push_back({nm->item.iItem, nm->item.iSubItem});
            if (!startText.empty())
                list.SetEditLabelText(startText.c_str());
            list.LimitEditLabel(limit);
            *r = refuse ? 1 : 0;
        });
        parent.MapNotify(LVN_ENDLABELEDIT, 50, [this](NMHDR* h, LRESULT* r) {
            const auto* nm = reinterpret_cast<NMLVDISPINFO*>(h);
            ++ends;
            endItem = nm->item.iItem;
            // A null pszText marks a cancelled edit. Answering 1 lets the new text into the cell.
            endText = nm->item.pszText ? std::optional<std::string>(nm->item.pszText) : std::nullopt;
            *r = accept ? 1 : 0;
        });
    }
    // Reaches the QLineEdit through the ListCtrlWidget behind the list.
    QLineEdit* Editor() { return static_cast<ListCtrlWidget*>(list.GetWidget())->LabelEditor(); }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Editor(), &press);
    }

    CWnd parent;
    CListCtrl list;
    std::vector<std::pair<int, int>> begins;
    int ends = 0;
    int endItem = -1;
    std::optional<std::string> endText;
    std::string startText;
    int limit = 0;
    bool refuse = false;
    bool accept = true;
};

} // namespace

TEST_F(LabelEditTest, EnterCommitsEscCancelsAndTheParentDecides) {
    struct Case {
        int key;
        bool accept;
        const char* cell; // what column 0 of row 0 shows afterwards
        bool hasText;
    };
    // Return with acceptance writes "gamma". Return refused keeps "alpha". Escape cancels, so the
    // end arrives with no text and the cell keeps "alpha".
    for (const Case& c : {Case{Qt::Key_Return, true, "gamma", true}, Case{Qt::Key_Return, false, "alpha", true},
                          Case{Qt::Key_Escape, true, "alpha", false}}) {
        list.SetItemText(0, 0, "alpha");
        ends = 0;
        accept = c.accept;
        ASSERT_TRUE(list.EditLabel(0));
        EXPECT_TRUE(list.IsEditingLabel());
        EXPECT_STREQ(list.GetEditLabelText(), "alpha"); // the editor starts with the cell
        Editor()->setText("gamma");
        Key(c.key);
        EXPECT_FALSE(list.IsEditingLabel());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endItem, 0);
        EXPECT_EQ(endText.has_value(), c.hasText);
        if (c.hasText) {
            EXPECT_EQ(*endText, "gamma");
        }
        EXPECT_STREQ(list.GetItemText(0, 0), c.cell);
    }
}

TEST_F(LabelEditTest, RefusedBeginOpensNothingAndTheParentSetsTextAndLimit) {
    refuse = true;
    EXPECT_FALSE(list.EditLabel(1));
    EXPECT_FALSE(list.IsEditingLabel());
    EXPECT_EQ(ends, 0);
    // Row 9 does not exist, so no LVN_BEGINLABELEDIT is sent and `begins` still holds only the
    // refused edit of row 1.
    EXPECT_FALSE(list.EditLabel(9)); // no such row: no notification either
    ASSERT_EQ(begins.size(), 1u);

    refuse = false;
    startText = "own";
    limit = 4;
    ASSERT_TRUE(list.EditLabel(1, 1));
    EXPECT_EQ(begins.back(), std::make_pair(1, 1));
    EXPECT_STREQ(list.GetEditLabelText(), "own");
    Editor()->clear();
    // A limit of 4 cuts "123456" to "1234".
    Editor()->insert("123456");
    EXPECT_STREQ(list.GetEditLabelText(), "1234");
    list.EndEditLabel(TRUE);
    // The edit was of row 1, column 1, so only that cell changes; column 0 still reads "beta".
    EXPECT_STREQ(list.GetItemText(1, 1), "1234");
    EXPECT_STREQ(list.GetItemText(1, 0), "beta");
}

TEST_F(LabelEditTest, LosingTheFocusCommitsOnce) {
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(list.EditLabel(0));
    Editor()->setText("delta");
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    // Losing the focus commits "delta" with one LVN_ENDLABELEDIT. The later EndEditLabel finds no
    // editor open and sends nothing.
    QApplication::sendEvent(Editor(), &out);
    EXPECT_EQ(ends, 1);
    EXPECT_STREQ(list.GetItemText(0, 0), "delta");
    list.EndEditLabel(TRUE); // nothing open any more
    EXPECT_EQ(ends, 1);
}
