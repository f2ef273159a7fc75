#pragma once
// CFrameWnd: a frame window on QMainWindow, holding a view (or a splitter of views), its
// control bars, a menu and an accelerator table. LoadFrame builds it from one resource id
// (menu, accelerators, icon and the title from the string table); PreCreateWindow may change
// the creation rectangle and style first.
//
// Commands the frame receives go to the active view (and through it to its document),
// then to the frame itself, then to the application. When the program idles the frame runs
// its bars' update handlers and refreshes its title. A top-level frame reports the start,
// steps and end of a move or resize (WM_ENTERSIZEMOVE, WM_MOVE/WM_SIZE, WM_EXITSIZEMOVE): the
// window system reports only the steps, so a pause without moves ends it. It takes dropped
// files (DragAcceptFiles) and turns the mouse's back and forward buttons pressed anywhere in
// it into WM_APPCOMMAND, neither while it is disabled. User-interface thread only.
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/FrameworkIds.h"

class CControlBar;
class CFrameWnd;
class CDocTemplate;
class CDocument;
class CView;
class QMainWindow;
class QTimer;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// The creation parameters PreCreateWindow may change.
struct CREATESTRUCT {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    DWORD dwExStyle = 0;
    CString lpszClass;
    CString lpszName;
    CWnd* hwndParent = nullptr;
    UINT nMenuId = 0;
};

// What a frame needs to create its view: the view class and the document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame from resource id: menu, accelerators, icon and title of that id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    // Called before the window exists; may change cs. FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Creates the client: by default the view of the context.
    virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
    // A new view of the context's class and document as a pane of this frame (or of
    // parent when given: a splitter); null when it cannot be created.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST, CWnd* parent = nullptr);

    // The active view and document.
    CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this frame; the MDI frame answers its active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Sends WM_INITIALUPDATE to every view in the frame, makes the first view active and,
    // when visible, activates the frame.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // Shows and activates the frame (nCmdShow -1: the default).
    virtual void ActivateFrame(int nCmdShow = -1);
    // Recomputes the title from the active document (FWS_ADDTOTITLE).
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void SetTitle(const char* title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }
    // Which window of its document this frame is (1, 2, ...); 0 when the document has one.
    int m_nWindow = 0;

    // Bars: the frame finds its bars among its children.
    CControlBar* GetControlBar(UINT id) const;
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    // Places the bars and the client; called after bars are created, shown or hidden.
    virtual void RecalcLayout(BOOL notify = TRUE);

    // Idle processing: the bars' update handlers, and the title when what it is built
    // from (the active document, its title and its number of views, the frame's own
    // title) changed since the last idle: a title set anew at every idle step would
    // repaint the frame and wake the event loop for ever.
    virtual void OnIdleUpdateCmdUI();

    // The frame's menu (null when it has none) and accelerators.
    CMenu* GetMenu() { return m_menu.GetSafeHmenu() ? &m_menu : nullptr; }
    HACCEL m_hAccelTable = nullptr;
    BOOL LoadAccelTable(UINT resourceId);
    // Builds the frame's menu bar from menu (shared: the same items and popups).
    void SetMenuBar(CMenu* menu);

    // Placement: the normal rectangle (screen coordinates for a top-level frame, client-area
    // coordinates for an MDI child) and the show state.
    virtual BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const;
    virtual BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp);

    // Files dropped on the frame arrive at OnDropFiles.
    void DragAcceptFiles(BOOL accept = TRUE);
    // Default: activates the frame and opens each file through the application.
    virtual void OnDropFiles(const std::vector<CString>& files);

    // Modal state: a modal dialog runs over this frame.
    BOOL InModalState() const;

    // Routing: active view (and its document), the frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    int OnCreate() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL DestroyWindow() override;
    // WM_INITMENU and WM_INITMENUPOPUP: the default runs the popup's update handlers
    // through the frame.
    virtual void OnInitMenu(CMenu* menu);
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    virtual void OnEnterSizeMove();
    virtual void OnExitSizeMove();
    // WM_APPCOMMAND: TRUE when handled; default FALSE.
    virtual BOOL OnAppCommand(CWnd* wnd, UINT cmd, UINT device, UINT keys);
    // WM_SAVE_FRAME_STATE (0x540).
    virtual LRESULT OnSaveFrameState(WPARAM wParam, LPARAM lParam);
    // WM_COPYDATA: TRUE when handled.
    virtual BOOL OnCopyData(CWnd* wnd, const COPYDATASTRUCT* data);

    // Called by a view being destroyed.
    void OnViewDestroyed(CView* view);
    // Whether the frame is a child frame inside an MDI frame.
    virtual BOOL IsMDIChild() const { return FALSE; }
    // The widget that moves, shows and hides with the frame (the MDI child's sub-window).
    QMainWindow* GetMainWindowWidget() const;
    // Tells the move/resize tracking that a move or resize step happened (window system).
    void NoteSizeMoveStep();
    // Ends a move or resize now (the pause timer, or a mouse release of a child frame).
    void EndSizeMove();
    bool IsInSizeMove() const { return m_inSizeMove; }

    // The frame LoadFrame and Create build on (tests and derived frames).
    BOOL CreateFrame(const CREATESTRUCT& cs, CWnd* parent, CCreateContext* context);

    // The milliseconds without a move step that end a move of a top-level frame.
    static constexpr int kSizeMovePauseMs = 400;

    // Routing without the application (the MDI frame asks its child this way).
    BOOL RouteCmdToViewAndSelf(UINT nID, int nCode, void* pExtra);
    // A frame made from a run-time class deletes itself when its window is destroyed.
    bool m_bAutoDelete = true;

protected:
    QWidget* CreateWidget(QWidget* qtParent) override;
    // Builds title text: "<doc> - <app>" or for an MDI child "<doc>:<n>".
    void UpdateFrameTitleForDocument(const char* docName);
    void InstallFrameFilters();

    CMenu m_menu;
    CString m_strTitle;
    UINT m_nIDHelp = 0;
    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr;
    bool m_inSizeMove = false;
    QTimer* m_sizeMoveTimer = nullptr;
    QObject* m_frameFilter = nullptr;
    void RemoveFrameFilters();
    bool m_addToTitle = true;
    bool m_initialUpdateDone = false;
    CString m_titleSource; // what the title was last built from on idle
};

// The application's main frame, null when it is not a frame.
CFrameWnd* AfxGetMainFrame();
