/*
 * Turns the search dialog's page values into one configured CSrchThread, runs it under the wait
 * box, and returns its hit. Search repeats SearchOnce, and each hit becomes the view's search mark
 * before the next run, so a forward run from the mark moves on. documentClosed is reset on every
 * run and tells callers that the view is gone.
 */
#include "analysis/SearchRunner.h"

#include "analysis/AnalysisView.h"
#include "analysis/SrchThread.h"
#include "analysis/WorkerRun.h"
#include "platform/base/MessageBox.h"

namespace {
constexpr unsigned kIdsNoResults = 15159;
}

bool CSearchRunner::RunThread(IAnalysisView& view, IWaitBox& box, std::int64_t start, std::int64_t end,
                              std::int64_t backMark, std::int64_t& hit) {
    CLmtrDoc* doc = view.GetAnalysisDocument();
    if (!doc)
        return false;
    CSrchThread t(doc, &view);
    // An unknown MAX/MIN method runs no worker.
    if (tab == kMaxTab) {
        switch (maxMethod) {
        case 0: t.SetSearch(maxKey, start, end); break;
        case 1: t.SetSearchMin(maxKey, start, end); break;
        case 2: t.SetSearchPeak(maxKey, start, end, maxWindow); break;
        case 3: t.SetSearchValley(maxKey, start, end, maxWindow); break;
        case 4: t.SetSearchPeakOrValley(maxKey, start, end, maxWindow); break;
        default: return false;
        }
    } else if (tab == kLevelTab && conditions) {
        // The worker gets pointers into the page's records and writes their armed and held flags
        // while it runs.
        t.SetSearchLevel(start, end, conditions->andOr == 1);
        for (auto& c : conditions->analog) t.AddAnalogCondition(&c);
        for (auto& c : conditions->pulse) t.AddPulseCondition(&c);
        for (auto& c : conditions->logic) t.AddLogicCondition(&c);
    } else {
        return false;
    }
    if (backMark >= 0)
        t.SetBackward(backMark);
    t.SetPosition(start);
    // The wait box's progress is the worker position divided by 1000, and cancelling the box calls
    // Stop.
    const WorkerEnd ended = RunWorkerWithWait(t, doc, THREAD_PRIORITY_BELOW_NORMAL, box,
                                              [&] { return t.GetPosition() / 1000; },
                                              [&] { t.Stop(); });
    if (ended == WorkerEnd::DocumentClosed)
        documentClosed = true;
    if (ended != WorkerEnd::Ended)
        return false;
    if (!t.IsFound() || t.IsStopped())
        return false;
    hit = t.GetResult();
    return true;
}

bool CSearchRunner::SearchOnce(IAnalysisView& view, IWaitBox& box, bool backward, std::int64_t& hit) {
    documentClosed = false;
    if (tab == kTimeTab) {
        if (backward || !timeSample)
            return false;
        const std::int64_t s = timeSample();
        const std::int64_t a = view.GetDataStart(), b = view.GetDataEnd();
        // An empty data range finds nothing, and so does a time sample outside the range, such as
        // -1 when data starts at 0.
        if (!(a < b) || s < a || s > b)
            return false;
        hit = s;
        return true;
    }
    const std::int64_t start = rangeChoice == 1 ? view.GetSelectionStart() : view.GetDataStart();
    const std::int64_t end = rangeChoice == 1 ? view.GetSelectionEnd() : view.GetDataEnd();
    if (start >= end)
        return false;
    const std::int64_t mark = view.IsSearchMarkShown() ? view.GetSearchMark() : 0;
    // Level and peak searches continue from the search mark, while Max and Min always scan the
    // whole range.
    const bool fromMark = tab == kLevelTab || (tab == kMaxTab && maxMethod >= 2 && maxMethod <= 4);
    if (backward) {
        // The extremes of a range have no "before"; without a mark nothing lies before it.
        if (!fromMark || mark <= start)
            return false;
        return RunThread(view, box, start, end, mark, hit);
    }
    // Example: a range of 0..1000 with the mark at 400 scans from 400; a mark outside (start, end]
    // scans from start.
    const std::int64_t from = fromMark && start < mark && mark <= end ? mark : start;
    return RunThread(view, box, from, end, -1, hit);
}

bool CSearchRunner::Search(IAnalysisView& view, IWaitBox& box, bool backward, bool repeat) {
    bool any = false;
    std::int64_t hit = 0, previous = -1;
    do {
        // A repeated search that stands still (an extreme of the whole range) ends.
        if (!SearchOnce(view, box, repeat ? false : backward, hit) || hit == previous) {
            if (documentClosed)
                return false;  // the view went with its document: nothing to mark or tell
            break;
        }
        view.SetSearchMark(hit);
        view.JumpTo(hit, 1);
        any = true;
        previous = hit;
    } while (repeat && !(escHeld && escHeld()));
    if (!any)
        AfxMessageBox(kIdsNoResults);
    return any;
}
