// The first picture of a new user: the program started with a file on an X server with a
// window manager, its settings folder empty (run by desktop.py's session, which gives the
// process its own X server, window manager and folders). The window manager places the
// window, so the views' first paint comes while the main window is being moved: the picture
// the screen shows when it has settled must be the view as it draws itself offscreen, traces
// included.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "WindowManagerAnswers.h"
#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "fixtures/WaveFileWriter.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

// What the X server shows of a widget: the screen's pixels under it.
QImage OnScreen(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    QScreen* screen = w->screen();
    const QPoint origin = screen->geometry().topLeft();
    return screen->grabWindow(0, at.x() - origin.x(), at.y() - origin.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whatever the window's last steps left to paint is on the screen: an update asked of the
// window now is delivered after them, and paints and flushes every region still marked.
bool Painted(QWidget* top) {
    class UpdateWatch : public QObject {
    public:
        bool delivered = false;

    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            delivered = delivered || e->type() == QEvent::UpdateRequest;
            return false;
        }
    } watch;
    QWindow* window = top->windowHandle();
    window->installEventFilter(&watch);
    window->requestUpdate();
    const bool delivered = PumpUntil([&] { return watch.delivered; }, kAnswerMs);
    window->removeEventFilter(&watch);
    return delivered;
}

// Saved beside the other tests' pictures, for a look when the comparison fails.
void Save(const QImage& image, const char* name) {
    image.save(QString::fromStdString((fs::path(TestOutputDir()) / name).string()));
}

// The program's own services set the box and dialog hooks of the whole process; the test
// gives them back as it found them, for the tests that run after it.
class ModalHooksKept {
public:
    ModalHooksKept()
        : m_box(SetMessageBoxHandler(nullptr)), m_file(SetFileDialogHandler(nullptr)),
          m_colour(SetColorDialogHandler(nullptr)), m_font(SetFontDialogHandler(nullptr)) {
        SetMessageBoxHandler(m_box);
        SetFileDialogHandler(m_file);
        SetColorDialogHandler(m_colour);
        SetFontDialogHandler(m_font);
    }
    ~ModalHooksKept() {
        SetMessageBoxHandler(std::move(m_box));
        SetFileDialogHandler(std::move(m_file));
        SetColorDialogHandler(std::move(m_colour));
        SetFontDialogHandler(std::move(m_font));
    }
    ModalHooksKept(const ModalHooksKept&) = delete;
    ModalHooksKept& operator=(const ModalHooksKept&) = delete;

private:
    MessageBoxHandler m_box;
    FileDialogHandler m_file;
    ColorDialogHandler m_colour;
    FontDialogHandler m_font;
};

} // namespace

TEST(FirstPicture, FreshProfileShowsTheTracesAsTheViewDrawsThemOffscreen) {
    EnsureApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run by desktop.py session";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(config && fs::is_directory(config) && fs::is_empty(config)) << "a fresh profile";

    const fs::path dir = fs::path(TestOutputDir()) / "desktop";
    fs::create_directories(dir);
    std::string file = (dir / "FIRST.MEM").string();
    wavefix::WriteBytesToFile(file, wavefix::WriteCode1File(wavefix::Code1Options{}));

    const ModalHooksKept hooks;
    CLmtrApp app;
    app.m_bProgramServices = true; // the program's settings store, single instance and boxes
    std::vector<char*> argv{const_cast<char*>("lumetra"), file.data()};
    app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    auto* child = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CWaveView* view = child->GetWaveView(0);
    ASSERT_NE(view, nullptr);
    QWidget* widget = view->GetWidget();
    // The pointer away from the windows: nothing (a tip) shows where it rests.
    QCursor::setPos(widget->screen(), 0, 0);

    // Settled: the window manager has framed and placed the window and answered everything
    // asked of it, the program has ended the move it took for one, and painted what that left.
    ASSERT_TRUE(Settle(main->GetWidget())) << "the window manager did not answer";
    ASSERT_TRUE(PumpUntil([&] { return !main->IsInSizeMove() && !child->IsInSizeMove(); }, kAnswerMs))
        << "the program did not end the window's move";
    ASSERT_TRUE(Painted(main->GetWidget())) << "no update was delivered";
    QImage shown = OnScreen(widget);

    // The same view composed afresh and drawn offscreen.
    view->UpdateView(1);
    QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The view's composed picture is compared: the strips around it belong to the frame's
    // controls and the splitter, which paint themselves.
    const CRect image = view->Layout().image;
    const QRect picture = QRect(image.left, image.top, image.Width(), image.Height())
                              .intersected(QRect(QPoint(0, 0), shown.size()));
    ASSERT_FALSE(picture.isEmpty());
    shown = shown.copy(picture);
    drawn = drawn.copy(picture);
    Save(shown, "desktop_first_picture_screen.png");
    Save(drawn, "desktop_first_picture_offscreen.png");
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_TRUE(shown == drawn) << "the screen's first picture differs from the view drawn offscreen";

    main->m_bConfirmExit = false;
    main->SendMessage(WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}
