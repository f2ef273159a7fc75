#pragma once
// CScrollViewEx: the scroll view every waveform view derives from. It paints a caption strip
// in its own non-client area above the client area, and a thin frame on the other three
// sides, in the system's active or inactive caption colours, so that in a split window the
// pane with the focus stands out. Mouse input on the strip reaches the view as client input
// (negative y). User-interface thread only.
#include "platform/base/CString.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/CScrollView.h"

class CScrollViewEx : public CScrollView {
    DECLARE_DYNAMIC(CScrollViewEx)
public:
    CScrollViewEx();
    ~CScrollViewEx() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;
    int OnCreate() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Paints strip and frame; windowRect gives the window's size (its position is unused).
    virtual void DrawCaption(CDC* dc, const RECT* windowRect);
    // Sets the strip's text and repaints it.
    void SetCaptionText(const char* text);

    int m_borderWidth = 2;    // frame on the left, right and bottom
    int m_textMargin = 5;     // between the strip's left edge and its text
    int m_captionHeight = 15; // below 1: no strip and no frame
    bool m_active = false;
    bool m_showText = true;
    CString m_captionText;
    CFont m_captionFont;

protected:
    // Repaints the strip when there is one and the window exists.
    void RepaintCaption();
};
