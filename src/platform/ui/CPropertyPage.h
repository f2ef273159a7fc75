#pragma once
// CPropertyPage: one page of a property sheet, built from its dialog template as a child
// window inside the sheet's tab control. It is created when first shown; OnSetActive and
// OnKillActive (which validates with UpdateData) run as the user changes pages.
#include "platform/ui/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive();
    // FALSE keeps the page (a value failed its check).
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void SetModified(BOOL changed = TRUE) { m_bModified = changed; }
    BOOL IsModified() const { return m_bModified; }
    // The tab text: the caption string when given, else the template's caption.
    CString GetTabText() const;

    // Builds the page inside the sheet (called by the sheet), or as a child dialog of an
    // ordinary dialog that places it itself.
    BOOL CreatePage(CWnd* sheet);

private:
    UINT m_captionId;
    BOOL m_bModified = FALSE;
};
