#pragma once
// StaticLabel: the widget of a static text control. A QLabel that never shows a line of
// text cut off at its edge, where a cut number reads as another number: a single line wider
// than the control (a template gave it less room than its text asks for, or the user made
// its dialog narrower) is drawn shortened with an ellipsis at its end, and its whole text
// is then its tool tip. The control's text stays whole (GetWindowText, Copy). UI thread.
#include <QLabel>

class StaticLabel : public QLabel {
public:
    explicit StaticLabel(QWidget* parent);

    // What the control shows of its text: the text, or its shortened form.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the text has inside the frame, margins and indent.
    int TextWidth() const;
    bool Shortened() const;
};
