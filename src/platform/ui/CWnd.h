#pragma once
// CWnd: a handle to one Qt widget, in the vocabulary the subsystems are designed in.
// Qt events arrive as messages at WindowProc and from there at the virtual On... handlers;
// a handler that calls its base lets the widget's own Qt behaviour run (Default), one that
// does not swallows the event. SendMessage runs WindowProc at once, PostMessage queues it.
//
// The object and the widget live separately: the object owns the widget it created and
// destroys it in DestroyWindow; a widget that Qt destroys first leaves a detached object.
// All state of a control lives in its widget (or the widget's model), so any object of
// the control's class can wrap it (GetDlgItem, DDX_Control). User-interface thread only.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/base/WindowPlacement.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"

class QWidget;
class QEvent;
class CDC;
class QPainter;
class CScrollBar;
class CMenu;
class CFont;

// ShowWindow commands (the rest with the placement record).
inline constexpr UINT SW_MAXIMIZE = 3;
inline constexpr UINT SW_SHOWNOACTIVATE = 4;
inline constexpr UINT SW_SHOWNA = 8;
// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;

// The kinds of widget a window can be; the dialog templates name the same kinds.
enum class WndKind {
    Custom,     // a plain window drawn by its OnPaint
    Static, Icon, Edit, Button, ComboBox, ListBox, CheckListBox, ListCtrl, TreeCtrl, TabCtrl,
    UpDown, Progress, Slider, ScrollBar, StatusBar, ToolBar, Dialog,
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // Creation: a child window when parent is given and style has WS_CHILD, otherwise a
    // top-level window owned by parent. Not virtual: a window class changes what is built
    // through CreateWidget, and the controls' own Create overloads then hide nothing.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id);
    // Creates a control widget of the given kind (the controls' Create functions use it).
    BOOL CreateControl(WndKind kind, const char* text, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    // Wraps a widget made elsewhere; the object then owns it.
    BOOL Attach(QWidget* widget, WndKind kind = WndKind::Custom);
    QWidget* Detach();
    // Takes over the dialog item id of parent: this object wraps its widget from now on.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    HWND GetSafeHwnd() const { return m_widget ? const_cast<CWnd*>(this) : nullptr; }
    BOOL IsWindow() const { return m_widget != nullptr; }
    static CWnd* FromHandle(HWND h) { return h; }
    // The object wrapping w, or the nearest ancestor's (internal children of a control).
    static CWnd* FromWidget(const QWidget* w);
    QWidget* GetWidget() const { return m_widget; }
    WndKind GetKind() const { return m_kind; }

    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Messages
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called for key messages of this window and its children before they are handled;
    // true swallows the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The default handling of the message being handled now.
    LRESULT Default();

    // Handlers registered per object; the newest registration of a message wins.
    void MapMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> fn);
    void MapNotify(UINT code, UINT id, std::function<void(NMHDR*, LRESULT*)> fn);
    void MapNotifyRange(UINT code, UINT first, UINT last,
                        std::function<void(UINT, NMHDR*, LRESULT*)> fn);
    // Notifications of this control handled by itself before its parent sees them; the
    // function returns true when the parent must not see it.
    void MapReflectNotify(UINT code, std::function<bool(NMHDR*, LRESULT*)> fn);
    void MapReflectCommand(UINT code, std::function<bool()> fn);

    // Notifications from this control to its parent.
    LRESULT NotifyParentCommand(UINT code);
    LRESULT NotifyParent(NMHDR* hdr, UINT code);

    // Hierarchy
    CWnd* GetParent() const { return m_pParent; }
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const { return m_pOwner ? m_pOwner : m_pParent; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return static_cast<int>(m_id); }
    int SetDlgCtrlID(int id);
    const std::vector<CWnd*>& GetChildren() const { return m_children; }
    BOOL IsChild(const CWnd* wnd) const;
    BOOL IsTopLevel() const { return !(m_style & WS_CHILD) || !m_pParent; }

    // Focus, capture, activation
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetCapture();
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();

    // Text
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const;

    // Geometry: client coordinates have the widget's top-left at 0,0. The rectangle of a
    // top-level window that its style gives a frame (a caption or a sizing border) is its
    // frame rectangle, title bar and borders included, in every call that reads or sets it.
    BOOL HasWindowFrame() const;
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(POINT* pt) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* pt) const;
    void ScreenToClient(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE) {
        if (rect)
            MoveWindow(*rect, repaint);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // A right click on this control opens its parent's context menu (WM_CONTEXTMENU at the
    // parent) instead of the control's own (an edit's Copy / Select All).
    void PassContextMenuToParent();
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();
    // Translucency in place of layered windows: 0 invisible .. 255 opaque.
    void SetWindowOpacity(BYTE alpha);
    BYTE GetWindowOpacity() const;

    // Painting. A custom window draws into its retained surface image (through CPaintDC
    // or CClientDC); the paint event copies the surface to the screen.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* rect = nullptr, const void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE);
    BOOL GetUpdateRect(RECT* rect, BOOL erase = FALSE);
    QImage& GetSurface();
    // The non-client area: the margins a window's WM_NCCALCSIZE reserves around its client
    // area. The client area, its contexts, coordinates and mouse input are inset by them;
    // a point in the margins reaches the window as client input (negative coordinates) when
    // its WM_NCHITTEST answers HTCLIENT. Asked again on every resize and on SWP_FRAMECHANGED.
    void RecalcNonClient();
    CPoint GetClientOrigin() const { return CPoint(m_ncInsets.left, m_ncInsets.top); }
    // The surface of the whole window, margins included (what a window DC draws on).
    QImage& GetWindowSurface();
    // A window that keeps its picture in a memory context can let the paint read parts of
    // it from there instead of having them copied into the surface first. Each rectangle of
    // `rects` (in `source`'s coordinates) is shown at `at` + its position in the client
    // area. The loan ends when anything takes the surface (GetSurface, GetWindowSurface:
    // every device context on the window), which first copies the lent pixels in, or by
    // EndImageLoan. While lent, the window shows whatever is drawn there in `source`; the
    // caller keeps `source` and its bitmap alive or ends the loan first.
    void LendImage(CDC* source, std::vector<CRect> rects, CPoint at);
    // take: the lent pixels are copied into the surface; else the surface keeps what it
    // held there before (for a caller about to lend or draw those rectangles again).
    void EndImageLoan(bool take);
    bool IsImageLent() const { return m_loan.source != nullptr; }
    // The rectangle being painted, valid during OnPaint.
    CRect GetPaintRect() const { return m_paintRect; }
    // Called by a device context drawn outside OnPaint: shows the changed rectangle.
    void SurfaceChanged(const CRect& rect);
    void SetBackgroundColor(DWORD colour) { m_background = colour; }
    DWORD GetBackgroundColor() const { return m_background; }

    // Fonts
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_pFont; }

    // Timers: id-keyed, delivered as WM_TIMER / OnTimer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);
    BOOL HasTimer(UINT_PTR id) const;

    // Handlers
    virtual int OnCreate();
    virtual void OnDestroy();
    virtual void PostNcDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(BOOL show, UINT status);
    // Top-level windows and MDI children are asked as they show: the tracking sizes set
    // here become the window's minimum and maximum size.
    virtual void OnGetMinMaxInfo(MINMAXINFO* mmi);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual void OnLButtonDown(UINT flags, CPoint pt);
    virtual void OnLButtonUp(UINT flags, CPoint pt);
    virtual void OnLButtonDblClk(UINT flags, CPoint pt);
    virtual void OnRButtonDown(UINT flags, CPoint pt);
    virtual void OnRButtonUp(UINT flags, CPoint pt);
    virtual void OnRButtonDblClk(UINT flags, CPoint pt);
    virtual void OnMButtonDown(UINT flags, CPoint pt);
    virtual void OnMButtonUp(UINT flags, CPoint pt);
    virtual void OnMouseMove(UINT flags, CPoint pt);
    // pt is in screen coordinates; delta is 120 per notch.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnContextMenu(CWnd* pWnd, CPoint screenPt);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnCaptureChanged(CWnd* pWnd);
    // WM_COMMAND: reflection to the sending control, then OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflection to the sending control, then the notify handlers.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification this control sent, offered back to it; true when handled.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Owner drawing: a control with an owner-draw style draws through these.
    virtual void DrawItem(struct DRAWITEMSTRUCT* dis);
    virtual void MeasureItem(struct MEASUREITEMSTRUCT* mis);

    // Entry from the Qt side (event filter, host widget); not for general use.
    bool HandleQtEvent(QWidget* source, QEvent* event);
    void PaintFromQt(const CRect& rect);

    // Completes the creation of a window whose widget was made elsewhere (the dialog
    // builder): links it into the hierarchy, sets text and state and sends WM_CREATE.
    BOOL FinishCreate(QWidget* widget, WndKind kind, DWORD style, DWORD exStyle,
                      const RECT& rect, CWnd* parent, UINT id, const char* text);
    // Wrappers made for template controls that no member bound; owned here.
    std::vector<std::unique_ptr<CWnd>> m_ownedChildren;

protected:
    // Builds the widget of a window created by Create (default: a custom host widget).
    virtual QWidget* CreateWidget(QWidget* qtParent);
    // Whether MapMessage registered a handler for msg (it then wins over the virtuals).
    bool HasMappedMessage(UINT msg) const { return m_msgMap.count(msg) != 0; }
    // Sets the native text of the widget by kind.
    void SetNativeText(const CString& text);
    CString GetNativeText() const;
    // Dispatches a message coming from a Qt event; true when Qt must not handle it.
    bool DispatchFromQt(QEvent* event, UINT msg, WPARAM wParam, LPARAM lParam);
    // Asks WM_GETMINMAXINFO and applies the answer to the outer widget.
    void ApplyTrackingSizes();
    // A child window has left this one (destroyed, deleted or given another parent): a
    // window that keeps its own pointers to its children lets go of it here.
    virtual void OnChildRemoved(CWnd* child);

    QPointer<QWidget> m_widget;
    WndKind m_kind = WndKind::Custom;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    CWnd* m_pParent = nullptr;
    CWnd* m_pOwner = nullptr;
    std::vector<CWnd*> m_children;

private:
    friend class CWndEventFilter;
    friend class CWndWatch;
    void DetachTree();
    void AddChild(CWnd* child);
    void RemoveChild(CWnd* child);
    void SynthesizeDefault(UINT msg, WPARAM wParam, LPARAM lParam);
    bool WantsQtDefault() const;
    // The window surface at the widget's size, the loan left as it is.
    QImage& SizedWindowSurface();
    // Draws the lent pixels that fall in `clip` (window coordinates).
    void DrawLoan(QPainter& p, const QRect& clip) const;

    struct NotifyEntry {
        UINT code;
        UINT first;
        UINT last;
        std::function<void(UINT, NMHDR*, LRESULT*)> fn;
    };
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_msgMap;
    std::vector<NotifyEntry> m_notifyMap;
    std::map<UINT, std::function<bool(NMHDR*, LRESULT*)>> m_reflectNotify;
    std::map<UINT, std::function<bool()>> m_reflectCommand;
    std::map<UINT_PTR, QObject*> m_timers;

    // The message being handled from a Qt event, for Default().
    struct Current {
        QEvent* event = nullptr;
        UINT msg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        bool defaultCalled = false;
    };
    Current* m_current = nullptr;
    // Cleared when the object goes, so a message handler that deletes its own window
    // (a frame closing itself) is not followed by a write into freed memory.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QImage m_surface;        // the whole window
    struct ImageLoan {
        CDC* source = nullptr;
        std::vector<CRect> rects;
        CPoint at;
    } m_loan;
    QImage m_clientSurface;  // a view into m_surface at the client area, when there are margins
    CRect m_ncInsets;        // left, top, right, bottom margins of the non-client area
    bool m_ncPaintNeeded = false;
    QMetaObject::Connection m_destroyedConn;
    CRect m_needsPaint;
    CRect m_paintRect;
    CRect m_updateRect;
    DWORD m_background = 0xFFFFFFFF; // none set: the palette's window colour
    CFont* m_pFont = nullptr;
    CString m_text;
    bool m_eraseNeeded = true;
    bool m_destroying = false;
    BYTE m_opacity = 255;
};

// Placement sentinels of SetWindowPos.
extern const CWnd wndTop;
extern const CWnd wndBottom;
extern const CWnd wndTopMost;
extern const CWnd wndNoTopMost;

// The application's main window: the owner of dialogs that have none and the last stop of
// command routing before the application.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);

// The state of a key: the high bit set when down, the low bit toggled (lock keys).
short GetKeyState(int vk);
// Delivers every queued message (PostMessage, timers, paints) of the thread: for long work
// outside any paint, layout or page render (a progress box's Cancel, the printing box); inside
// one it does nothing. A drawing asks AfxEscapePressed (EscapeKey.h) instead.
void AfxPumpMessages();
// While held (a printed page draws and pumps messages to see its Cancel), PostMessage keeps
// its messages and queues them in order when the hold ends, so that a queued command cannot
// close a document under the page being drawn.
void AfxHoldPostedMessages(bool hold);
