#pragma once
// The multi-document frames. CMDIFrameWnd is the main window: a QMainWindow whose client
// is a QMdiArea (m_wndMDIClient), with the menu of the active child's template (its own when
// no child is active). A right click on the client area reaches the frame's OnContextMenu.
// The framework's commands: Exit closes the main window, the recent files open through the
// application, the window list activates a child, the Window menu arranges the children
// (Arrange: the minimised ones).
//
// The keys of the frame: Ctrl+F6 and Ctrl+Tab go to the next child, Ctrl+Shift+F6 and
// Ctrl+Shift+Tab to the previous one, Ctrl+F4 closes the active one.
//
// CMDIChildWnd is a frame inside the client area: a QMdiSubWindow around the frame's own
// QMainWindow. It reports the start and end of a move or resize by the mouse press and
// release on its border or caption. A document's second frame shows ":2" in its title.
// User-interface thread only.
#include "platform/ui/CFrameWnd.h"

class CMDIChildWnd;
class QMdiArea;
class QMdiSubWindow;

// The client area's window: right clicks go to the frame as WM_CONTEXTMENU.
class CMDIClientWnd : public CWnd {
public:
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    QMdiArea* GetArea() const;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The active child frame; maximized (when given) tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    // Lines the minimised children up along the bottom of the client area.
    void MDIIconArrange();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    // The child frames in creation order.
    std::vector<CMDIChildWnd*> GetChildFrames() const;

    // The active child frame, or this frame when no child is active.
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    // Switches the menu bar to menu (null: the frame's own menu).
    void SetActiveMenu(CMenu* menu);
    // The Window menu's list of children is kept in this popup (null: none).
    void SetWindowMenuPopup(CMenu* popup) { m_pWindowMenu = popup; }

    // Routing: the active child (its view, document and itself), this frame, the
    // application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnIdleUpdateCmdUI() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;

    // Called when the active child changes, however it became active. A frame that shows
    // what belongs to the active child extends it: the child's view may have taken the focus,
    // and said so, while the child before it was still the active one.
    virtual void OnChildActivated(CMDIChildWnd* child);

    CMDIClientWnd m_wndMDIClient;

protected:
    QWidget* CreateWidget(QWidget* qtParent) override;
    int OnCreate() override;
    void OnDestroy() override;
    // Rebuilds the window list at the end of the Window popup: the first nine children,
    // then "More Windows..." when there are more.
    void UpdateWindowList(CMenu* popup);
    // "More Windows...": a box listing every child; the chosen one becomes active.
    void SelectWindowFromList();
    // The keys of a multi-document frame, where no accelerator took them: Ctrl+F6 and Ctrl+Tab
    // activate the next child, with Shift the previous one, Ctrl+F4 closes the active child.
    BOOL TranslateMDIKey(MSG* pMsg);

    CMDIChildWnd* m_pActiveChild = nullptr;
    CMenu* m_pWindowMenu = nullptr;
    // The receiver of the client area's activations; it goes with the frame, because the
    // area (deleted later) may still report the removal of a child deleted after it.
    QPointer<QObject> m_activation;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Creates the child in the main frame's client area (parent: the MDI frame; null: the
    // application's main window).
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    QMdiSubWindow* GetSubWindow() const { return m_subWindow; }
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

    BOOL IsMDIChild() const override { return TRUE; }
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL DestroyWindow() override;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp) override;
    // Its template's menu, shown while the child is active.
    CMenu* GetChildMenu() { return GetMenu(); }
    // WM_MDIACTIVATE: activate TRUE when this child becomes active.
    virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    // The normal rectangle in the client area, kept while maximised or minimised; empty
    // while the child has only a stand-in size (made before the client area first showed).
    CRect GetNormalRect() const { return m_normalRect; }

    // Entry from the sub-window's event filter.
    bool HandleSubWindowEvent(QEvent* event);

protected:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    QMdiSubWindow* m_subWindow = nullptr;
    CRect m_normalRect;
    // The sub-window is maximised or minimised, as its last state change said: the window
    // system drops the flag for the moment a maximised sub-window is resized to its area.
    bool m_subNotNormal = false;
    bool m_mousePressed = false;
    // The child opens at the next cascade step unless it was given a position of its own.
    bool m_cascadeOnShow = true;
};
