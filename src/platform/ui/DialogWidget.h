#pragma once
// The Qt side of a dialog window: a QDialog whose own accept/reject (title-bar close, Qt's
// keyboard handling) turn into the dialog's OK and Cancel commands. A dialog built from a
// template keeps itself wide enough for its title (WindowTitleFit.h) whenever the title
// changes.
#include <QDialog>
#include <QString>

class QSpacerItem;

class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent);
    void accept() override;
    void reject() override;

    // The strut of the template's grid that holds the width the title needs; `besides` is
    // the dialog's width outside that grid.
    void SetTitleStrut(QSpacerItem* strut, int besides);
    // The part of the title the dialog stays wide enough for; empty: the whole title.
    void SetTitleFitText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    QSpacerItem* m_titleStrut = nullptr;
    int m_besides = 0;
    QString m_fitText;
};
