#pragma once
// The search dialog's searches, without widgets: one forward or backward run of the
// search worker over the view's displayed or selected range (with the wait box), the
// time search, and the repeated forward search of Ctrl+Next; a hit becomes the view's
// search mark and the view centres it. The dialog fills the page values before a run.
#include <cstdint>
#include <functional>

#include "analysis/LevelConditions.h"

class IAnalysisView;
class IWaitBox;

class CSearchRunner {
public:
    enum Tab : int { kTimeTab = 0, kMaxTab = 1, kLevelTab = 2 };

    int tab = kTimeTab;
    int rangeChoice = 0;  // 0 the displayed range, 1 the selection
    // MAX/MIN page: 0 Max Value, 1 Min Value, 2 peak, 3 valley, 4 peak or valley.
    int maxMethod = 0;
    std::uint32_t maxKey = 0;
    std::int64_t maxWindow = 0;  // samples
    CLevelConditions* conditions = nullptr;
    // DATE/TIME page: the sample of its time position (-1 without one).
    std::function<std::int64_t()> timeSample;
    // Tested after each hit of a repeated search: true while Esc is held down.
    std::function<bool()> escHeld;
    // The last run ended because its document closed meanwhile (and the view with it).
    bool documentClosed = false;

    // One search (or the repeated one); true when at least one hit was made the mark.
    // Shows "No search results were found." otherwise.
    bool Search(IAnalysisView& view, IWaitBox& box, bool backward, bool repeat);
    // One run; the hit when found. A false answer with documentClosed set means the view
    // is gone as well.
    bool SearchOnce(IAnalysisView& view, IWaitBox& box, bool backward, std::int64_t& hit);

private:
    bool RunThread(IAnalysisView& view, IWaitBox& box, std::int64_t start, std::int64_t end, std::int64_t backMark,
                   std::int64_t& hit);
};
