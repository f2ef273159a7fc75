// CXyView's tool tips: the hit test that makes every point its own tool, the text request
// and the tip window, shown when the widget asks for a tip.
#include <QToolTip>
#include <QWidget>
#include <cstring>

#include "platform/ui/UiText.h"
#include "views/xy/XyView.h"

INT_PTR CXyView::OnToolHitTest(CPoint pt, ToolInfo* ti) const {
    if (!ti || HitTestPart(pt).part == kXyHitNone) return -1;
    ti->wnd = this;
    ti->id = static_cast<INT_PTR>(pt.y) * 65536 + (pt.x & 0xFFFF);
    ti->textCallback = true;
    ti->rect = CRect(pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1);
    ti->flags |= 0x80000000u;
    return ti->id;
}

const char* CXyView::OnToolTipText(CPoint pt) {
    const CString text = GetToolTipText(HitTestPart(pt));
    const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), sizeof m_toolTipText - 1);
    std::memcpy(m_toolTipText, text.GetString(), n);
    m_toolTipText[n] = '\0';
    return m_toolTipText;
}

bool CXyView::ShowToolTipAt(CPoint pt, CPoint global) {
    QWidget* w = GetWidget();
    ToolInfo ti;
    const char* text = OnToolHitTest(pt, &ti) == -1 ? "" : OnToolTipText(pt);
    if (!w || !*text) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(QPoint(global.x, global.y), ToQString(text), w,
                       QRect(ti.rect.left, ti.rect.top, ti.rect.Width(), ti.rect.Height()));
    return true;
}
