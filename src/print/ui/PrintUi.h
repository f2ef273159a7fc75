#pragma once
// The print engine's ties to the window layer: the metafile progress box and the main
// window's title while a preview page draws (the engine's job host), and the abort hooks
// of the sample callbacks (a print or metafile export pumps events so that the Cancel of
// its box is seen; a preview page asks for Esc without dispatching anything).
// Installed once by the application. User-interface thread.
#include <functional>
#include <memory>

#include "print/engine/PrtGraph.h"

class CEmfProgressDlg;
class CEscapeWatch;
class CNestedLoop;
class CPrintingDlg;
class QObject;
class CWnd;

class CPrintJobHostUi : public IPrintJobHost {
public:
    CPrintJobHostUi();
    ~CPrintJobHostUi() override;
    void SetMainTitle(const CString& title) override;
    CString GetAppTitle() const override;
    void OpenEmfProgress() override;
    void ShowEmfProgress(int page) override;
    void CloseEmfProgress() override;
    void OpenPrintingBox() override;
    void ClosePrintingBox() override;
    void OnPageDrawing(bool drawing, bool preview) override;
    void PrinterSetup() override;

    // What the printer's abort hook asks: Cancel pressed in the printing box.
    bool PrintingCancelled() const;
    CWnd* GetPrintingBox() const;

private:
    std::unique_ptr<CEmfProgressDlg> m_progress;
    // While a metafile export runs: the end of the run waits for it and stops it at its page.
    std::unique_ptr<CNestedLoop> m_export;
    std::unique_ptr<CPrintingDlg> m_printing;
    std::unique_ptr<QObject> m_filter;
    std::unique_ptr<CEscapeWatch> m_escapeWatch; // while a preview page draws
};


// Gives the engine its job host (one for the program) and installs the abort hooks.
CPrintJobHostUi& InstallPrintUi(CPrtGraph& engine);

// The views' print dialogs on the view base's print-dialog hook: a detail print asks
// CDetailPrintDlg (its "&Meta files..." gets a path from saveEmf: false when cancelled), a
// screen print CWavePrintDlg; any other job keeps the dialog the hook had before.
void InstallViewPrintDialogs(std::function<bool(const CString& suggested, CString& path)> saveEmf);
