#include "print/ui/PrintUi.h"

#include "print/ui/DetailPrintSetDlg.h"

#include <functional>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"
#include "print/engine/PrintSampleSource.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/ViewPrintJob.h"
#include "print/ui/PrintDialogs.h"

// The "Printing" box (template 414): Cancel marks the job cancelled; the job closes it.
class CPrintingDlg : public CDialog {
public:
    enum : UINT { IDD = 414 };
    bool cancelled = false;
    BOOL OnInitDialog() override {
        AfxReportAsWorkBox(this);
        return CDialog::OnInitDialog();
    }
    void OnCancel() override { cancelled = true; }
};

namespace {

// While a printed or metafile page draws, its abort procedure pumps events so that the
// Cancel of the printing or metafile box is seen; all other user input is held off then, so
// that no command closes the document or starts another job while the page reads the
// mapping. A preview page pumps nothing and needs no filter.
class DrawingInputFilter : public QObject {
public:
    bool drawing = false;
    std::function<bool(QObject*)> allowed;

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (!drawing)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::Close:
            return !(allowed && allowed(target));
        default:
            return false;
        }
    }
};

CPrintJobHostUi* g_host = nullptr;

bool PumpPending() {
    AfxPumpMessages();
    return true;
}
// A preview page is drawn inside the preview's paint or page turn: it asks for Esc and
// dispatches nothing.
bool PreviewEscape() {
    return AfxEscapePressed();
}
bool PrinterContinue() {
    AfxPumpMessages();
    // The end of the run breaks the job off as Cancel does.
    return !(g_host && g_host->PrintingCancelled()) && !AfxIsEnding();
}

bool Inside(QObject* target, CWnd* box) {
    QWidget* w = box ? box->GetWidget() : nullptr;
    // Input reaches a window's platform window before its widgets.
    if (w && target && target->isWindowType())
        return target == w->window()->windowHandle();
    for (QObject* o = target; o && w; o = o->parent())
        if (o == w)
            return true;
    return false;
}

} // namespace

CPrintJobHostUi::CPrintJobHostUi() {
    auto filter = std::make_unique<DrawingInputFilter>();
    filter->allowed = [this](QObject* target) {
        return Inside(target, m_printing.get()) || Inside(target, m_progress.get());
    };
    m_filter = std::move(filter);
}

CPrintJobHostUi::~CPrintJobHostUi() = default;

void CPrintJobHostUi::OnPageDrawing(bool drawing, bool preview) {
    if (preview) {
        if (drawing && !m_escapeWatch)
            m_escapeWatch = std::make_unique<CEscapeWatch>();
        else if (!drawing)
            m_escapeWatch.reset();
        return;
    }
    auto* f = static_cast<DrawingInputFilter*>(m_filter.get());
    // The filter sits on the application only while a page draws.
    if (drawing && !f->drawing) {
        if (qApp)
            qApp->installEventFilter(f);
    } else if (!drawing && f->drawing && qApp) {
        qApp->removeEventFilter(f);
    }
    f->drawing = drawing;
    AfxHoldPostedMessages(drawing);
}

bool CPrintJobHostUi::PrintingCancelled() const { return m_printing && m_printing->cancelled; }
CWnd* CPrintJobHostUi::GetPrintingBox() const { return m_printing.get(); }

void CPrintJobHostUi::OpenPrintingBox() {
    m_printing = std::make_unique<CPrintingDlg>();
    if (!m_printing->Create(CPrintingDlg::IDD, AfxGetMainWnd())) {
        m_printing.reset();
        return;
    }
    m_printing->ShowWindow(SW_SHOW);
}

void CPrintJobHostUi::ClosePrintingBox() {
    if (m_printing && m_printing->GetSafeHwnd())
        m_printing->DestroyWindow();
    m_printing.reset();
}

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
    // The export pumps events while its pages draw: the end of the run (a signal) comes in
    // there, and must neither close the document under it nor wait for every page.
    m_export = std::make_unique<CNestedLoop>();
    m_export->SetEnd([] { GetPrintSampleSource().cancelRequested = 1; });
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
    m_export.reset();
}

CPrintJobHostUi& InstallPrintUi(CPrtGraph& engine) {
    // Never destroyed: the engine, a member of the application object, still names it as
    // the application object ends.
    static CPrintJobHostUi& host = *new CPrintJobHostUi;
    g_host = &host;
    engine.SetJobHost(&host);
    PrintAbortHooks hooks;
    hooks.pumpMessages = &PumpPending;
    hooks.previewEscape = &PreviewEscape;
    hooks.printerContinue = &PrinterContinue;
    SetPrintAbortHooks(hooks);
    InstallPrintSettingsUi(engine);
    return host;
}

void CPrintJobHostUi::PrinterSetup() {
    // The main window's printer settings command (57606).
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(57606, BN_CLICKED), 0);
}

void InstallViewPrintDialogs(std::function<bool(const CString&, CString&)> saveEmf) {
    auto previous = std::make_shared<PrintDialogHandler>();
    *previous = SetPrintDialogHandler([saveEmf = std::move(saveEmf), previous](PrintDialogRequest& r) {
        const ViewPrintDialogRequest* view = GetPendingViewPrintDialog();
        if (!view) {
            if (*previous)
                return (*previous)(r);
            // No hook before: the platform's own dialog, asked without this one.
            PrintDialogHandler mine = SetPrintDialogHandler(nullptr);
            const bool ok = RunPrintDialog(r);
            SetPrintDialogHandler(std::move(mine));
            return ok;
        }
        if (!view->detail || !view->engine) {
            CWavePrintDlg dlg(*r.info, r.owner);
            return dlg.DoModal() == IDOK;
        }
        CDetailPrintDlg dlg(*view->engine, *r.info, r.owner);
        dlg.m_choice = view->choice;
        dlg.m_metaFilesEnabled = view->metaFilesEnabled;
        dlg.m_suggestedName = view->suggestedName;
        dlg.m_saveEmfDialog = saveEmf;
        return dlg.DoModal() == IDOK;
    });
}
