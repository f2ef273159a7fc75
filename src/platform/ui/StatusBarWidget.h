#pragma once
// The status bar's widget: draws its panes with the style's sunken frames and answers
// the pane under the mouse for tips.
#include <QImage>
#include <QWidget>

#include <vector>

#include "platform/base/Geometry.h"

class StatusBarWidget : public QWidget {
public:
    struct Pane {
        unsigned id = 0;
        unsigned style = 0;
        int width = 0;
        QString text;
        QString tip;
        QImage icon;
    };
    explicit StatusBarWidget(QWidget* parent);

    std::vector<Pane> panes;
    // Pane rectangles for the current width: fixed panes at the right, stretching panes
    // sharing what is left.
    std::vector<QRect> PaneRects() const;
    // Where pane i's text goes inside its rectangle: a pane's width is this area, and the
    // padding and borders come on top of it.
    QRect TextRect(size_t i, const QRect& pane) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
