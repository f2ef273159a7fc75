#pragma once
// What the measurement tool dialogs share: the time-axis view they read (the active one, or
// the one the active logging view follows), the logging views that follow a time-axis view,
// the value texts of a cursor dialog, the one text writer that leaves an unchanged control
// alone, their context menus, and the opening and closing of their windows with the saved
// placement. UI thread only.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

class CDialog;
class CMenu;
class CWaveView;
class CWnd;

namespace measure {

// The main frame's active time-axis view; with a logging frame active, the time-axis view
// that its logging view follows; null otherwise.
CWaveView* CursorTargetView();

// Time cursor A (0) or B (1), and the search mark, shown in the view.
bool IsTimeCursorShown(CWaveView& view, int ab);
bool IsSearchMarkShown(CWaveView& view);

// Every logging view of the view's document that follows `view` scrolls to the cursor
// (which 0 A, 1 B); with section true they follow the section pair instead.
void FollowLoggingViews(CWaveView& view, int which, bool section);

// Sets a control's text only when it differs (no flicker, no needless repaint); true when
// it was written.
bool SetTextIfChanged(CWnd* dlg, int id, const CString& text);

// A typed position: leading blanks, an optional sign and digits (anything after them is
// ignored), saturating at the 64-bit ends; then `offset` added saturating. False when the
// text holds no digit.
bool ParseTypedPosition(const char* text, std::int64_t offset, std::int64_t& out);

// The window of a modeless tool dialog from its template, unless it is open already.
BOOL CreateOnce(CDialog& dlg, UINT templateId, CWnd* parent);
// Closes an open tool dialog: its rectangle goes to the profile under section/key and its
// controls' values are taken before the window goes.
void CloseSavingPlacement(CDialog& dlg, const char* section, const char* key);
// The popup of a loaded menu whose item text is `name`; null when there is none.
CMenu* FindPopup(CMenu& menu, const char* name);
// Where a dialog's context menu opens: at the mouse's screen point, or for the keyboard's
// (-1, -1) at the dialog's client point (5, 5).
CPoint ContextMenuPoint(const CWnd& dlg, CPoint screenPt);
// Moves a new dialog to the position saved under section/key, keeping the template's size.
void RestorePosition(CDialog& dlg, const char* section, const char* key);

}  // namespace measure
