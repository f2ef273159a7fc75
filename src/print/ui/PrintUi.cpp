#include "print/ui/PrintUi.h"

#include "platform/ui/CWnd.h"
#include "print/engine/PrintSampleSource.h"
#include "print/ui/PrintDialogs.h"

namespace {
bool PumpPending() {
    AfxPumpMessages();
    return true;
}
} // namespace

CPrintJobHostUi::CPrintJobHostUi() = default;
CPrintJobHostUi::~CPrintJobHostUi() = default;

void CPrintJobHostUi::SetMainTitle(const CString& title) {
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowText(title);
}

CString CPrintJobHostUi::GetAppTitle() const {
    CString title;
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowText(title);
    return title;
}

void CPrintJobHostUi::OpenEmfProgress() {
    m_progress = std::make_unique<CEmfProgressDlg>();
    if (!m_progress->Create(AfxGetMainWnd())) {
        m_progress.reset();
        return;
    }
    m_progress->Arm(true);
}

void CPrintJobHostUi::ShowEmfProgress(int page) {
    if (m_progress && m_progress->GetSafeHwnd())
        m_progress->SetPage(page);
}

void CPrintJobHostUi::CloseEmfProgress() {
    if (m_progress && m_progress->GetSafeHwnd())
        m_progress->DestroyWindow();
    m_progress.reset();
}

void InstallPrintUi(CPrtGraph& engine) {
    static CPrintJobHostUi host;
    engine.SetJobHost(&host);
    PrintAbortHooks hooks = GetPrintAbortHooks();
    hooks.pumpMessages = &PumpPending;
    SetPrintAbortHooks(hooks);
}
