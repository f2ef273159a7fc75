// The program's entry point: the application object is built statically (before the
// QApplication), takes the command line that Qt leaves, starts and runs its event loop.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include "app/AbruptEnds.h"
#include "app/LmtrApp.h"
#include "common/controls/CProgressDlg.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/ReportChannel.h"

// The last static objects of the program, in this order: the global wait dialog lives in
// its library (theWaitProgressDlg), the progress dialog and the application object here.
// None touches a Qt object before InitInstance.
CProgressDlg theProgressDlg;
CLmtrApp theApp;

namespace {
int g_signalPipe[2] = {-1, -1};
// The run has ended through main: an exit() after it is the ordinary one.
bool g_runEnded = false;
pthread_t g_mainThread;

void OnTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

void WriteBackAtExit() { theApp.EndAtExit(); }

// exit() from inside the run: Xlib's and Qt's answer to a display that went away (the X
// server ended or its connection broke). No window may be touched any more: any call on one
// may reach the dead connection and crash. So the run ends on its data alone (the documents'
// settings files and the program's settings written, CLmtrApp::EndAtExit), after the hidden
// temporaries of the outputs under way are removed, without the static teardown
// (EndRunAtExit). The write-back is the main thread's: another thread's exit() leaves it.
void EndAtExit() {
    if (g_runEnded)
        return;
    g_runEnded = true;
    EndRunAtExit(pthread_equal(pthread_self(), g_mainThread) ? &WriteBackAtExit : nullptr);
}
} // namespace

int main(int argc, char** argv) {
    // A descriptor named for the test reports is the starter's only while the program has
    // opened none of its own (the toolkit, the signal pipe below).
    AfxTakeReports();
    // Window positions need the X11 platform: native Wayland gives programs none. Without
    // an X display Qt chooses as it would.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    g_mainThread = pthread_self();
    InstallAbruptEnds();
    // The system colours follow the desktop's palette, now and whenever it changes.
    SyncSysColorsFromPalette();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumetra.svg")));
    // A termination request (the session ends, kill, Ctrl+C in a terminal) closes the main
    // window as the user would, so the settings and the recent files are not lost. The
    // handler is in place before the start: a request during the start ends the boxes the
    // start shows and is acted on once the start is complete.
    std::unique_ptr<QSocketNotifier> notifier;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction sa {};
        sa.sa_handler = &OnTerminate;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
            char buf[16];
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
            }
            theApp.EndSession();
        });
    }
    theApp.SetCommandLine(argc, argv);
    theApp.m_bProgramServices = true;
    int code = 0;
    if (theApp.InitInstance()) {
        // Registered after the start, so that it runs before the static objects made so far
        // end; it writes data only and ends the process itself.
        std::atexit(&EndAtExit);
        code = theApp.Run();
    } else {
        theApp.ExitInstance();
    }
    // Every window, dialog and document goes while the Qt application still lives.
    notifier.reset();
    theApp.EndRun();
    g_runEnded = true;
    return code;
}
