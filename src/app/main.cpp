// The program's entry point: the application object is built statically (before the
// QApplication), takes the command line that Qt leaves, starts and runs its event loop.
#include <cstdlib>

#include <QApplication>
#include <QIcon>

#include "app/LmtrApp.h"

// The last static objects of the program: the wait dialogs live in their library
// (theWaitProgressDlg, theProgressDlg), the application object here.
CLmtrApp theApp;

int main(int argc, char** argv) {
    // Window positions need the X11 platform: native Wayland gives programs none. Without
    // an X display Qt chooses as it would.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication qtApp(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumetra.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    theApp.SetCommandLine(argc, argv);
    theApp.m_bProgramServices = true;
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 0;
    }
    return theApp.Run();
}
