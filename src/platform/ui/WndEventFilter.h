#pragma once
// WndEventFilter: the one Qt event filter behind every window. On each wrapped widget it
// turns Qt events into messages (CWnd::HandleQtEvent); on the application it runs the
// pre-translation of key messages (accelerators, dialog keys), keeps the key states for
// GetKeyState and follows the focus, so that OnSetFocus/OnKillFocus learn the other window.
#include <QObject>

#include "platform/base/Types.h"

class CWnd;
class QWidget;

class WndEventFilter : public QObject {
public:
    static void Install(CWnd* wnd, QWidget* widget);
    static void Remove(CWnd* wnd, QWidget* widget);
    // Drops every reference to wnd (focus, last key target).
    static void Forget(CWnd* wnd);
    // Gives a message sent by code to the widget's own Qt handling (Default()).
    static void Deliver(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static CWnd* FocusWindow();
    static void SetFocusWindow(CWnd* wnd);
    static short KeyState(int vk);
    // Offers a key event to PreTranslateMessage of its window and the window's parents.
    static bool PreTranslateKey(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static WndEventFilter* Instance();
};

// Whether a window takes the user's input: it and every window it sits in are enabled. One
// that does not takes no clicks, keys, wheel turns or closes from the window manager, and
// its accelerators run nothing: what disabled it (a wait box) still works on what it holds.
bool TakesInput(const CWnd* wnd);

// Virtual-key code of a Qt key event, and back.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey);
int QtKeyFromVirtualKey(UINT vk);
