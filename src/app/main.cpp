// The program's entry point: the application object is built statically (before the
// QApplication), takes the command line that Qt leaves, starts and runs its event loop.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include "app/LmtrApp.h"
#include "common/controls/CProgressDlg.h"
#include "platform/ui/NonClientMetrics.h"

// The last static objects of the program, in this order: the global wait dialog lives in
// its library (theWaitProgressDlg), the progress dialog and the application object here.
// None touches a Qt object before InitInstance.
CProgressDlg theProgressDlg;
CLmtrApp theApp;

namespace {
int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv) {
    // Window positions need the X11 platform: native Wayland gives programs none. Without
    // an X display Qt chooses as it would.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The system colours follow the desktop's palette, now and whenever it changes.
    SyncSysColorsFromPalette();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumetra.svg")));
    // A termination request (the session ends, kill) closes the main window as the user
    // would, so the settings and the recent files are not lost. The handler is in place
    // before the start, so a request that comes while files open is kept in the pipe and
    // acted on once the start is complete.
    const bool signalPipe = ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0;
    if (signalPipe) {
        struct sigaction sa {};
        sa.sa_handler = &OnTerminate;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }
    theApp.SetCommandLine(argc, argv);
    theApp.m_bProgramServices = true;
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 0;
    }
    std::unique_ptr<QSocketNotifier> notifier;
    if (signalPipe) {
        notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
            char buf[16];
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
            }
            theApp.EndSession();
        });
    }
    return theApp.Run();
}
