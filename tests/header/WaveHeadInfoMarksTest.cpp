/*
 * Checks the event-mark list of CWaveHeadInfo: ids from a counter or given explicitly, lookup and
 * removal, text truncation, the size cap, copying and Reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoMarks, IdsFromTheCounterAndExplicitIds) {
    auto h = std::make_unique<CWaveHeadInfo>();
    EXPECT_EQ(h->AddEventMark(10, 0, "a"), 0);
    EXPECT_EQ(h->AddEventMark(20, 0, "b"), 1);
    EXPECT_EQ(h->AddEventMark(30, 0, "c"), 2);
    // An explicit id is kept as given and leaves the counter alone, so the next automatic id is 3,
    // not 8.
    EXPECT_EQ(h->AddEventMark(40, 0, "d", 7), 7);
    EXPECT_EQ(h->AddEventMark(50, 0, "e"), 3);
    EXPECT_EQ(h->FindEventMark(7, false)->m_nPosition, 40u);
    EXPECT_EQ(h->FindEventMark(1, true)->GetText(), "b");
    EXPECT_TRUE(h->RemoveEventMark(7, false));
    EXPECT_FALSE(h->RemoveEventMark(7, false));
    EXPECT_EQ(h->GetEventMarkCount(), 4);
    EXPECT_EQ(h->FindEventMark(4, true), nullptr);
}

TEST(WaveHeadInfoMarks, TextsAreBoundedAndTheListIsCapped) {
    auto h = std::make_unique<CWaveHeadInfo>();
    EXPECT_EQ(h->FindEventMark(0, true), nullptr);
    const std::string longText(100, 'x');
    // A 100-character text is stored as its first 80 characters.
    h->AddEventMark(1, 2, longText.c_str());
    EXPECT_EQ(h->FindEventMark(0, true)->GetText(), std::string(80, 'x').c_str());
    for (int i = 1; i < 10000; ++i)
        ASSERT_GE(h->AddEventMark(i, 0, nullptr), 0);
    // With 10000 marks stored, the next add fails with -1.
    EXPECT_EQ(h->AddEventMark(1, 0, "over"), -1);
    EXPECT_EQ(h->GetEventMarkCount(), 10000);

    auto copy = std::make_unique<CWaveHeadInfo>();
    copy->AddEventMark(5, 5, "old");
    // The copy replaces the target's one mark instead of adding to it, so the count is 10000, not
    // 10001, and the id counter is copied as well.
    h->CopyEventMarksTo(*copy);
    EXPECT_EQ(copy->GetEventMarkCount(), 10000);
    EXPECT_EQ(copy->m_nEventMarkNextId, h->m_nEventMarkNextId);

    h->Reset();
    EXPECT_EQ(h->GetEventMarkCount(), 0);
    EXPECT_EQ(h->AddEventMark(1, 0, "again"), 0);
}

} // namespace
