/*
 * Builds dialogs from templates and runs them modal or modeless. Building creates an empty
 * top-level window, adds the template controls, sizes the window and sends WM_INITDIALOG; by
 * default this runs a load-direction UpdateData. m_nModalResult stays -1 until EndDialog, which
 * lets Create and DoModal notice a dialog that ended during its own initialisation. Enter, Esc and
 * unhandled menu commands go on to buttons, to the OK/Cancel handlers, or to the owner and then
 * the application.
 */
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "platform/base/MessageBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogWidget.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"
#include "platform/ui/UiText.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

QWidget* CDialog::CreateWidget(QWidget*) {
    // Created without a parent, so the dialog is a top-level window; it is tied to its owner only
    // through the transient parent set in FinishDialogWindow.
    auto* w = new DialogWidget(nullptr);
    w->setSizeGripEnabled(false);
    return w;
}

BOOL CDialog::CreateDialogWindow(const CString& caption, CWnd* parent) {
    m_pParentWnd = parent;
    // The owner is the parent's top-level window, or the main window when there is no parent.
    CWnd* owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    if (!CWnd::CreateEx(0, nullptr, caption.GetString(), WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(), owner, 0))
        return FALSE;
    m_kind = WndKind::Dialog;
    m_widget->setWindowTitle(ToQString(caption));
    m_widget->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Mapping WM_INITDIALOG to the virtual OnInitDialog lets FinishDialogWindow trigger it by
    // sending the message.
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
    return TRUE;
}

void CDialog::FinishDialogWindow() {
    CWnd* owner = GetOwner();
    if (owner && owner->GetWidget() && owner->GetWidget()->window()->windowHandle()) {
        // winId creates the native window, so that windowHandle exists and can take the transient
        // parent.
        m_widget->winId();
        if (m_widget->windowHandle())
            m_widget->windowHandle()->setTransientParent(owner->GetWidget()->window()->windowHandle());
    }
    m_widget->adjustSize();
    HoldDialogEditHeights(this);
    // A nonzero return means OnInitDialog set no focus itself. The first enabled, visible,
    // tab-focusable child then gets it.
    if (SendMessage(WM_INITDIALOG) != 0) {
        // OnInitDialog asked for the default focus: the first control that takes it.
        for (CWnd* child : GetChildren()) {
            QWidget* w = child->GetWidget();
            if (w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !(child->GetStyle() & WS_DISABLED) && (child->GetStyle() & WS_VISIBLE)) {
                GotoDlgCtrl(child);
                break;
            }
        }
    }
}

const DialogTemplate* CDialog::GetTemplate() const {
    return m_pIndirect ? m_pIndirect : FindDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::BuildWindow(CWnd* parent) {
    const DialogTemplate* tmpl = GetTemplate();
    return tmpl ? BuildFromTemplate(*tmpl, parent) : FALSE;
}

BOOL CDialog::BuildFromTemplate(const DialogTemplate& tmpl, CWnd* parent) {
    m_nIDTemplate = tmpl.id;
    if (tmpl.defaultButton)
        m_defId = static_cast<DWORD>(tmpl.defaultButton);
    if (!CreateDialogWindow(tmpl.caption, parent))
        return FALSE;
    BuildDialogControls(this, tmpl);
    FinishDialogWindow();
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (IsWindow())
        return FALSE;
    m_nIDTemplate = templateId;
    m_bModal = false;
    // -1 marks the dialog as running. If OnInitDialog already called EndDialog, the result is set
    // and the window is not shown.
    m_nModalResult = -1;
    if (!BuildWindow(parent ? parent : m_pParentWnd))
        return FALSE;
    if (IsWindow() && m_nModalResult == -1)
        ShowWindow(SW_SHOW);
    return IsWindow();
}

BOOL CDialog::CreateIndirect(const DialogTemplate& tmpl, CWnd* parent) {
    if (IsWindow())
        return FALSE;
    m_bModal = false;
    m_nModalResult = -1;
    if (!BuildFromTemplate(tmpl, parent ? parent : m_pParentWnd))
        return FALSE;
    if (IsWindow() && m_nModalResult == -1)
        ShowWindow(SW_SHOW);
    return IsWindow();
}

INT_PTR CDialog::DoModal() {
    if (IsWindow())
        return -1;
    // The loop lets the rest of the program run: the window the dialog is for (its parent, or
    // one whose handler opened it) may be deleted meanwhile, and the dialog then ends as
    // Cancel. So does a dialog asked for while the run ends.
    CNestedLoop loop(m_pParentWnd);
    // A dialog asked for while the run ends is answered as Cancel without building anything.
    if (loop.Lost())
        return IDCANCEL;
    const CWndWatch self(this);
    m_bModal = true;
    m_nModalResult = -1;
    // A missing template returns -1 and leaves the dialog modeless.
    if (!BuildWindow(m_pParentWnd)) {
        m_bModal = false;
        return -1;
    }
    if (m_nModalResult == -1 && IsWindow()) {
        AfxEnterModalLoop();
        // Leaves the modal state on every way out, including an exception from the handler or from
        // exec.
        struct Leave {
            ~Leave() { AfxLeaveModalLoop(); }
        } leave;
        if (HasModalDialogHandler()) {
            // The modal hook answers instead of a display. Its answer counts only when the dialog
            // object still lives and has not called EndDialog itself.
            const int answer = RunModalDialogHandler(*this);
            if (self.Lives() && m_nModalResult == -1)
                m_nModalResult = answer;
        } else {
            QPointer<QDialog> dlg = static_cast<QDialog*>(m_widget.data());
            // When the loop ends, a dialog that still exists closes as Cancel; QPointer skips the
            // call once the widget is gone.
            loop.SetEnd([dlg] {
                if (dlg)
                    dlg->done(IDCANCEL);
            });
            dlg->setWindowModality(Qt::ApplicationModal);
            CenterWindow();
            CModalReport report(dlg);
            if (!loop.Lost())
                dlg->exec();
            // exec returned without a result from EndDialog, for example through the loop's end
            // callback, so the result is Cancel.
            if (self.Lives() && m_nModalResult == -1)
                m_nModalResult = IDCANCEL;
            // The report gets Cancel whenever the dialog object died or the loop was lost;
            // otherwise it gets the real result.
            report.End(self.Lives() && !loop.Lost() ? m_nModalResult : IDCANCEL);
        }
    }
    // The dialog object itself went with the window that held it: nothing of it is touched.
    if (!self.Lives())
        return IDCANCEL;
    DestroyWindow();
    m_bModal = false;
    if (loop.Lost())
        m_nModalResult = IDCANCEL;
    return m_nModalResult;
}

// The result is stored even when there is no window. A modal dialog ends exec through done only
// while shown; a modeless one is only hidden, not destroyed.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (!IsWindow())
        return;
    if (m_bModal) {
        auto* dlg = static_cast<QDialog*>(m_widget.data());
        if (dlg->isVisible())
            dlg->done(result);
    } else {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check keeps the dialog open, with focus on the control that failed.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() {
    // Closing a dialog's window is its Cancel command.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CDialog::DoDataExchange(CDataExchange*) {}

// Either direction may stop midway at the first failing check; members exchanged before that point
// keep their new values.
BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* ctrl) {
    if (!ctrl || !ctrl->GetWidget())
        return;
    ctrl->SetFocus();
    if (auto* e = qobject_cast<QLineEdit*>(ctrl->GetWidget()))
        e->selectAll();
}

void CDialog::NextDlgCtrl() const {
    if (QWidget* w = QApplication::focusWidget())
        w->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const {
    if (QWidget* w = QApplication::focusWidget())
        w->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
}

// Moves the default flag from the old button to the new one. An id that is not a push button is
// still recorded but shows no flag.
void CDialog::SetDefID(UINT id) {
    if (CWnd* old = GetDlgItem(static_cast<int>(m_defId)))
        if (auto* b = qobject_cast<QPushButton*>(old->GetWidget()))
            b->setDefault(false);
    m_defId = id;
    if (CWnd* now = GetDlgItem(static_cast<int>(id)))
        if (auto* b = qobject_cast<QPushButton*>(now->GetWidget()))
            b->setDefault(true);
}

void CDialog::ClickButton(int id) {
    CWnd* button = GetDlgItem(id);
    // A disabled button is ignored. A missing one still sends the command, with a null control.
    if (button && !button->IsWindowEnabled())
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

void CDialog::SetTitleFitText(const CString& text) {
    if (auto* window = dynamic_cast<DialogWidget*>(m_widget.data()))
        window->SetTitleFitText(ToQString(text));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_ESCAPE) {
        ClickButton(IDCANCEL);
        return TRUE;
    }
    if (pMsg->wParam == VK_RETURN) {
        CWnd* focus = pMsg->hwnd;
        QWidget* fw = focus ? focus->GetWidget() : nullptr;
        // A multi-line edit styled ES_WANTRETURN keeps Enter for itself.
        if (qobject_cast<QPlainTextEdit*>(fw) && (focus->GetStyle() & ES_WANTRETURN))
            return FALSE;
        auto* button = qobject_cast<QPushButton*>(fw);
        // A focused plain push button directly in this dialog is clicked itself. Otherwise Enter
        // clicks the default button, even when nothing has focus.
        if (button && !button->isCheckable() && focus->GetParent() == this) {
            ClickButton(focus->GetDlgCtrlID());
            return TRUE;
        }
        ClickButton(static_cast<int>(m_defId));
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Only commands with no control and code 0 or 1 go beyond the dialog; a button's BN_CLICKED
    // with a null control also passes this test.
    if (lParam != 0 || HIWORD(wParam) > 1)
        return FALSE;
    // The main window's shortcuts work inside tool dialogs.
    return RouteBeyondDialog(LOWORD(wParam), CN_COMMAND, nullptr);
}

BOOL CDialog::RouteBeyondDialog(UINT id, int nCode, void* pExtra) {
    if (id == IDOK || id == IDCANCEL)
        return FALSE;
    CWnd* owner = GetOwner();
    if (!owner)
        owner = AfxGetMainWnd();
    // The dialog is skipped when it is its own owner, so routing does not loop back into it.
    if (owner && owner != this && owner->OnCmdMsg(id, nCode, pExtra))
        return TRUE;
    CCmdTarget* app = AfxGetAppCommandTarget();
    return app && app->OnCmdMsg(id, nCode, pExtra);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    if (nCode != CN_COMMAND || (nID != IDOK && nID != IDCANCEL))
        return FALSE;
    // With pExtra set, OK and Cancel are reported as handled without running OnOK or OnCancel.
    if (pExtra)
        return TRUE;
    if (nID == IDOK)
        OnOK();
    else
        OnCancel();
    return TRUE;
}
