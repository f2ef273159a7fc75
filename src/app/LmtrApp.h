#pragma once
// CLmtrApp: the application object (one, theApp, built before the QApplication and
// touching no Qt object until InitInstance). It owns the four document templates, holds
// the settings of "Main", "Save" and "Load" (read once at start, written back once at exit
// when the start succeeded), embeds the print engine, chooses the template a file opens
// in, and fills the interfaces through which the lower layers reach the shell: IAppHost
// (views, tool dialogs), IDocumentHost (the document) and IAppServices (the header model).
// UI thread only.
#include <set>

#include "app/ExternalTools.h"
#include "app/FrameChoice.h"
#include "app/standins/PrtGraph.h"
#include "app/tooldlg/AppHost.h"
#include "app/tooldlg/AppSettings.h"
#include "common/AppServices.h"
#include "document/DocumentHost.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CWinApp.h"

class CMainFrame;
class CMultiDocTemplate;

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

class CLmtrApp : public CWinBaseApp, public IAppHost, public IDocumentHost, public IAppServices {
public:
    CLmtrApp();
    ~CLmtrApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    CDocument* OpenDocumentFile(const char* path) override;

    CMultiDocTemplate* GetTemplate(int kind) const { return m_templates[kind >= 0 && kind < 4 ? kind : 0]; }
    CMainFrame* GetMainFrame() const;
    bool IsStarted() const { return m_bStarted; }

    // Commands
    void OnFileOpen();
    void OnOpenPendingFile();
    void OnClearRecentFiles();

    // The image lists: kind 1 the 20-icon list, 2 the large icons, otherwise the small ones.
    CImageList* GetImageList(int kind);

    CAppSettings m_settings;
    CExternalTools m_tools;
    CString m_strPendingFile;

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
    CFrameWnd* OpenViewFrame(int templateIndex, CDocument* doc, CFrameWnd* other) override;
    void RunChannelSettingsDlg();
    char GetCsvSeparator() const override { return m_settings.CsvSeparator(m_cListSeparator); }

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
    void LoadAppIcons();
    void TellCutMappings();

    CMultiDocTemplate* m_templates[4] = {};
    CImageList m_smallIcons;
    CImageList m_icons20;
    CImageList m_largeIcons;
    bool m_bStarted = false;
    std::set<const CDocument*> m_cutReported;
};

// The application object, or null when the program's application is not a CLmtrApp.
CLmtrApp* GetLmtrApp();
