/*
 * Only what some handler set reaches the action. A check makes the action checkable, and unset
 * fields leave it as it was.
 */
#include "platform/ui/CCmdUI.h"

#include <QAction>

#include "platform/ui/UiText.h"

void ApplyCmdUI(const CCmdUI& ui, QAction* action, bool applyText) {
    if (ui.m_enabled)
        action->setEnabled(*ui.m_enabled);
    if (ui.m_check) {
        action->setCheckable(true);
        action->setChecked(*ui.m_check != 0);
    }
    if (applyText && ui.m_text)
        action->setText(ToQString(*ui.m_text));
}
