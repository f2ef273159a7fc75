/*
 * Implements a spin control: the widget holds a range, a position, a number base and an optional
 * buddy, and paints two arrow halves. Step is the single path taken by arrow presses, timer
 * repeats and the buddy's Up and Down keys. It takes the buddy's number as the current position,
 * lets the parent refuse or change the step through UDN_DELTAPOS, clamps or wraps the result,
 * writes it back to the buddy, and sends WM_VSCROLL or WM_HSCROLL with SB_THUMBPOSITION. Releasing
 * the arrow sends SB_ENDSCROLL. The range may be inverted (lower above upper): every clamp works
 * on the min and max of the two ends.
 */
#include "platform/ui/UpDownWidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiText.h"

UpDownWidget::UpDownWidget(DWORD style, QWidget* parent)
    : QWidget(parent), m_style(style), m_repeat(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The first timeout arrives 400 ms after the press, because mousePressEvent starts the timer
    // with 400; from then on repeats come every 60 ms, and the next press sets the 400 ms delay
    // again.
    QObject::connect(m_repeat, &QTimer::timeout, this, [this]() {
        m_repeat->setInterval(60);
        if (m_pressed)
            Step(m_pressed);
    });
}

void UpDownWidget::SetRange(int lower, int upper) {
    // The buddy keeps its text: only arrow clicks and SetPos write it.
    m_lower = lower;
    m_upper = upper;
    // Only the stored position is clamped; for example, with a range of 0 to 10, a position of 50
    // becomes 10.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
}

int UpDownWidget::SetPos(int pos) {
    const int old = m_pos;
    const int lo = std::min(m_lower, m_upper);
    const int hi = std::max(m_lower, m_upper);
    // For a range of 100 to 0, lo is 0 and hi is 100, and asking for 120 gives 100.
    m_pos = std::clamp(pos, lo, hi);
    WriteBuddy();
    return old;
}

int UpDownWidget::Pos() const {
    // With a buddy that shows the number, the buddy's text is the position.
    if ((m_style & UDS_SETBUDDYINT) && m_buddy) {
        if (auto* e = qobject_cast<QLineEdit*>(m_buddy.data())) {
            QString t = e->text();
            t.remove(QLatin1Char(','));
            bool ok = false;
            // Thousands separators are dropped before parsing, so "1,234" reads as 1234; text that
            // fails to parse falls back to the stored position.
            const int v = t.trimmed().toInt(&ok, m_base);
            if (ok)
                return v;
        }
    }
    return m_pos;
}

void UpDownWidget::SetBuddy(QWidget* buddy) {
    // The filter is taken off the old buddy before a new one is set; m_buddy reads null once its
    // widget has been deleted.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    // The key filter is installed only here, and only if the style includes UDS_ARROWKEYS at the
    // time the buddy is set.
    if (m_buddy && (m_style & UDS_ARROWKEYS))
        m_buddy->installEventFilter(this);
}

void UpDownWidget::WriteBuddy() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(m_buddy.data())) {
        // Base 16 writes "0x" followed by at least four zero-padded hex digits; for example, 26
        // becomes "0x001a".
        const QString t = m_base == 16 ? QStringLiteral("0x%1").arg(m_pos, 4, 16, QLatin1Char('0'))
                                       : QString::number(m_pos);
        // The text is set only when it differs from what the buddy already shows.
        if (e->text() != t)
            e->setText(t);
    }
}

bool UpDownWidget::Step(int arrow) {
    CWnd* wnd = CWnd::FromWidget(this);
    // A widget that no CWnd owns does not step at all.
    if (!wnd || wnd->GetWidget() != this)
        return false;
    // Reading the buddy first makes a number the user typed the starting point of the step.
    m_pos = Pos();
    // The up arrow moves towards the upper end of the range, whichever way it runs.
    NMUPDOWN nm;
    nm.iPos = m_pos;
    // For example, with a range of 100 to 0 and a position of 50, the up arrow gives iDelta -1,
    // and the position becomes 49.
    nm.iDelta = m_lower <= m_upper ? arrow : -arrow;
    // The parent may rewrite nm.iDelta, which is then used below; a nonzero return refuses the
    // step.
    if (wnd->NotifyParent(&nm.hdr, UDN_DELTAPOS) != 0)
        return false;
    const int lo = std::min(m_lower, m_upper);
    const int hi = std::max(m_lower, m_upper);
    // The sum is computed in long long, so INT_MAX plus 1 cannot overflow before the range check.
    long long next = static_cast<long long>(m_pos) + nm.iDelta;
    if (next < lo || next > hi) {
        if (m_style & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp<long long>(next, lo, hi);
    }
    // When the position is pinned at an end, moved is false, but the buddy is still written and
    // the scroll message still sent.
    const bool moved = next != m_pos;
    m_pos = static_cast<int>(next);
    WriteBuddy();
    if (CWnd* parent = wnd->GetParent())
        parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(m_pos)),
                            reinterpret_cast<LPARAM>(wnd));
    return moved;
}

QSize UpDownWidget::sizeHint() const {
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // With an indicator height of 13, the vertical control asks for 16 by 26 and the horizontal
    // one for 30 by 19.
    return (m_style & UDS_HORZ) ? QSize(2 * h + 4, h + 6) : QSize(std::max(h, 16), 2 * h);
}

void UpDownWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool horz = m_style & UDS_HORZ;
    QRect first = rect(), second = rect();
    if (horz) {
        first.setWidth(width() / 2);
        second.setLeft(width() / 2);
    } else {
        first.setHeight(height() / 2);
        second.setTop(height() / 2);
    }
    // first: up (or left), second: down (or right)
    const QStyle::PrimitiveElement arrows[2] = {
        horz ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp,
        horz ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown};
    const QRect parts[2] = {first, second};
    // Vertically, +1 (up) is the first half; horizontally, +1 (right) is the second half; with no
    // arrow held, no part is shown pressed.
    const int pressedPart = m_pressed == 0 ? -1 : (horz ? (m_pressed > 0 ? 1 : 0) : (m_pressed > 0 ? 0 : 1));
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = parts[i];
        opt.state |= i == pressedPart ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
        // The arrow is drawn inset from its bevel by 3 pixels on the sides and 2 pixels at top and
        // bottom.
        opt.rect = parts[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrows[i], &opt, &p, this);
    }
}

void UpDownWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint pt = event->position().toPoint();
    const bool horz = m_style & UDS_HORZ;
    // The upper half or the right half gives +1; for example, at height 20, a press at y 9 is the
    // up arrow.
    m_pressed = horz ? (pt.x() >= width() / 2 ? 1 : -1) : (pt.y() < height() / 2 ? 1 : -1);
    update();
    // One step happens at once, and repeats begin when the timer fires.
    Step(m_pressed);
    m_repeat->start(400);
}

void UpDownWidget::mouseReleaseEvent(QMouseEvent*) {
    // A release with no arrow held, such as after a right-button press, does nothing.
    if (!m_pressed)
        return;
    m_pressed = 0;
    // The timer is stopped together with clearing m_pressed, so no repeat step can come after the
    // release.
    m_repeat->stop();
    update();
    CWnd* wnd = CWnd::FromWidget(this);
    if (wnd && wnd->GetWidget() == this)
        if (CWnd* parent = wnd->GetParent())
            parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                                MAKEWPARAM(SB_ENDSCROLL, static_cast<unsigned>(m_pos)),
                                reinterpret_cast<LPARAM>(wnd));
}

bool UpDownWidget::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the buddy are handled here; returning true consumes Up and Down so that
    // the buddy never sees them.
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
