// Cursor and mark rules of the time-axis view.
#include <gtest/gtest.h>

#include <cmath>

#include "views/wave/WaveMarks.h"

using namespace lm::wave;

// Repeating the current mark adds no history entry, but any different value does, even one seen
// before, so 5, 7, 5 gives three entries; an index past the count reads 0 while a cleared history
// reads -1.
TEST(WaveMarks, SearchHistory) {
    CWaveMarks m;
    m.dataEnd = 499;
    m.SetSearchMark(5);
    m.SetSearchMark(5);
    EXPECT_EQ(m.historyCount, 1);
    m.SetSearchMark(7);
    m.SetSearchMark(5);
    EXPECT_EQ(m.historyCount, 3);
    EXPECT_EQ(m.GetSearchHistory(2), 5);
    EXPECT_EQ(m.GetSearchHistory(5000), 0);
    EXPECT_TRUE(m.searchShown);
    // Each of these 2000 marks differs from the one before, so each would add an entry; the count
    // stops at the cap.
    for (int i = 0; i < 2000; ++i) m.SetSearchMark(i % 2 ? 1 : 2);
    EXPECT_EQ(m.historyCount, CWaveMarks::kHistorySize);  // the cap
    m.SetSearchMark(321);
    EXPECT_EQ(m.searchMark, 321);                          // the mark still moves
    m.ClearSearchMarks();
    EXPECT_EQ(m.searchMark, -1);
    EXPECT_EQ(m.GetSearchHistory(0), -1);
    EXPECT_FALSE(m.searchShown);
    m.SetSearchMark(-1);  // "none" never shows the mark
    EXPECT_FALSE(m.searchShown);
}

TEST(WaveMarks, SectionAndSecondMark) {
    CWaveMarks m;
    m.dataEnd = 499;
    // A reversed range is put in order and clamped to dataEnd: (900, 100) becomes 100..499, and a
    // negative start becomes 0.
    m.SetSectionRange(900, 100);
    EXPECT_EQ(m.sectionStart, 100);
    EXPECT_EQ(m.sectionEnd, 499);
    m.SetSectionRange(-5, 20);
    EXPECT_EQ(m.sectionStart, 0);
    // The second mark is refused past dataEnd or below 0, and a refused mark leaves it at -1.
    EXPECT_FALSE(m.SetSecondMark(500, 500));
    EXPECT_FALSE(m.SetSecondMark(-1, 500));
    EXPECT_EQ(m.secondMark, -1);
    EXPECT_TRUE(m.SetSecondMark(499, 500));
}

TEST(WaveMarks, JumpOrigins) {
    EXPECT_EQ(JumpOrigin(10, 0, 100000, 1000, 777), 0);
    EXPECT_EQ(JumpOrigin(99999, 0, 100000, 1000, 777), 100000 - 1000 - 1);
    // Away from both ends the origin puts the target mid-screen: 5000 - 1000 / 2 = 4500.
    EXPECT_EQ(JumpOrigin(5000, 0, 100000, 1000, 777), 4500);
    EXPECT_EQ(JumpOrigin(50, 0, 100, 1000, 0), 0);  // fits on one screen: unchanged
}

TEST(WaveMarks, CursorReadoutsAndVoltValue) {
    CWaveMarks m;
    m.dataEnd = 99;
    m.SetTimeCursor(0, 150);
    m.SetTimeCursor(1, -3);
    m.SetVoltCursor(0, 900);
    m.SetVoltCursor(1, -900);
    // Time cursors are clamped to 0..dataEnd (150 to 99, -3 to 0), and volt cursors to plus or
    // minus h.
    m.RecalcCursorReadouts(10, 1.0);  // h = 500
    EXPECT_EQ(m.GetTimeCursor(0), 99);
    EXPECT_EQ(m.GetTimeCursor(1), 0);
    EXPECT_EQ(m.GetVoltCursor(0), 500);
    EXPECT_EQ(m.GetVoltCursor(1), -500);
    m.RecalcCursorReadouts(10, 0.0);  // no scale: no NaN, no crash
    EXPECT_EQ(m.GetVoltCursor(0), 0);
    // (p s / 100 - N o / 2) / (s r): 250 hundredths, s 1, N 10, o 0, r 0.5 -> 5.
    EXPECT_DOUBLE_EQ(VoltCursorRaw(250, 1.0, 10, 0.5, 0.0), 5.0);
    // A zero r or a zero s makes the raw value NaN instead of a division result.
    EXPECT_TRUE(std::isnan(VoltCursorRaw(250, 1.0, 10, 0.0, 0.0)));
    EXPECT_TRUE(std::isnan(VoltCursorRaw(250, 0.0, 10, 1.0, 0.0)));
}
