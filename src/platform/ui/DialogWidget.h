#pragma once
// The Qt side of a dialog window: a QDialog whose own accept/reject (title-bar close, Qt's
// keyboard handling) turn into the dialog's OK and Cancel commands.
#include <QDialog>

class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent);
    void accept() override;
    void reject() override;
};
