#pragma once
// A control's background by its enabled state, as a parent's WM_CTLCOLOR answer gives it:
// one colour while the control is enabled and another while it is disabled. The control
// keeps both and switches by itself when it is enabled or disabled.
#include "platform/gdi/GdiTypes.h"

class CWnd;

void SetStateBackground(CWnd* control, COLORREF enabled, COLORREF disabled);
// The edit boxes' pair: the window colour while enabled, the button face while disabled.
void SetEditStateBackground(CWnd* control);
// The background a control shows in its present state (tests and owner drawing).
COLORREF GetStateBackground(const CWnd* control);
