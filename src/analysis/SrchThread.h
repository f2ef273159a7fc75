#pragma once
// CSrchThread: one search over one sample range of a document on a worker thread: the
// maximum or minimum of a channel, the next peak, valley or peak-or-valley, or the next
// entry into the Level page's conditions (OR or AND). The search dialog builds one per
// run, sets it up, resumes it, polls GetPosition and reads IsFound/GetResult after the
// thread has ended. SetBackward turns a run into the backward search: the last hit
// before a mark, found by restarting the forward scan at every hit in one pass.
//
// Threads: set-up before the resume, results after the end; while it runs the owner only
// calls Stop and GetPosition (atomics). The view is asked during the set-up only, never by
// the worker. The condition records belong to the Level page; the worker writes their armed
// and held fields. The document must stay open (see CDocumentWork).
#include <atomic>
#include <cstdint>
#include <vector>

#include "analysis/SearchCondition.h"
#include "common/WorkerThread.h"

class CLmtrDoc;
class IAnalysisView;

class CSrchThread : public CWorkerThread {
public:
    enum Method : int { kNone = -1, kMax = 0, kMin = 1, kPeak = 2, kValley = 3, kLevel = 4, kPeakOrValley = 5 };
    // Channel keys: kind in the upper 16 bits (0 analog, 1 pulse), channel in the lower.
    static std::uint32_t MakeKey(int kind, int ch) { return (static_cast<std::uint32_t>(kind) << 16) | (ch & 0xFFFF); }

    // view may be null (no inversion is applied then).
    CSrchThread(const CLmtrDoc* doc, IAnalysisView* view);

    void SetSearch(std::uint32_t key, std::int64_t start, std::int64_t end);
    void SetSearchMin(std::uint32_t key, std::int64_t start, std::int64_t end);
    void SetSearchPeak(std::uint32_t key, std::int64_t start, std::int64_t end, std::int64_t window);
    void SetSearchValley(std::uint32_t key, std::int64_t start, std::int64_t end, std::int64_t window);
    void SetSearchPeakOrValley(std::uint32_t key, std::int64_t start, std::int64_t end, std::int64_t window);
    void SetSearchLevel(std::int64_t start, std::int64_t end, bool andFlag);
    int AddAnalogCondition(SearchCondition* c);
    int AddPulseCondition(SearchCondition* c);
    int AddLogicCondition(SearchCondition* c);
    // Backward: report the last hit strictly before `mark` (none when mark <= start).
    void SetBackward(std::int64_t mark) { m_nBackMark = mark; }

    void Run() override;
    // The scan itself, on the calling thread; stores the result and the found flag.
    std::int64_t Scan();
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    void SetPosition(std::int64_t p) { m_position.store(p, std::memory_order_relaxed); }
    std::int64_t GetPosition() const { return m_position.load(std::memory_order_relaxed); }

    bool IsFound() const { return m_found.load(std::memory_order_relaxed); }
    bool IsStopped() const { return m_stop.load(std::memory_order_relaxed); }
    std::int64_t GetResult() const { return m_nResult; }
    int GetMethod() const { return m_nMethod; }

private:
    struct Outcome {
        bool found = false;
        bool stopped = false;
        std::int64_t pos = 0;
    };
    // One forward scan of the (mapped) method from `from`; hits after `limit` are ignored.
    Outcome ScanOnce(int method, std::int64_t from, std::int64_t limit);
    Outcome ScanExtreme(bool max, std::int64_t from);
    Outcome ScanPeaks(int method, std::int64_t from, std::int64_t limit);
    // Conditions; with a backward mark it restarts at every hit before the mark itself,
    // keeping what it knows of each sample's test.
    Outcome ScanConditions(std::int64_t from, std::int64_t limit, std::int64_t backMark);
    int MappedMethod() const;
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    const CLmtrDoc* m_pDoc;
    IAnalysisView* m_pView;
    std::atomic<std::int64_t> m_position{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_found{false};
    std::int64_t m_nResult = 0;
    int m_nMethod = kNone;
    std::uint32_t m_nKey = 0;
    bool m_bShownInverted = false;  // the key's analog channel is shown inverted in the view
    std::int64_t m_nStart = 0, m_nEnd = 0;
    bool m_bAnd = false;
    std::int64_t m_nWindow = 0;
    std::int64_t m_nBackMark = -1;
    std::vector<SearchCondition*> m_analog, m_pulse, m_logic;
};

// The document's synchronous maximum, minimum, peak or valley query (methods 0 to 3, and
// 5): the same scans as the worker, on the calling thread, without a view. False without
// a hit.
bool SearchSync(const CLmtrDoc& doc, int method, std::uint32_t key, std::int64_t start, std::int64_t end,
                std::int64_t window, std::int64_t& result);
