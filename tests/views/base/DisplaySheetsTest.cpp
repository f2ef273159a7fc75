// The display-item sheets: the accessor family as one generated table, first-match keys,
// graph layouts per graph count, the scale calculations and values from settings files.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "views/base/DisplaySheets.h"

namespace {

// Linear conversions: value = 2 x position + 1 (analog), 3 x position (pulse); the inverse
// gives magnification = 20 / (upper - lower) and the offset of the middle.
class Sheets : public CDisplaySheets {
protected:
    // The analog kind gives 2 x pos + 1 and every other kind gives 3 x pos. For example, position
    // 2.5 reads as 6 for analog and 7.5 for pulse.
    double GetDocValue(int, int, double pos, int kind) const override {
        return kind == kAnaKind ? 2 * pos + 1 : 3 * pos;
    }
    bool CalcGainOffset(int, int, double upper, double lower, int, double& m,
                        double& o) const override {
        // Upper 14 and lower 4 give 20 / 10 = 2 and -(14 + 4) / 2 = -9. These are the values the
        // sheets are expected to store after swapping reversed limits.
        m = 20.0 / (upper - lower);
        o = -(upper + lower) / 2;
        return true;
    }
};

// One row per accessor quartet: how to get/set by key and by index, and the default.
struct Quartet {
    // Used only as the SCOPED_TRACE label, so a failure names the accessor family.
    std::string name;
    int kind;
    // What every get must return for a missing key, a bad index or another sheet.
    double absent;
    // Values travel as double so one table covers bool, int, double and COLORREF fields. The
    // setters cast back to the field's own type.
    std::function<double(Sheets&, int, int)> getKey;
    std::function<double(Sheets&, int)> getAt;
    std::function<void(Sheets&, int, int, double)> setKey;
    std::function<void(Sheets&, int, double)> setAt;
};

// A bool flag reads as 0 or 1, any nonzero double sets it, and its absent value is 0.
#define Q_SHOWN(K, KIND)                                                                   \
    Quartet{"Is" #K "ItemShown", KIND, 0,                                                  \
            [](Sheets& s, int u, int c) { return double(s.Is##K##ItemShown(u, c)); },      \
            [](Sheets& s, int n) { return double(s.Is##K##ItemShownAt(n)); },              \
            [](Sheets& s, int u, int c, double v) { s.Set##K##ItemShown(u, c, v != 0); },  \
            [](Sheets& s, int n, double v) { s.Set##K##ItemShownAt(n, v != 0); }}
// Pastes the kind and field into the four accessor names. For example, Ana and Ratio give
// GetAnaItemRatio, GetAnaItemRatioAt, SetAnaItemRatio and SetAnaItemRatioAt.
#define Q_FIELD(K, KIND, Name, T, def)                                                     \
    Quartet{"Get" #K "Item" #Name, KIND, def,                                              \
            [](Sheets& s, int u, int c) { return double(s.Get##K##Item##Name(u, c)); },    \
            [](Sheets& s, int n) { return double(s.Get##K##Item##Name##At(n)); },          \
            [](Sheets& s, int u, int c, double v) { s.Set##K##Item##Name(u, c, T(v)); },   \
            [](Sheets& s, int n, double v) { s.Set##K##Item##Name##At(n, T(v)); }}
// The twelve scale fields of one kind. Only Ratio has an absent value of 1.0 rather than 0.
#define Q_SCALE(K, KIND)                                                                   \
    Q_FIELD(K, KIND, Flag, int, 0), Q_FIELD(K, KIND, Ratio, double, 1.0),                  \
        Q_FIELD(K, KIND, Offset, double, 0), Q_FIELD(K, KIND, Graph, int, 0),              \
        Q_FIELD(K, KIND, Width, int, 0), Q_FIELD(K, KIND, MagIndex, int, 0),               \
        Q_FIELD(K, KIND, PosPercent, int, 0), Q_FIELD(K, KIND, ScaleMode, int, 0),         \
        Q_FIELD(K, KIND, Upper, double, 0), Q_FIELD(K, KIND, Lower, double, 0),            \
        Q_FIELD(K, KIND, RangeHi, double, 0), Q_FIELD(K, KIND, RangeLo, double, 0)

std::vector<Quartet> AllQuartets() {
    // Thirty-one quartets: shown and colour for all three kinds, the scale fields for analog and
    // pulse only, and Invert for analog alone.
    return {Q_SHOWN(Ana, kAnaKind), Q_SHOWN(Pls, kPlsKind), Q_SHOWN(Log, kLogKind),
            Q_FIELD(Ana, kAnaKind, Color, COLORREF, 0), Q_FIELD(Pls, kPlsKind, Color, COLORREF, 0),
            Q_FIELD(Log, kLogKind, Color, COLORREF, 0), Q_SCALE(Ana, kAnaKind),
            Q_SCALE(Pls, kPlsKind), Q_FIELD(Ana, kAnaKind, Invert, int, 0)};
}

// Sheet 1 current with two used records (unit 0, ch 5) and (0, 7) of the kind.
void Fill(Sheets& s, int kind) {
    s.SetCurrentSheet(1);
    // Index 0 holds channel 5 and index 1 holds channel 7, the order the index-based checks below
    // rely on.
    s.AddItem(kind, 1, 0, 5);
    s.AddItem(kind, 1, 0, 7);
}

} // namespace

TEST(DisplaySheets, AccessorFamilyByKeyAndIndexPresentAndAbsent) {
    for (const Quartet& q : AllQuartets()) {
        SCOPED_TRACE(q.name);
        // A fresh object per quartet, so nothing one family writes reaches another's checks.
        Sheets s;
        Fill(s, q.kind);
        // present, by key and by index: a set is seen by both gets
        q.setKey(s, 0, 7, 1);
        EXPECT_EQ(q.getKey(s, 0, 7), 1);
        EXPECT_EQ(q.getAt(s, 1), 1);
        q.setAt(s, 0, 1);
        EXPECT_EQ(q.getKey(s, 0, 5), 1);
        // absent key, index past the used count, negative index: the default, sets ignored
        q.setKey(s, 0, 9, 1);
        EXPECT_EQ(q.getKey(s, 0, 9), q.absent);
        // 2 is the first index past the two used records, 159 and 160 lie far past them, and -1
        // and INT_MIN must not be taken as offsets.
        for (int n : {2, 159, 160, -1, std::numeric_limits<int>::min()}) {
            q.setAt(s, n, 1);
            EXPECT_EQ(q.getAt(s, n), q.absent) << n;
        }
        // another sheet does not see the records
        ASSERT_TRUE(s.SetCurrentSheet(2));
        EXPECT_EQ(q.getKey(s, 0, 7), q.absent);
        EXPECT_EQ(q.getAt(s, 0), q.absent);
    }
}

TEST(DisplaySheets, SheetOutsideTheTableChangesNothing) {
    Sheets s;
    Fill(s, kAnaKind);
    // Sheets below 0 or from 16 up are refused, and sheet 1 stays current.
    for (int sheet : {-1, 16, 1000}) {
        EXPECT_FALSE(s.SetCurrentSheet(sheet));
        EXPECT_EQ(s.GetCurrentSheet(), 1);
    }
    EXPECT_EQ(s.GetItemCount(kAnaKind, 16), 0);
    EXPECT_EQ(s.GetItemCount(7, 1), 0);
    // A negative sheet makes AddItem answer -1 without adding anything.
    EXPECT_EQ(s.AddItem(kAnaKind, -3, 0, 1), -1);
    EXPECT_EQ(s.GetItem(kAnaKind, 1, 160), nullptr);
}

TEST(DisplaySheets, FirstOfTwoEqualKeysAnswers) {
    Sheets s;
    s.AddItem(kLogKind, 0, 0, 3);
    s.AddItem(kLogKind, 0, 0, 3);
    // Only the second duplicate gets a colour, so reading it back by key would show the lookup
    // picked the later record.
    s.SetLogItemColorAt(1, RGB(1, 2, 3));
    EXPECT_EQ(s.FindLogItem(0, 3), 0);
    EXPECT_EQ(s.GetLogItemColor(0, 3), 0u);
    // Setting by key writes the first duplicate, index 0.
    s.SetLogItemColor(0, 3, RGB(9, 9, 9));
    EXPECT_EQ(s.GetLogItemColorAt(0), RGB(9, 9, 9));
    EXPECT_EQ(s.FindLogItem(0, 4), -1);
}

TEST(DisplaySheets, NthUsedItemAndOrderComparison) {
    Sheets s;
    s.AddItem(kAnaKind, 0, 0, 1);
    s.AddItem(kAnaKind, 0, 0, 2);
    s.AddItem(kAnaKind, 0, 0, 3);
    // Marks the middle record unused, leaving indices 0 and 2 as the used ones.
    s.GetItem(kAnaKind, 0, 1)->inUse = 0;
    EXPECT_EQ(s.FindNthUsedAnaItem(0), 0);
    EXPECT_EQ(s.FindNthUsedAnaItem(1), 2);
    EXPECT_EQ(s.FindNthUsedAnaItem(2), -1);
    // The expected order 1, 2, 0 lists the pairs by their second entries 5, 3, 1, largest first.
    int pairs[][2] = {{0, 1}, {1, 5}, {2, 3}};
    std::qsort(pairs, 3, sizeof(pairs[0]), CDisplaySheets::CompareItemOrder);
    EXPECT_EQ(pairs[0][0], 1);
    EXPECT_EQ(pairs[1][0], 2);
    EXPECT_EQ(pairs[2][0], 0);
}

TEST(DisplaySheets, GraphCountThreeTwoThreeRestoresEachChannelsGraph) {
    Sheets s;
    for (int ch = 0; ch < 3; ++ch) s.AddItem(kAnaKind, 0, 0, ch);
    s.AddItem(kPlsKind, 0, 0, 0);
    s.SetGraphCount(3);
    for (int ch = 0; ch < 3; ++ch) s.SetAnaItemGraph(0, ch, ch);
    s.SetPlsItemGraphAt(0, 2);
    s.SetGraphCount(2);
    // Under two graphs, channel 2 moves to graph 1 while channel 0 keeps graph 0.
    s.SetAnaItemGraph(0, 2, 1);
    EXPECT_EQ(s.GetAnaItemGraph(0, 0), 0);
    EXPECT_EQ(s.GetAnaItemLayoutGraph(0, 2), 1);
    // Going back to three graphs restores the three-graph assignments 0, 1, 2 and pulse graph 2,
    // so each graph count keeps its own layout.
    s.SetGraphCount(3);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(s.GetAnaItemGraph(0, ch), ch);
    EXPECT_EQ(s.GetPlsItemGraph(0, 0), 2);
    EXPECT_EQ(s.GetPlsItemLayoutGraphAt(0), 2);
}

TEST(DisplaySheets, CalcItemRangeAndMagPos) {
    Sheets s;
    s.AddItem(kAnaKind, 0, 0, 1);
    // Ratio 2 and offset 0.5 put the upper position at (10 - 5) / 2 = 2.5, giving 6, and the lower
    // at (-10 - 5) / 2 = -7.5, giving -14.
    s.SetAnaItemRatioAt(0, 2.0);
    s.SetAnaItemOffsetAt(0, 0.5);
    double hi = -1, lo = -1;
    s.CalcItemRange(0, &hi, &lo, kAnaKind);
    EXPECT_DOUBLE_EQ(hi, 2 * ((10 - 5) / 2.0) + 1);
    EXPECT_DOUBLE_EQ(lo, 2 * ((-10 - 5) / 2.0) + 1);
    // Index 1 was never added, so both limits must be overwritten with 0 rather than left at -1.
    s.CalcItemRange(1, &hi, &lo, kAnaKind); // not a used record
    EXPECT_EQ(hi, 0.0);
    EXPECT_EQ(lo, 0.0);

    // equal limits: nothing; swapped limits: swapped first, both pairs receive the result
    s.SetAnaItemScaleModeAt(0, 1);
    s.SetAnaItemRangeHiAt(0, 4.0);
    s.SetAnaItemRangeLoAt(0, 4.0);
    s.CalcItemMagPos(0, kAnaKind);
    EXPECT_EQ(s.GetAnaItemRatioAt(0), 2.0);
    // Limits 4 and 14 arrive reversed. They are stored as 14 over 4, then converted to 2 and -9
    // for both the ratio/offset and upper/lower pairs.
    s.SetAnaItemRangeLoAt(0, 14.0);
    s.CalcItemMagPos(0, kAnaKind);
    EXPECT_EQ(s.GetAnaItemRangeHiAt(0), 14.0);
    EXPECT_EQ(s.GetAnaItemRangeLoAt(0), 4.0);
    EXPECT_DOUBLE_EQ(s.GetAnaItemRatioAt(0), 2.0);
    EXPECT_DOUBLE_EQ(s.GetAnaItemUpperAt(0), 2.0);
    EXPECT_DOUBLE_EQ(s.GetAnaItemOffsetAt(0), -9.0);
    EXPECT_DOUBLE_EQ(s.GetAnaItemLowerAt(0), -9.0);
    // other kinds do nothing
    s.CalcItemMagPos(0, kLogKind);
}

TEST(DisplaySheets, ConvertItemPosPositionsAndMagIndex) {
    // The position is 50 plus the offset times 50 in vertical mode 0 and times 60 in mode 1. For
    // example, 0.3 gives 65 or 68.
    struct Case {
        int verticalMode;
        double magnification, offset;
        int startIndex, index, position;
    } cases[] = {
        {0, 2.0, 0.3, 0, 2, 65},    // 50 + 50 o
        {1, 2.0, 0.3, 0, 2, 68},    // 50 + 60 o
        {0, 0.5, -0.25, 4, 0, 38},  // truncated toward zero: 50 - 12
        {0, 3.0, 0.0, 4, 4, 50},    // 3.0 is not in the table: the index stays
        {0, 0.02, 0.0, 0, 11, 50},
    };
    for (const Case& c : cases) {
        Sheets s;
        s.AddItem(kPlsKind, 0, 0, 0);
        s.m_verticalMode = c.verticalMode;
        s.SetPlsItemRatioAt(0, c.magnification);
        s.SetPlsItemOffsetAt(0, c.offset);
        s.SetPlsItemMagIndexAt(0, c.startIndex);
        s.ConvertItemPos(0, kPlsKind);
        // Magnifications 2.0, 0.5 and 0.02 find indices 2, 0 and 11, while 3.0 finds no entry and
        // leaves the start index as it was.
        EXPECT_EQ(s.GetPlsItemMagIndexAt(0), c.index) << c.magnification;
        EXPECT_EQ(s.GetPlsItemPosPercentAt(0), c.position) << c.offset;
    }
}

TEST(DisplaySheets, ScaleModeConvertFillsRangeAndDerivedPair) {
    Sheets s;
    s.AddItem(kAnaKind, 0, 0, 0);
    // The expected positions are ±5 / 2 = ±2.5, so RangeHi = 6 and RangeLo = -4. CalcGainOffset on
    // those gives Upper = 20 / 10 = 2.
    s.m_scaleSpan2 = 10;
    s.m_graphScale[0] = 2.0;
    s.SetAnaItemScaleModeAt(0, 1);
    s.SetAnaItemRatioAt(0, 1.0);
    s.SetAnaItemOffsetAt(0, 0.0);
    s.ConvertItemPos(0, kAnaKind);
    EXPECT_DOUBLE_EQ(s.GetAnaItemRangeHiAt(0), 2 * (5 / 2.0) + 1);
    EXPECT_DOUBLE_EQ(s.GetAnaItemRangeLoAt(0), 2 * (-5 / 2.0) + 1);
    EXPECT_DOUBLE_EQ(s.GetAnaItemUpperAt(0), 2.0);
}

TEST(DisplaySheets, HostileMagnificationsGiveNeutralResults) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each zero, infinite or NaN magnification is paired with zero, huge, NaN and infinite
    // offsets.
    for (double m : {0.0, inf, -inf, nan}) {
        for (double o : {0.0, 1e300, nan, -inf}) {
            Sheets s;
            s.AddItem(kAnaKind, 0, 0, 0);
            s.SetAnaItemScaleModeAt(0, 1);
            s.SetAnaItemRangeHiAt(0, 7.0);
            s.SetAnaItemRatioAt(0, m);
            s.SetAnaItemOffsetAt(0, o);
            double hi = 1, lo = 1;
            s.CalcItemRange(0, &hi, &lo, kAnaKind);
            // Both limits must be written as 0 rather than an infinite or NaN value.
            EXPECT_EQ(hi, 0.0);
            EXPECT_EQ(lo, 0.0);
            s.ConvertItemPos(0, kAnaKind);
            // The range is kept at 7, and the position percent must stay within one billion of 50
            // instead of overflowing the int.
            EXPECT_EQ(s.GetAnaItemRangeHiAt(0), 7.0);
            const int pos = s.GetAnaItemPosPercentAt(0);
            EXPECT_GE(pos, -1000000000 + 50);
            EXPECT_LE(pos, 1000000000 + 50);
        }
    }
}
