#include "platform/ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "platform/ui/CWnd.h"
#include "platform/ui/UiText.h"

bool SetClipboardText(const char* text) {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!clip)
        return false;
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
    const QString s = ToQString(fileOrUrl);
    const QUrl url = s.contains(QLatin1String("://")) ? QUrl(s) : QUrl::fromLocalFile(QFileInfo(s).absoluteFilePath());
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

CSize GetLargestScreenSize() {
    CSize size(0, 0);
    for (QScreen* s : QGuiApplication::screens()) {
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
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
