/*
 * Wraps one QSystemTrayIcon whose clicks become the owner's callback message, with the id in
 * wParam and a mouse message in lParam. Add replaces any earlier icon. The tip lives in m_tip, so
 * it outlives Remove and goes onto the next icon.
 */
#include "platform/ui/CTrayIcon.h"

#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

#include "platform/gdi/CIcon.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiText.h"

namespace {
QIcon ToQIcon(const CIcon* icon) { return icon && !icon->IsNull() ? QIcon(QPixmap::fromImage(icon->Image())) : QIcon(); }
} // namespace

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() { Remove(); }

// Returns TRUE even without a system tray; the icon then exists but is not shown.
BOOL CTrayIcon::Add(CWnd* owner, const CIcon* icon, UINT id, UINT callbackMessage) {
    Remove();
    m_tray = std::make_unique<QSystemTrayIcon>(ToQIcon(icon));
    if (owner && owner->GetWidget()) {
        QPointer<QWidget> guard(owner->GetWidget());
        QObject::connect(m_tray.get(), &QSystemTrayIcon::activated, m_tray.get(),
                         [guard, owner, id, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                             // A click is dropped once the widget is gone or maps to another CWnd.
                             // Context gives WM_RBUTTONUP, DoubleClick gives WM_LBUTTONDBLCLK, and
                             // any other reason gives WM_LBUTTONUP.
                             if (!guard || CWnd::FromWidget(guard) != owner)
                                 return;
                             const UINT mouse = reason == QSystemTrayIcon::Context       ? WM_RBUTTONUP
                                                : reason == QSystemTrayIcon::DoubleClick ? WM_LBUTTONDBLCLK
                                                                                         : WM_LBUTTONUP;
                             owner->SendMessage(callbackMessage, id, mouse);
                         });
    }
    m_tray->setToolTip(ToQString(m_tip));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    return TRUE;
}

BOOL CTrayIcon::Remove() {
    if (!m_tray)
        return FALSE;
    m_tray->hide();
    m_tray.reset();
    return TRUE;
}

BOOL CTrayIcon::SetTip(const char* tip) {
    CString t(tip ? tip : "");
    int cut = 0;
    // Steps two bytes over a lead byte: 126 single bytes followed by a lead byte keep 126 bytes.
    while (cut < t.GetLength()) {
        const int step = IsSjisLeadByte(static_cast<unsigned char>(t[cut])) ? 2 : 1;
        if (cut + step > 127)
            break;
        cut += step;
    }
    m_tip = t.Left(cut);
    if (m_tray)
        m_tray->setToolTip(ToQString(m_tip));
    return m_tray != nullptr;
}

BOOL CTrayIcon::SetIcon(const CIcon* icon) {
    if (!m_tray)
        return FALSE;
    m_tray->setIcon(ToQIcon(icon));
    return TRUE;
}
