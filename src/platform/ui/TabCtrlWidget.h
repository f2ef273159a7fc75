#pragma once
// The tab control's widget: a QTabBar whose tabs keep an image index and a datum, and
// whose selection changes by the user go through the parent's consent.
#include <QTabBar>

#include "platform/base/Types.h"

class CImageList;
class CWnd;

class TabCtrlWidget : public QTabBar {
public:
    TabCtrlWidget(DWORD style, QWidget* parent);
    CWnd* Wnd() const;
    // A user's change to index: TCN_SELCHANGING, then TCN_SELCHANGE. False when refused.
    bool UserSelect(int index);
    void RefreshIcon(int index);
    // TCS_BOTTOM: the tabs sit along the bottom edge of the control, below its display area.
    void SetStyle(DWORD style);
    bool AtBottom() const { return m_bottom; }
    // Height of the tab row.
    int TabRowHeight() const;

    CImageList* images = nullptr;
    int minTabWidth = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Offset of the tab row from the top of the control.
    int RowOffset() const { return m_bottom ? std::max(0, height() - TabRowHeight()) : 0; }
    bool m_bottom = false;
};
