#pragma once
// CHandOverQueue: the paths that second starts hand over, opened one at a time from the
// main event loop. A hand-over only joins the queue; the queue is worked off when the
// program is not inside a modal loop (a message box, a dialog) nor inside work that shows a
// wait box (it is carried out once the work has ended), and never re-entered, so a
// flood of hand-overs cannot nest one message box in the event loop of the last. The
// refusals of paths that cannot be opened are not shown one box each: they are folded into
// one notice that stays open beside the program (at most one at a time) and grows while it
// is shown. Owned by the application object; UI thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "platform/base/CString.h"

class CHandOverQueue {
public:
    // Queued paths beyond this many are not kept; they count as refused.
    static constexpr std::size_t kMaxQueued = 4096;
    // Refusals quoted in full in the notice; the rest are counted.
    static constexpr std::size_t kQuotedRefusals = 5;

    struct Hooks {
        // False while a modal loop runs (or the program is not started yet).
        std::function<bool()> canRunNow;
        // Asks for Process to be called from the event loop after delayMs.
        std::function<void(int delayMs)> schedule;
        // Whether the path may be opened; when not, `refusal` holds what the user would have
        // been told for it (the path included).
        std::function<bool(const CString& path, CString& refusal)> accept;
        // Opens an accepted path (it may ask the user: it runs from the event loop).
        std::function<void(const CString& path)> open;
        // Shows the refusals as the one notice, or replaces the text of the shown one.
        std::function<void(const CString& text)> showNotice;
        // Whether that notice is still shown (closed: the next refusals start a new one).
        std::function<bool()> isNoticeShown;
    };

    explicit CHandOverQueue(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void Add(const CString& path);
    // Works the queue off when it may; otherwise asks to be called again.
    void Process();
    // The end of the session: opens what is queued at once, inside any loop, and shows no
    // refusal.
    void Drain();

    std::size_t GetQueuedCount() const { return m_queue.size(); }
    bool IsBusy() const { return m_busy; }

private:
    void Schedule(int delayMs);
    void Work(bool tell);
    CString NoticeText() const;

    Hooks m_hooks;
    std::deque<CString> m_queue;
    std::size_t m_dropped = 0;
    bool m_busy = false;
    bool m_scheduled = false;
    // The refusals of the notice shown now: the first few in full, and how many in all.
    std::vector<CString> m_quoted;
    std::size_t m_refused = 0;
};
