/*
 * A document frame built on a QMainWindow. LoadFrame takes the title from the first '\n' field of
 * the frame's string resource, creates the window hidden through CreateFrame (sized to three
 * quarters of the primary screen's work area when no rectangle is given), installs the frame's
 * event filter and lays out its bars; OnCreate builds the view from the create context that
 * CreateFrame holds during creation. RecalcLayout places child tool bars, the status bar and other
 * control bars in the main window's areas, and the first pane as its central widget. Commands go
 * to the active view, then the frame's own maps, then the application. Move and resize events open
 * a size/move phase that a single-shot pause timer closes.
 */
#include "platform/ui/CFrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "platform/base/DocTemplate.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/StatusBarWidget.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WindowFrame.h"
#include "platform/ui/WndEventFilter.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {
// A dropped file's path as the file system's bytes: the URL's percent-encoded path decoded
// byte for byte, so a name that is no UTF-8 (Shift-JIS) is not replaced on its way.
CString DroppedPath(const QUrl& url) {
    if (!url.host().isEmpty())
        return PathFromQString(url.toLocalFile());
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing; fromPercentEncoding then
    // turns each %XX into one byte, without any UTF-8 decoding.
    return CString(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

// Property that stores the widget hosting a bar (its QStatusBar or QToolBar) as a void* in a
// QVariant; RecalcLayout reads it so that a host is created only once per bar.
constexpr const char* kContainerProperty = "lmBarContainer";

void SetContainer(QWidget* bar, QWidget* container) {
    bar->setProperty(kContainerProperty, QVariant::fromValue(static_cast<void*>(container)));
}

// The frame's own view of Qt events: dropped files, the move/resize steps of a top-level
// frame, and the mouse's back and forward buttons anywhere in the frame's window.
class FrameEventFilter : public QObject {
public:
    FrameEventFilter(CFrameWnd* frame, QWidget* widget) : m_frame(frame), m_widget(widget) {}

    // The filter can be installed application-wide, so it sees events of every object; it does
    // nothing once the widget is gone (QPointer) or no longer maps to this frame.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* frameWidget = m_widget;
        if (!frameWidget || CWnd::FromWidget(frameWidget) != m_frame)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Only drags onto the frame widget itself that carry URLs are accepted; returning true
            // consumes the event. Whether drags reach the widget at all depends on
            // DragAcceptFiles.
            if (watched == frameWidget) {
                auto* de = static_cast<QDropEvent*>(event);
                if (de->mimeData() && de->mimeData()->hasUrls()) {
                    de->acceptProposedAction();
                    return true;
                }
            }
            return false;
        case QEvent::Drop:
            if (watched == frameWidget) {
                auto* de = static_cast<QDropEvent*>(event);
                std::vector<CString> files;
                // Only local-file URLs become paths: dropping two files and one web link yields
                // two paths. The drop is accepted either way, and OnDropFiles runs only for a
                // non-empty list.
                if (de->mimeData())
                    for (const QUrl& url : de->mimeData()->urls())
                        if (url.isLocalFile())
                            files.push_back(DroppedPath(url));
                de->acceptProposedAction();
                if (!files.empty())
                    m_frame->OnDropFiles(files);
                return true;
            }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // Qt can lose the window's activation when focus events come in a burst after a
            // stall (a box answered, then a busy moment): the window manager still gives the
            // window the keys, but no shortcut and no menu key would work until a click. A key
            // typed into the frame while Qt counts no window active makes it the active one.
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && frameWidget->isWindow() && w->window() == frameWidget && !QApplication::activeWindow() &&
                frameWidget->isVisible() && frameWidget->isEnabled())
                frameWidget->activateWindow();
            // Returns false in every case, so the key still takes its usual way to the focused
            // widget and the shortcuts.
            return false;
        }
        case QEvent::Move:
        case QEvent::Resize:
            // Each step of a visible top-level frame restarts the pause timer through
            // NoteSizeMoveStep; a child frame's Move and Resize are not counted here.
            if (watched == frameWidget && frameWidget->isWindow() && frameWidget->isVisible())
                m_frame->NoteSizeMoveStep();
            return false;
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::BackButton && me->button() != Qt::ForwardButton)
                return false;
            auto* w = qobject_cast<QWidget*>(watched);
            // Any widget in the frame's top-level window counts, which the application-wide filter
            // makes visible here; clicks in other windows pass through.
            if (!w || w->window() != frameWidget->window())
                return false;
            // The buttons turn the slide's pages, which closes documents: not in a disabled
            // frame.
            if (!TakesInput(m_frame))
                return true;
            // The command is sent with the frame as wParam and in the high word of lParam
            // (MAKELPARAM(0, cmd)), where WindowProc reads it with GET_APPCOMMAND_LPARAM; the
            // click is consumed.
            const UINT cmd = me->button() == Qt::BackButton ? APPCOMMAND_BROWSER_BACKWARD
                                                            : APPCOMMAND_BROWSER_FORWARD;
            m_frame->SendMessage(WM_APPCOMMAND, reinterpret_cast<WPARAM>(m_frame),
                                 MAKELPARAM(0, static_cast<int>(cmd)));
            return true;
        }
        default:
            return false;
        }
    }

private:
    CFrameWnd* m_frame;
    QPointer<QWidget> m_widget;
};

// Returns the index-th '\n'-separated field, or an empty string when there are fewer fields. For
// "Slides\nDoc" and index 1: the first newline is at 6, start becomes 7, no further newline, so
// Mid(7) gives "Doc"; index 0 of a string without newlines gives the whole string.
CString TitleSegment(const CString& docStrings, int index) {
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int nl = docStrings.Find('\n', start);
        if (nl < 0)
            return CString();
        start = nl + 1;
    }
    const int end = docStrings.Find('\n', start);
    return end < 0 ? docStrings.Mid(start) : docStrings.Mid(start, end - start);
}
} // namespace

// Null when there is no main window or it is not a frame.
CFrameWnd* AfxGetMainFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

CFrameWnd::CFrameWnd() {
    // The bars' View commands: show or hide the bar of that id; checked while it shows.
    MapCommandRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, [this](UINT id) {
        // Toggles from the bar's current visibility; the third argument is ignored by
        // ShowControlBar.
        if (CControlBar* bar = GetControlBar(id))
            ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    });
    MapUpdateUIRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        CControlBar* bar = GetControlBar(ui->m_nID);
        // No bar with that id in this frame: routing continues so another handler can update the
        // item.
        if (!bar) {
            ui->ContinueRouting();
            return;
        }
        ui->SetCheck(bar->IsWindowVisible() ? 1 : 0);
    });
}

// Also called from OnDestroy; the pointers cleared there make this second call do nothing.
CFrameWnd::~CFrameWnd() { RemoveFrameFilters(); }

void CFrameWnd::RemoveFrameFilters() {
    // Nor the pause timer of a move, whose widget is deleted later than this object.
    if (m_sizeMoveTimer && m_widget)
        delete m_sizeMoveTimer;
    m_sizeMoveTimer = nullptr;
    // The application-wide filter must not outlive this object.
    if (m_frameFilter) {
        // The filter is also a child of the widget; it is removed from the application only when
        // one exists, then deleted.
        if (qApp)
            qApp->removeEventFilter(m_frameFilter);
        delete m_frameFilter;
        m_frameFilter = nullptr;
    }
}

QWidget* CFrameWnd::CreateWidget(QWidget* qtParent) {
    auto* w = new QMainWindow(qtParent);
    // Closing the window does not delete its widget; the frame's own DestroyWindow path controls
    // when it goes.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The bars' tool tips show while a floating tool dialog has the focus, as the user
    // points at a button to find the next command.
    w->setAttribute(Qt::WA_AlwaysShowToolTips);
    return w;
}

QMainWindow* CFrameWnd::GetMainWindowWidget() const { return qobject_cast<QMainWindow*>(GetWidget()); }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Returning FALSE from an override makes LoadFrame fail before anything is created.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context) {
    CREATESTRUCT cs;
    cs.style = style;
    cs.hwndParent = parent;
    cs.nMenuId = nIDResource;
    m_nIDHelp = nIDResource;
    // The title is set before PreCreateWindow so an override sees it as cs.lpszName; m_addToTitle
    // is read afterwards so an override can change the style.
    m_strTitle = TitleSegment(LoadStringResource(nIDResource), 0);
    cs.lpszName = m_strTitle;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_addToTitle = (cs.style & FWS_ADDTOTITLE) != 0;
    // A parent set by PreCreateWindow in cs.hwndParent wins over the argument.
    if (!CreateFrame(cs, cs.hwndParent ? cs.hwndParent : parent, context))
        return FALSE;
    // MDI child frames load the menu but do not put it on a menu bar of their own.
    if (m_menu.LoadMenu(nIDResource) && !IsMDIChild())
        SetMenuBar(&m_menu);
    LoadAccelTable(nIDResource);
    // The icon comes from the Qt resource named after the id, e.g. 128 gives ":/icons/128.png"; a
    // missing resource yields a null icon and the window keeps its current one.
    const QIcon icon(QString::fromLatin1(":/icons/%1.png").arg(nIDResource));
    if (!icon.isNull() && GetWidget())
        GetWidget()->setWindowIcon(icon);
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

BOOL CFrameWnd::CreateFrame(const CREATESTRUCT& cs, CWnd* parent, CCreateContext* context) {
    // Set only for the duration of CreateEx; OnCreate reads it to build the view and it is cleared
    // right after.
    m_pCreateContext = context;
    CRect rect;
    // A rectangle is used only when x and cx are given and the size is positive; otherwise it
    // stays empty. WS_VISIBLE is stripped so the window shows only after filters and layout are in
    // place.
    if (cs.x != CW_USEDEFAULT && cs.cx != CW_USEDEFAULT && cs.cx > 0 && cs.cy > 0)
        rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    const BOOL ok = CWnd::CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style & ~WS_VISIBLE,
                                   rect, parent, 0);
    m_pCreateContext = nullptr;
    if (!ok)
        return FALSE;
    if (rect.IsRectEmpty() && IsTopLevel() && GetWidget()) {
        // No rectangle of its own: a window of three quarters of the work area.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // For an available area of 1920×1040 the window becomes 1440×780.
            GetWidget()->resize(area.width() * 3 / 4, area.height() * 3 / 4);
        }
    }
    InstallFrameFilters();
    RecalcLayout();
    if (cs.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CFrameWnd::InstallFrameFilters() {
    QWidget* w = GetWidget();
    if (!w)
        return;
    auto* filter = new FrameEventFilter(this, w);
    filter->setParent(w);
    m_frameFilter = filter;
    // Installed after the window's own filter, so it sees the events first.
    w->installEventFilter(filter);
    // Only a top-level frame watches the whole application, which the key-activation and
    // back/forward handling need for events from its child widgets.
    if (IsTopLevel())
        qApp->installEventFilter(filter);
    // Each start restarts the interval, so EndSizeMove runs kSizeMovePauseMs after the last move
    // or resize step; using w as context ends the connection with the widget.
    m_sizeMoveTimer = new QTimer(w);
    m_sizeMoveTimer->setSingleShot(true);
    m_sizeMoveTimer->setInterval(kSizeMovePauseMs);
    QObject::connect(m_sizeMoveTimer, &QTimer::timeout, w, [this]() { EndSizeMove(); });
}

int CFrameWnd::OnCreate() {
    // -1 makes creation fail when the client view cannot be created.
    if (m_pCreateContext && !OnCreateClient(nullptr, m_pCreateContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    // With no create context or no view class the frame has no view and creation goes on.
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id, CWnd* parent) {
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* obj = context->m_pNewViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    // A class that does not make a window is deleted and no view is returned.
    if (!wnd) {
        delete obj;
        return nullptr;
    }
    auto* view = dynamic_cast<CView*>(wnd);
    // The view is attached to its document before its window is created.
    if (view)
        view->AttachDocument(context->m_pCurrentDoc);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100),
                     parent ? parent : this, id)) {
        delete wnd; // leaves the document's view list in its destructor
        return nullptr;
    }
    if (view)
        view->m_bAutoDelete = true; // made here from its class: it goes with its window
    // Places the new window, e.g. as the central widget when its id is AFX_IDW_PANE_FIRST.
    RecalcLayout();
    return wnd;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    // The same view again notifies nobody.
    if (view == old)
        return;
    m_pViewActive = view;
    // The old view hears of its deactivation before the new view hears of its activation, and only
    // views whose windows still exist are told.
    if (notify && old && old->IsWindow())
        old->OnActivateView(FALSE, view, old);
    if (notify && view && view->IsWindow())
        view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::OnViewDestroyed(CView* view) {
    // Keeps the active-view pointer from outliving its view.
    if (m_pViewActive == view)
        m_pViewActive = nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    // The first view becomes active before the views' initial updates run.
    std::vector<CView*> views;
    // The vector serves as a queue: children are appended while the index advances, so every
    // descendant is visited breadth first and views are collected in that order.
    std::vector<CWnd*> stack(GetChildren().begin(), GetChildren().end());
    for (size_t i = 0; i < stack.size(); ++i) {
        if (auto* v = dynamic_cast<CView*>(stack[i]))
            views.push_back(v);
        for (CWnd* c : stack[i]->GetChildren())
            stack.push_back(c);
    }
    if (!m_pViewActive && !views.empty())
        SetActiveView(views.front(), FALSE);
    for (CView* v : views)
        if (v->IsWindow())
            v->SendMessage(WM_INITIALUPDATE);
    m_initialUpdateDone = true;
    (void)doc;
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) {
        ActivateFrame();
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOW : static_cast<int>(SW_SHOWNORMAL);
    ShowWindow(nCmdShow);
    // Hidden and no-activate shows do not raise the window.
    if (nCmdShow != SW_HIDE && nCmdShow != static_cast<int>(SW_SHOWNOACTIVATE))
        BringWindowToTop();
}

void CFrameWnd::UpdateFrameTitleForDocument(const char* docName) {
    CString title;
    const CString name = docName ? CString(docName) : CString();
    // With FWS_ADDTOTITLE and a document name "Deck", window number 2 and title "Slides" the text
    // becomes "Deck:2 - Slides"; with an empty frame title just "Deck:2"; otherwise the frame
    // title alone.
    if (!m_addToTitle || name.IsEmpty()) {
        title = m_strTitle;
    } else {
        CString doc = name;
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            doc += n;
        }
        title = m_strTitle.IsEmpty() ? doc : doc + " - " + m_strTitle;
    }
    // The text is set only when it changes.
    if (GetWindowText() != title)
        SetWindowText(title);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    // A FALSE argument or no active document passes null, which gives the plain frame title.
    UpdateFrameTitleForDocument(addToTitle && doc ? doc->GetTitle().GetString() : nullptr);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    // Breadth-first like InitialUpdateFrame, but descends only into control bars: a bar nested
    // inside another bar is found, while windows inside views are not searched. The first bar with
    // the id wins.
    std::vector<CWnd*> stack(GetChildren().begin(), GetChildren().end());
    for (size_t i = 0; i < stack.size(); ++i) {
        if (auto* bar = dynamic_cast<CControlBar*>(stack[i]))
            if (static_cast<UINT>(bar->GetDlgCtrlID()) == id)
                return bar;
        if (dynamic_cast<CControlBar*>(stack[i]))
            for (CWnd* c : stack[i]->GetChildren())
                stack.push_back(c);
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->IsWindow())
        return;
    // The WS_VISIBLE style is kept in step with the widget because RecalcLayout decides each bar's
    // visibility from the style.
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (show)
        bar->ModifyStyle(0, WS_VISIBLE);
    else
        bar->ModifyStyle(WS_VISIBLE, 0);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    QMainWindow* mw = GetMainWindowWidget();
    if (!mw)
        return;
    // Only the frame's direct children are placed; widgets carrying the lmBandRow property are
    // left as they are.
    for (CWnd* child : GetChildren()) {
        QWidget* w = child->GetWidget();
        if (!w)
            continue;
        if (w->property("lmBandRow").isValid())
            continue;
        if (auto* tb = qobject_cast<QToolBar*>(w)) {
            // A tool bar is added to an area only once, while it has none and is still parented by
            // the main window; CBRS_BOTTOM selects the bottom area.
            if (mw->toolBarArea(tb) == Qt::NoToolBarArea && tb->parentWidget() == mw)
                mw->addToolBar((child->GetStyle() & CBRS_BOTTOM) ? Qt::BottomToolBarArea
                                                                  : Qt::TopToolBarArea, tb);
            continue;
        }
        if (auto* status = dynamic_cast<StatusBarWidget*>(w)) {
            QVariant v = w->property(kContainerProperty);
            auto* container = v.isValid() ? static_cast<QStatusBar*>(v.value<void*>()) : nullptr;
            // The first pass wraps the status widget in a QStatusBar without size grip and records
            // it; later passes only set visibility from WS_VISIBLE.
            if (!container) {
                container = new QStatusBar(mw);
                container->setSizeGripEnabled(false);
                container->setContentsMargins(0, 0, 0, 0);
                container->addWidget(status, 1);
                mw->setStatusBar(container);
                SetContainer(status, container);
            }
            container->setVisible(child->GetStyle() & WS_VISIBLE);
            status->setVisible(child->GetStyle() & WS_VISIBLE);
            continue;
        }
        // Any other control bar is put once into a fixed, non-floating QToolBar host; a rebar also
        // stays hidden while none of its bands is visible.
        if (dynamic_cast<CControlBar*>(child)) {
            // A bar of its own (a dialog bar): a row in the tool-bar area.
            if (!w->property(kContainerProperty).isValid()) {
                auto* host = new QToolBar(mw);
                host->setMovable(false);
                host->setFloatable(false);
                host->addWidget(w);
                mw->addToolBar((child->GetStyle() & CBRS_BOTTOM) ? Qt::BottomToolBarArea
                                                                  : Qt::TopToolBarArea, host);
                SetContainer(w, host);
            }
            auto* host = static_cast<QWidget*>(w->property(kContainerProperty).value<void*>());
            bool visible = (child->GetStyle() & WS_VISIBLE) != 0;
            if (auto* rebar = dynamic_cast<CReBar*>(child))
                visible = visible && rebar->AnyBandVisible();
            host->setVisible(visible);
            w->setVisible(visible);
            continue;
        }
        // The window with the first pane id becomes the central widget, replacing the current one
        // only when it differs.
        if (child->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST) && mw->centralWidget() != w)
            mw->setCentralWidget(w);
    }
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    if (!IsWindow())
        return;
    std::vector<CWnd*> stack(GetChildren().begin(), GetChildren().end());
    // Only direct children that are control bars have their command UI updated; nothing is pushed,
    // so nested windows are not visited.
    for (size_t i = 0; i < stack.size(); ++i) {
        if (auto* bar = dynamic_cast<CControlBar*>(stack[i])) {
            bar->OnUpdateCmdUI(this, TRUE);
            continue;
        }
    }
    CDocument* doc = GetActiveDocument();
    CString source;
    // The signature joins the active document's pointer, its view count (-1 with no document), its
    // title and the frame title; the title is rebuilt only when any of them changes, not on every
    // idle pass.
    source.Format("%p|%d|", static_cast<void*>(doc), doc ? doc->GetViewCount() : -1);
    if (doc)
        source += doc->GetTitle();
    source += "|";
    source += m_strTitle;
    if (source != m_titleSource) {
        m_titleSource = source;
        OnUpdateFrameTitle(TRUE);
    }
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId) {
    m_hAccelTable = LoadAccelerators(resourceId);
    // TRUE only when a table was found for the id.
    return m_hAccelTable != nullptr;
}

void CFrameWnd::SetMenuBar(CMenu* menu) {
    QMainWindow* mw = GetMainWindowWidget();
    if (!mw)
        return;
    QMenuBar* bar = mw->menuBar();
    // Old actions and every earlier triggered/hovered connection are dropped, so repeated calls do
    // not send a command twice.
    bar->clear();
    QObject::disconnect(bar, &QMenuBar::triggered, nullptr, nullptr);
    QObject::disconnect(bar, &QMenuBar::hovered, nullptr, nullptr);
    if (!menu || !menu->GetQMenu())
        return;
    bar->addActions(menu->GetQMenu()->actions());
    QObject::connect(bar, &QMenuBar::triggered, bar, [this](QAction* a) {
        const UINT id = a->property("lmId").toUInt();
        // Only actions with a non-zero lmId and no submenu send WM_COMMAND; submenu titles send
        // nothing.
        if (id != 0 && !a->menu())
            SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    });
    menu->SetNotifyWindow(this);
}

BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
    QWidget* w = GetWidget();
    if (!wp || !w)
        return FALSE;
    // The placement's rectangle includes the window frame.
    QRect normal = w->geometry();
    // A framed window reports its normal frame rectangle; a top-level one without a frame its
    // normal geometry when valid; otherwise its current geometry.
    if (HasWindowFrame())
        normal = GetNormalFrameRect(w);
    else if (w->isWindow() && w->normalGeometry().isValid())
        normal = w->normalGeometry();
    wp->flags = 0;
    // Minimised is checked before maximised, and both before hidden, so a hidden minimised window
    // reads as minimised.
    wp->showCmd = w->isMinimized() ? SW_SHOWMINIMIZED
                  : w->isMaximized() ? SW_SHOWMAXIMIZED
                  : !w->isVisible() ? SW_HIDE
                                    : SW_SHOWNORMAL;
    wp->rcNormalPosition = CRect(normal.left(), normal.top(), normal.left() + normal.width(),
                                 normal.top() + normal.height());
    return TRUE;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) {
    QWidget* w = GetWidget();
    if (!wp || !w)
        return FALSE;
    const CRect r(wp->rcNormalPosition);
    // A shown maximised or minimised window keeps the rectangle for its restore: nothing is
    // asked of the window manager, so the placement reads back as set whenever it answers.
    const bool kept = !r.IsRectEmpty() && w->isWindow() && HasWindowFrame() &&
                      SetNormalFrameRect(w, QRect(r.left, r.top, r.Width(), r.Height()));
    if (!r.IsRectEmpty() && !kept) {
        // Without a kept rectangle a shown window takes it in the normal state: set while it
        // is maximised, the window manager would restore it to the rectangle it kept itself.
        if (w->isWindow() && IsWindowVisible() && IsZoomed())
            ShowWindow(SW_RESTORE);
        MoveWindow(r, TRUE);
    }
    // SW_HIDE is applied only to a window that is visible; any other show command is always
    // applied.
    if (wp->showCmd != SW_HIDE || IsWindowVisible())
        ShowWindow(static_cast<int>(wp->showCmd));
    return TRUE;
}

void CFrameWnd::DragAcceptFiles(BOOL accept) {
    // The flag decides whether drags reach the widget and so the filter's drop handling.
    if (GetWidget())
        GetWidget()->setAcceptDrops(accept != FALSE);
}

void CFrameWnd::OnDropFiles(const std::vector<CString>& files) {
    // The frame is activated first; each path is then opened through the application in the drop's
    // order.
    ActivateFrame();
    if (CWinApp* app = AfxGetApp())
        for (const CString& f : files)
            app->OpenDocumentFile(f);
}

BOOL CFrameWnd::InModalState() const { return AfxIsInModalState() ? TRUE : FALSE; }

BOOL CFrameWnd::RouteCmdToViewAndSelf(UINT nID, int nCode, void* pExtra) {
    // The active view gets the command first, only while its window exists; then the frame's own
    // maps.
    if (m_pViewActive && m_pViewActive->IsWindow() && m_pViewActive->OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (RouteCmdToViewAndSelf(nID, nCode, pExtra))
        return TRUE;
    CCmdTarget* app = AfxGetAppCommandTarget();
    // The application is asked last, and never when it is this frame, which would route the
    // command back here.
    return app && app != this && app->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only key-down messages are matched against the accelerators; a translated key is consumed.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        if (m_hAccelTable && TranslateAccelerator(this, m_hAccelTable, pMsg))
            return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::NoteSizeMoveStep() {
    // Only the first step of a phase sends WM_ENTERSIZEMOVE; later steps just restart the timer.
    if (!m_inSizeMove) {
        m_inSizeMove = true;
        SendMessage(WM_ENTERSIZEMOVE);
    }
    // MDI child frames never start the timer here.
    if (m_sizeMoveTimer && !IsMDIChild())
        m_sizeMoveTimer->start();
}

void CFrameWnd::EndSizeMove() {
    // A second call, or one outside a phase, does nothing, so WM_EXITSIZEMOVE goes once per phase.
    if (!m_inSizeMove)
        return;
    m_inSizeMove = false;
    if (m_sizeMoveTimer)
        m_sizeMoveTimer->stop();
    SendMessage(WM_EXITSIZEMOVE);
}

void CFrameWnd::OnEnterSizeMove() { Default(); }
void CFrameWnd::OnExitSizeMove() { Default(); }
// FALSE: the command is not handled.
BOOL CFrameWnd::OnAppCommand(CWnd*, UINT, UINT, UINT) { return FALSE; }
LRESULT CFrameWnd::OnSaveFrameState(WPARAM, LPARAM) { return 0; }
BOOL CFrameWnd::OnCopyData(CWnd*, const COPYDATASTRUCT*) { return FALSE; }

void CFrameWnd::OnInitMenu(CMenu*) {}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    // System-menu popups are not updated.
    if (popup && !sysMenu)
        popup->UpdateItems(this);
}

LRESULT CFrameWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Message-map entries take precedence over the fixed handling below.
    if (HasMappedMessage(msg))
        return CWnd::WindowProc(msg, wParam, lParam);
    switch (msg) {
    case WM_INITMENU:
        OnInitMenu(reinterpret_cast<CMenu*>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        // Non-zero: the frame ran the popup's update handlers.
        OnInitMenuPopup(reinterpret_cast<CMenu*>(wParam), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_ENTERSIZEMOVE:
        OnEnterSizeMove();
        return 0;
    case WM_EXITSIZEMOVE:
        OnExitSizeMove();
        return 0;
    case WM_APPCOMMAND: {
        const UINT cmd = GET_APPCOMMAND_LPARAM(lParam);
        return OnAppCommand(reinterpret_cast<CWnd*>(wParam), cmd, 0, 0) ? TRUE : FALSE;
    }
    case WM_SAVE_FRAME_STATE:
        return OnSaveFrameState(wParam, lParam);
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<CWnd*>(wParam),
                          reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    // Closing the main window first asks to save every modified document; a FALSE answer keeps
    // everything open.
    if (app && app->m_pMainWnd == this) {
        // The main window closes: every document goes with it.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // Destroyed only if the window still exists after the documents have closed.
        if (IsWindow())
            DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    // The active document may refuse; otherwise it is told before the frame is destroyed.
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc)
        doc->PreCloseFrame(this);
    DestroyWindow();
}

BOOL CFrameWnd::DestroyWindow() { return CWnd::DestroyWindow(); }

void CFrameWnd::OnDestroy() {
    // The active view and filters are cleared before the widget goes; the main window's end is
    // reported to the application.
    m_pViewActive = nullptr;
    RemoveFrameFilters();
    if (AfxGetMainWnd() == this)
        if (CWinApp* app = AfxGetApp())
            app->OnMainWndDestroyed();
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
    // Frames made from a run-time class belong to themselves.
    if (m_bAutoDelete)
        delete this;
}
