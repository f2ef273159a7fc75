/*
 * Checks the thread wrappers. CWorkerThread runs its Run override on a new thread once
 * CreateThread is called, can be created suspended and resumed later, and reports its state
 * through GetExitCodeThread and HasEnded. CWinThread also runs a plain function with a parameter
 * and keeps the function's return value as its exit code. The tests poll or join instead of
 * sleeping for a fixed time.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "common/WorkerThread.h"

namespace {

// A worker in the shape of the search and calculation threads: a stop flag the owner sets,
// result fields the owner reads after the end.
class CCountingThread : public CWorkerThread {
public:
    void Run() override {
        ++runs;
        ranOn = std::this_thread::get_id();
        // With stop never set, this sums 0 to 999, giving 499500.
        for (int i = 0; i < 1000 && !stop.load(); ++i)
            result += i;
    }
    // runs and stop are atomic because one thread writes them while the other reads them. result
    // and ranOn are plain fields, read only after the thread has ended.
    std::atomic<int> runs{0};
    std::atomic<bool> stop{false};
    long long result = 0;
    std::thread::id ranOn;
};

void PollUntilEnded(CWinThread& t) {
    DWORD code = 0;
    // Gives up after 2000 polls of 5 ms, about ten seconds. A failed ASSERT here returns only from
    // this helper.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(t.GetExitCodeThread(code));
        if (code != STILL_ACTIVE)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the worker did not end";
}

TEST(WorkerThread, SuspendedThenResumedRunsTheBodyExactlyOnce) {
    CCountingThread worker;
    DWORD code = 0;
    // With no thread created yet, GetExitCodeThread fails.
    EXPECT_FALSE(worker.GetExitCodeThread(code)); // no thread yet
    ASSERT_TRUE(worker.CreateThread(CREATE_SUSPENDED));
    EXPECT_FALSE(worker.CreateThread()); // only once
    EXPECT_TRUE(worker.SetThreadPriority(THREAD_PRIORITY_BELOW_NORMAL));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(worker.runs.load(), 0); // held while suspended
    ASSERT_TRUE(worker.GetExitCodeThread(code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // ResumeThread returns the previous suspend count: 1 while the thread is held, 0 once it is
    // already running or has ended.
    EXPECT_EQ(worker.ResumeThread(), 1u);
    PollUntilEnded(worker);
    EXPECT_EQ(worker.ResumeThread(), 0u);
    EXPECT_TRUE(worker.HasEnded());
    ASSERT_TRUE(worker.GetExitCodeThread(code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(worker.runs.load(), 1);
    EXPECT_EQ(worker.result, 499500);
    EXPECT_NE(worker.ranOn, std::this_thread::get_id());
    // The priority set while the thread was suspended is still reported after the thread has
    // ended.
    EXPECT_EQ(worker.GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
}

TEST(WorkerThread, NeverResumedWorkerIsDeletedWithoutRunning) {
    auto* worker = new CCountingThread;
    ASSERT_TRUE(worker->CreateThread(CREATE_SUSPENDED));
    delete worker; // must neither hang nor call Run
    SUCCEED();
}

UINT ReturnSeven(void* param) {
    // Counting the calls lets the test check that the function ran exactly once.
    static_cast<std::atomic<int>*>(param)->fetch_add(1);
    return 7;
}

TEST(WinThread, ExitCodeOfAPlainThreadFunction) {
    std::atomic<int> calls{0};
    CWinThread t(ReturnSeven, &calls);
    ASSERT_TRUE(t.CreateThread());
    t.Join();
    DWORD code = 0;
    ASSERT_TRUE(t.GetExitCodeThread(code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(calls.load(), 1);
}

} // namespace
