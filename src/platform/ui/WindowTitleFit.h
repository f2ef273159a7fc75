#pragma once
// Window titles that read whole. A window manager draws a top-level window's title in its
// title bar beside the window icon and the window's buttons, and elides what does not fit
// ("5849 ...metra"): a narrow dialog or message box loses the words that tell the user what
// it is about. These widen such a window (never narrow it) until its title fits, up to
// three quarters of the screen's width. UI thread.
#include <QString>

class QGridLayout;
class QMessageBox;
class QSpacerItem;
class QWidget;

// The outer width a window needs for its title bar to show `title` whole: the text at a
// bold face of the application font, a tenth wider for a window manager's own face, and
// room for the window icon, its three buttons and the bar's padding, each about as wide as
// the bar is high. Capped at three quarters of the available screen width.
int TitleFitWidth(const QString& title);

// Adds to `grid` a zero-height row that spans its columns and holds the returned strut; a
// layout that sizes its window from its contents then keeps the window at least as wide
// as the strut.
QSpacerItem* AddTitleStrut(QGridLayout* grid);
// Gives the strut the width that lets `title` (empty: `window`'s title) fit (less `besides`,
// the window's width that lies outside the strut's layout), and has the layout take the
// change.
void FitTitleStrut(QSpacerItem* strut, QWidget* window, int besides, const QString& title = QString());

// A message box sizes itself from its layout at every show: the strut goes into its
// layout, after its text, icon and buttons are set (setting them rebuilds the layout).
void FitMessageBoxToTitle(QMessageBox& box);
