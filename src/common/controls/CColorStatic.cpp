/*
 * Paints a static field itself: OnPaint hands its client rectangle to Draw. Draw fills the
 * background, then either writes the window text in the text colour, wrapped at words and aligned
 * by the static's SS_ style, or draws a waveform with a one-pixel pen of the text colour. The
 * mode, colours and text are read afresh on each paint.
 */
#include "common/controls/CColorStatic.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CPaintDC.h"

CColorStatic::CColorStatic()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crBack(GetSysColor(COLOR_WINDOW)) {}

BOOL CColorStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // A window of its own so that it paints every pixel itself.
    return CWnd::Create(nullptr, text, style | WS_CHILD, rect, parent, id);
}

void CColorStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}

void CColorStatic::Draw(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, m_crBack);
    if (m_nMode == ModeText) {
        CFont* font = GetFont() ? GetFont() : CStockObjects::Font(DEFAULT_GUI_FONT);
        if (font)
            dc->SelectObject(font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_crText);
        const DWORD align = GetStyle() & SS_TYPEMASK;
        UINT format = DT_WORDBREAK | DT_NOPREFIX;
        format |= align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        CRect text = client;
        dc->DrawText(GetWindowText(), &text, format);
        return;
    }
    // An unknown mode leaves only the background.
    if (m_nMode < ModeSine || m_nMode > ModeSpikes)
        return;
    CRect r = client;
    // The waveforms keep a 2-pixel margin; a client area too small for that gets only the
    // background.
    r.DeflateRect(2, 2);
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    CPen pen(PS_SOLID, 1, m_crText);
    CPen* old = dc->SelectObject(&pen);
    const int w = r.Width();
    const int mid = r.top + r.Height() / 2;
    std::vector<POINT> pts;
    if (m_nMode == ModeSine) {
        // 8π·x/w gives four full periods across the width. The amplitude (h - 1)/2 keeps the peaks
        // inside: for h = 21, y runs from mid - 10 to mid + 10, which is top to top + 20.
        const double amp = (r.Height() - 1) / 2.0;
        for (int x = 0; x <= w; ++x)
            pts.push_back({r.left + x, mid - static_cast<LONG>(std::lround(
                                                 amp * std::sin(8 * std::numbers::pi * x / w)))});
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    } else {
        // Four slots of a quarter of the width; each pulse or spike sits in its middle half.
        const int bottom = r.bottom - 1;
        for (int i = 0; i < 4; ++i) {
            // Example: for w = 80, slot 0 has x0 = left, a = left + 5 and b = left + 15. A pulse
            // is high from a to b, and a spike peaks at c = left + 10.
            const int x0 = r.left + i * w / 4;
            const int a = x0 + w / 16, b = x0 + 3 * w / 16;
            if (m_nMode == ModePulses) {
                pts.push_back({x0, bottom});
                pts.push_back({a, bottom});
                pts.push_back({a, r.top});
                pts.push_back({b, r.top});
                pts.push_back({b, bottom});
            } else {
                const int c = (a + b) / 2;
                pts.push_back({x0, mid});
                pts.push_back({c - 1, mid});
                pts.push_back({c, r.top});
                pts.push_back({c + 1, mid});
            }
        }
        // The trace ends on the baseline at the right edge.
        pts.push_back({r.right, m_nMode == ModePulses ? bottom : mid});
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    dc->SelectObject(old);
}
