#pragma once
// IAppHost: the one interface through which everything below the application shell (the
// document's commands, views, tool dialogs, analysis and printing) reaches what lies above
// it: the main frame's active-view queries, the eight tool dialogs, the application's
// settings and frame creation. The application installs its implementation at start-up;
// tests install a recorder. Every member has a default body that answers "nothing there",
// so that later parts of the program extend the interface by adding members with default
// bodies and no implementation breaks. UI thread only.
#include <array>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

class CDocument;
class CPrtGraph;
class CFrameWnd;
class CToolDlgBase;
class CView;
class CWnd;
class CWaveHeadInfo;
struct CAppSettings;

// The fixed order of the eight tool dialogs of the main frame.
enum ToolDialogSlot : int {
    kCsrDlgSlot = 0,
    kVoltCsrDlgSlot = 1,
    kRngCsrDlgSlot = 2,
    kInfoDlgSlot = 3,
    kSrchDlgSlot = 4,
    kCalcDlgSlot = 5,
    kChSetDlgSlot = 6,
    kXyCsrDlgSlot = 7,
    kToolDialogSlots = 8,
};

// The refresh entries of the tool dialogs that the update broadcast and the document's
// view walks call; each dialog ignores the call while its window does not exist.
enum class ToolDlgRefresh : int {
    CsrUpdateFromActiveView, // CCsrDlg::UpdateFromActiveView(arg)
    CsrRefresh,
    CsrUpdateItemColors,
    CsrRefreshItems,
    VoltRefresh,
    VoltUpdateValues,
    RngUpdateFromView,
    InfoUpdateFromActiveView, // (arg)
    InfoFillList,
    SrchUpdateControls,        // (arg)
    SrchRefreshLevelPage,
    SrchLevelUpdateItemColors, // the search dialog's level page
    CalcUpdateFromActiveView,
    CalcRefreshItems,
    ChSetUpdateList, // (arg)
    ChSetRefreshItems,
    ChSetRefreshXyItems,
    ChSetUpdatePage,
    XyRefresh,
    XyUpdateValues,
};

class IAppHost {
public:
    virtual ~IAppHost() = default;

    // --- the application ---------------------------------------------------------------
    // The settings of "Main", "Save" and "Load"; default: one set of defaults.
    virtual CAppSettings& Settings();
    // True once the main window exists (the broadcast does nothing before).
    virtual bool HasMainWindow() const;
    // True while a modal dialog or menu of the application runs.
    virtual bool IsInModalState() const { return false; }
    // Translucency of the tool dialogs: Main/Layered and the two percents.
    virtual bool IsToolDlgTranslucent() const { return false; }
    virtual int GetToolDlgAlpha(bool active) const { return active ? 80 : 60; }

    // --- active views (the main frame's queries) -------------------------------------
    virtual CView* GetActiveWaveView() const { return nullptr; }
    virtual CView* GetActiveXyView() const { return nullptr; }
    virtual CView* GetActiveLoggingView() const { return nullptr; }
    // The main frame's numbering: 0 wave, 1 X-Y, 2 logging, -1 none or another kind.
    virtual int GetActiveFrameKind() const { return -1; }
    // The templates' numbering (FrameKind): 0 wave, 1 logging, 2 X-Y, 3 FFT, -1 none.
    virtual int GetActiveFrameTemplateKind() const { return -1; }
    // The document of the active waveform view, else of the active X-Y view; null when none.
    virtual CDocument* GetActiveViewDocument() const { return nullptr; }
    // The active MDI child frame, or null.
    virtual CFrameWnd* GetActiveChildFrame() const { return nullptr; }
    virtual bool HasActiveChild() const { return GetActiveChildFrame() != nullptr; }
    // The print preview of a view (one at a time); default: none.
    virtual bool IsPrintPreviewShown() const { return false; }
    virtual void ExitPrintPreview() {}

    // --- tool dialogs -------------------------------------------------------------------
    virtual void RefreshToolDialog(ToolDlgRefresh what, bool arg) { (void)what, (void)arg; }
    // The Show*Dlg operations of the main frame: show or close one dialog, the optional
    // point (screen) moves its stored placement first.
    virtual void ShowToolDlg(int slot, bool show, const POINT* at = nullptr) {
        (void)slot, (void)show, (void)at;
    }
    // The channel settings dialog, selecting a row: kind 0 analog, 1 pulse, 2 logic, 3 X-Y.
    virtual void ShowChSetDlg(bool show, int rowKind, int number, const POINT* at = nullptr) {
        (void)show, (void)rowKind, (void)number, (void)at;
    }
    // The dialog object of a slot (whether or not it has a window); null when none.
    virtual CToolDlgBase* GetToolDlg(int slot) const { (void)slot; return nullptr; }
    virtual void SetActiveToolDlg(CToolDlgBase* dlg) { (void)dlg; }
    virtual void CycleToolDlg(CToolDlgBase* from, bool forward) { (void)from, (void)forward; }
    virtual void HideAllToolDlgs() {}
    virtual void FocusMainWindow() {}
    // The time-axis cursor dialog's choices for printed cursor values (the print engine's
    // value format 0..2, Average instead of Max/Min, units shown).
    virtual void SetPrintCursorOptions(int valueFormat, bool average, bool showUnit) {
        (void)valueFormat, (void)average, (void)showUnit;
    }
    // The application's print engine; null when there is none.
    virtual CPrtGraph* GetPrintEngine() { return nullptr; }

    // --- documents and views ---------------------------------------------------------
    // The active child's waveform view (when the active child is a waveform frame) puts
    // into head: what 0 its display range, 1 its settings and cursor settings. Nothing
    // happens without such a view.
    virtual void StoreActiveWaveView(CWaveHeadInfo* head, int what) { (void)head, (void)what; }
    // The waveform settings file dialog: the chosen path, "" on Cancel.
    virtual CString LoadSettingFileDialog() { return CString(); }
    // The modal channel settings dialog, without an owner window.
    virtual void RunChannelSettingsDlg() {}
    // The modal graph settings dialog of a time-axis view; nothing for another view.
    virtual void RunGraphSetDlg(CView* view) { (void)view; }
    // Time-axis view templates and captures: the file dialogs (the chosen path, "" on
    // Cancel; a chosen template becomes the application's template file) and the search
    // dialog's level search on one channel (key: pulse << 16 | channel) at a level; false
    // when there is no search dialog.
    virtual CString AskTemplateFile(bool save, const CString& name) { (void)save, (void)name; return CString(); }
    virtual CString AskCaptureFile(bool bitmap, const CString& name) { (void)bitmap, (void)name; return CString(); }
    virtual bool RunLevelSearch(std::uint32_t key, double level) { (void)key, (void)level; return false; }
    // The host of the static-map service (profile "Main", "MapServiceHost"); empty: none.
    virtual CString GetMapServiceHost() const { return CString(); }
    // Opens a file or an address with the desktop's handler.
    virtual bool OpenWithShell(const CString& target) { (void)target; return false; }
    // A new frame of template `templateIndex` (FrameKind) on `doc`; null when it fails.
    virtual CFrameWnd* OpenViewFrame(int templateIndex, CDocument* doc, CFrameWnd* other) {
        (void)templateIndex, (void)doc, (void)other;
        return nullptr;
    }
    // Brings every view to one position (the slide and sync functions).
    virtual void SyncViews(std::int64_t first, std::int64_t second, std::int64_t third) {
        (void)first, (void)second, (void)third;
    }
    // The position SyncViews last brought every view to (first sample, zoom step, zoom
    // table base); all -1 before the first one.
    virtual std::array<std::int64_t, 3> GetLastSyncPosition() const { return {-1, -1, -1}; }
    // True only while the slide function opens the next file: a new child frame then takes
    // the closed frame's position as well as its size.
    virtual bool IsSliding() const { return false; }
    // The separator character of text output by "CsvSaveFormat".
    virtual char GetCsvSeparator() const;
};

// Installs a host (null restores the defaults) and returns the previous one (null when the
// defaults were in use). The host must outlive its installation.
IAppHost* SetAppHost(IAppHost* host);
IAppHost& GetAppHost();
