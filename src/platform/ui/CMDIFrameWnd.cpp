#include "platform/ui/CMDIFrameWnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QPixmap>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include "platform/base/DocTemplate.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WndEventFilter.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {
// The client area. Qt's area watches every key of the application through a filter of its
// own and takes Ctrl+Tab for its own window switching (activated when Ctrl comes up). The
// window layer translates the document windows' keys itself (TranslateMDIKey), so the area
// lets every key go on: otherwise the application filter installed last, the area's in a
// main window made after other windows, would decide whose switching runs.
class MdiClientArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return false;
        return QMdiArea::eventFilter(watched, event);
    }
};

// A child frame without a size of its own gets two thirds of the client area. Frames made
// before the main window shows (files of the command line) would take the size of a
// client area not laid out yet: they get theirs when the area first shows, unless
// something sized them meanwhile.
QSize DefaultChildSize(const QMdiArea* area) {
    const QSize room = area->viewport()->size();
    return QSize(std::max(room.width() * 2 / 3, 320), std::max(room.height() * 2 / 3, 240));
}

// Shrinks and moves a child that reaches past the client area back into it (a maximised or
// minimised one, or an area not laid out yet, is left alone).
void KeepInside(const QMdiArea* area, QMdiSubWindow* sub) {
    if (!area->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = area->viewport()->size();
    if (room.isEmpty())
        return;
    const QSize size = sub->size().boundedTo(room).expandedTo(sub->minimumSize());
    const int x = std::clamp(sub->x(), 0, std::max(0, room.width() - size.width()));
    const int y = std::clamp(sub->y(), 0, std::max(0, room.height() - size.height()));
    if (size != sub->size() || x != sub->x() || y != sub->y())
        sub->setGeometry(x, y, size.width(), size.height());
}

// Where a child without a position of its own opens: one caption lower and to the right of
// the last child that stands open, back at the top-left corner when it would not fit.
QPoint CascadePosition(const QMdiArea* area, const QMdiSubWindow* sub) {
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QMdiSubWindow* last = nullptr;
    for (QMdiSubWindow* other : area->subWindowList(QMdiArea::CreationOrder))
        if (other != sub && other->isVisible() && !other->isMinimized() && !other->isMaximized())
            last = other;
    if (!last)
        return QPoint(0, 0);
    const QPoint next = last->pos() + QPoint(step, step);
    const QSize room = area->viewport()->size();
    if (next.x() + sub->width() > room.width() || next.y() + sub->height() > room.height())
        return QPoint(0, 0);
    return next;
}

// One cascade step: a caption's height, so each caption shows below the one before.
int CascadeStep(const QMdiSubWindow* sub) {
    return std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
}

// The smallest size a cascaded child may take: the largest minimum of the children.
QSize CascadeMinimum(const std::vector<QMdiSubWindow*>& subs) {
    QSize least(160, 120);
    for (const QMdiSubWindow* sub : subs)
        least = least.expandedTo(sub->minimumSize()).expandedTo(sub->minimumSizeHint());
    return least;
}

// How many steps the cascade takes before it starts again at the top-left corner: as many
// as leave each child its minimum size, at most one per child.
int CascadePlaces(const QSize& room, int count, int step, const QSize& least) {
    const int across = 1 + std::max(0, room.width() - least.width()) / step;
    const int down = 1 + std::max(0, room.height() - least.height()) / step;
    return std::clamp(std::min(across, down), 1, std::max(count, 1));
}

// The i-th child of a cascade: one step down and right of the one before, as large as the
// area allows with the last step's caption still inside it.
QRect CascadeRect(const QSize& room, int i, int places, int step) {
    const int offset = (i % places) * step;
    const int w = std::max(1, room.width() - (places - 1) * step);
    const int h = std::max(1, room.height() - (places - 1) * step);
    return QRect(offset, offset, w, h);
}

// Shares `total` pixels out over parts that each need at least their `needs`: as equally
// as the needs allow (a part that needs more than an equal share takes its need, the others
// share the rest). Empty when the needs do not fit.
std::vector<int> ShareOut(int total, const std::vector<int>& needs) {
    std::vector<int> out(needs.size(), 0);
    std::vector<bool> fixed(needs.size(), false);
    long sum = 0;
    for (int n : needs)
        sum += n;
    if (needs.empty() || sum > total)
        return {};
    int left = total;
    size_t open = needs.size();
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < needs.size(); ++i)
            if (!fixed[i] && needs[i] > left / static_cast<int>(open)) {
                fixed[i] = true;
                out[i] = needs[i];
                left -= needs[i];
                --open;
                changed = true;
            }
        if (open == 0)
            break;
    }
    // The rest in equal parts, the odd pixels to the first ones.
    for (size_t i = 0, k = 0; i < needs.size(); ++i)
        if (!fixed[i]) {
            out[i] = left / static_cast<int>(open) +
                     (k < static_cast<size_t>(left % static_cast<int>(open)) ? 1 : 0);
            ++k;
        }
    return out;
}

// A tile of the children in rows of `columns` (the last row holds the rest): each row as
// high and each child as wide as the minimum sizes allow with the room shared out equally
// otherwise. Empty when their minimum sizes do not fit that grid.
std::vector<QRect> TileRects(const QSize& room, const std::vector<QSize>& least, int columns) {
    const int count = static_cast<int>(least.size());
    const int rows = (count + columns - 1) / columns;
    std::vector<int> rowNeeds(static_cast<size_t>(rows), 0);
    for (int i = 0; i < count; ++i)
        rowNeeds[static_cast<size_t>(i / columns)] = std::max(
            rowNeeds[static_cast<size_t>(i / columns)], least[static_cast<size_t>(i)].height());
    const std::vector<int> heights = ShareOut(room.height(), rowNeeds);
    if (heights.empty())
        return {};
    std::vector<QRect> out;
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        std::vector<int> needs;
        for (int i = r * columns; i < std::min(count, (r + 1) * columns); ++i)
            needs.push_back(least[static_cast<size_t>(i)].width());
        const std::vector<int> widths = ShareOut(room.width(), needs);
        if (widths.empty())
            return {};
        int x = 0;
        for (int w : widths) {
            out.emplace_back(x, y, w, heights[static_cast<size_t>(r)]);
            x += w;
        }
        y += heights[static_cast<size_t>(r)];
    }
    return out;
}

// The tile of the children's minimum sizes: the regular grid (as many columns as rows, or
// one more) when they fit it, else the nearest grid in which they fit. When they fit none,
// the regular grid's equal cells: the children keep their minimum sizes and overlap inside
// the area, for the main window keeps its size.
std::vector<QRect> ChooseTile(const QSize& room, const std::vector<QSize>& least) {
    const int count = static_cast<int>(least.size());
    const int regular =
        std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    if (std::vector<QRect> tile = TileRects(room, least, regular); !tile.empty())
        return tile;
    for (int distance = 1; distance < count; ++distance)
        for (int columns : {regular + distance, regular - distance})
            if (columns >= 1 && columns <= count) {
                std::vector<QRect> tile = TileRects(room, least, columns);
                if (!tile.empty())
                    return tile;
            }
    return TileRects(room, std::vector<QSize>(least.size(), QSize(0, 0)), regular);
}

// The Window menu lists this many children; the entry after them opens the whole list.
constexpr size_t kListedChildren = 9;
constexpr UINT ID_WINDOW_MORE = AFX_IDM_FIRST_MDICHILD + kListedChildren;

// "Select Window": every child's caption, the active one selected; OK or a double click
// answers the chosen index. Template ids: resources/dialogs/mdi.dlg.
class CSelectWindowDlg : public CDialog {
public:
    enum : UINT { IDD = 30721 };
    enum : int { IDC_LIST = 1000 };
    CSelectWindowDlg(std::vector<CString> titles, int active, CWnd* parent)
        : CDialog(IDD, parent), m_titles(std::move(titles)), m_choice(active) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(IDC_LIST, this);
        for (const CString& t : m_titles)
            m_list.AddString(t);
        m_list.SetCurSel(m_choice);
        GotoDlgCtrl(&m_list);
        return FALSE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_LIST && HIWORD(wParam) == LBN_DBLCLK) {
            OnOK();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {
        m_choice = m_list.GetCurSel();
        CDialog::OnOK();
    }
    int Choice() const { return m_choice; }
    CListBox& List() { return m_list; }

private:
    std::vector<CString> m_titles;
    int m_choice;
    CListBox m_list;
};

// While it lives, the sub-window does not learn that its widget was shown.
class HideFromSubWindow : public QObject {
public:
    explicit HideFromSubWindow(QWidget* inner) : m_inner(inner) { inner->installEventFilter(this); }
    ~HideFromSubWindow() override {
        if (m_inner)
            m_inner->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ShowToParent; }

private:
    QPointer<QWidget> m_inner;
};

class DeferredChildSize : public QObject {
public:
    DeferredChildSize(QMdiArea* area, QMdiSubWindow* sub) : QObject(area), m_area(area), m_sub(sub) {
        m_provisional = sub->size();
        area->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && m_area->isVisible()) {
            if (m_sub && m_sub->size() == m_provisional)
                m_sub->resize(DefaultChildSize(m_area));
            if (m_sub)
                KeepInside(m_area, m_sub);
            m_area->viewport()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QMdiArea* m_area;
    QPointer<QMdiSubWindow> m_sub;
    QSize m_provisional;
};

// Follows the sub-window of a child frame: its moves, resizes, mouse presses on the border
// and caption, and the close button.
class SubWindowFilter : public QObject {
public:
    SubWindowFilter(CMDIChildWnd* child, QWidget* inner) : m_child(child), m_inner(inner) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_inner || CWnd::FromWidget(m_inner) != m_child)
            return false;
        return m_child->HandleSubWindowEvent(event);
    }

private:
    CMDIChildWnd* m_child;
    QPointer<QWidget> m_inner;
};
} // namespace

// ---- client area ---------------------------------------------------------------------------

QMdiArea* CMDIClientWnd::GetArea() const { return qobject_cast<QMdiArea*>(GetWidget()); }

void CMDIClientWnd::OnContextMenu(CWnd*, CPoint screenPt) {
    if (CWnd* frame = GetParent())
        frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this),
                           MAKELPARAM(screenPt.x, screenPt.y));
}

// ---- MDI frame -----------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() {
    MapCommand(ID_APP_EXIT, [this]() { SendMessage(WM_CLOSE); });
    MapCommand(ID_WINDOW_CASCADE, [this]() { MDICascade(); });
    MapCommandRange(ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, [this](UINT) { MDITile(); });
    MapCommand(ID_WINDOW_ARRANGE, [this]() { MDIIconArrange(); });
    MapCommand(ID_NEXT_PANE, [this]() { MDINext(); });
    MapCommand(ID_PREV_PANE, [this]() { MDIPrev(); });
    MapCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFF, [this](UINT id) {
        const auto children = GetChildFrames();
        const size_t i = id - AFX_IDM_FIRST_MDICHILD;
        if (id == ID_WINDOW_MORE)
            SelectWindowFromList();
        else if (i < children.size())
            MDIActivate(children[i]);
    });
    MapUpdateUIRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT,
                     [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });
}

CMDIFrameWnd::~CMDIFrameWnd() { delete m_activation; }

QWidget* CMDIFrameWnd::CreateWidget(QWidget* qtParent) {
    auto* w = static_cast<QMainWindow*>(CFrameWnd::CreateWidget(qtParent));
    auto* area = new MdiClientArea(w);
    area->setObjectName(QStringLiteral("mdiClient"));
    w->setCentralWidget(area);
    return w;
}

int CMDIFrameWnd::OnCreate() {
    auto* mw = GetMainWindowWidget();
    auto* area = mw ? mw->findChild<QMdiArea*>(QStringLiteral("mdiClient")) : nullptr;
    if (!area)
        return -1;
    // The client area is a child window of the frame, so its events reach the frame.
    if (!m_wndMDIClient.FinishCreate(area, WndKind::Custom, WS_CHILD | WS_VISIBLE, 0, CRect(), this,
                                     0xE900 - 0x100, nullptr))
        return -1;
    area->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_activation = new QObject(area);
    QObject::connect(area, &QMdiArea::subWindowActivated, m_activation, [this](QMdiSubWindow* sub) {
        CMDIChildWnd* child = nullptr;
        if (sub)
            child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub->widget()));
        OnChildActivated(child);
    });
    return CFrameWnd::OnCreate();
}

void CMDIFrameWnd::OnDestroy() {
    delete m_activation;
    m_pActiveChild = nullptr;
    CFrameWnd::OnDestroy();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
    std::vector<CMDIChildWnd*> out;
    QMdiArea* area = m_wndMDIClient.GetArea();
    if (!area)
        return out;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub->widget())))
            if (c->IsWindow())
                out.push_back(c);
    return out;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    CMDIChildWnd* child = m_pActiveChild;
    if (child && !child->IsWindow())
        child = nullptr;
    if (maximized)
        *maximized = child && child->IsZoomed();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* wnd) {
    auto* child = dynamic_cast<CMDIChildWnd*>(wnd);
    QMdiArea* area = m_wndMDIClient.GetArea();
    if (!child || !area || !child->GetSubWindow())
        return;
    area->setActiveSubWindow(child->GetSubWindow());
    // Without a display Qt may not activate: follow the request ourselves.
    if (m_pActiveChild != child)
        OnChildActivated(child);
}

namespace {
// The children that Cascade and Tile arrange, in creation order: those that stand open (not
// hidden, not minimised), a maximised one restored first.
std::vector<QMdiSubWindow*> StandingChildren(QMdiArea* area) {
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible() || sub->isMinimized())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        subs.push_back(sub);
    }
    return subs;
}
} // namespace

void CMDIFrameWnd::MDINext() {
    if (QMdiArea* area = m_wndMDIClient.GetArea())
        area->activateNextSubWindow();
}

void CMDIFrameWnd::MDIPrev() {
    if (QMdiArea* area = m_wndMDIClient.GetArea())
        area->activatePreviousSubWindow();
}

void CMDIFrameWnd::MDICascade() {
    QMdiArea* area = m_wndMDIClient.GetArea();
    if (!area)
        return;
    // The active child last, so it ends on top with every other caption visible above and
    // left of it.
    QMdiSubWindow* active = area->activeSubWindow();
    std::vector<QMdiSubWindow*> subs = StandingChildren(area);
    if (const auto it = std::find(subs.begin(), subs.end(), active); it != subs.end())
        std::rotate(it, it + 1, subs.end());
    if (subs.empty())
        return;
    const QSize room = area->viewport()->size();
    const int step = CascadeStep(subs.front());
    const int places =
        CascadePlaces(room, static_cast<int>(subs.size()), step, CascadeMinimum(subs));
    for (size_t i = 0; i < subs.size(); ++i) {
        subs[i]->setGeometry(CascadeRect(room, static_cast<int>(i), places, step));
        subs[i]->raise();
    }
    if (active)
        area->setActiveSubWindow(active);
}

void CMDIFrameWnd::MDITile() {
    // Our own tiling: the area's would make the main window larger whenever the children's
    // minimum sizes do not fit its grid.
    QMdiArea* area = m_wndMDIClient.GetArea();
    if (!area)
        return;
    QMdiSubWindow* active = area->activeSubWindow();
    const std::vector<QMdiSubWindow*> subs = StandingChildren(area);
    if (subs.empty())
        return;
    std::vector<QSize> least;
    for (const QMdiSubWindow* sub : subs)
        least.push_back(sub->minimumSize().expandedTo(sub->minimumSizeHint()));
    const std::vector<QRect> tile = ChooseTile(area->viewport()->size(), least);
    for (size_t i = 0; i < subs.size() && i < tile.size(); ++i) {
        subs[i]->setGeometry(tile[i]);
        KeepInside(area, subs[i]);
    }
    if (active)
        area->setActiveSubWindow(active);
}

void CMDIFrameWnd::MDIIconArrange() {
    QMdiArea* area = m_wndMDIClient.GetArea();
    if (!area)
        return;
    // The minimised children in rows from the bottom-left corner, in creation order.
    const QSize room = area->viewport()->size();
    int x = 0;
    int bottom = room.height();
    int rowHeight = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || !sub->isVisible())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, std::max(0, bottom - size.height()));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

void CMDIFrameWnd::MDIMaximize(CWnd* child) {
    if (child)
        child->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* child) {
    if (child)
        child->ShowWindow(SW_RESTORE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

void CMDIFrameWnd::SetActiveMenu(CMenu* menu) { SetMenuBar(menu ? menu : (m_menu.GetSafeHmenu() ? &m_menu : nullptr)); }

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child) {
    if (child && !child->IsWindow())
        child = nullptr;
    CMDIChildWnd* old = m_pActiveChild;
    if (old == child)
        return;
    m_pActiveChild = child;
    if (old && old->IsWindow())
        old->OnMDIActivate(FALSE, child, old);
    // The active child's template menu replaces the frame's own while the child is active.
    CMenu* menu = child ? child->GetChildMenu() : nullptr;
    CMenu* oldMenu = old && old->IsWindow() ? old->GetChildMenu() : nullptr;
    if (menu != oldMenu || !child || !old)
        SetActiveMenu(menu);
    if (child)
        child->OnMDIActivate(TRUE, child, old);
    OnUpdateFrameTitle(TRUE);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->RouteCmdToViewAndSelf(nID, nCode, pExtra))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // The active child's accelerators first (keys pressed in the child reach it anyway).
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN))
        if (CMDIChildWnd* child = MDIGetActive())
            if (child->m_hAccelTable && !child->IsChild(pMsg->hwnd) &&
                TranslateAccelerator(this, child->m_hAccelTable, pMsg))
                return TRUE;
    if (CFrameWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The frame's own keys last, where no accelerator took them.
    return TranslateMDIKey(pMsg);
}

BOOL CMDIFrameWnd::TranslateMDIKey(MSG* pMsg) {
    // With Alt held the key comes as WM_SYSKEYDOWN: none of these.
    if (pMsg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    CMDIChildWnd* child = MDIGetActive();
    if (!child || !TakesInput(child))
        return FALSE;
    switch (pMsg->wParam) {
    case VK_F6:
    case VK_TAB:
        if (GetKeyState(VK_SHIFT) < 0)
            MDIPrev();
        else
            MDINext();
        return TRUE;
    case VK_F4:
        // As the window's own close: its frame decides (and may keep it open).
        child->SendMessage(WM_CLOSE);
        return TRUE;
    default:
        return FALSE;
    }
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    CFrameWnd::OnIdleUpdateCmdUI();
    for (CMDIChildWnd* child : GetChildFrames())
        child->OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(addToTitle && doc ? doc->GetTitle().GetString() : nullptr);
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    // The Window popup of whichever menu is shown: the one that arranges the children.
    if (popup && !sysMenu &&
        (popup == m_pWindowMenu || popup->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
         popup->GetMenuState(ID_WINDOW_TILE_HORZ, MF_BYCOMMAND) != static_cast<UINT>(-1)))
        UpdateWindowList(popup);
}

void CMDIFrameWnd::UpdateWindowList(CMenu* popup) {
    auto isListEntry = [](UINT id) { return id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_FIRST_MDICHILD + 0xFF; };
    // The list and the separator that opens it go; the popup's own items stay.
    std::vector<int> gone;
    const int count = static_cast<int>(popup->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        const UINT id = popup->GetMenuItemID(i);
        if (isListEntry(id) || (id == 0 && i + 1 < count && isListEntry(popup->GetMenuItemID(i + 1))))
            gone.push_back(i);
    }
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        popup->RemoveMenu(static_cast<UINT>(*it), MF_BYPOSITION);
    const auto children = GetChildFrames();
    CMDIChildWnd* active = MDIGetActive();
    if (!children.empty())
        popup->AppendMenu(MF_SEPARATOR);
    for (size_t i = 0; i < children.size() && i < kListedChildren; ++i) {
        CString text;
        text.Format("&%d %s", static_cast<int>(i + 1), children[i]->GetWindowText().GetString());
        popup->AppendMenu(MF_STRING | (children[i] == active ? MF_CHECKED : 0),
                          AFX_IDM_FIRST_MDICHILD + i, text);
    }
    if (children.size() > kListedChildren)
        popup->AppendMenu(MF_STRING, ID_WINDOW_MORE, "&More Windows...");
}

void CMDIFrameWnd::SelectWindowFromList() {
    const auto children = GetChildFrames();
    if (children.empty())
        return;
    std::vector<CString> titles;
    int active = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        titles.push_back(children[i]->GetWindowText());
        if (children[i] == MDIGetActive())
            active = static_cast<int>(i);
    }
    CSelectWindowDlg dlg(std::move(titles), active, this);
    if (dlg.DoModal() != IDOK)
        return;
    // The list may have changed while the box was open.
    const auto now = GetChildFrames();
    const int choice = dlg.Choice();
    if (choice >= 0 && static_cast<size_t>(choice) < children.size() &&
        std::find(now.begin(), now.end(), children[static_cast<size_t>(choice)]) != now.end())
        MDIActivate(children[static_cast<size_t>(choice)]);
}

// ---- MDI child -----------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
    if (m_subWindow)
        m_subWindow->deleteLater();
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context) {
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    if (!m_pMDIFrame || !m_pMDIFrame->m_wndMDIClient.GetArea())
        return FALSE;
    QMdiArea* area = m_pMDIFrame->m_wndMDIClient.GetArea();
    m_nIDHelp = nIDResource;
    const CString docStrings = LoadStringResource(nIDResource);
    m_strTitle = docStrings.Left(docStrings.Find('\n') < 0 ? docStrings.GetLength() : docStrings.Find('\n'));
    CREATESTRUCT cs;
    cs.style = style | WS_CHILD;
    cs.hwndParent = &m_pMDIFrame->m_wndMDIClient;
    cs.nMenuId = nIDResource;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_addToTitle = (cs.style & FWS_ADDTOTITLE) != 0;
    // The menu and keys first: the frame takes the active child's menu at its activation.
    m_menu.LoadMenu(nIDResource);
    LoadAccelTable(nIDResource);
    // The sub-window first, so the frame's widget sits in it from the start.
    m_subWindow = new QMdiSubWindow;
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pCreateContext = context;
    m_style = cs.style & ~WS_VISIBLE;
    QWidget* inner = CreateWidget(nullptr);
    inner->setProperty("lmOuterWidget", QVariant::fromValue(static_cast<QObject*>(m_subWindow)));
    m_subWindow->setWidget(inner);
    area->addSubWindow(m_subWindow);
    bool provisional = false;
    if (cs.cx != CW_USEDEFAULT && cs.cx > 0 && cs.cy > 0) {
        m_subWindow->resize(cs.cx, cs.cy);
        if (cs.x != CW_USEDEFAULT) {
            m_subWindow->move(cs.x, cs.y);
            m_cascadeOnShow = false;
        }
    } else {
        // No size of its own: two thirds of the client area, as a new window gets.
        m_subWindow->resize(DefaultChildSize(area));
        if (!area->isVisible()) {
            new DeferredChildSize(area, m_subWindow);
            provisional = true;
        }
    }
    // The program's icon in the caption (none rather than the toolkit's own).
    QIcon icon = m_pMDIFrame->GetWidget()->windowIcon();
    if (icon.isNull()) {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        icon = QIcon(blank);
    }
    m_subWindow->setWindowIcon(icon);
    auto* filter = new SubWindowFilter(this, inner);
    filter->setParent(m_subWindow);
    m_subWindow->installEventFilter(filter);
    const BOOL ok = FinishCreate(inner, WndKind::Custom, cs.style & ~WS_VISIBLE, cs.dwExStyle, CRect(),
                                 &m_pMDIFrame->m_wndMDIClient, 0, cs.lpszName);
    m_pCreateContext = nullptr;
    if (!ok) {
        delete m_subWindow;
        m_subWindow = nullptr;
        return FALSE;
    }
    {
        // The sub-window shows itself when its widget shows; the child shows (and activates)
        // first in ActivateFrame, with its menu, view and bars made.
        HideFromSubWindow quiet(inner);
        inner->show();
    }
    InstallFrameFilters();
    RecalcLayout();
    // A size taken from an area not laid out yet is no placement: a frame closed before the
    // area shows (a file of the command line that fails to open) has none to store, so the
    // next frames do not open at that stand-in size.
    m_normalRect = provisional ? CRect()
                               : CRect(m_subWindow->x(), m_subWindow->y(),
                                       m_subWindow->x() + m_subWindow->width(),
                                       m_subWindow->y() + m_subWindow->height());
    if (cs.style & WS_VISIBLE)
        ActivateFrame();
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    if (!m_subWindow)
        return;
    if (nCmdShow == -1) {
        // A new child opens maximised when the active one is.
        BOOL maximized = FALSE;
        CMDIChildWnd* active = m_pMDIFrame ? m_pMDIFrame->MDIGetActive(&maximized) : nullptr;
        nCmdShow = active && active != this && maximized ? static_cast<int>(SW_SHOWMAXIMIZED)
                                                          : static_cast<int>(SW_SHOW);
    }
    QMdiArea* area = m_pMDIFrame ? m_pMDIFrame->m_wndMDIClient.GetArea() : nullptr;
    const bool firstShow = area && !m_subWindow->isVisible() && nCmdShow != SW_HIDE;
    // The area's own placement may put a new child partly outside it: it opens inside.
    if (firstShow && m_cascadeOnShow && area->isVisible())
        m_subWindow->move(CascadePosition(area, m_subWindow));
    ShowWindow(nCmdShow);
    if (firstShow) {
        m_cascadeOnShow = false;
        KeepInside(area, m_subWindow);
    }
    if (nCmdShow != SW_HIDE)
        MDIActivate();
}

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }
void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
    if (CView* view = GetActiveView())
        view->OnActivateFrame(activate ? WA_ACTIVE : WA_INACTIVE, this);
    if (activate)
        if (CView* view = GetActiveView())
            view->OnActivateView(TRUE, view, view);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    // The number of this frame among its document's frames: ":2" for the second one.
    CDocument* doc = GetActiveDocument();
    m_nWindow = 0;
    if (doc) {
        std::vector<CFrameWnd*> frames;
        for (CDocViewLink* v : doc->GetViewLinks()) {
            CFrameWnd* f = v->GetParentFrame();
            if (f && std::find(frames.begin(), frames.end(), f) == frames.end())
                frames.push_back(f);
        }
        if (frames.size() > 1) {
            const auto it = std::find(frames.begin(), frames.end(), this);
            m_nWindow = it == frames.end() ? 0 : static_cast<int>(it - frames.begin()) + 1;
        }
    }
    CString title;
    if (addToTitle && doc) {
        title = doc->GetTitle();
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            title += n;
        }
    } else {
        title = m_strTitle;
    }
    if (GetWindowText() != title)
        SetWindowText(title);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!IsWindow())
        return FALSE;
    CMDIFrameWnd* frame = m_pMDIFrame;
    const bool wasActive = frame && frame->MDIGetActive() == this;
    const bool wasMaximized = wasActive && m_subWindow && m_subWindow->isMaximized();
    QPointer<QMdiSubWindow> sub = m_subWindow;
    m_subWindow = nullptr;
    if (sub) {
        sub->hide();
        sub->deleteLater();
    }
    if (wasActive)
        frame->OnChildActivated(nullptr);
    // May delete this (PostNcDestroy).
    const BOOL ok = CFrameWnd::DestroyWindow();
    if (wasActive && frame && frame->IsWindow()) {
        // Activate the next child as the window system would, maximised when this one was.
        const auto rest = frame->GetChildFrames();
        if (!rest.empty()) {
            if (wasMaximized)
                rest.back()->ShowWindow(SW_SHOWMAXIMIZED);
            frame->MDIActivate(rest.back());
        }
    }
    return ok;
}

bool CMDIChildWnd::HandleSubWindowEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_mousePressed = true;
        return false;
    case QEvent::MouseButtonRelease:
        m_mousePressed = false;
        EndSizeMove();
        return false;
    case QEvent::WindowStateChange:
        if (m_subWindow)
            m_subNotNormal = m_subWindow->isMaximized() || m_subWindow->isMinimized();
        return false;
    case QEvent::Move:
    case QEvent::Resize: {
        if (m_subWindow && !m_subNotNormal && !m_subWindow->isMaximized() && !m_subWindow->isMinimized())
            m_normalRect = CRect(m_subWindow->x(), m_subWindow->y(),
                                 m_subWindow->x() + m_subWindow->width(),
                                 m_subWindow->y() + m_subWindow->height());
        if (m_mousePressed)
            NoteSizeMoveStep();
        if (event->type() == QEvent::Move && m_subWindow)
            SendMessage(WM_MOVE, 0, MAKELPARAM(m_subWindow->x(), m_subWindow->y()));
        return false;
    }
    case QEvent::Close:
        event->ignore();
        // Inside a disabled main window the child refuses it, as the main window does.
        if (!TakesInput(this))
            return true;
        // The frame decides, as a top-level frame does.
        SendMessage(WM_CLOSE);
        return true;
    default:
        return false;
    }
}

BOOL CMDIChildWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
    if (!wp || !m_subWindow)
        return FALSE;
    wp->flags = 0;
    wp->showCmd = m_subWindow->isMinimized() ? SW_SHOWMINIMIZED
                  : m_subWindow->isMaximized() ? SW_SHOWMAXIMIZED
                  : !m_subWindow->isVisible() ? SW_HIDE
                                              : SW_SHOWNORMAL;
    wp->rcNormalPosition = m_normalRect;
    return TRUE;
}

BOOL CMDIChildWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) {
    if (!wp || !m_subWindow)
        return FALSE;
    const CRect r(wp->rcNormalPosition);
    if (!r.IsRectEmpty()) {
        if (m_subWindow->isMaximized() || m_subWindow->isMinimized())
            m_subWindow->showNormal();
        m_subWindow->setGeometry(r.left, r.top, r.Width(), r.Height());
        m_normalRect = r;
        m_cascadeOnShow = false;
    }
    if (wp->showCmd != SW_HIDE || IsWindowVisible())
        ShowWindow(static_cast<int>(wp->showCmd));
    return TRUE;
}
