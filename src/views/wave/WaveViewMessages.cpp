// CWaveView: the wheel and the keys. Scrolling input that would pass an end is clamped;
// without an active time scroll bar the keys and the plain wheel do nothing.
#include <algorithm>

#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {
constexpr UINT_PTR kAutoScrollTimer = 1005;
constexpr int kLinePixels = 100;
}  // namespace

void CWaveView::ScrollLines(int code) {
    if (!IsTimeScrollActive()) return;
    const ZoomStep z = m_zoom.At(m_timeMag);
    const std::int64_t n = std::max(1, z.n), d = std::max(1, z.d);
    const std::int64_t page = ScreenWidthInSamples();
    std::int64_t pos = m_scroll;
    switch (code) {
    case SB_LINELEFT: pos -= kLinePixels * n / d; break;
    case SB_LINERIGHT: pos += kLinePixels * n / d; break;
    case SB_PAGELEFT: pos -= page; break;
    case SB_PAGERIGHT: pos += page; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = m_count - 1; break;
    default: return;
    }
    const std::int64_t upper = std::max<std::int64_t>(0, m_count - 1 - page);
    pos = std::clamp<std::int64_t>(pos, 0, upper);
    if (n > 1) pos = pos / n * n;
    if (pos == m_scroll) return;
    SetTimeScrollPos(pos, -1, 0);
    SyncSiblingPanes();
}

BOOL CWaveView::OnMouseWheel(UINT flags, short delta, CPoint pt) {
    const bool down = delta <= 0;
    const UINT keys = flags & (MK_CONTROL | MK_SHIFT | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (keys == 0) {
        if (!m_autoScroll) ScrollLines(down ? SB_LINERIGHT : SB_LINELEFT);
        else if (IsTimeScrollActive()) m_autoSpeed = std::clamp(m_autoSpeed + (down ? 1 : -1), 0, 13);
    } else if (keys == MK_CONTROL) {
        if (!m_autoScroll) {
            const std::int64_t keep = PointToSample(m_layout.graph[0].CenterPoint().x) - m_marks.dataStart;
            StepTimeZoom(!down, keep, true);
        }
    } else if (keys == MK_LBUTTON) {
        if (IsTimeScrollActive()) {
            m_autoScroll = true;
            m_autoSpeed = down ? 9 : 4;
            if (GetSafeHwnd()) SetTimer(kAutoScrollTimer, 100);
        }
    }
    return CWaveBaseView::OnMouseWheel(flags, delta, pt);
}

void CWaveView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_ESCAPE:
        if (m_operationMode == 5 && GetSelectedComment() && GetCommentEdit()) {
            ApplyEditText(GetSelectedComment());
            DestroyInPlaceEdit();
        }
        m_operationMode = 16;
        m_commentSubKind = 0;
        break;
    case VK_PRIOR: ScrollLines(SB_PAGELEFT); break;
    case VK_NEXT: ScrollLines(SB_PAGERIGHT); break;
    case VK_END: ScrollLines(SB_RIGHT); break;
    case VK_HOME: ScrollLines(SB_LEFT); break;
    case VK_LEFT: ScrollLines(SB_LINELEFT); break;
    case VK_RIGHT: ScrollLines(SB_LINERIGHT); break;
    default: break;
    }
    CWaveBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}
