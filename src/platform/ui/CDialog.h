#pragma once
// CDialog: a dialog built from a template in resources/dialogs (see DialogTemplate.h),
// modal through DoModal or modeless through Create/DestroyWindow. Every template control
// becomes a child window with its id; a member control object takes one over through
// DDX_Control or SubclassDlgItem. Enter clicks the default button (or the focused push
// button), Esc cancels. DoModal passes through the modal hook (ModalHooks.h), so tests drive
// a dialog without a display. User-interface thread only.
#include "platform/base/MessageBox.h"
#include "platform/ui/CWnd.h"

class CDataExchange;
struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Modeless: builds and shows the dialog; false when the template does not exist.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: IDOK, IDCANCEL or what EndDialog was given; -1 when the template is missing.
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    BOOL IsModal() const { return m_bModal; }
    // The result given to EndDialog; -1 while the dialog runs.
    int GetModalResult() const { return m_nModalResult; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // save: controls to members (validating); false when a check failed.
    BOOL UpdateData(BOOL save = TRUE);
    void GotoDlgCtrl(CWnd* ctrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const { return m_defId; }
    // Clicks a button as the user would (BN_CLICKED to this dialog).
    void ClickButton(int id);
    // A dialog keeps itself wide enough for its title; with a text set here, only for that
    // text (the title's fixed part): what a caller appends to it, such as a path, is left to
    // the window manager to shorten. Empty: the whole title.
    void SetTitleFitText(const CString& text);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Where a menu or accelerator command the dialog does not handle goes on: its owner (or
    // the main window), then the application; nCode and pExtra as OnCmdMsg takes them, so
    // that a command and its update handler take the same way. Never OK or Cancel.
    BOOL RouteBeyondDialog(UINT id, int nCode, void* pExtra);
    // OK and Cancel reach OnOK and OnCancel unless a handler of their own is registered.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    void OnClose() override;

    // Modeless creation from a template given directly instead of by id.
    BOOL CreateIndirect(const DialogTemplate& tmpl, CWnd* parent = nullptr);
    // Makes the next DoModal use this template instead of the one of the id; the template
    // must outlive the call.
    void InitModalIndirect(const DialogTemplate* tmpl) { m_pIndirect = tmpl; }
    // The template this dialog is built from (the indirect one when set); null when none.
    const DialogTemplate* GetTemplate() const;

protected:
    QWidget* CreateWidget(QWidget* qtParent) override;
    // Builds the window with its controls and runs OnInitDialog: from the template by
    // default; a property sheet builds its own.
    virtual BOOL BuildWindow(CWnd* parent);
    BOOL BuildFromTemplate(const DialogTemplate& tmpl, CWnd* parent);
    // The steps of building: the empty top-level dialog window, then (after the controls)
    // placement, size and OnInitDialog.
    BOOL CreateDialogWindow(const CString& caption, CWnd* parent);
    void FinishDialogWindow();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    const DialogTemplate* m_pIndirect = nullptr;
    bool m_bModal = false;
    int m_nModalResult = -1;
    DWORD m_defId = IDOK;
};
