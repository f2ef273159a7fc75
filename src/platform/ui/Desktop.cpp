/*
 * Gives the window layer plain-text clipboard access, opens files and URLs with the desktop's
 * handler, and reads screen sizes and work areas from QScreen. InstallDesktopMetrics pushes the
 * primary screen's size, work area and the style's caption height to the base layer through
 * SetDesktopMetrics. It keeps them current by re-reading on Qt screen signals, under one context
 * object made on the first call that finds a QGuiApplication.
 */
#include "platform/ui/Desktop.h"

#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWidget>

#include "platform/base/Desktop.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiText.h"

bool SetClipboardText(const char* text) {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!clip)
        return false;
    // A null text is put as an empty string.
    clip->setText(ToQString(text ? text : ""));
    return true;
}

CString GetClipboardText() {
    QClipboard* clip = QGuiApplication::clipboard();
    return clip ? FromQString(clip->text()) : CString();
}

bool OpenWithDesktop(const char* fileOrUrl) {
    if (!fileOrUrl || !*fileOrUrl)
        return false;
    // A URL is text; a path keeps the file system's encoding.
    const bool isUrl = std::strstr(fileOrUrl, "://") != nullptr;
    // The "://" test sends "C:/x" and "/tmp/a b" down the path branch; QFileInfo makes a relative
    // path absolute against the current working directory.
    const QUrl url = isUrl ? QUrl(ToQString(fileOrUrl))
                           : QUrl::fromLocalFile(QFileInfo(PathToQString(fileOrUrl)).absoluteFilePath());
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

CSize GetLargestScreenSize() {
    CSize size(0, 0);
    for (QScreen* s : QGuiApplication::screens()) {
        // Width and height are maximised separately, so they may come from different screens:
        // 1920x1080 and 1280x1440 give 1920x1440.
        size.cx = std::max<LONG>(size.cx, s->geometry().width());
        size.cy = std::max<LONG>(size.cy, s->geometry().height());
    }
    return size;
}

CRect GetWorkArea(const CWnd* wnd) {
    QScreen* screen = wnd && wnd->GetWidget() ? wnd->GetWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return CRect();
    const QRect r = screen->availableGeometry();
    // Built from width and height because QRect::right() is left + width - 1; the CRect's right
    // and bottom are exclusive, so x 0 and width 1920 give right 1920.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

namespace {
void ReadDesktopMetrics() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    DesktopMetrics m;
    const QRect geo = screen->geometry();
    const QRect avail = screen->availableGeometry();
    m.screenSize = CSize(geo.width(), geo.height());
    m.hasWorkArea = true;
    // The same exclusive edges as in GetWorkArea, written here as right() + 1.
    m.workArea = CRect(avail.left(), avail.top(), avail.right() + 1, avail.bottom() + 1);
    if (QApplication::style()) {
        const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (caption > 0)
            m.captionHeight = caption;
    }
    SetDesktopMetrics(m);
}

void FollowScreen(QObject* context, QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, context, [] { ReadDesktopMetrics(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, context, [] { ReadDesktopMetrics(); });
}
} // namespace

void InstallDesktopMetrics() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    ReadDesktopMetrics();
    // The static context lets later calls only re-read the metrics without connecting twice; as a
    // child of the application it takes its connections with it when the application is destroyed.
    static QObject* context = nullptr;
    if (context)
        return;
    context = new QObject(app);
    for (QScreen* screen : QGuiApplication::screens())
        FollowScreen(context, screen);
    QObject::connect(app, &QGuiApplication::screenAdded, context, [](QScreen* screen) {
        FollowScreen(context, screen);
        ReadDesktopMetrics();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, context, [] { ReadDesktopMetrics(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context, [] { ReadDesktopMetrics(); });
}
