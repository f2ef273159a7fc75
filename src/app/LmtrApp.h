#pragma once
// CLmtrApp: the application object (one, theApp, built before the QApplication and
// touching no Qt object until InitInstance). It owns the four document templates, holds
// the settings of "Main", "Save" and "Load" (read once at start, written back once at exit
// when the start succeeded), embeds the print engine, chooses the template a file opens
// in, and fills the interfaces through which the lower layers reach the shell: IAppHost
// (views, tool dialogs), IDocumentHost (the document) and IAppServices (the header model).
// UI thread only.
#include <memory>
#include <vector>

#include "app/ExternalTools.h"
#include "app/FrameChoice.h"
#include "app/HandOverQueue.h"
#include "app/SlideFunction.h"
#include "print/engine/PrtGraph.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/AppServices.h"
#include "document/DocumentHost.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"

class CMainFrame;

class CSingleInstance;
class QObject;

// The window-library part of the application: platform facts and the custom colours.
class CWinBaseApp : public CWinApp {
public:
    CWinBaseApp() = default;
    // The platform is reported as the NT one, so user-styled pens are made.
    DWORD m_dwPlatformId = 2;
    // Version queries answer "new enough".
    DWORD m_dwComCtlVersion = (6u << 16) | 0;
    char m_cListSeparator = ',';
    char m_cDecimalChar = '.';
    bool m_bNetwork = false;
    CPrtGraph m_prtGraph;
};

class CLmtrApp : public CWinBaseApp,
                 public IAppHost,
                 public IDocumentHost,
                 public IAppServices {
public:
    CLmtrApp();
    ~CLmtrApp() override;

    // The program (main) sets this before InitInstance: the user's settings store, the Qt
    // dialogs, the screens' metrics and the single-instance socket are then installed.
    // Tests leave it off and keep their own stores and hooks.
    bool m_bProgramServices = false;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    CDocument* OpenDocumentFile(const char* path) override;

    CMultiDocTemplate* GetTemplate(int kind) const { return m_templates[kind >= 0 && kind < 4 ? kind : 0]; }
    CMainFrame* GetMainFrame() const;
    bool IsStarted() const { return m_bStarted; }

    // The session ends (a termination request): the main window closes without its exit
    // question, so settings and recent files are written and the event loop ends. Every
    // nested loop open then (a menu, a dialog, a message box, a progress box's work) is ended
    // as Cancel first and none starts after; the window closes once they have returned. A
    // request during the start is acted on once the start is complete.
    void EndSession();
    // The last of a run, while the Qt application still lives: whatever window, dialog or
    // document is left goes now (the print settings dialogs, the progress boxes, a start that
    // failed), so that the static destructors find nothing of the toolkit to touch.
    void EndRun();
    // exit() from inside the run (the display was lost: Xlib and Qt end the program so): the
    // run ends on its data alone, touching no window (they live on the display that went):
    // each open document writes its settings file as on closing, and the settings are
    // written back once. The caller then ends the process.
    void EndAtExit();
    // A path handed over by a second start (the socket or the copy-data message): opened
    // from the event loop in its turn.
    void QueueHandOver(const CString& path) { m_handOvers.Add(path); }
    // The run's end has begun (the main window closes for good: File > Exit, its close, a
    // termination request): no hand-over is taken from now on, so a start runs on its own
    // (or hands over to one that does), and those taken before open now, before the end.
    void TakeNoMoreHandOvers();
    // The end was called off, the main window still there: hand-overs are taken again.
    void TakeHandOversAgain();

    // Commands
    void OnFileOpen();
    void OnOpenPendingFile();
    void OnClearRecentFiles();

    // The application's file dialogs: the chosen full path, "" on Cancel. Each remembers
    // its own folder and filter index (on OK only).
    CString SaveEmfDialog(const CString& defaultName, bool noOverwritePrompt);
    CString SaveBmpDialog(const CString& defaultName);
    // autoLoad (may be null): the template dialog's check box, in and out.
    CString LoadTemplateDialog(const CString& defaultName, BOOL* autoLoad = nullptr);
    CString SaveTemplateDialog(const CString& defaultName);
    CString LoadSettingFileDialog() override;

    // The image lists: kind 1 the 20-icon list, 2 the large icons, otherwise the small ones.
    // They are drawn at the first call.
    CImageList* GetImageList(int kind);

    CAppSettings m_settings;
    CExternalTools m_tools;
    CString m_strPendingFile;
    CSlideFunction& GetSlideFunction() { return m_slide; }
    // The custom colours of the colour dialogs ("CustomColor" is kept with the settings).
    COLORREF* GetCustomColors() { return m_settings.customColors; }

    // --- IAppHost --------------------------------------------------------------------------
    CAppSettings& Settings() override { return m_settings; }
    bool HasMainWindow() const override;
    bool IsInModalState() const override { return CWinApp::IsInModalState() != FALSE; }
    bool IsToolDlgTranslucent() const override;
    int GetToolDlgAlpha(bool active) const override;
    CView* GetActiveWaveView() const override;
    CView* GetActiveXyView() const override;
    CView* GetActiveLoggingView() const override;
    CDocument* GetActiveViewDocument() const override;
    int GetActiveFrameKind() const override;
    int GetActiveFrameTemplateKind() const override;
    CFrameWnd* GetActiveChildFrame() const override;
    void RefreshToolDialog(ToolDlgRefresh what, bool arg) override;
    void ShowToolDlg(int slot, bool show, const POINT* at) override;
    void ShowChSetDlg(bool show, int rowKind, int number, const POINT* at) override;
    CToolDlgBase* GetToolDlg(int slot) const override;
    void SetActiveToolDlg(CToolDlgBase* dlg) override;
    void CycleToolDlg(CToolDlgBase* from, bool forward) override;
    void HideAllToolDlgs() override;
    void FocusMainWindow() override;
    // The main frame's print preview.
    bool IsPrintPreviewShown() const override;
    void ExitPrintPreview() override;
    // Scrolls every wave and logging view to one position while ScrollSyncMode is on and
    // keeps it as the last synchronised position (AppCommands.cpp).
    void SyncViews(std::int64_t first, std::int64_t second, std::int64_t third) override;
    bool IsSliding() const override { return m_slide.IsSliding(); }
    std::array<std::int64_t, 3> GetLastSyncPosition() const override {
        return {m_lastSync[0], m_lastSync[1], m_lastSync[2]};
    }
    std::int64_t m_lastSync[3] = {-1, -1, -1};
    CFrameWnd* OpenViewFrame(int templateIndex, CDocument* doc, CFrameWnd* other) override;
    void RunChannelSettingsDlg() override;
    void RunGraphSetDlg(CView* view) override;
    CString AskTemplateFile(bool save, const CString& name) override;
    CString AskCaptureFile(bool bitmap, const CString& name) override;
    bool RunLevelSearch(std::uint32_t key, double level) override;
    void StoreActiveWaveView(CWaveHeadInfo* head, int what) override;
    CString GetMapServiceHost() const override;
    bool OpenWithShell(const CString& target) override;
    char GetCsvSeparator() const override { return m_settings.CsvSeparator(m_cListSeparator); }
    CPrtGraph* GetPrintEngine() override { return &m_prtGraph; }
    void SetPrintCursorOptions(int valueFormat, bool average, bool showUnit) override {
        m_prtGraph.SetCsrValueFormat(valueFormat);
        m_prtGraph.SetCsrMaxMinFlag(average);
        m_prtGraph.SetCsrShowUnit(showUnit);
    }

    // --- IDocumentHost ---------------------------------------------------------------------
    bool GetAutoLoadSetting() const override { return m_settings.bAutoLoadSetting; }
    bool GetAutoSaveSetting() const override { return m_settings.bAutoSaveSetting; }
    int GetLogicWaveNotation() const override { return m_settings.nLogicWaveNotation; }
    bool IsShiftKeyDown() const override;
    void PostOpenPendingFile(const CString& path) override;
    void OnDocumentClosing(CLmtrDoc* doc) override;

    // --- IAppServices ----------------------------------------------------------------------
    char GetDecimalChar() const override { return m_cDecimalChar; }
    bool GetHackMode() const override { return m_settings.bHackMode; }
    // The code-11 "5541" option: the wide display of QJ5541 files.
    bool GetWaveDispWideSize() const override { return m_settings.bWaveDispWideSize; }

private:
    // What the slide function needs of the application (its frame kinds are the
    // templates' numbering, not the main frame's).
    class CSlideHost : public ISlideHost {
    public:
        explicit CSlideHost(CLmtrApp& app) : m_app(app) {}
        CDocument* OpenSlideFile(const CString& path) override { return m_app.OpenDocumentFile(path); }
        int GetActiveFrameKind() const override { return m_app.GetActiveFrameTemplateKind(); }
        void SetFrameType(int kind) override { m_app.m_settings.nFrameType = kind; }
        CWnd* GetOwnerWindow() const override;

    private:
        CLmtrApp& m_app;
    };

    void InstallProgramServices();
    // Closes the main window for a requested end once no nested loop runs; else asks again.
    void TryEndSession();
    bool ClaimSingleInstance();
    // The hand-over queue's ties to the program: the event loop, the classification with
    // its messages taken down, the opening and the one notice of refused hand-overs.
    CHandOverQueue::Hooks HandOverHooks();
    void LoadAppIcons();

    CMultiDocTemplate* m_templates[4] = {};
    CImageList m_smallIcons;
    CImageList m_icons20;
    CImageList m_largeIcons;
    bool m_bStarted = false;
    bool m_bExited = false;       // the settings were written back
    bool m_bEndRequested = false; // a termination request waits for the nested loops to end
    std::unique_ptr<QObject> m_endTimers; // the context of the requested end's retries
    bool m_bHostsInstalled = false;
    std::unique_ptr<CSingleInstance> m_instance;
    CHandOverQueue m_handOvers{HandOverHooks()};
    std::unique_ptr<QObject> m_handOverTimers; // the context of the queue's timed calls
    CSlideHost m_slideHost{*this};
    CSlideFunction m_slide{m_slideHost};
};

// The application object, or null when the program's application is not a CLmtrApp.
CLmtrApp* GetLmtrApp();
