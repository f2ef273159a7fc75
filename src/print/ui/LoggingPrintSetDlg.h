#pragma once
// CLoggingPrintSetDlg (template 436): the modeless logging print settings dialog (paper
// direction, table font and size, margins). It keeps the main window disabled while shown;
// OK, Preview and Print hand its copy of the settings to the engine. User-interface thread.
#include <functional>
#include <memory>

#include "platform/ui/CDisablingDialog.h"
#include "print/engine/PrtGraph.h"

class CSpinButtonCtrl;

class CLoggingPrintSetDlg : public CDisablingDialog {
public:
    enum : UINT { IDD = 436 };
    enum : int {
        IDC_PORTRAIT = 1301, IDC_LANDSCAPE = 1302, IDC_FONT_TEXT = 1303, IDC_FONT = 1304, IDC_PRINTER = 1305,
        IDC_PREVIEW = 1306, IDC_PRINT = 1307, IDC_LEFT = 1310, IDC_TOP = 1312, IDC_RIGHT = 1314, IDC_BOTTOM = 1316,
    };

    CLoggingPrintSetDlg();
    ~CLoggingPrintSetDlg() override;

    void SetEngine(CPrtGraph* engine) { m_engine = engine; }
    void SetSettings(const LoggingPrintSettings& s) { m_settings = s; }
    const LoggingPrintSettings& GetSettings() const { return m_settings; }
    // The working font and its size (tenths of a point), as "Font..." leaves them.
    const LOGFONT& GetWorkingFont() const { return m_font; }
    int GetWorkingFontSize() const { return m_fontSize; }

    BOOL Create(CWnd* parent);
    void Refresh();

    // What the buttons start (the logging view's preview and print, the printer setup).
    std::function<void()> m_preview, m_print, m_printerSetup;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The dialog is made by Create(parent) alone; the template form stays hidden.
    using CDialog::Create;
    void LoadValues();
    bool Save();
    void ShowFont();
    void OnFont();

    CPrtGraph* m_engine = nullptr;
    LoggingPrintSettings m_settings;
    LOGFONT m_font{};
    int m_fontSize = 60;
    RECT m_margins{};
    std::unique_ptr<CSpinButtonCtrl> m_spins[4];
};
