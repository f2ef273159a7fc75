#pragma once
// The up-down (spin) control's widget: two arrow buttons beside a separate buddy window,
// with a 32-bit range and position. An arrow click first asks the parent (UDN_DELTAPOS,
// which may refuse or change the step), then moves the position, writes it into the buddy
// when asked to, and reports it as a scroll message. The state lives here so that any
// CSpinButtonCtrl object can wrap the widget.
#include <QPointer>
#include <QWidget>

#include "platform/base/Types.h"

class QTimer;

class UpDownWidget : public QWidget {
public:
    UpDownWidget(DWORD style, QWidget* parent);

    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    // Clamps to the range; answers the previous position.
    int SetPos(int pos);
    int Pos() const;
    void SetBuddy(QWidget* buddy);
    QWidget* Buddy() const { return m_buddy; }
    void SetBase(int base) { m_base = base == 16 ? 16 : 10; }
    int Base() const { return m_base; }
    DWORD Style() const { return m_style; }
    void SetStyle(DWORD style) { m_style = style; }
    // One arrow click: +1 the up (or right) arrow, -1 the other. True when the position moved.
    bool Step(int arrow);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteBuddy();
    DWORD m_style;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_base = 10;
    int m_pressed = 0; // arrow held down: +1, -1 or 0
    QPointer<QWidget> m_buddy;
    QTimer* m_repeat;
};
