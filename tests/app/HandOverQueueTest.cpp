// The hand-over queue: paths are opened one at a time from the event loop and never inside
// a modal loop or inside the opening of another; the refusals are folded into one notice,
// replaced while it is shown and started afresh once it was closed.
#include "app/HandOverQueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Fake {
    bool canRun = false;
    int scheduled = 0;
    std::vector<std::string> opened;
    std::vector<std::string> notices;
    bool noticeShown = false;
    bool opening = false;
    int nestedOpens = 0, noticesWhileOpening = 0;
    std::function<void(const CString&)> duringOpen;

    CHandOverQueue::Hooks Hooks() {
        CHandOverQueue::Hooks h;
        h.canRunNow = [this] { return canRun; };
        h.schedule = [this](int) { ++scheduled; };
        h.accept = [](const CString& path, CString& refusal) {
            if (path.Find("ok") == 0)
                return true;
            refusal = "Failed to open the file.\n\n" + path;
            return false;
        };
        h.open = [this](const CString& path) {
            if (opening)
                ++nestedOpens;
            opening = true;
            opened.push_back(path.GetString());
            if (duringOpen)
                duringOpen(path);
            opening = false;
        };
        h.showNotice = [this](const CString& text) {
            if (opening)
                ++noticesWhileOpening;
            notices.push_back(text.GetString());
            noticeShown = true;
        };
        h.isNoticeShown = [this] { return noticeShown; };
        return h;
    }
};

TEST(HandOverQueue, AFloodWaitsForTheLoopAndEndsInOneNoticeAndTheValidFileOpens) {
    Fake f;
    CHandOverQueue q(f.Hooks());
    // Inside a modal loop (or before the start is complete) nothing is opened or shown.
    for (int i = 0; i < 3000; ++i)
        q.Add(("missing-" + std::to_string(i) + ".MEM").c_str());
    q.Add("ok-A.MEM");
    EXPECT_EQ(f.scheduled, 1) << "one call asked for, not one per hand-over";
    q.Process();
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.notices.empty());
    EXPECT_EQ(q.GetQueuedCount(), 3001u);
    EXPECT_EQ(f.scheduled, 2) << "it looks again later";

    f.canRun = true;
    q.Process();
    EXPECT_EQ(f.opened, std::vector<std::string>{"ok-A.MEM"});
    ASSERT_EQ(f.notices.size(), 1u);
    const std::string& text = f.notices[0];
    EXPECT_EQ(text.rfind("Failed to open the file.\n\nmissing-0.MEM\n\nFailed to open the file.\n\nmissing-1.MEM", 0), 0u);
    EXPECT_NE(text.find("missing-4.MEM"), std::string::npos);
    EXPECT_EQ(text.find("missing-5.MEM"), std::string::npos);
    EXPECT_NE(text.find("2995 more handed-over files could not be opened."), std::string::npos) << text;
    EXPECT_EQ(q.GetQueuedCount(), 0u);

    // More refusals while the notice is shown replace its text; after it was closed, a new
    // notice counts afresh.
    q.Add("missing-x.MEM");
    q.Process();
    ASSERT_EQ(f.notices.size(), 2u);
    EXPECT_NE(f.notices[1].find("2996 more"), std::string::npos) << f.notices[1];
    f.noticeShown = false;
    q.Add("missing-y.MEM");
    q.Process();
    ASSERT_EQ(f.notices.size(), 3u);
    EXPECT_EQ(f.notices[2], "Failed to open the file.\n\nmissing-y.MEM");
}

TEST(HandOverQueue, HandOversDuringAnOpeningWaitForItAndNothingNests) {
    Fake f;
    f.canRun = true;
    CHandOverQueue q(f.Hooks());
    // The opening runs a loop of its own (a question, a progress box) in which further
    // hand-overs arrive and their call comes due.
    f.duringOpen = [&](const CString& path) {
        if (path == "ok-1.MEM") {
            q.Add("ok-2.MEM");
            q.Add("missing.MEM");
            q.Process();
        }
    };
    q.Add("ok-1.MEM");
    q.Process();
    EXPECT_EQ(f.nestedOpens, 0);
    EXPECT_EQ(f.noticesWhileOpening, 0);
    EXPECT_EQ(f.opened, (std::vector<std::string>{"ok-1.MEM", "ok-2.MEM"}));
    EXPECT_EQ(f.notices.size(), 1u);
    EXPECT_FALSE(q.IsBusy());
}

TEST(HandOverQueue, TheQueueIsBoundedAndTheEndOfTheSessionOpensWithoutNotice) {
    Fake f;
    CHandOverQueue q(f.Hooks());
    for (std::size_t i = 0; i < CHandOverQueue::kMaxQueued + 10; ++i)
        q.Add("missing.MEM");
    EXPECT_EQ(q.GetQueuedCount(), CHandOverQueue::kMaxQueued);
    f.canRun = true;
    q.Process();
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_NE(f.notices[0].find(std::to_string(CHandOverQueue::kMaxQueued + 10 - CHandOverQueue::kQuotedRefusals) +
                                " more"),
              std::string::npos)
        << f.notices[0];
    // The session ends inside a modal loop: what is queued opens, nothing more is shown.
    f.canRun = false;
    q.Add("ok-late.MEM");
    q.Add("missing-late.MEM");
    q.Drain();
    EXPECT_EQ(f.opened, std::vector<std::string>{"ok-late.MEM"});
    EXPECT_EQ(f.notices.size(), 1u);
}

} // namespace
