#pragma once
// CCmdUI (base layer) and how a menu item or tool-bar button takes what its handlers set.
#include "platform/base/CmdUI.h"

class QAction;

// Gives the item's action what the handlers set: enabled and check, and with applyText the
// text (a menu shows it; a tool-bar button keeps its own).
void ApplyCmdUI(const CCmdUI& ui, QAction* action, bool applyText);
