#pragma once
// The widget of a custom window: it has no look of its own and shows the window's
// retained surface, which OnPaint draws into.
#include <QWidget>

class HostWidget : public QWidget {
public:
    explicit HostWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
