#include "platform/ui/ReportChannel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/base/MessageBox.h"
#include "platform/ui/CWnd.h"

namespace {

// Texts are cut to this many characters, so that a line stays well below the size that a
// pipe takes in one piece.
constexpr int kMaxText = 1000;

void AppendJsonText(std::string& out, const QString& text) {
    const QByteArray bytes = text.left(kMaxText).toUtf8();
    out += '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

const char* ButtonName(int result) {
    switch (result) {
    case IDOK:
        return "ok";
    case IDCANCEL:
        return "cancel";
    case IDABORT:
        return "abort";
    case IDRETRY:
        return "retry";
    case IDIGNORE:
        return "ignore";
    case IDYES:
        return "yes";
    case IDNO:
        return "no";
    default:
        return nullptr;
    }
}

const char* StandardButtonName(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return "ok";
    case QMessageBox::Cancel:
        return "cancel";
    case QMessageBox::Abort:
        return "abort";
    case QMessageBox::Retry:
        return "retry";
    case QMessageBox::Ignore:
        return "ignore";
    case QMessageBox::Yes:
        return "yes";
    case QMessageBox::No:
        return "no";
    default:
        return "other";
    }
}

// What the channel writes to, which says how a write is made so that it never blocks, never
// raises SIGPIPE and never changes a description shared with the starter:
//   File        a description of the channel's own (a file named by its path, a device)
//   Pipe        a pipe's or FIFO's description of the channel's own
//   SharedFile  the starter's regular file: written at its end without moving its offset
//   Socket      the starter's socket: written without waiting by the call's own flags
enum class Target { File, Pipe, SharedFile, Socket };

class ReportChannel : public QObject {
public:
    ReportChannel(int fd, Target target) : m_fd(fd), m_target(target) {
        qApp->installEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Update(); });
    }
    ~ReportChannel() override {
        if (qApp)
            qApp->removeEventFilter(this);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    unsigned BeginModal(QWidget* window) {
        // A dialog shown before its loop is the window it already is.
        Entry* shown = Find(window);
        Entry& e =
            shown ? *shown : Add(window, qobject_cast<QMessageBox*>(window) ? "message" : "dialog");
        e.modal = true;
        m_modal.push_back(e.id);
        const unsigned id = e.id;
        // Posted now, delivered once the loop that starts next runs.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (Entry* running = FindId(id)) {
                    running->running = true;
                    Update();
                }
            },
            Qt::QueuedConnection);
        if (window->isVisible() && !e.opened)
            Open(e);
        return id;
    }

    void EndModal(unsigned id, int result) {
        m_modal.erase(std::remove(m_modal.begin(), m_modal.end(), id), m_modal.end());
        const Entry* e = FindId(id);
        if (e && e->opened) {
            std::string line = Head("end", id);
            const char* name = ButtonName(result);
            line += ",\"button\":\"";
            line += name ? std::string(name) : std::to_string(result);
            line += '"';
            Write(line);
        }
        Forget(id);
    }

    void MarkWorkBox(QWidget* box) {
        m_workBoxes.erase(std::remove(m_workBoxes.begin(), m_workBoxes.end(), nullptr),
                          m_workBoxes.end());
        m_workBoxes.emplace_back(box);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            // A window minimised or restored by the window manager stays what it was.
            if (target->isWidgetType() && !event->spontaneous()) {
                auto* w = static_cast<QWidget*>(target);
                if (w->isWindow())
                    event->type() == QEvent::Show ? Shown(w) : Hidden(w);
            }
            break;
        case QEvent::KeyPress:
            // The key that a popup takes: the one that closes it is told with its end.
            m_popupKey = {};
            if (!m_popups.empty() && target->isWidgetType()) {
                const Entry* popup = FindId(m_popups.back());
                if (popup && static_cast<QWidget*>(target)->window() == popup->widget) {
                    const auto* key = static_cast<QKeyEvent*>(event);
                    // A modifier pressed alone is named alone ("Alt", not "Alt+Alt").
                    const bool alone = key->key() == Qt::Key_Shift ||
                                       key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt ||
                                       key->key() == Qt::Key_Meta;
                    const int mods =
                        alone ? 0
                              : key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                    Qt::AltModifier | Qt::MetaModifier);
                    m_popupKey = {
                        popup->id,
                        QKeySequence(mods | key->key()).toString(QKeySequence::PortableText)};
                }
            }
            break;
        case QEvent::KeyRelease:
            m_popupKey = {};
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Entry {
        unsigned id = 0;
        QPointer<QWidget> widget;
        const char* kind = "window";
        bool modal = false;
        bool running = false;
        bool opened = false;
        QMetaObject::Connection destroyed;
    };
    struct PopupKey {
        unsigned popup = 0;
        QString key;
    };

    Entry* Find(const QWidget* w) {
        for (Entry& e : m_entries)
            if (e.widget == w)
                return &e;
        return nullptr;
    }
    Entry* FindId(unsigned id) {
        for (Entry& e : m_entries)
            if (e.id == id)
                return &e;
        return nullptr;
    }

    Entry& Add(QWidget* w, const char* kind) {
        Entry e;
        e.id = ++m_nextId;
        e.widget = w;
        e.kind = kind;
        const unsigned id = e.id;
        // A window deleted without being hidden first ends too.
        e.destroyed = QObject::connect(w, &QObject::destroyed, this, [this, id] { Gone(id); });
        m_entries.push_back(e);
        return m_entries.back();
    }

    void Forget(unsigned id) {
        if (const Entry* e = FindId(id))
            QObject::disconnect(e->destroyed);
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [id](const Entry& e) { return e.id == id; }),
                        m_entries.end());
        m_popups.erase(std::remove(m_popups.begin(), m_popups.end(), id), m_popups.end());
        if (m_taker == id)
            m_taker = 0;
        Update();
    }

    const char* KindOf(QWidget* w) {
        if (w->windowType() == Qt::Popup)
            return "popup";
        for (const QPointer<QWidget>& box : m_workBoxes)
            if (box == w)
                return "work";
        if (qobject_cast<QMessageBox*>(w))
            return "message";
        return "window";
    }

    void Shown(QWidget* w) {
        switch (w->windowType()) {
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return;
        default:
            break;
        }
        Entry* e = Find(w);
        if (!e)
            e = &Add(w, KindOf(w));
        if (!e->opened)
            Open(*e);
        Update();
    }

    void Hidden(QWidget* w) {
        Entry* e = Find(w);
        // A modal loop's end is told by the loop, with its button.
        if (e && !e->modal)
            Gone(e->id);
    }

    void Gone(unsigned id) {
        Entry* e = FindId(id);
        if (!e || e->modal) {
            // A modal window deleted under its loop: the loop still tells its end.
            return;
        }
        if (e->opened) {
            std::string line = Head("end", id);
            if (m_popupKey.popup == id && !m_popupKey.key.isEmpty()) {
                line += ",\"key\":";
                AppendJsonText(line, m_popupKey.key);
            }
            Write(line);
        }
        Forget(id);
    }

    void Open(Entry& e) {
        e.opened = true;
        QWidget* w = e.widget;
        if (!w)
            return;
        if (e.widget->windowType() == Qt::Popup)
            m_popups.push_back(e.id);
        std::string line = Head("open", e.id);
        line += ",\"kind\":\"";
        line += e.kind;
        line += "\",\"title\":";
        AppendJsonText(line, w->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            line += ",\"text\":";
            AppendJsonText(line, box->text());
            line += ",\"buttons\":[";
            bool first = true;
            for (QAbstractButton* b : box->buttons()) {
                line += first ? "\"" : ",\"";
                line += StandardButtonName(box->standardButton(b));
                line += '"';
                first = false;
            }
            line += ']';
        }
        // The number the X server knows the window by; never made here for the asking.
        line += ",\"window\":";
        line += std::to_string(static_cast<unsigned long long>(w->internalWinId()));
        Write(line);
    }

    static bool HasFocus(const QWidget* w) {
        const QWindow* focus = QGuiApplication::focusWindow();
        return w && focus && w->windowHandle() == focus;
    }

    // The window that takes the keys now: the popup on top, else the innermost modal loop's
    // window (or a window opened over it) once its loop runs and has the focus, else the
    // window with the focus.
    unsigned Taker() {
        if (!m_popups.empty())
            return m_popups.back();
        if (!m_modal.empty()) {
            // A box that a Qt dialog shows over itself, outside the hooks, takes the keys too.
            for (const Entry& e : m_entries)
                if (e.opened && e.id > m_modal.back() && HasFocus(e.widget))
                    return e.id;
            const Entry* top = FindId(m_modal.back());
            return top && top->running && top->opened && HasFocus(top->widget) ? top->id : 0;
        }
        for (const Entry& e : m_entries)
            if (e.opened && HasFocus(e.widget))
                return e.id;
        return 0;
    }

    void Update() {
        const unsigned taker = Taker();
        if (taker == m_taker)
            return;
        if (m_taker && FindId(m_taker))
            Write(Head("away", m_taker));
        m_taker = taker;
        if (taker)
            Write(Head("ready", taker));
    }

    static std::string Head(const char* event, unsigned id) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char head[96];
        std::snprintf(head, sizeof head, "{\"t\":%lld.%03ld,\"event\":\"%s\",\"id\":%u",
                      static_cast<long long>(now.tv_sec), now.tv_nsec / 1000000, event, id);
        return head;
    }

    void Write(std::string line) {
        if (m_fd < 0)
            return;
        line += "}\n";
        // A reader that has gone must not end the program with SIGPIPE: the signal is held
        // back for the write, and taken away again when the write raised it.
        const bool pipe = m_target == Target::Pipe;
        sigset_t pipeSignal, before;
        bool pendingBefore = false;
        if (pipe) {
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            sigset_t pending;
            sigpending(&pending);
            pendingBefore = sigismember(&pending, SIGPIPE) == 1;
            pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
        }
        ssize_t written;
        do {
            written = WriteOnce(line);
        } while (written < 0 && errno == EINTR);
        const int error = written < 0 ? errno : 0;
        if (pipe) {
            if (error == EPIPE && !pendingBefore) {
                const timespec zero{};
                sigtimedwait(&pipeSignal, nullptr, &zero);
            }
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
        // A full pipe or disk drops the line; a channel that cannot take any more is closed.
        if (error == EPIPE || error == EBADF || error == EINVAL) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    ssize_t WriteOnce(const std::string& line) const {
        switch (m_target) {
        case Target::Socket:
            return ::send(m_fd, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        case Target::SharedFile: {
            // Appended whatever the description's flags (O_APPEND appends pwrite's bytes too).
            struct stat st {};
            if (fstat(m_fd, &st) != 0)
                return -1;
            return ::pwrite(m_fd, line.data(), line.size(), st.st_size);
        }
        default:
            return ::write(m_fd, line.data(), line.size());
        }
    }

    int m_fd;
    Target m_target;
    unsigned m_nextId = 0;
    unsigned m_taker = 0;
    std::vector<Entry> m_entries;
    std::vector<unsigned> m_modal;  // innermost last
    std::vector<unsigned> m_popups; // topmost last
    std::vector<QPointer<QWidget>> m_workBoxes;
    PopupKey m_popupKey;
};

// Never destroyed with the program's statics: a window that ends as the run ends may still
// report. Held by a guarded pointer, as the application object deletes its children.
QPointer<ReportChannel>& Channel() {
    static auto& channel = *new QPointer<ReportChannel>;
    return channel;
}

// What the start took and the channel has not started on yet.
struct Taken {
    bool taken = false; // the start has looked (what it refused it has told)
    int fd = -1;        // -1: nothing to write to
    Target target = Target::File;
};
Taken& Pending() {
    static Taken taken;
    return taken;
}

void Refuse(const char* where, const char* why, int error = 0) {
    std::fprintf(stderr, "LM_TEST_REPORT=%s: %s%s%s; no reports are written\n", where, why,
                 error ? ": " : "", error ? std::strerror(error) : "");
}

// given: fd is the starter's descriptor itself, not one the channel opened.
Target TargetOf(int fd, bool given) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return Target::File;
    if (S_ISSOCK(st.st_mode))
        return Target::Socket;
    if (S_ISFIFO(st.st_mode))
        return Target::Pipe;
    return given && S_ISREG(st.st_mode) ? Target::SharedFile : Target::File;
}

// A descriptor of the starter's is not handed on to the programs this one starts, taken or
// refused: close-on-exec is a flag of this process's own, not of the description it shares.
void KeepFromChildren(int fd) {
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && !(flags & FD_CLOEXEC))
        fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

// The descriptor that the starter handed over as number: the one the channel writes to
// (TargetOf says how), or -1 (told; a refused one stays open, never written, and is kept from
// the programs this one starts).
int TakeDescriptor(const char* where, long number) {
    if (number >= 0 && number <= 2) {
        Refuse(where, "a standard stream is no report channel");
        return -1;
    }
    if (number < 0 || number > INT_MAX) {
        Refuse(where, "no descriptor has that number");
        return -1;
    }
    const int given = static_cast<int>(number);
    const int flags = fcntl(given, F_GETFL);
    if (flags < 0) {
        Refuse(where, "no descriptor of that number was open at the program's start");
        return -1;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        Refuse(where, "the descriptor is not open for writing");
        KeepFromChildren(given);
        return -1;
    }
    // The description is the starter's: its flags and offset stay as they are (a writer
    // that finds O_NONBLOCK on its pipe fails with EAGAIN). A socket cannot be opened again,
    // and a file may not be by this user (the program run as another user): both are written
    // through the starter's description by calls that change nothing of it.
    struct stat st {};
    if (fstat(given, &st) == 0 && (S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode))) {
        KeepFromChildren(given);
        return given;
    }
    const std::string own = "/proc/self/fd/" + std::to_string(given);
    const int fd = ::open(own.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A pipe or FIFO without a reader, a device this user may not open.
        Refuse(where, "the descriptor cannot be opened as the program's own", errno);
        KeepFromChildren(given);
        return -1;
    }
    ::close(given);
    return fd;
}

} // namespace

bool AfxTakeReportsTo(const char* where) {
    Taken& taken = Pending();
    if (taken.fd >= 0)
        ::close(taken.fd);
    taken = {};
    taken.taken = true;
    if (!where || !*where)
        return false;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(where, &end, 10);
    const bool given = end != where && *end == '\0';
    int fd;
    if (given) {
        fd = TakeDescriptor(where, errno == 0 ? number : -1);
    } else {
        fd = ::open(where, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd < 0)
            Refuse(where, "cannot be opened", errno);
    }
    if (fd < 0)
        return false;
    taken.fd = fd;
    taken.target = TargetOf(fd, given);
    return true;
}

void AfxTakeReports() {
    AfxTakeReportsTo(std::getenv("LM_TEST_REPORT"));
}

bool AfxStartReports() {
    if (Channel() || !qApp)
        return false;
    Taken& taken = Pending();
    if (taken.fd < 0) {
        // Nothing was taken at the start: by now a number names a descriptor the program
        // opened itself.
        const char* where = std::getenv("LM_TEST_REPORT");
        if (!taken.taken && where && *where)
            Refuse(where, "nothing was taken at the program's start");
        taken = {};
        return false;
    }
    Channel() = new ReportChannel(taken.fd, taken.target);
    Channel()->setParent(qApp);
    taken = {};
    return true;
}

void AfxStopReports() {
    delete Channel().data();
    Channel() = nullptr;
}

bool AfxReportsOn() {
    return !Channel().isNull();
}

void AfxReportAsWorkBox(CWnd* box) {
    if (ReportChannel* channel = Channel(); channel && box && box->GetWidget())
        channel->MarkWorkBox(box->GetWidget()->window());
}

CModalReport::CModalReport(QWidget* window) {
    if (ReportChannel* channel = Channel(); channel && window)
        m_id = channel->BeginModal(window);
}

CModalReport::~CModalReport() {
    End(IDCANCEL);
}

void CModalReport::End(int result) {
    if (m_id == 0)
        return;
    if (ReportChannel* channel = Channel())
        channel->EndModal(m_id, result);
    m_id = 0;
}
