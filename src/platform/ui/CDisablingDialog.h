#pragma once
// CDisablingDialog: a modeless dialog that behaves as a modal one towards its owner (the
// main window unless given): the owner is disabled while the dialog is shown and enabled
// again when the dialog goes or lets it go (a preview the user must reach). Only an owner
// this dialog disabled is enabled again. User-interface thread only.
#include "platform/ui/CDialog.h"
#include "platform/ui/CWndDisabler.h"
#include "platform/ui/NestedLoop.h"

class CDisablingDialog : public CDialog {
public:
    CDisablingDialog() = default;
    ~CDisablingDialog() override;

    // Nothing when the window exists (TRUE); else disables the owner and builds the window
    // from the template; on failure the owner is enabled again and FALSE returned.
    BOOL CreateDisabling(UINT templateId, CWnd* owner = nullptr);
    // Disables the owner again (unless this dialog already did).
    void DisableOwner();
    // Enables the owner and forgets that it was disabled.
    void ReleaseOwner();
    bool OwnerDisabled() const { return m_disabled.Holds(); }
    BOOL DestroyWindow() override;

private:
    // Watched: the owner may go first (the main window closed as the session ends). Kept
    // while the dialog lets it go, for DisableOwner after a preview.
    CWndWatch m_owner;
    CWndDisabler m_disabled;
};
