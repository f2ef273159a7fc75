// CWaveView: its own time scroll bar (control 20001) below the time axis. The bar's integer
// range maps the 64-bit scroll origin (TimeScrollBarState.unit samples per bar unit).
#include <algorithm>

#include "platform/ui/CScrollBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "views/wave/WaveScrollBar.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {
constexpr UINT kTimeScrollBarId = 20001;
constexpr int kLineStep = 100;  // pixels per line at 1:1
}  // namespace

// Creates the bar only once: a call while its window exists returns at once. If Create fails the
// pointer is reset, so the place, update and scroll methods find no bar and return early.
void CWaveView::CreateTimeScrollBar() {
    if (m_timeBar && m_timeBar->GetSafeHwnd()) return;
    m_timeBar = std::make_unique<CScrollBar>();
    CRect client;
    GetClientRect(&client);
    // Zero high until the layout places it.
    const CRect r(0, 0, std::max(0, client.Width() - 1), 0);
    if (!m_timeBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, r, this, kTimeScrollBarId)) m_timeBar.reset();
}

// Sets the bar under the first graph and as wide as it. It sits three pixels below the time axis
// when that is shown, otherwise below the range bar. The sheet tab is placed after the bar.
void CWaveView::PlaceTimeScrollBar() {
    if (!m_timeBar) return;
    const CRect& g = m_layout.graph[0];
    const int top = (m_style.time ? m_layout.timeAxis.bottom : m_layout.rangeBar.bottom) + 3;
    m_timeBar->MoveWindow(g.left, top, g.Width(), CScrollBar::HorzBarHeight(), FALSE);
    PlaceSheetTab();
}

// The bar state is rebuilt even when there is no bar window, because OnHScroll reads it. Range,
// page and position are pushed only while the state is active. The bar shows only when the state
// is active and the style asks for it, and ShowScrollBar runs only when that differs from its
// current visibility.
void CWaveView::UpdateTimeScrollBar() {
    m_timeBarState = MakeTimeScrollBar(GetDisplayCount(), m_scroll, m_layout.horizontalDivisions, m_pxPerDiv, m_zoom.At(m_timeMag));
    if (!m_timeBar) return;
    const bool shown = m_timeBarState.active && m_style.showTimeScrollBar;
    if (m_timeBarState.active) {
        m_timeBar->SetPageSize(std::max(1, m_timeBarState.page));
        m_timeBar->SetScrollRange(0, m_timeBarState.rangeMax, FALSE);
        m_timeBar->SetScrollPos(m_timeBarState.pos, TRUE);
    }
    if (shown != (m_timeBar->IsWindowVisible() != FALSE)) m_timeBar->ShowScrollBar(shown);
}

void CWaveView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // Scroll messages from any other bar go to the base view.
    if (!bar || !m_timeBar || bar != m_timeBar.get()) {
        CWaveBaseView::OnHScroll(code, pos, bar);
        return;
    }
    if (m_composing || !m_timeBarState.active || code == SB_ENDSCROLL) return;
    TimeScrollInput in;
    in.code = code;
    in.origin = m_scroll;
    // During a thumb drag only the track position moves; GetScrollPos still holds the position
    // from before the drag.
    const int barPos = code == SB_THUMBTRACK ? m_timeBar->GetTrackPos() : m_timeBar->GetScrollPos();
    // Bar units become a 64-bit sample origin through the state's unit.
    in.track = ScrollBarToOrigin(m_timeBarState, barPos);
    in.count = GetDisplayCount();
    in.divisions = m_layout.horizontalDivisions;
    in.pixelsPerDivision = m_pxPerDiv;
    in.zoom = m_zoom.At(m_timeMag);
    in.lineStep = kLineStep;
    const std::int64_t target = TimeScrollTarget(in);
    // The view moves and follows only when the target differs from the current origin.
    if (target != m_scroll) {
        SetTimeScrollPos(target, -1, 0);
        FollowScroll();
    }
    // The bar shows the view's origin, whatever step the bar took by itself.
    m_timeBar->SetScrollPos(static_cast<int>(std::clamp<std::int64_t>(m_scroll / m_timeBarState.unit, 0, m_timeBarState.rangeMax)), TRUE);
}
