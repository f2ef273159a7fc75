// Loaded into a starting program by bench_startup (LD_PRELOAD): once the program's first
// paint of the watched kind has been handled, it writes the monotonic clock (nanoseconds,
// as text) to the file descriptor named by LM_STARTUP_FD and ends the program at once.
// LM_STARTUP_WATCH=view watches a document's view (the widget that fills most of an MDI
// child window); anything else watches the MDI area of the main window.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace {

void Report() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("LM_STARTUP_FD");
    if (fd) {
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%lld\n",
                                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        [[maybe_unused]] const ssize_t w = ::write(std::atoi(fd), text, static_cast<size_t>(n));
    }
    ::_exit(0); // nothing of the program's exit is measured or wanted
}

bool IsView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* child = qobject_cast<const QMdiSubWindow*>(p)) {
            const QSize area = child->size(), own = w->size();
            return 2 * own.width() * own.height() >= area.width() * area.height();
        }
    }
    return false;
}

bool IsMdiArea(const QWidget* w) {
    return qobject_cast<const QMdiArea*>(w) || qobject_cast<const QMdiArea*>(w->parentWidget());
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(bool view) : m_view(view) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (m_seen || e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        const auto* w = static_cast<QWidget*>(o);
        if (m_view ? !IsView(w) : !IsMdiArea(w))
            return false;
        m_seen = true;
        QTimer::singleShot(0, [] { Report(); }); // after this paint is done
        return false;
    }

private:
    bool m_view;
    bool m_seen = false;
};

void Install() {
    if (!std::getenv("LM_STARTUP_FD"))
        return;
    const char* watch = std::getenv("LM_STARTUP_WATCH");
    QCoreApplication::instance()->installEventFilter(
        new FirstPaint(watch && std::strcmp(watch, "view") == 0));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
