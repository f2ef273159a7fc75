#pragma once
// CDetailPrintSetDlg (template 409): the modeless detail-print settings dialog of the print
// engine. It edits its own copy of the settings and keeps the main window disabled while
// shown, so that it behaves as a modal dialog; OK, Preview and Print hand the copy to the
// engine. CPrintSettingsUi is the engine's side of it (installed by InstallPrintUi).
// User-interface thread.
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/CDisablingDialog.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/DetailPrintSetModel.h"

class CComboBox;
class CSpinButtonCtrl;
class CLoggingPrintSetDlg;

class CDetailPrintSetDlg : public CDisablingDialog {
public:
    enum : UINT { IDD = 409 };
    enum : int {
        IDC_FORMAT = 1201, IDC_FORMAT_XY = 1202, IDC_PORTRAIT = 1203, IDC_LANDSCAPE = 1204,
        IDC_RANGE_LABEL = 1205, IDC_RANGE = 1206, IDC_FROM_LABEL = 1207, IDC_FROM = 1208,
        IDC_TO_LABEL = 1209, IDC_TO = 1210, IDC_ZOOM_GROUP = 1211, IDC_SAME = 1212, IDC_FIT = 1213,
        IDC_NEW_PAGE_LABEL = 1214, IDC_NEW_PAGE = 1215, IDC_SPECIFY = 1216, IDC_ONE_CM = 1217,
        IDC_MARGIN_GROUP = 1218, IDC_LEFT = 1220, IDC_TOP = 1223, IDC_RIGHT = 1226, IDC_BOTTOM = 1229,
        IDC_GRID = 1231, IDC_GRID_XY = 1232, IDC_GAUGE_ALL = 1233, IDC_GAUGE_FIRST = 1234,
        IDC_GAUGE_NONE = 1235, IDC_TYPE_LABEL = 1236, IDC_TYPE = 1237, IDC_MAX_LABEL = 1238,
        IDC_MAX = 1239, IDC_MAX_XY_LABEL = 1240, IDC_MAX_XY = 1241, IDC_LINE = 1242,
        IDC_MARKER_GROUP = 1243, IDC_ANALOG_LABEL = 1244, IDC_ANALOG = 1245, IDC_LOGIC_LABEL = 1246,
        IDC_LOGIC = 1247, IDC_HEADER = 1248, IDC_CH_INFO = 1249, IDC_MARKER_VALUE = 1250,
        IDC_ADVANCED = 1251, IDC_PRINTER = 1252, IDC_PREVIEW = 1253, IDC_PRINT = 1254,
        IDC_DEFAULT = 1255, IDC_FORMAT_LABEL = 1256, IDC_GRID_LABEL = 1257, IDC_FORMAT_XY_LABEL = 1258,
        IDC_GRID_XY_LABEL = 1259,
    };

    CDetailPrintSetDlg();
    ~CDetailPrintSetDlg() override;

    void SetEngine(CPrtGraph* engine) { m_engine = engine; }
    void SetMode(int mode) { m_ctx.mode = mode; }
    // Both cursors at one position: cursor B counts as absent.
    void SetCursorInfo(bool a, bool b, std::int64_t posA, std::int64_t posB);
    void SetSettings(const PrintSettings& s) { m_settings = s; }
    const PrintSettings& GetSettings() const { return m_settings; }
    const DetailPrintContext& GetContext() const { return m_ctx; }

    // Nothing when the window exists; else disables the owner and shows the window.
    BOOL Create(CWnd* parent);
    // Disables the owner again, shows the dialog and reloads its controls from the copy.
    void Refresh();

    // What the buttons start; the engine's side fills them.
    std::function<void()> m_preview, m_print, m_printerSetup;
    // The advanced settings on a copy (true for OK); without one the button is disabled.
    std::function<bool(PrintSettings&, int mode)> m_advanced;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The dialog is made by Create(parent) alone; the template form stays hidden.
    using CDialog::Create;
    CComboBox* Combo(int id) const;
    void FillLists();
    void LoadControls();
    bool SaveControls();
    void ReadControls(DetailPrintControls& c) const;
    void ShowControls(const DetailPrintControls& c);
    void UpdateStates();
    void OnPreview();
    void OnPrint();
    void OnDefault();
    void OnAdvanced();
    int SelectedCode(int id) const;
    void SelectCode(int id, int code);
    void Show(int id, bool show);
    void Enable(int id, bool enable);

    CPrtGraph* m_engine = nullptr;
    DetailPrintContext m_ctx;
    PrintSettings m_settings;
    DetailPrintControls m_controls;
    std::map<int, std::unique_ptr<CComboBox>> m_combos;
    std::unique_ptr<CSpinButtonCtrl> m_spins[4];
    RECT m_exchangeMargins{};
};

// The engine's side of its settings dialogs: shows the detail dialog with the mode's
// cursors, closes it before a view's own print, shows it again after a preview.
class CPrintSettingsUi : public IPrintSettingsUi {
public:
    explicit CPrintSettingsUi(CPrtGraph& engine);
    ~CPrintSettingsUi() override;
    bool ShowDetail(int mode) override;
    void CloseDetail() override;
    void RefreshDetail() override;
    bool ShowLogging() override;
    void CloseLogging() override;
    void RefreshLogging() override;
    CDetailPrintSetDlg& Detail() { return *m_detail; }
    CLoggingPrintSetDlg& Logging() { return *m_logging; }
    // The main frame's tool dialogs shown again at a preview's end (the application's).
    std::function<void()> m_showToolDialogs;

private:
    CPrtGraph& m_engine;
    std::unique_ptr<CDetailPrintSetDlg> m_detail;
    std::unique_ptr<CLoggingPrintSetDlg> m_logging;
};

// Gives the engine its settings dialogs (once per engine); returns the engine's side.
CPrintSettingsUi& InstallPrintSettingsUi(CPrtGraph& engine);
// The side installed last and still alive (null without one), for callers without the engine.
CPrintSettingsUi* GetInstalledPrintSettingsUi();
