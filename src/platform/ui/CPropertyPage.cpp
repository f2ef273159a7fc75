/*
 * Builds one property page as a child window of its sheet from the page's dialog template. The
 * page's own OK, Cancel and key handling defer to the sheet. Validation happens on leaving the
 * page, and OnApply clears the modified flag.
 */
#include "platform/ui/CPropertyPage.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogTemplate.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// UpdateData(TRUE) copies the control values into the page's members and fails when a value fails
// its check.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    m_bModified = FALSE;
    return TRUE;
}

// A page's OK and Cancel come from the sheet; they do not end anything themselves.
void CPropertyPage::OnOK() { OnApply(); }
void CPropertyPage::OnCancel() {}

// Enter and Esc belong to the sheet around the page.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

CString CPropertyPage::GetTabText() const {
    // A caption string id takes precedence, and with neither an id nor a template the tab text is
    // empty.
    if (m_captionId)
        return LoadStringResource(m_captionId);
    const DialogTemplate* tmpl = GetTemplate();
    return tmpl ? tmpl->caption : CString();
}

BOOL CPropertyPage::CreatePage(CWnd* sheet) {
    const DialogTemplate* tmpl = GetTemplate();
    // A page is built once: an existing window, a missing template or a sheet without a widget
    // refuses.
    if (!tmpl || IsWindow() || !sheet || !sheet->GetWidget())
        return FALSE;
    m_pParentWnd = sheet;
    if (!CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), sheet, m_nIDTemplate))
        return FALSE;
    m_kind = WndKind::Dialog;
    // The WM_INITDIALOG handler is mapped before the controls are built and sent only after they
    // exist, so OnInitDialog can reach every control.
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
    BuildDialogControls(this, *tmpl);
    HoldDialogEditHeights(this);
    SendMessage(WM_INITDIALOG);
    return TRUE;
}
