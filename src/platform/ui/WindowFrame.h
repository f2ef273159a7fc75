#pragma once
// The rectangle of a top-level window, frame included. Qt places a top-level widget by its
// inner geometry, and the window manager puts its frame (title bar and borders) around it;
// the subsystems were written for a platform whose window rectangles include the frame, and
// store and restore such rectangles. These functions translate both ways, so that what a
// window reports, set again, puts it back in the same place at the same size.
//
// Qt learns a window's frame only when the window manager has framed it, once it is shown.
// Until then the margins last seen on a framed window in the normal state stand in (none
// before the first), and a place or size set meanwhile is set again, with the window's own
// margins, as soon as it shows: unless other code has placed or sized the widget since. A
// window that first shows maximised or minimised is framed in the normal state only when it
// is restored: it asks the window manager for its margins before it shows (KeepNormalFrame),
// of the X server it shows on, and waits for nothing; the answer is taken when it comes.
// User-interface thread only.
#include <QMargins>
#include <QRect>

class QWidget;

// Follows a top-level widget from now on, so that its frame is learnt as it first shows
// (the window layer calls it for every top-level window it wraps).
void WatchWindowFrame(QWidget* top);
// The frame rectangle of a top-level widget.
QRect GetWindowFrameRect(const QWidget* top);
// Places a top-level widget by its frame rectangle: its position when `move`, its size when
// `size`. A size equal to the frame size that GetWindowFrameRect reports keeps the inner size.
void SetWindowFrameRect(QWidget* top, const QRect& frame, bool move = true, bool size = true);
// Before a top-level widget leaves the normal state (maximised or minimised): it keeps the
// frame rectangle asked for last (or the one it reports) for its restore. A window not mapped
// yet has its inner geometry from margins that only stand in: it asks the window manager for
// its own and returns at once. They serve from the answer on, and a restore by the user or the
// program puts the window around them; until the answer comes, the stand-in serves.
void KeepNormalFrame(QWidget* top);
// The frame rectangle of the normal state: where a maximised or minimised window goes back
// to. It is the one the program set last, until the window manager moves or sizes the window
// in the normal state: so it reads back at once, whenever the manager answers.
QRect GetNormalFrameRect(const QWidget* top);
// Sets the frame rectangle of the normal state. A window shown maximised or minimised keeps it
// and takes it when it is restored, by the user or by the program: nothing is asked of the
// window manager now. False where the layer does not follow the window's frame (no X): the
// caller places the window itself.
bool SetNormalFrameRect(QWidget* top, const QRect& frame);
// The frame's margins in the normal state: the window's own once known, else the stand-in.
QMargins GetWindowFrameMargins(const QWidget* top);
