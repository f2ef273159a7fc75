#pragma once
// The notification-area icon (QSystemTrayIcon). Clicks reach the owner window as its
// callback message with the mouse message in lParam, as the shell reports them.
#include <memory>

#include "platform/base/CString.h"
#include "platform/ui/Messages.h"

class CIcon;
class QSystemTrayIcon;

class CTrayIcon {
public:
    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    BOOL Add(CWnd* owner, const CIcon* icon, UINT id, UINT callbackMessage);
    BOOL Remove();
    // The tip is cut to 127 characters (bytes), never inside a double-byte character.
    BOOL SetTip(const char* tip);
    CString GetTip() const { return m_tip; }
    BOOL SetIcon(const CIcon* icon);
    BOOL IsAdded() const { return m_tray != nullptr; }

private:
    std::unique_ptr<QSystemTrayIcon> m_tray;
    CString m_tip;
};
