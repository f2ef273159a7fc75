#include "platform/ui/NestedLoop.h"

#include <algorithm>

#include <QCoreApplication>

#include "platform/base/MessageBox.h"
#include "platform/ui/CWnd.h"

namespace {
struct OpenLoop {
    CNestedLoop* loop;
    unsigned serial;
};
// Never destroyed: a window or a box that ends during the program's exit may still ask.
std::vector<OpenLoop>& Loops() {
    static auto& loops = *new std::vector<OpenLoop>; // innermost last
    return loops;
}
std::vector<const CWnd*>& Handling() {
    static auto& handling = *new std::vector<const CWnd*>; // innermost last
    return handling;
}
unsigned g_nextSerial = 0;
bool g_ending = false;

CNestedLoop* FindLoop(unsigned serial) {
    for (const OpenLoop& open : Loops())
        if (open.serial == serial)
            return open.loop;
    return nullptr;
}
} // namespace

// ---- CWndWatch ---------------------------------------------------------------------------------

CWndWatch::CWndWatch(const CWnd* wnd)
    : m_wnd(const_cast<CWnd*>(wnd)), m_alive(wnd ? std::weak_ptr<bool>(wnd->m_alive) : std::weak_ptr<bool>()) {}

bool CWndWatch::Lives() const {
    const std::shared_ptr<bool> alive = m_alive.lock();
    return alive && *alive;
}

CWnd* CWndWatch::Get() const { return Lives() && m_wnd->IsWindow() ? m_wnd : nullptr; }

// ---- CNestedLoop -------------------------------------------------------------------------------

CNestedLoop::CNestedLoop(const CWnd* wnd) {
    for (const CWnd* handling : Handling())
        Watch(handling);
    Watch(wnd);
    Loops().push_back({this, ++g_nextSerial});
    // A loop asked for while the run ends answers Cancel without waiting.
    if (g_ending)
        m_lost = true;
}

CNestedLoop::~CNestedLoop() {
    Loops().erase(std::remove_if(Loops().begin(), Loops().end(),
                                 [this](const OpenLoop& open) { return open.loop == this; }),
                  Loops().end());
}

void CNestedLoop::Watch(const CWnd* wnd) {
    if (wnd && std::find(m_watched.begin(), m_watched.end(), wnd) == m_watched.end())
        m_watched.push_back(wnd);
}

void CNestedLoop::SetEnd(std::function<void()> end) {
    m_end = std::move(end);
    // Lost before the loop could wait: it ends as soon as it starts.
    if (m_lost)
        End();
}

void CNestedLoop::End() {
    m_lost = true;
    if (m_ended || !m_end)
        return;
    m_ended = true;
    m_end();
}

void CNestedLoop::WindowGone(const CWnd* wnd) {
    // A handler of the window still on the stack: loops opened beneath it from now on have
    // nothing of it to watch.
    std::replace(Handling().begin(), Handling().end(), wnd, static_cast<const CWnd*>(nullptr));
    const std::vector<OpenLoop> open = Loops();
    for (const OpenLoop& each : open) {
        CNestedLoop* loop = FindLoop(each.serial);
        if (!loop)
            continue;
        if (std::find(loop->m_watched.begin(), loop->m_watched.end(), wnd) == loop->m_watched.end())
            continue;
        loop->m_lost = true;
        // The loop ends from its own event processing, not inside the destructor of the
        // window that goes (a dialog's handlers may still reach for it while it closes).
        if (QCoreApplication::instance()) {
            const unsigned serial = each.serial;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [serial] {
                    if (CNestedLoop* still = FindLoop(serial))
                        still->End();
                },
                Qt::QueuedConnection);
        } else {
            loop->End();
        }
    }
}

void CNestedLoop::EndAll() {
    // Innermost first: an outer loop resumes only after the inner ones have returned.
    for (size_t i = Loops().size(); i-- > 0;)
        if (i < Loops().size())
            Loops()[i].loop->End();
}

bool CNestedLoop::AnyOpen() { return !Loops().empty(); }

// ---- CHandlingScope ----------------------------------------------------------------------------

CHandlingScope::CHandlingScope(const CWnd* wnd) { Handling().push_back(wnd); }

CHandlingScope::~CHandlingScope() { Handling().pop_back(); }

// ---- the end of the run --------------------------------------------------------------------------

void AfxSetEnding(bool ending) {
    g_ending = ending;
    if (ending)
        CNestedLoop::EndAll();
}

bool AfxIsEnding() { return g_ending; }

int CancelMessageBoxAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}
