#pragma once
// CControlBar: the base of the bars a frame holds (tool bar, status bar, dialog bar). The
// frame runs each visible bar's update handlers through itself when the program idles, so
// the bars show the current state of their commands without polling.
#include "platform/ui/CWnd.h"

class CFrameWnd;

// Bar styles.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr DWORD CBRS_TOP = 0x2000;
inline constexpr DWORD CBRS_BOTTOM = 0x8000;

class CControlBar : public CWnd {
public:
    // Runs the update handlers of the bar's items through target.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // The frame whose bar this is (the nearest frame among the parents).
    CFrameWnd* GetDockingFrame() const;
    // Bar styles (CBRS_...), kept for the frames.
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style; }

protected:
    DWORD m_barStyle = 0;
};

// The Qt widget that places a bar in its frame: the bar's own widget, or the container the
// frame made for it (a tool-bar band or a status-bar strip). Shown and hidden with the bar.
QWidget* BarContainerWidget(const CWnd* bar);
