#pragma once
// CWinApp: the application object. The program has one, built before the QApplication
// (the constructor touches no Qt object); main makes the QApplication, hands over the
// command line and calls InitInstance, then Run. Run processes events and, whenever the
// event queue drains, the idle processing: the frames' bar and pane update handlers, then
// OnIdle; a timer wakes the loop every 2 s so that OnIdle also runs when nothing else
// happens (it looks at the open files on disk). ExitInstance runs when the loop ends.
//
// The application owns the document templates, opens files (OpenDocumentFile), keeps the
// recent-file list (profile section "Recent File List", keys "File1".."File8") and is the
// last stop of routed commands. User-interface thread only.
#include <chrono>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/Document.h"
#include "platform/ui/CWnd.h"

class CCmdUI;
class CDocTemplate;
class CMenu;

// The recent-file list: the newest file first, at most GetSize() entries.
class CRecentFileList {
public:
    CRecentFileList(UINT firstCommand, const char* section, const char* entryFormat, int size);

    int GetSize() const { return m_size; }
    // The number of entries in use.
    int GetCount() const { return static_cast<int>(m_files.size()); }
    // Entry index, "" past the entries in use.
    CString operator[](int index) const;
    // Puts path first (removing an equal entry further down); empty paths are ignored.
    void Add(const char* path);
    // Removes entry index; the later entries move up.
    void Remove(int index);
    void ReadList();
    void WriteList() const;
    // Rewrites the menu that holds the first command: one item per entry ("&1 <path>"),
    // or the first command greyed with the text it had when the list is empty.
    void UpdateMenu(CMenu* menu);
    UINT GetFirstCommand() const { return m_firstCommand; }

private:
    UINT m_firstCommand;
    CString m_section;
    CString m_entryFormat;
    int m_size;
    std::vector<CString> m_files;
    CString m_emptyText;
};

// The parsed command line.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    CString m_strFileName; // the first file argument
};

// The main window pointer of the application: assigning it also makes the window the one
// AfxGetMainWnd answers.
class CMainWndRef {
public:
    CMainWndRef& operator=(CWnd* wnd);
    operator CWnd*() const { return m_wnd; }
    CWnd* operator->() const { return m_wnd; }
    CWnd* Get() const { return m_wnd; }

private:
    CWnd* m_wnd = nullptr;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the event loop with idle processing; answers ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    // One step of idle work; count counts the calls since the queue drained. The base runs
    // the main frame's bar and pane update handlers at count 0 (TRUE: more to do) and
    // answers FALSE after. At count 0 it also lets the documents of a file cut short on
    // disk tell the user (CDocument::ReportFileCut).
    virtual BOOL OnIdle(LONG count);
    // The idle processing as Run does it when the queue drains: OnIdle(0), OnIdle(1), ...
    // while it answers TRUE (tests call it in place of an event loop).
    void RunIdleProcessing();

    CMainWndRef m_pMainWnd;
    int m_nCmdShow = 1; // SW_SHOWNORMAL
    const CString& GetAppName() const { return m_strAppName; }
    void SetRegistryKey(const char* company) { m_strRegistryKey = company; }
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    CString m_strProfileName;

    // The command line after Qt took out its own options: every argument is a file, made
    // absolute against the current directory.
    void SetCommandLine(int argc, char** argv);
    const std::vector<CString>& GetCommandLineFiles() const { return m_files; }
    void ParseCommandLine(CCommandLineInfo& info) const;
    // FileNew and FileNothing do nothing; FileOpen opens the file. FALSE when it fails.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Templates: owned by the application from AddDocTemplate on.
    void AddDocTemplate(CDocTemplate* tmpl);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens path with the first template; null when nothing opened.
    virtual CDocument* OpenDocumentFile(const char* path);
    void CloseAllDocuments(BOOL endSession);
    BOOL SaveAllModified();
    // The number of open documents over all templates.
    int GetOpenDocumentCount() const;

    // Recent files: LoadStdProfileSettings makes and reads the list of maxMru entries.
    void LoadStdProfileSettings(UINT maxMru = 4);
    virtual void AddToRecentFileList(const char* path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

    // A modal dialog, file dialog or message box runs.
    BOOL IsInModalState() const;
    // Called by the main frame as its window goes: the main-window pointer is cleared and
    // the event loop ends.
    virtual void OnMainWndDestroyed();

protected:
    // ID_FILE_MRU_FILE1.. : opens the entry; an entry that does not open leaves the list.
    virtual BOOL OnOpenRecentFile(UINT nID);
    virtual void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    virtual void OnAppExit();

    CString m_strAppName;
    CString m_strRegistryKey;
    std::vector<CString> m_files;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    bool m_running = false;
    bool m_inIdle = false;
    std::chrono::steady_clock::time_point m_lastFileLook{};
};

// The application object; null before it is constructed.
CWinApp* AfxGetApp();

// The end of a run, while the Qt application still lives: every window left (dialogs that
// objects outliving the run own, the progress boxes) is destroyed and the widgets left for
// deletion go, so that no destructor after the toolkit's end has a widget to touch.
void AfxDestroyRemainingWindows();
