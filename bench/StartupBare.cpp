// The bare program that start-up is compared with: a Qt main window with a menu bar and an
// MDI area, nothing else. It takes the size the program's main window takes on a first start
// (three quarters of the work area), so both first paints cover the same pixels.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    window.setCentralWidget(new QMdiArea);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    }
    window.show();
    return app.exec();
}
