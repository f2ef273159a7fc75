/*
 * Tests the item-text helpers against a small list read through an ItemTextAt callback.
 * FindItemText searches from the item after a start index and wraps round to the front, matching
 * either a prefix or the whole text, with case ignored. SortedItemIndex gives the place where a
 * new text belongs in a sorted list.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ui/ItemTextSearch.h"

namespace {

TEST(ItemTextSearch, FindsFromAfterStartWrappingRoundCaseInsensitively) {
    const QStringList items = {"Alpha", "beta", "ALPHABET", "Gamma"};
    const ItemTextAt at = [&](int i) { return items[i]; };
    const int n = static_cast<int>(items.size());
    struct Case {
        int start;
        const char* text;
        bool exact;
        int found;
    } cases[] = {
        {-1, "alpha", false, 0},   {0, "alpha", false, 2},   {2, "alpha", false, 0},
        {-1, "alpha", true, 0},    {0, "alpha", true, 0},    {-1, "BETA", true, 1},
        {99, "gam", false, 3},     {-1, "delta", false, -1}, {-1, "alph", true, -1},
    };
    // Tracing two cases: from start 0, the prefix "alpha" skips "beta" and matches "ALPHABET" at
    // 2. The exact "alpha" passes 1, 2 and 3, then wraps round to row 0 itself.
    for (const Case& c : cases)
        EXPECT_EQ(FindItemText(n, c.start, c.text, c.exact, at), c.found) << c.start << " " << c.text;
    EXPECT_EQ(FindItemText(0, -1, "a", false, at), -1);
}

TEST(ItemTextSearch, SortedIndexGoesAfterEqualItems) {
    const QStringList items = {"apple", "Banana", "cherry"};
    const ItemTextAt at = [&](int i) { return items[i]; };
    EXPECT_EQ(SortedItemIndex(3, "Aardvark", at), 0);
    // "banana" lands at 2, after "Banana" and before "cherry"; an empty list always gives 0.
    EXPECT_EQ(SortedItemIndex(3, "banana", at), 2);
    EXPECT_EQ(SortedItemIndex(3, "zebra", at), 3);
    EXPECT_EQ(SortedItemIndex(0, "x", at), 0);
}

} // namespace
