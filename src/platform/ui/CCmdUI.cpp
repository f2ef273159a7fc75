#include "platform/ui/CCmdUI.h"

#include <QAction>

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/UiText.h"

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target)
        return FALSE;
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this))
        return TRUE;
    if (disableIfNoHandler && !m_enabled) {
        CCmdHandlerQuery query;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &query));
    }
    return FALSE;
}

void CCmdUI::ApplyTo(QAction* action, bool applyText) const {
    if (m_enabled)
        action->setEnabled(*m_enabled);
    if (m_check) {
        action->setCheckable(true);
        action->setChecked(*m_check != 0);
    }
    if (applyText && m_text)
        action->setText(ToQString(*m_text));
}
