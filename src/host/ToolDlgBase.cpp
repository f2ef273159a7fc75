#include "host/ToolDlgBase.h"

#include "host/AppHost.h"
#include "common/FontColorFunctions.h"
#include "common/controls/WindowFunctions.h"
#include "platform/base/Document.h"

namespace {
constexpr UINT kMainAccelerators = 90;
}

CToolDlgBase::CToolDlgBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    InitLogFont(&m_logFont, -12, 400);
    m_font.CreateFontIndirect(&m_logFont);
}

bool CToolDlgBase::SetLinkedView(CView* view) {
    if (view && view == m_pLinkedView)
        return true;
    m_pLinkedView = view;
    return false;
}

void CToolDlgBase::LetGoOfView(CView* view) {
    if (view && view == m_pLinkedView)
        m_pLinkedView = nullptr;
}

void CToolDlgBase::ClearDisplay() {
    if (CWnd* main = AfxGetMainWnd())
        main->SetFocus();
}

void CToolDlgBase::RestoreFocus() {
    if (m_nFocusId == 0)
        return;
    if (CWnd* ctrl = GetDlgItem(m_nFocusId))
        ctrl->SetFocus();
}

void CToolDlgBase::TakeFocus() {
    if (!IsWindow())
        return;
    // The activation may arrive later (a window manager answers it): the focus set now is
    // the dialog's own, which it takes when it becomes active.
    if (IsWindowVisible())
        SetForegroundWindow();
    SetFocus();
    RestoreFocus();
}

void CToolDlgBase::UpdateCaption(bool withFile) {
    CString caption = m_strBaseCaption;
    if (withFile) {
        // The full path: two files of one name in two folders are told apart. The dialog
        // stays as wide as its own caption needs (OnInitDialog); the window manager shortens
        // a title that does not fit.
        const CDocument* doc = GetAppHost().GetActiveViewDocument();
        const CString path = doc ? doc->GetPathName() : CString();
        if (!path.IsEmpty())
            caption = m_strBaseCaption + " <" + path + ">";
    }
    if (GetWindowText() != caption)
        SetWindowText(caption);
}

BOOL CToolDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    IAppHost& host = GetAppHost();
    if (host.IsToolDlgTranslucent())
        SetLayeredAlpha(this, true, host.GetToolDlgAlpha(true));
    m_strBaseCaption = GetWindowText();
    SetTitleFitText(m_strBaseCaption);
    m_hAccel = LoadAccelerators(kMainAccelerators);
    return TRUE;
}

BOOL CToolDlgBase::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        if (pMsg->wParam == VK_F6) {
            GetAppHost().CycleToolDlg(this, !shift);
            return TRUE;
        }
        if (pMsg->wParam == VK_F12) {
            if (ctrl)
                GetAppHost().HideAllToolDlgs();
            else
                GetAppHost().FocusMainWindow();
            return TRUE;
        }
        if (m_bAccelerators && m_hAccel && TranslateAccelerator(this, m_hAccel, pMsg))
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CToolDlgBase::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    IAppHost& host = GetAppHost();
    if (state == WA_INACTIVE) {
        // The dialog's own last focus child: by the time the deactivation arrives the
        // application's focus may already sit in the other window.
        QWidget* focusWidget = GetWidget() ? GetWidget()->focusWidget() : nullptr;
        CWnd* focus = focusWidget ? CWnd::FromWidget(focusWidget) : nullptr;
        m_nFocusId = (focus && focus != this && IsChild(focus)) ? focus->GetDlgCtrlID() : 0;
    } else {
        host.SetActiveToolDlg(this);
    }
    CDialog::OnActivate(state, other, minimized);
    if (host.IsToolDlgTranslucent())
        SetLayeredAlpha(this, true, host.GetToolDlgAlpha(state != WA_INACTIVE));
}
