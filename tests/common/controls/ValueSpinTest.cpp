/*
 * Exercises CValueSpin, an up-down that keeps a double value and shows it in a buddy edit. The
 * fixture builds a RecordingParent that keeps only WM_VALUE_SPIN_CHANGED, plus an edit and the
 * spin buddied to it. Each test sets values, moves the caret in the edit and clicks an arrow. It
 * then reads back the edit text, the stored value and the recorded notifications. With the
 * defaults, the values the tests show are a top of 100 and six decimals.
 */
#include "common/controls/CValueSpin.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "platform/ui/CEdit.h"

namespace {

class ValueSpinTest : public ::testing::Test {
protected:
    static constexpr UINT kSpinId = 1201;

    // Only the spin's change message is recorded, so Notifications counts exactly those.
    ValueSpinTest() : parent(WM_VALUE_SPIN_CHANGED, WM_VALUE_SPIN_CHANGED) {}

    void SetUp() override {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 32),
                                &parent, 1200));
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(150, 10, 170, 32), &parent, kSpinId));
        // The spin writes its value into this edit, and Text reads it back.
        spin.SetBuddy(&edit);
    }

    CString Text() const { return edit.GetWindowText(); }
    void Caret(int i) { edit.SetSel(i, i); }
    size_t Notifications() const { return parent.Of(WM_VALUE_SPIN_CHANGED).size(); }

    RecordingParent parent;
    CEdit edit;
    CValueSpin spin;
};

TEST_F(ValueSpinTest, SetValueClampsToRangeAndSmallestStep) {
    // Six decimals make 0.000001 the smallest step. A non-zero value below it is raised to it,
    // keeping its sign, while zero stays zero. 1e6 clamps to the top of 100, and NaN becomes 0.
    spin.SetValue(1e-9, true);
    EXPECT_EQ(spin.GetValue(), 0.000001);
    EXPECT_EQ(Text(), "0.000001");
    spin.SetValue(-1e-9, true);
    EXPECT_EQ(Text(), "-0.000001");
    spin.SetValue(0, true);
    EXPECT_EQ(Text(), "0.000000");
    spin.SetValue(1e6, true);
    EXPECT_EQ(spin.GetValue(), 100);
    spin.SetValue(std::nan(""), true);
    EXPECT_EQ(spin.GetValue(), 0);
    EXPECT_EQ(Text(), "0.000000");
    // The stored value is what the text shows.
    spin.SetDigits(2);
    spin.SetValue(1.23456, true);
    EXPECT_EQ(Text(), "1.23");
    EXPECT_EQ(spin.GetValue(), 1.23);
}

TEST_F(ValueSpinTest, ArrowStepsTheDigitUnderTheCaret) {
    spin.SetDigits(3);
    struct Case {
        int caret;
        const char* after;
    } cases[] = {{1, "13.345"}, {2, "12.445"}, {3, "12.445"}, {0, "22.345"}, {6, "12.346"}};
    // The caret picks the digit to its right. In "12.345", index 1 is the units digit, and indexes
    // 2 and 3 are both the tenths because the point maps to the next digit. Index 0 is the tens
    // and index 6 the thousandths.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        spin.SetValue(12.345, true);
        Caret(c.caret);
        spin.ClickArrow(+1);
        EXPECT_EQ(Text(), c.after);
    }
    // The caret stays on the stepped digit, also when the number grows a digit.
    spin.SetValue(99.5, true);
    Caret(1);
    // 99.5 + 1 = 100.5 clamps to 100. The text gains a digit, so the caret moves from 1 to 2 to
    // stay on the units.
    spin.ClickArrow(+1);
    EXPECT_EQ(Text(), "100.000");
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(spin.GetDigitPosition(), 0);
    // The notification's wParam carries the spin's control id.
    EXPECT_EQ(parent.Of(WM_VALUE_SPIN_CHANGED).back().wParam, kSpinId);
}

TEST_F(ValueSpinTest, AtTheLimitNothingChangesAndNothingIsSent) {
    spin.SetValue(100, true);
    Caret(1);
    // At 100 the step is refused entirely, so nothing is sent. A step down sends one notification,
    // and a notify message of 0 turns notifications off.
    spin.ClickArrow(+1);
    EXPECT_EQ(spin.GetValue(), 100);
    EXPECT_EQ(Notifications(), 0u);
    spin.ClickArrow(-1);
    EXPECT_EQ(Notifications(), 1u);
    spin.SetNotifyMessage(0);
    spin.ClickArrow(-1);
    EXPECT_EQ(Notifications(), 1u);
}

TEST_F(ValueSpinTest, RangeIsOrderedAndMovesTheValue) {
    // Bounds given in either order are sorted. The earlier value 0 falls outside 1..5 and is moved
    // to 1. An empty range is ignored.
    spin.SetRange(5, 1);
    double lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(spin.GetValue(), 1);
    spin.SetRange(3, 3); // ignored
    spin.GetRange(lo, hi);
    EXPECT_EQ(hi, 5);
}

TEST_F(ValueSpinTest, TypedTextIsReadBeforeTheStep) {
    spin.SetRange(-10000, 10000);
    spin.SetDigits(1);
    spin.SetValue(5, true);
    edit.SetWindowText("2k");
    spin.ClickArrow(+1); // stores 2000, then steps the remembered units digit
    EXPECT_EQ(Text(), "2001.0");
    edit.SetWindowText("");
    spin.ClickArrow(+1); // an empty box is only refilled
    EXPECT_EQ(Text(), "2001.0");
    EXPECT_EQ(spin.GetValue(), 2001);
}

TEST_F(ValueSpinTest, PartnersKeepTheirOrder) {
    CEdit edit2;
    CValueSpin lower;
    ASSERT_TRUE(
        edit2.Create(DWORD(WS_CHILD) | ES_AUTOHSCROLL, CRect(10, 40, 150, 62), &parent, 1202));
    ASSERT_TRUE(lower.Create(WS_CHILD, CRect(150, 40, 170, 62), &parent, 1203));
    lower.SetBuddy(&edit2);
    // Each link works one way: the spin pushes its lower partner down, and the lower partner
    // pushes the spin up. Both links are set so that the pair holds in both directions.
    spin.SetLowerPartner(&lower);
    lower.SetUpperPartner(&spin);
    lower.SetValue(10, true);
    spin.SetValue(20, true);
    spin.SetValue(5, true); // at or below the lower partner: it moves below
    // The moved partner lands one smallest step (0.000001) past the new value.
    EXPECT_EQ(lower.GetValue(), 5 - 0.000001);
    lower.SetValue(30, true); // above the upper partner: it moves above
    EXPECT_EQ(spin.GetValue(), 30 + 0.000001);
    // After the link is cleared, the lower partner no longer pushes the spin.
    lower.ClearUpperPartner();
    lower.SetValue(50, true);
    EXPECT_EQ(spin.GetValue(), 30 + 0.000001);
}

TEST_F(ValueSpinTest, InvalidShowsPlaceholderUntilRefresh) {
    spin.SetValue(1, true);
    // The placeholder stays while new values are stored. ReadBuddyText answers the stored 2 rather
    // than reading " ---", and Refresh then shows the value.
    spin.SetInvalid();
    EXPECT_EQ(Text(), " ---");
    spin.SetValue(2, true);
    EXPECT_EQ(Text(), " ---");
    EXPECT_EQ(spin.ReadBuddyText(), 2);
    spin.Refresh();
    EXPECT_EQ(Text(), "2.000000");
}

TEST_F(ValueSpinTest, ExponentFormStepsMantissaAndExponent) {
    spin.SetRange(-1e9, 1e9);
    spin.SetFormat(CValueSpin::FormatExponent);
    spin.SetValue(123.456, true);
    // The text has four mantissa decimals and a two-digit exponent.
    EXPECT_EQ(Text(), "+1.2346E+02");
    Caret(1);
    // Caret 1 sits before the first mantissa digit, which is worth 10^2, so the step gives 123.456
    // + 100.
    spin.ClickArrow(+1);
    EXPECT_EQ(Text(), "+2.2346E+02");
    // Index 10 is the last exponent digit, so the value is multiplied by 10.
    Caret(10);
    spin.ClickArrow(+1);
    EXPECT_EQ(Text(), "+2.2346E+03");
    Caret(9);
    spin.ClickArrow(+1); // x1e10 is out of range: refused
    EXPECT_EQ(Text(), "+2.2346E+03");
    // Only the two accepted steps sent a notification.
    EXPECT_EQ(Notifications(), 2u);
}

} // namespace
