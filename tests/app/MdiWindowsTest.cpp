// The Window menu's arrangements over every mix of the four view kinds, and where new child
// windows open: Tile, Cascade and Arrange survive each mix whichever child was activated
// last, and every child stays within the main window's client area.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/FrameChoice.h"
#include "app/StartedApp.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"

namespace fs = std::filesystem;

namespace {

std::string Recording(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "windowarrange";
    fs::create_directories(d);
    // Long enough that drawing the X-Y view polls for Esc, which runs the event loop.
    const std::string p = (d / name).string();
    wavefix::WriteSparseCode1File(p, wavefix::Code1Options{}, 4'000'000);
    return p;
}

// The View command that opens a child of each kind, in FrameKind order.
constexpr UINT kViewCommand[4] = {32775 /* wave */, 32776 /* logging */, 32777 /* X-Y */,
                                  32778 /* FFT */};
constexpr const char* kKindName[4] = {"wave", "logging", "xy", "fft"};

std::string MixName(unsigned mix) {
    std::string out;
    for (int k = 0; k < 4; ++k)
        if (mix & (1u << k))
            out += std::string(out.empty() ? "" : "+") + kKindName[k];
    return out;
}

QRect Viewport(CMainFrame* f) {
    return f->m_wndMDIClient.GetArea()->viewport()->rect();
}

QRect Outer(CMDIChildWnd* c) {
    return c->GetSubWindow()->geometry();
}

// Whether the children's minimum sizes fit side by side in one row of the area: then a
// tile has room to leave them without overlap.
bool FitInOneRow(const std::vector<CMDIChildWnd*>& children, const QRect& room) {
    int width = 0;
    for (CMDIChildWnd* c : children) {
        const QSize least =
            c->GetSubWindow()->minimumSize().expandedTo(c->GetSubWindow()->minimumSizeHint());
        width += least.width();
        if (least.height() > room.height())
            return false;
    }
    return width <= room.width();
}

QSize Least(const QMdiSubWindow* sub) {
    return sub->minimumSize().expandedTo(sub->minimumSizeHint());
}

// The columns of every grid in which the children's minimum sizes fit the area, in the order
// the children were made (the order a tile lays them out in): rows of that many children,
// the last row holding the rest, each row no wider and the rows together no taller than the
// area. In such a grid a tile has room to leave them without overlap.
std::vector<int> GridsThatFit(CMainFrame* f, const QRect& room) {
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : f->m_wndMDIClient.GetArea()->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            subs.push_back(sub);
    const int count = static_cast<int>(subs.size());
    std::vector<int> fit;
    for (int columns = 1; columns <= count; ++columns) {
        bool fits = true;
        int height = 0;
        for (int first = 0; first < count; first += columns) {
            int width = 0, rowHeight = 0;
            for (int i = first; i < std::min(count, first + columns); ++i) {
                const QSize least = Least(subs[static_cast<size_t>(i)]);
                width += least.width();
                rowHeight = std::max(rowHeight, least.height());
            }
            fits = fits && width <= room.width();
            height += rowHeight;
        }
        if (fits && height <= room.height())
            fit.push_back(columns);
    }
    return fit;
}

std::string Columns(const std::vector<int>& grids) {
    std::string out;
    for (int c : grids) {
        if (!out.empty())
            out += ',';
        out += std::to_string(c);
    }
    return out.empty() ? "none" : out;
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

// Each non-empty mix of the four kinds, each command after activating each child in turn
// (the order in which a user clicks the captions), in the main window's first size and in a
// tall one where all four fit two rows of two but not one row: the program lives on, the
// children stay open and inside the client area; Tile leaves them without overlap wherever
// their minimum sizes fit a grid, Arrange lines the minimised ones up from the bottom-left
// corner.
TEST(WindowArrange, TileCascadeAndArrangeOverEveryMixOfViewKinds) {
    const std::string file = Recording("mix.MEM");
    struct Command {
        UINT id;
        const char* name;
    } const commands[] = {{ID_WINDOW_TILE_HORZ, "tile"},
                          {ID_WINDOW_CASCADE, "cascade"},
                          {ID_WINDOW_ARRANGE, "arrange"}};
    bool fourInTwoRows = false;
    for (const char* windowRect : {"", "100 100 900 1100"}) {
        for (unsigned mix = 1; mix < 16; ++mix) {
            std::map<std::string, std::string> settings = {{"Main/ConfirmExit", "0"}};
            if (*windowRect)
                settings["Main/WindowRect"] = windowRect;
            StartedApp s({}, settings);
            CMainFrame* f = s.Frame();
            ASSERT_NE(f, nullptr);
            std::vector<int> kinds;
            for (int k = 0; k < 4; ++k)
                if (mix & (1u << k))
                    kinds.push_back(k);
            s.app.m_settings.nFrameType = kinds.front();
            ASSERT_NE(s.app.OpenDocumentFile(file.c_str()), nullptr) << MixName(mix);
            for (size_t i = 1; i < kinds.size(); ++i)
                f->SendMessage(WM_COMMAND, kViewCommand[kinds[i]]);
            Settle();
            const auto children = f->GetChildFrames();
            ASSERT_EQ(children.size(), kinds.size()) << MixName(mix);
            for (const Command& c : commands) {
                for (CMDIChildWnd* activate : children) {
                    f->MDIActivate(activate);
                    // Arrange lines up the minimised children: all but the active one are
                    // minimised and heaped at the top-left corner first.
                    std::vector<CMDIChildWnd*> spread = children;
                    if (c.id == ID_WINDOW_ARRANGE) {
                        spread.clear();
                        for (CMDIChildWnd* child : children)
                            if (child != activate) {
                                child->ShowWindow(SW_MINIMIZE);
                                child->GetSubWindow()->move(0, 0);
                                spread.push_back(child);
                            }
                    }
                    f->SendMessage(WM_COMMAND, c.id);
                    Settle();
                    const std::string where = MixName(mix) + " " + c.name + " " + windowRect;
                    ASSERT_EQ(f->GetChildFrames().size(), kinds.size()) << where;
                    const QRect room = Viewport(f);
                    for (CMDIChildWnd* child : children)
                        EXPECT_TRUE(room.contains(Outer(child)))
                            << where << " " << child->GetWindowText().GetString();
                    // Tile keeps the main window's size: children whose minimum sizes fit no
                    // grid of the area may overlap, inside it.
                    const std::vector<int> grids =
                        c.id == ID_WINDOW_TILE_HORZ ? GridsThatFit(f, room) : std::vector<int>{};
                    fourInTwoRows = fourInTwoRows || (children.size() == 4 && !grids.empty() &&
                                                      grids.front() == 2 && grids.back() < 4);
                    if (c.id == ID_WINDOW_ARRANGE || !grids.empty()) {
                        for (size_t a = 0; a < spread.size(); ++a)
                            for (size_t b = a + 1; b < spread.size(); ++b)
                                EXPECT_FALSE(Outer(spread[a]).intersects(Outer(spread[b])))
                                    << where << ", fitting grids of columns " << Columns(grids);
                    }
                    if (c.id == ID_WINDOW_ARRANGE && !spread.empty()) {
                        EXPECT_EQ(Outer(spread.front()).bottomLeft(), room.bottomLeft()) << where;
                        for (CMDIChildWnd* child : spread)
                            child->ShowWindow(SW_RESTORE);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(fourInTwoRows) << "no size of the main window gave four children a grid of two "
                                  "rows of two and not one row";
}

// Tile arranges the children inside the client area as it stands: the main window keeps
// its size, however often Tile is chosen and however large the children's minimum sizes
// are (four time-axis windows need more room than the area has in any grid).
TEST(WindowArrange, TileNeverResizesTheMainWindow) {
    const std::string file = Recording("tile4.MEM");
    StartedApp s({}, {{"Main/ConfirmExit", "0"}, {"Main/WindowRect", "100 100 1300 850"}});
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);
    s.app.m_settings.nFrameType = 0;
    ASSERT_NE(s.app.OpenDocumentFile(file.c_str()), nullptr);
    for (int i = 0; i < 3; ++i)
        f->SendMessage(WM_COMMAND, kViewCommand[0]);
    Settle();
    const auto children = f->GetChildFrames();
    ASSERT_EQ(children.size(), 4u);
    QWidget* main = f->GetWidget()->window();
    // The stored rectangle is the window's frame, title bar and borders included.
    ASSERT_EQ(main->frameGeometry().size(), QSize(1200, 750));
    const QSize before = main->size();
    for (int round = 1; round <= 2; ++round) {
        f->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
        Settle();
        EXPECT_EQ(main->size(), before) << "Tile " << round;
        const QRect room = Viewport(f);
        for (CMDIChildWnd* child : children)
            EXPECT_TRUE(room.contains(Outer(child))) << "Tile " << round;
    }
    // Three of them fit side by side: Tile leaves them without overlap.
    children.back()->SendMessage(WM_CLOSE);
    Settle();
    const auto three = f->GetChildFrames();
    ASSERT_EQ(three.size(), 3u);
    ASSERT_TRUE(FitInOneRow(three, Viewport(f)));
    f->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    Settle();
    EXPECT_EQ(main->size(), before);
    for (size_t a = 0; a < three.size(); ++a) {
        EXPECT_TRUE(Viewport(f).contains(Outer(three[a])));
        for (size_t b = a + 1; b < three.size(); ++b)
            EXPECT_FALSE(Outer(three[a]).intersects(Outer(three[b])));
    }
}

namespace {

// The top-level titles of the main window's menu bar, "&" taken out.
std::string MenuBarTitles(CMainFrame* f) {
    std::string out;
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    for (QAction* a : f->GetMainWindowWidget()->menuBar()->actions())
        out += (out.empty() ? "" : " ") + a->text().remove('&').toStdString();
    LM_GCC_FALSE_POSITIVE_END
    return out;
}

// The same of a menu resource.
std::string MenuTitles(CMenu* menu) {
    std::string out;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        text.Remove('&');
        // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
        LM_GCC_STRING_COPY_FALSE_POSITIVE
        out += (out.empty() ? "" : " ") + std::string(text.GetString());
        LM_GCC_FALSE_POSITIVE_END
    }
    return out;
}

} // namespace

// A child opened while the program runs brings its own menu bar at once: each View kind
// from a running time-axis window, and a file opened from the File menu.
TEST(MdiChildren, NewChildShowsItsOwnMenuBarAtOnce) {
    const std::string file = Recording("menus.MEM");
    const std::string second = Recording("menus2.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    ASSERT_EQ(f->GetChildFrames().size(), 1u);
    for (int kind = 0; kind < 4; ++kind) {
        f->SendMessage(WM_COMMAND, kViewCommand[kind]);
        CMDIChildWnd* child = f->MDIGetActive();
        ASSERT_NE(child, nullptr) << kKindName[kind];
        ASSERT_NE(child->GetChildMenu(), nullptr) << kKindName[kind];
        const std::string expected = MenuTitles(child->GetChildMenu());
        EXPECT_NE(expected.find("Window"), std::string::npos) << kKindName[kind];
        EXPECT_EQ(MenuBarTitles(f), expected) << kKindName[kind];
    }
    ASSERT_NE(s.app.OpenDocumentFile(second.c_str()), nullptr);
    EXPECT_EQ(MenuBarTitles(f), MenuTitles(f->MDIGetActive()->GetChildMenu()));
}

// Each new child opens wholly inside the client area, whichever kinds stand there already,
// and one whose stored size is larger than the area is made to fit.
TEST(MdiChildren, NewChildrenOpenInsideTheClientArea) {
    const std::string file = Recording("inside.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}, {"Xy/WindowRect", "0 0 4000 3000"}});
    CMainFrame* f = s.Frame();
    for (int round = 0; round < 2; ++round)
        for (int kind = 0; kind < 4; ++kind) {
            f->SendMessage(WM_COMMAND, kViewCommand[kind]);
            Settle();
            const QRect room = Viewport(f);
            for (CMDIChildWnd* child : f->GetChildFrames())
                EXPECT_TRUE(room.contains(Outer(child)))
                    << kKindName[kind] << " " << child->GetWindowText().GetString() << " at "
                    << Outer(child).x() << "," << Outer(child).y() << " " << Outer(child).width()
                    << "x" << Outer(child).height() << " in " << room.width() << "x"
                    << room.height();
        }
    EXPECT_EQ(f->GetChildFrames().size(), 9u);
}

// The Window menu lists the open children, numbered, the active one checked; choosing an
// entry activates its child, and opening the menu again lists them anew, not twice.
TEST(MdiChildren, WindowMenuListsTheChildrenAndActivatesTheChosenOne) {
    const std::string file = Recording("list.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    f->SendMessage(WM_COMMAND, kViewCommand[kLoggingFrame]);
    f->SendMessage(WM_COMMAND, kViewCommand[kXyFrame]);
    const auto children = f->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    for (int open = 0; open < 2; ++open) {
        Settle();
        CMenu* menu = f->MDIGetActive()->GetChildMenu();
        CMenu* window = nullptr;
        for (UINT i = 0; i < menu->GetMenuItemCount() && !window; ++i)
            if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i));
                sub && sub->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1))
                window = sub;
        ASSERT_NE(window, nullptr);
        f->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), 0);
        std::vector<std::string> listed;
        int firstEntry = -1;
        for (UINT i = 0; i < window->GetMenuItemCount(); ++i) {
            const UINT id = window->GetMenuItemID(static_cast<int>(i));
            if (id < AFX_IDM_FIRST_MDICHILD)
                continue;
            if (firstEntry < 0)
                firstEntry = static_cast<int>(i);
            CString text;
            window->GetMenuString(i, text, MF_BYPOSITION);
            listed.push_back(text.GetString());
            const bool checked = (window->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
            EXPECT_EQ(checked, children[id - AFX_IDM_FIRST_MDICHILD] == f->MDIGetActive())
                << text.GetString();
        }
        ASSERT_EQ(listed.size(), 3u);
        // One separator opens the list, however often the menu opened.
        ASSERT_GE(firstEntry, 2);
        EXPECT_EQ(window->GetMenuItemID(firstEntry - 1), 0u);
        EXPECT_NE(window->GetMenuItemID(firstEntry - 2), 0u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(listed[i],
                      "&" + std::to_string(i + 1) + " " + children[i]->GetWindowText().GetString());
        f->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + (open == 0 ? 0 : 1));
        EXPECT_EQ(f->MDIGetActive(), children[open == 0 ? 0 : 1]);
    }
}

// Cascade keeps the children large: each as large as the client area allows with every
// caption still showing below the one before, the active child on top and still active.
TEST(MdiChildren, CascadeKeepsTheChildrenLargeWithEveryCaptionVisible) {
    const std::string file = Recording("cascade.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    f->GetMainWindowWidget()->resize(1400, 1000);
    for (int kind : {kLoggingFrame, kXyFrame, kWaveFrame})
        f->SendMessage(WM_COMMAND, kViewCommand[kind]);
    Settle();
    const auto children = f->GetChildFrames();
    ASSERT_EQ(children.size(), 4u);
    // One maximised child: the cascade restores it with the others.
    f->MDIActivate(children[1]);
    children[1]->ShowWindow(SW_SHOWMAXIMIZED);
    Settle();
    f->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    Settle();
    EXPECT_EQ(f->MDIGetActive(), children[1]);
    const QRect room = Viewport(f);
    QMdiArea* area = f->m_wndMDIClient.GetArea();
    const auto stacked = area->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacked.size(), 4);
    EXPECT_EQ(stacked.back(), children[1]->GetSubWindow());
    const int caption =
        stacked.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, stacked.front());
    for (int i = 0; i < stacked.size(); ++i) {
        const QRect r = stacked[i]->geometry();
        EXPECT_FALSE(stacked[i]->isMaximized()) << i;
        EXPECT_TRUE(room.contains(r)) << i;
        EXPECT_GE(r.width(), room.width() * 3 / 4) << i;
        EXPECT_GE(r.height(), room.height() * 3 / 4) << i;
        // Each lies a caption lower and to the right of the one beneath it.
        if (i > 0) {
            const QRect below = stacked[i - 1]->geometry();
            EXPECT_GE(r.top() - below.top(), caption) << i;
            EXPECT_GT(r.left(), below.left()) << i;
        }
    }
}

// Beyond nine children the Window menu ends in "More Windows...", whose box lists every
// child and activates the chosen one, also the tenth.
TEST(MdiChildren, MoreWindowsListsEveryChildAndActivatesTheChosenOne) {
    const std::string file = Recording("more.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    for (int n = 0; n < 9; ++n)
        f->SendMessage(WM_COMMAND, kViewCommand[n % 2 ? kWaveFrame : kLoggingFrame]);
    Settle();
    const auto children = f->GetChildFrames();
    ASSERT_EQ(children.size(), 10u);
    f->MDIActivate(children[0]);
    CMenu* menu = f->MDIGetActive()->GetChildMenu();
    CMenu* window = nullptr;
    for (UINT i = 0; i < menu->GetMenuItemCount() && !window; ++i)
        if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i));
            sub && sub->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1))
            window = sub;
    ASSERT_NE(window, nullptr);
    f->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), 0);
    std::vector<UINT> listed;
    for (UINT i = 0; i < window->GetMenuItemCount(); ++i)
        if (const UINT id = window->GetMenuItemID(static_cast<int>(i));
            id >= AFX_IDM_FIRST_MDICHILD)
            listed.push_back(id);
    ASSERT_EQ(listed.size(), 10u);
    CString more;
    window->GetMenuString(window->GetMenuItemCount() - 1, more, MF_BYPOSITION);
    EXPECT_STREQ(more.GetString(), "&More Windows...");

    std::vector<std::string> shown;
    for (const int pick : {9, -1}) {
        shown.clear();
        auto old = SetModalDialogHandler([&](CDialog& dlg) {
            auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1000));
            if (!list)
                return static_cast<int>(IDCANCEL);
            for (int i = 0; i < list->GetCount(); ++i)
                shown.push_back(list->GetText(i).GetString());
            EXPECT_EQ(list->GetCurSel(), 0); // the active child
            if (pick < 0) {
                dlg.ClickButton(IDCANCEL);
                return static_cast<int>(IDCANCEL);
            }
            list->SetCurSel(pick);
            dlg.ClickButton(IDOK);
            return static_cast<int>(IDOK);
        });
        f->MDIActivate(children[0]);
        f->SendMessage(WM_COMMAND, listed.back());
        SetModalDialogHandler(old);
        ASSERT_EQ(shown.size(), 10u);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(shown[i], children[i]->GetWindowText().GetString());
        EXPECT_EQ(f->MDIGetActive(), children[pick < 0 ? 0 : static_cast<size_t>(pick)]);
    }
}
