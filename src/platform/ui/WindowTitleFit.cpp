/*
 * Turns a title's needed outer width into a fixed, zero-height spacer row in a grid layout, whose
 * minimum width then grows to it. AddTitleStrut appends the row across all columns; FitTitleStrut
 * sizes it less the width outside the layout, invalidating the layout only on a change.
 * FitMessageBoxToTitle chains both, with the grid's side margins as that outside width.
 */
#include "platform/ui/WindowTitleFit.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include "platform/ui/UiText.h"

int TitleFitWidth(const QString& title) {
    if (title.isEmpty())
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 8;
    // With a font height of 16 the bar is 24, so a title 200 pixels wide needs 220 + 6 × 24 = 364.
    const int width = TextPixelWidth(font, title) * 11 / 10 + 6 * bar;
    int cap = width;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        cap = screen->availableGeometry().width() * 3 / 4;
    return std::min(width, cap);
}

QSpacerItem* AddTitleStrut(QGridLayout* grid) {
    auto* strut = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addItem(strut, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    return strut;
}

void FitTitleStrut(QSpacerItem* strut, QWidget* window, int besides, const QString& title) {
    if (!strut || !window)
        return;
    const int width = std::max(0, TitleFitWidth(title.isEmpty() ? window->windowTitle() : title) - besides);
    if (strut->sizeHint().width() == width)
        return;
    strut->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QLayout* layout = window->layout())
        layout->invalidate();
}

void FitMessageBoxToTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins m = grid->contentsMargins();
    FitTitleStrut(AddTitleStrut(grid), &box, m.left() + m.right());
}
