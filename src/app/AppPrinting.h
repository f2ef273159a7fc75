#pragma once
// The application's side of printing: the print engine reads the active time-axis view, else
// the active X-Y view, and starts that view's detail print from its settings dialog
// (CAppPrintViews); the views' print dialogs start from the application's printer record and
// write it back, and the detail dialog's "&Meta files..." asks the application's metafile
// save dialog. UI thread.
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"

class CLmtrApp;

class CAppPrintViews : public IPrintView, public IActiveViewPrint {
public:
    explicit CAppPrintViews(const CLmtrApp& app) : m_app(app) {}
    const PrintViewState* GetActivePrintView() const override;
    CString FormatCursorTime(std::int64_t position, int notation) const override;
    bool ReadCursorValue(int kind, int channel, std::int64_t position, int which, double& value) const override;
    bool IsFrequencyChannel(int channel) const override;
    CString FormatLogicLevel(int level) const override;
    const CWaveHeadInfo* GetActiveDocumentHeader() const override;
    // The view's own detail print commands, as its menu sends them.
    bool PreviewActiveView() override;
    bool PrintActiveView() override;

private:
    bool SendToActiveView(unsigned command);

    const CLmtrApp& m_app;
    mutable PrintViewState m_state;
};

// The engine's job host, its view source and the views' print dialogs (after Init); taken
// away again when the application exits.
void InstallAppPrinting(CLmtrApp& app);
void UninstallAppPrinting(CLmtrApp& app);
