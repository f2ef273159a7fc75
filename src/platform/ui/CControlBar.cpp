/*
 * Walks up a bar's parents to find its frame, and picks the widget that places a bar in its frame.
 */
#include "platform/ui/CControlBar.h"

#include "platform/ui/CFrameWnd.h"

CFrameWnd* CControlBar::GetDockingFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

QWidget* BarContainerWidget(const CWnd* bar) {
    QWidget* w = bar ? bar->GetWidget() : nullptr;
    if (!w)
        return nullptr;
    // A non-null container pointer stored on the widget wins; otherwise the widget itself is used.
    const QVariant v = w->property("lmBarContainer");
    if (v.isValid())
        if (auto* c = static_cast<QWidget*>(v.value<void*>()))
            return c;
    return w;
}
