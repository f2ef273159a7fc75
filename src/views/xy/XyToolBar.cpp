/*
 * Gives the X-Y frame its tool bar with the fixed ids and style.
 */
#include "views/xy/XyToolBar.h"

BOOL CXyToolBar::Create(CWnd* frame) { return CToolBarEx::Create(frame, kBarId, kResourceId, kBarStyle); }
