// Every compiled-in dialog template built at the program's font: each control lies inside
// its dialog, and each static text, button and check box shows its whole text.
#include <string>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/StaticLabel.h"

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

// A static text given less room than its text (a template width, a dialog made narrower)
// shows the start of its text and an ellipsis, never a line cut off at its edge that reads
// as another text; its text stays whole, its tool tip shows it, and with room again it
// shows whole.
TEST(DialogTemplate, AStaticTextWithoutRoomEndsInAnEllipsis) {
    EnsureApplication();
    const DialogTemplate* t = FindDialogTemplate(149); // the calculation dialog: a resizable one
    ASSERT_NE(t, nullptr);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(*t, nullptr));
    dlg.ShowWindow(SW_SHOW);
    const CString text = (" <A RECORDING WITH A NAME LONGER THAN ANY DIALOG IS WIDE " + std::string(60, 'X') +
                          ".MEM> : 0s(0) to 16min39.99999s(9999999)").c_str();
    dlg.SetDlgItemText(1552, text);
    auto* label = dynamic_cast<StaticLabel*>(dlg.GetDlgItem(1552)->GetWidget());
    ASSERT_NE(label, nullptr);
    QWidget* root = dlg.GetWidget();
    const QFontMetrics fm(label->font());
    for (int width : {root->minimumWidth(), root->minimumWidth() + 40, 3000}) {
        SCOPED_TRACE(width);
        root->resize(width, root->height());
        PumpFor(10);
        const QString shown = label->ShownText();
        EXPECT_LE(fm.horizontalAdvance(shown), label->contentsRect().width());
        if (fm.horizontalAdvance(label->text()) <= label->contentsRect().width()) {
            EXPECT_EQ(shown, label->text());
        } else {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(label->text().startsWith(shown.chopped(1))) << shown.toStdString();
        }
        EXPECT_EQ(dlg.GetDlgItem(1552)->GetWindowText(), text);
    }
    root->resize(root->minimumWidth(), root->height());
    PumpFor(10);
    EXPECT_TRUE(label->ShownText().endsWith(QChar(0x2026))) << "the least width is narrower than the text";
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &tip);
    PumpFor(10);
    EXPECT_EQ(QToolTip::text(), label->text());
    QToolTip::hideText();
    dlg.DestroyWindow();
}

// A multi-line field that neither wraps nor scrolls sideways (the measurement dialogs' value
// fields) widens to the longest line the program puts into it: a cut "0d0h 1m39.99" read as
// another time. It never narrows again, and a line the user types does not widen it.
TEST(DialogTemplate, AValueFieldWidensToItsLongestLine) {
    EnsureApplication();
    const DialogTemplate* t = FindDialogTemplate(183); // Time-Axis Cursor
    ASSERT_NE(t, nullptr);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(*t, nullptr));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(10);
    auto* field = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(1003)->GetWidget());
    ASSERT_NE(field, nullptr);
    const int before = field->width();
    auto room = [&] {
        return field->viewport()->width() - 2 * static_cast<int>(field->document()->documentMargin());
    };
    const QFontMetrics fm(field->font());
    dlg.SetDlgItemText(1003, "0d0h 1m39.9999s\r\n[10mHz]");
    PumpFor(10);
    EXPECT_LE(fm.horizontalAdvance("0d0h 1m39.9999s"), room());
    const int widened = field->width();
    EXPECT_GE(widened, before);
    dlg.SetDlgItemText(1003, "0s\r\n[---Hz]");
    PumpFor(10);
    EXPECT_EQ(field->width(), widened) << "a field does not narrow with a shorter text";
    // A long first line of the date notation, in another field.
    auto* a = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(1001)->GetWidget());
    ASSERT_NE(a, nullptr);
    dlg.SetDlgItemText(1001, "2025/6/12 9:31:39.99999999\r\n[---Hz]");
    PumpFor(10);
    EXPECT_LE(QFontMetrics(a->font()).horizontalAdvance("2025/6/12 9:31:39.99999999"),
              a->viewport()->width() - 2 * static_cast<int>(a->document()->documentMargin()));
    dlg.DestroyWindow();
}
