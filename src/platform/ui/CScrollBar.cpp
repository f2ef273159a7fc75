/*
 * Maps the scroll-bar calls onto the QScrollBar behind the window's widget, and answers zeros or
 * does nothing when that widget is not a QScrollBar. Our maximum is the last position the page
 * covers, while Qt's maximum is the last thumb position. The widget property "lmMax" therefore
 * keeps our maximum, and SetScrollRange turns it into Qt's range with the current page step.
 * SetPageSize re-applies the range, so the two stay in step whichever of them is called last. The
 * setters do their work inside a QuietScope on the bar.
 */
#include "platform/ui/CScrollBar.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/ui/ControlFactory.h"
#include "platform/ui/Messages.h"

namespace {
// qobject_cast answers nullptr for a missing widget or one of another kind, which is what every
// method below tests for.
QScrollBar* Bar(const CWnd* w) { return qobject_cast<QScrollBar*>(w->GetWidget()); }
}  // namespace

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::ScrollBar, nullptr, style, rect, parent, id);
}

// Qt's maximum is the last position the thumb can take (max - page + 1 of ours); our
// maximum is the last position the page covers.
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL) {
    auto* b = Bar(this);
    if (!b) return;
    QuietScope quiet(b);
    // Stored first, because Qt's maximum no longer holds it; GetScrollRange and SetPageSize read
    // it back from here.
    b->setProperty("lmMax", maxPos);
    // Example: min 0, max 99, page 10 gives Qt maximum 90, and the thumb's last value shows
    // 90..99. A page larger than the range (max 5, page 10 gives -4) is raised to minPos, leaving
    // Qt an empty range. The sum is done in 64 bits so that extreme ints cannot overflow.
    const long long last = std::max<long long>(minPos, static_cast<long long>(maxPos) - b->pageStep() + 1);
    b->setRange(minPos, static_cast<int>(last));
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
    auto* b = Bar(this);
    if (minPos) *minPos = b ? b->minimum() : 0;
    // An unset property converts to 0, so a bar whose range was never set reports maximum 0.
    if (maxPos) *maxPos = b ? b->property("lmMax").toInt() : 0;
}

void CScrollBar::SetPageSize(int page) {
    auto* b = Bar(this);
    if (!b) return;
    QuietScope quiet(b);
    b->setPageStep(std::max(1, page));
    // Qt's maximum depends on the page, so the range is re-applied with the stored maximum.
    SetScrollRange(b->minimum(), b->property("lmMax").toInt(), FALSE);
}

int CScrollBar::GetPageSize() const {
    auto* b = Bar(this);
    return b ? b->pageStep() : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
    auto* b = Bar(this);
    if (!b) return 0;
    QuietScope quiet(b);
    const int old = b->value();
    // QAbstractSlider clamps the value to its range, so a position past max - page + 1 lands on
    // the last thumb position.
    b->setValue(pos);
    return old;
}

int CScrollBar::GetScrollPos() const {
    auto* b = Bar(this);
    return b ? b->value() : 0;
}

int CScrollBar::GetTrackPos() const {
    auto* b = Bar(this);
    return b ? b->sliderPosition() : 0;
}

void CScrollBar::ShowScrollBar(BOOL show) { ShowWindow(show ? SW_SHOW : SW_HIDE); }

void CScrollBar::Act(UINT code, int pos) {
    auto* b = Bar(this);
    if (!b) return;
    switch (code) {
    case SB_LINEDOWN: b->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_LINEUP: b->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_PAGEDOWN: b->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_PAGEUP: b->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_TOP: b->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: b->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case SB_THUMBTRACK:
        // Holding the slider down around the move makes Qt treat it as a drag of the thumb, which
        // is what SB_THUMBTRACK stands for.
        b->setSliderDown(true);
        b->setSliderPosition(pos);
        b->setSliderDown(false);
        break;
    default: break;
    }
}

int CScrollBar::HorzBarHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int CScrollBar::HorzArrowWidth() {
    // Styles without arrow buttons report 0; the bar's own height is the usual square arrow.
    const int w = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Never below 1, so callers that divide by or lay out with the arrow width always get a
    // positive size.
    return std::max(1, w);
}
