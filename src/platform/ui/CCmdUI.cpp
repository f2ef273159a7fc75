#include "platform/ui/CCmdUI.h"

#include "platform/ui/CCmdTarget.h"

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
