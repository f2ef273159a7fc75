#include "app/HandOverQueue.h"

#include <string>
#include <utility>

#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsMoreRefused = 20162; // "%1 more handed-over files could not be opened."
// While a modal loop runs the queue waits; it looks again after this long.
constexpr int kRetryMs = 200;
} // namespace

void CHandOverQueue::Add(const CString& path) {
    if (m_queue.size() >= kMaxQueued)
        ++m_dropped;
    else
        m_queue.push_back(path);
    Schedule(0);
}

void CHandOverQueue::Schedule(int delayMs) {
    if (m_scheduled || !m_hooks.schedule)
        return;
    m_scheduled = true;
    m_hooks.schedule(delayMs);
}

void CHandOverQueue::Process() {
    m_scheduled = false;
    // The running pass (further down the stack, in a modal loop of its own) goes on with
    // what arrives meanwhile.
    if (m_busy)
        return;
    if (m_hooks.canRunNow && !m_hooks.canRunNow()) {
        if (!m_queue.empty() || m_dropped > 0)
            Schedule(kRetryMs);
        return;
    }
    Work(true);
}

void CHandOverQueue::Drain() {
    if (m_busy)
        return;
    Work(false);
}

void CHandOverQueue::Work(bool tell) {
    m_busy = true;
    if (m_hooks.isNoticeShown && !m_hooks.isNoticeShown()) {
        m_quoted.clear();
        m_refused = 0;
    }
    bool refusedNow = false;
    auto refuse = [&](const CString& text, std::size_t count) {
        for (std::size_t i = 0; i < count && m_quoted.size() < kQuotedRefusals; ++i)
            m_quoted.push_back(text);
        m_refused += count;
        refusedNow = true;
    };
    // Paths that come while one is opened join the same pass.
    while (!m_queue.empty()) {
        const CString path = std::move(m_queue.front());
        m_queue.pop_front();
        CString refusal;
        if (m_hooks.accept && m_hooks.accept(path, refusal)) {
            if (m_hooks.open)
                m_hooks.open(path);
        } else {
            refuse(refusal, 1);
        }
    }
    if (m_dropped > 0) {
        m_refused += m_dropped;
        m_dropped = 0;
        refusedNow = true;
    }
    if (refusedNow && tell && m_hooks.showNotice)
        m_hooks.showNotice(NoticeText());
    if (!tell) {
        m_quoted.clear();
        m_refused = 0;
    }
    m_busy = false;
}

CString CHandOverQueue::NoticeText() const {
    CString text;
    for (const CString& t : m_quoted) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += t;
    }
    if (m_refused > m_quoted.size()) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += FormatStringResource(kIdsMoreRefused, std::to_string(m_refused - m_quoted.size()).c_str());
    }
    return text;
}
