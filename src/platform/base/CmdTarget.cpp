/*
 * Keeps each object's command and update handlers in one vector of inclusive id-range entries and
 * dispatches to them newest first. MapCommand and MapControl wrap an id-less callback, so every
 * entry stores the same callable types. CCmdUI::DoUpdate sends an update through a target and, if
 * nothing answers, can fall back to asking whether a command handler exists. A file-scope pointer
 * holds the application's target.
 */
#include "platform/base/CmdTarget.h"

#include "platform/base/CmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    return DispatchCmdMsg(nID, nCode, pExtra);
}

BOOL CCmdTarget::DispatchCmdMsg(UINT nID, int nCode, void* pExtra) {
    // The newest registration wins, so a derived class can replace a base handler.
    for (auto it = m_cmdMap.rbegin(); it != m_cmdMap.rend(); ++it) {
        if (it->code != nCode || nID < it->first || nID > it->last)
            continue;
        // The flag is cleared before the handler runs. A handler that calls ContinueRouting lets
        // older matching entries answer. If none does, FALSE is returned.
        if (nCode == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            if (!ui)
                return TRUE;
            ui->m_bContinueRouting = FALSE;
            it->update(ui);
            if (ui->m_bContinueRouting)
                continue;
            return TRUE;
        }
        // Any CN_COMMAND with a non-null pExtra is treated as a query and does not run the
        // handler.
        if (nCode == CN_COMMAND && pExtra)
            return TRUE; // a CCmdHandlerQuery: the handler exists
        it->command(nID);
        return TRUE;
    }
    return FALSE;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> fn) {
    MapControl(CN_COMMAND, id, std::move(fn));
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> fn) {
    MapControlRange(CN_COMMAND, first, last, std::move(fn));
}

void CCmdTarget::MapControl(UINT code, UINT id, std::function<void()> fn) {
    // The wrapper discards the id, so single-id and range entries can share one callable type.
    m_cmdMap.push_back({static_cast<int>(code), id, id, [f = std::move(fn)](UINT) { f(); }, {}});
}

void CCmdTarget::MapControlRange(UINT code, UINT first, UINT last, std::function<void(UINT)> fn) {
    m_cmdMap.push_back({static_cast<int>(code), first, last, std::move(fn), {}});
}

void CCmdTarget::MapUpdateUI(UINT id, std::function<void(CCmdUI*)> fn) {
    MapUpdateUIRange(id, id, std::move(fn));
}

void CCmdTarget::MapUpdateUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> fn) {
    m_cmdMap.push_back({CN_UPDATE_COMMAND_UI, first, last, {}, std::move(fn)});
}

namespace {
CCmdTarget* g_appTarget = nullptr;
}

CCmdTarget* AfxGetAppCommandTarget() { return g_appTarget; }
void AfxSetAppCommandTarget(CCmdTarget* target) { g_appTarget = target; }

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target)
        return FALSE;
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this))
        return TRUE;
    // Applies only while no handler has set the enabled state; a negated empty optional is true.
    // The item is enabled exactly when a command handler exists, yet FALSE is still returned.
    if (disableIfNoHandler && !m_enabled) {
        CCmdHandlerQuery query;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &query));
    }
    return FALSE;
}
