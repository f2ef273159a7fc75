#pragma once
// The print engine's ties to the window layer: the metafile progress box and the main
// window's title while a preview page draws (the engine's job host), and the abort hooks
// of the sample callbacks (a metafile export pumps events so that its Cancel is seen).
// Installed once by the application. User-interface thread.
#include <memory>

#include "print/engine/PrtGraph.h"

class CEmfProgressDlg;

class CPrintJobHostUi : public IPrintJobHost {
public:
    CPrintJobHostUi();
    ~CPrintJobHostUi() override;
    void SetMainTitle(const CString& title) override;
    CString GetAppTitle() const override;
    void OpenEmfProgress() override;
    void ShowEmfProgress(int page) override;
    void CloseEmfProgress() override;

private:
    std::unique_ptr<CEmfProgressDlg> m_progress;
};

// Gives the engine its job host and installs the abort hooks.
void InstallPrintUi(CPrtGraph& engine);
