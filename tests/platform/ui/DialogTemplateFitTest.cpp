// Every compiled-in dialog template built at the program's font: each control lies inside
// its dialog, and each static text, button and check box shows its whole text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The room a control's text needs, by Qt's own measure of the control kind; 0 for a control
// that shows no text of its template.
QSize TextNeed(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().isEmpty() || label->wordWrap() ? QSize() : label->minimumSizeHint();
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        // The text between the button's margins and frame; the style's least button width
        // of its size hint is a look, not the text's need.
        if (push->text().isEmpty())
            return QSize();
        const QStyle* style = push->style();
        const int edge = style->pixelMetric(QStyle::PM_ButtonMargin) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        return push->fontMetrics().size(Qt::TextShowMnemonic, push->text()) + QSize(edge, 0);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        // The title over the frame's corner rounding on both sides.
        const QFontMetrics fm(group->font());
        return QSize(fm.horizontalAdvance(group->title()) + 2 * fm.averageCharWidth(), fm.height());
    }
    return QSize();
}

} // namespace

TEST(DialogTemplate, EveryControlLiesInsideItsDialogAndShowsItsText) {
    EnsureApplication();
    const auto& templates = AllDialogTemplates();
    ASSERT_GT(templates.size(), 50u);
    const QString shots = QString(TestOutputDir()) + "/dialog-templates";
    QDir().mkpath(shots);
    for (const DialogTemplate& t : templates) {
        SCOPED_TRACE("dialog " + std::to_string(t.id) + " \"" + std::string(t.caption.GetString()) + "\"");
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        dlg.ShowWindow(SW_SHOW);
        PumpFor(5);
        QWidget* root = dlg.GetWidget();
        const QRect inside = root->rect();
        for (const auto& child : dlg.m_ownedChildren) {
            QWidget* w = child->GetWidget();
            if (!w || w->isHidden())
                continue;
            const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
            const std::string name = "control " + std::to_string(child->GetDlgCtrlID()) + " \"" +
                                     std::string(child->GetWindowText().GetString()) + "\"";
            EXPECT_TRUE(inside.contains(at)) << name << " at " << at.x() << "," << at.y() << " "
                                             << at.width() << "x" << at.height() << " in "
                                             << inside.width() << "x" << inside.height();
            const QSize need = TextNeed(w);
            EXPECT_GE(w->width(), need.width()) << name;
            EXPECT_GE(w->height(), std::min(need.height(), w->fontMetrics().height())) << name;
        }
        root->grab().save(QString("%1/%2.png").arg(shots).arg(t.id));
        dlg.DestroyWindow();
    }
}

// A multi-line edit without a scroll bar shows the lines its template gives and no more: a
// taller dialog leaves it at their height and the list below takes the room. One with a
// scroll bar, and a list, may grow.
TEST(DialogTemplate, AMultiLineEditWithoutAScrollBarKeepsTheHeightOfItsLines) {
    EnsureApplication();
    std::vector<std::string> errors;
    const auto dialogs = ParseDialogTemplates(R"(
dialog 900 "Heights" resizable=1
  edit 901 "" at 0 0 multiline readonly height=2
  edit 902 "" at 0 1 multiline height=2
  edit 903 "" at 0 2 multiline vscroll height=3
  listbox 904 at 1 0 1 3
  rowstretch 0 1
  rowstretch 1 1
end
)",
                                              &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(dialogs.size(), 1u);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(dialogs[0], nullptr));
    dlg.ShowWindow(SW_SHOW);
    QWidget* root = dlg.GetWidget();
    root->resize(root->width(), root->height() + 400);
    PumpFor(5);
    const int lineSpacing = QFontMetrics(dlg.GetDlgItem(901)->GetWidget()->font()).lineSpacing();
    for (const int id : {901, 902}) {
        SCOPED_TRACE(id);
        QWidget* w = dlg.GetDlgItem(id)->GetWidget();
        EXPECT_EQ(w->height(), 2 * lineSpacing + 8);
        EXPECT_EQ(w->maximumHeight(), w->minimumHeight());
    }
    EXPECT_GT(dlg.GetDlgItem(903)->GetWidget()->height(), 3 * lineSpacing + 8 + 100);
    EXPECT_GT(dlg.GetDlgItem(904)->GetWidget()->height(), 6 * lineSpacing + 100);
    dlg.DestroyWindow();
}
