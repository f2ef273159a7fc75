#pragma once
// The common part of the child-frame stand-ins: an MDI child that takes its size from the
// "WindowRect" of its view's profile section (none for the FFT frame) and stores it when
// asked to save its state (0x540) or when it closes.
#include "platform/ui/CMDIFrameWnd.h"

class CStandInChildFrame : public CMDIChildWnd {
    DECLARE_DYNAMIC(CStandInChildFrame)
public:
    explicit CStandInChildFrame(const char* section) : m_section(section) {}
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT OnSaveFrameState(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    void SaveRect();
    const char* m_section; // null: nothing kept
};
