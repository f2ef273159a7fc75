/*
 * Adds a caption strip above the client area and a thin frame on the other sides by taking their
 * space in WM_NCCALCSIZE and painting them in WM_NCPAINT after the default painting. The
 * constructor's caption font sets the strip height. Activation handlers record m_active and call
 * RepaintCaption, which sends WM_NCPAINT so DrawCaption paints in the active or inactive colours.
 * WM_NCHITTEST turns hits on the added area into client hits.
 */
#include "views/base/ScrollViewEx.h"

#include <cstdlib>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CWindowDC.h"
#include "platform/ui/NonClientMetrics.h"

IMPLEMENT_DYNAMIC(CScrollViewEx, CScrollView)

namespace {
constexpr int kColorActiveCaption = 2;
constexpr int kColorInactiveCaption = 3;
constexpr int kColorCaptionText = 9;
constexpr int kColorInactiveCaptionText = 19;
} // namespace

CScrollViewEx::CScrollViewEx() {
    LOGFONT lf;
    // The strip is the font's character height plus 4, e.g. lfHeight -12 gives 16; if the font
    // cannot be got or created, the field keeps its initial 15 and no font is selected when
    // drawing.
    if (GetCaptionLogFont(lf) && m_captionFont.CreateFontIndirect(&lf))
        m_captionHeight = std::abs(static_cast<int>(lf.lfHeight)) + 4;
}

CScrollViewEx::~CScrollViewEx() = default;

int CScrollViewEx::OnCreate() {
    const int result = CScrollView::OnCreate();
    // Called after the base creation has made the window, so the strip and frame insets apply from
    // the window's first sizing.
    RecalcNonClient();
    return result;
}

void CScrollViewEx::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    // A zero extent in MM_TEXT mapping gives the view no scroll range to begin with.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CScrollViewEx::RepaintCaption() {
    // Sent rather than posted, so the strip is redrawn before this returns; nothing happens with
    // the strip turned off or before the window exists.
    if (m_captionHeight > 0 && IsWindow()) SendMessage(WM_NCPAINT, 0);
}

void CScrollViewEx::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    m_active = bActivate != FALSE;
    RepaintCaption();
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CScrollViewEx::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {
    // On frame activation only the flag changes; the strip is repainted here only when the frame
    // goes inactive.
    m_active = nState != WA_INACTIVE;
    if (nState == WA_INACTIVE) RepaintCaption();
    CScrollView::OnActivateFrame(nState, pFrameWnd);
}

void CScrollViewEx::SetCaptionText(const char* text) {
    m_captionText = text ? text : "";
    RepaintCaption();
}

LRESULT CScrollViewEx::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCALCSIZE: {
        // Default computes the standard client rectangle first; the insets are then cut from it.
        // Nonzero wParam means lParam holds NCCALCSIZE_PARAMS. Example: a 200 x 100 client with
        // height 15 and border 2 becomes left +2, right -2, top +15, bottom -2, i.e. 196 x 83.
        const LRESULT result = Default();
        if (m_captionHeight >= 1 && wParam && lParam) {
            RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            r.top += m_captionHeight;
            r.left += m_borderWidth;
            r.right -= m_borderWidth;
            r.bottom -= m_borderWidth;
        }
        return result;
    }
    case WM_NCPAINT: {
        // The default frame is painted first so the strip and frame are drawn over it.
        Default();
        if (m_captionHeight < 1) return 0;
        // The window's own extent: a top-level window's rectangle would add the desktop's frame.
        const QImage& surface = GetWindowSurface();
        const CRect window(0, 0, surface.width(), surface.height());
        CWindowDC dc(this);
        if (dc.GetSafeHdc()) DrawCaption(&dc, &window);
        return 0;
    }
    case WM_NCHITTEST: {
        const LRESULT hit = Default();
        // The strip lies outside the standard frame's regions, so the default reports HTNOWHERE
        // there; returning HTCLIENT delivers those mouse messages as client input. Other results
        // are passed on masked to their low 16 bits.
        if (m_captionHeight > 0 && hit == HTNOWHERE) return HTCLIENT;
        return hit & 0xFFFF;
    }
    default:
        return CScrollView::WindowProc(msg, wParam, lParam);
    }
}

void CScrollViewEx::DrawCaption(CDC* dc, const RECT* windowRect) {
    const CRect wr(*windowRect);
    // Example for a 200 x 100 window with height 15 and border 2: strip (0,0,200,15), left
    // (0,15,2,100), right (198,15,200,100), bottom (0,98,200,100), all in the one brush.
    const int w = wr.Width(), h = wr.Height(), ch = m_captionHeight, b = m_borderWidth;
    CBrush brush(GetSysColor(m_active ? kColorActiveCaption : kColorInactiveCaption));
    // The font is selected only when created, and restored at the end only if it was selected.
    CFont* oldFont = m_captionFont.GetSafeHandle() ? dc->SelectObject(&m_captionFont) : nullptr;
    CRect strip(0, 0, w, ch);
    dc->FillRect(&strip, &brush);
    if (m_showText) {
        dc->SetTextColor(GetSysColor(m_active ? kColorCaptionText : kColorInactiveCaptionText));
        // Transparent mode lets the strip's fill show behind the text; the previous mode is put
        // back afterwards.
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CRect text = strip;
        text.left += m_textMargin;
        // DT_VCENTER works only together with DT_SINGLELINE; it centres the text in the strip's
        // height.
        dc->DrawText(m_captionText, &text, DT_SINGLELINE | DT_VCENTER);
        dc->SetBkMode(oldMode);
    }
    const CRect left(0, ch, b, h), right(w - b, ch, w, h), bottom(0, h - b, w, h);
    dc->FillRect(&left, &brush);
    dc->FillRect(&right, &brush);
    dc->FillRect(&bottom, &brush);
    if (oldFont) dc->SelectObject(oldFont);
}
