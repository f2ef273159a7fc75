// Waveform Control over a view whose sheets differ: after every way of switching the sheet
// with the dialog open, its rows are the current sheet's items with their shown flags and
// colours, read from the view's own sheet tables, and the page shows the selected row.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

#include "ChannelScene.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/CTabCtrlEx.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {

using channeltest::WriteFixture;

constexpr UINT kFirstSheetCommand = 32893; // Waveform Group > S1 (and the sheet tab's menu)

// The refreshes reach the dialog as the main frame passes them on.
void RouteToDialog(CRecordingAppHost& host, CChSetDlg& dlg) {
    host.onRefresh = [&dlg](ToolDlgRefresh what, bool arg) {
        switch (what) {
        case ToolDlgRefresh::ChSetUpdateList: dlg.UpdateList(arg); break;
        case ToolDlgRefresh::ChSetRefreshItems: dlg.RefreshItems(); break;
        case ToolDlgRefresh::ChSetRefreshXyItems: dlg.RefreshXyItems(); break;
        case ToolDlgRefresh::ChSetUpdatePage: dlg.UpdatePage(); break;
        default: break;
        }
    };
}

// A user's click on tab `index` of a tab control, and a Right arrow key on it.
void ClickTab(CTabCtrl& tab, int index) {
    auto* bar = qobject_cast<QTabBar*>(tab.GetWidget());
    ASSERT_NE(bar, nullptr);
    CRect item;
    ASSERT_TRUE(tab.GetItemRect(index, &item));
    const QPointF at(item.CenterPoint().x, item.CenterPoint().y);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

void ArrowRight(CTabCtrl& tab) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(tab.GetWidget(), &press);
}

struct Row {
    int kind, channel;
    bool shown;
    COLORREF colour;
    bool operator==(const Row&) const = default;
};

std::string Text(const std::vector<Row>& rows) {
    std::string s;
    for (const Row& r : rows)
        s += "(" + std::to_string(r.kind) + " " + std::to_string(r.channel) + (r.shown ? " on " : " off ") +
             std::to_string(r.colour) + ")";
    return s;
}

// The rows the current sheet of a time-axis view asks for: its analog, pulse and logic items
// in table order.
std::vector<Row> SheetRows(CWaveView& v) {
    std::vector<Row> rows;
    const int sheet = v.GetCurrentSheet();
    const int kinds[][2] = {{kAnaKind, kColorListAnalog}, {kPlsKind, kColorListPulse}, {kLogKind, kColorListLogic}};
    for (const auto& k : kinds)
        for (int i = 0; i < v.GetItemCount(k[0], sheet); ++i) {
            const DisplayItem* it = v.GetItem(k[0], sheet, i);
            rows.push_back({k[1], static_cast<int>(it->channel), it->shown != 0, it->colour});
        }
    return rows;
}

std::vector<Row> ListRows(CColorListCtrl& list) {
    std::vector<Row> rows;
    for (int r = 0; r < list.GetItemCount(); ++r)
        rows.push_back({list.GetItemKind(r), list.GetItemChannel(r), list.GetCheck(r) != FALSE,
                        list.GetItemRecord(r)->colour});
    return rows;
}

// Analog channels 0 and 1 and the bits of logic channel 0 on S1, analog channels 2 and 3 on
// S2 (the channel groups that a settings file gives), nothing on S3 and after; on each sheet
// every other item hidden and every item a colour of its own.
struct SheetScene : channeltest::ChSetScene {
    SheetScene() {
        wavefix::Code1Options o;
        o.dataCount = 200;
        o.usedAnalog = "1111000000000000";
        o.channels = {{0, "In", "V"}, {1, "Mid", "V"}, {2, "Out", "A"}, {3, "Back", "A"}};
        OpenView(WriteFixture("chset_sheets.mem", wavefix::WriteCode1File(o)));
        for (int ch : {2, 3})
            doc->GetHead(0).AnalogChW(0, ch).m_nGraph = 1;
        view->UpdateView(0);
        for (int sheet = 0; sheet < 2; ++sheet)
            for (int kind : {kAnaKind, kLogKind})
                for (int i = 0; i < view->GetItemCount(kind, sheet); ++i) {
                    DisplayItem* it = view->GetItem(kind, sheet, i);
                    it->shown = (i + sheet) % 2 == 0;
                    it->colour = RGB(40 * sheet + 10 * i, 100 + kind, 200 - i);
                }
        RouteToDialog(host, dlg);
        dlg.Create(nullptr);
        dlg.ShowWindow(SW_SHOW);
        dlg.UpdateList(true);
    }
    ~SheetScene() { host.onRefresh = nullptr; }
};

// What the dialog shows against what the view's current sheet holds: the rows, the selected
// row's page (the logic page for a logic row, the scale page with that channel for the
// others) and the caption button; on a sheet without channels no page and an empty caption.
void ExpectDialogShowsSheet(SheetScene& s, const std::string& how) {
    const std::vector<Row> want = SheetRows(*s.view);
    CColorListCtrl& list = s.dlg.WaveList();
    EXPECT_EQ(Text(ListRows(list)), Text(want)) << how << ", sheet S" << s.view->GetCurrentSheet() + 1;
    CWnd* caption = s.dlg.GetDlgItem(CChSetDlg::IDC_CAPTION);
    ASSERT_NE(caption, nullptr);
    const int row = list.GetSelectedItem(0);
    if (want.empty()) {
        EXPECT_EQ(row, -1) << how;
        EXPECT_STREQ(caption->GetWindowText().GetString(), "") << how;
        EXPECT_FALSE(caption->IsWindowEnabled()) << how;
        EXPECT_FALSE(s.dlg.LogicPage().IsWindowVisible() && s.dlg.LogicPage().IsWindowEnabled()) << how;
        EXPECT_NE(s.dlg.WavePage().GetKind(), 0) << how << ": the scale page still edits a channel";
        return;
    }
    ASSERT_GE(row, 0) << how;
    ASSERT_LT(row, static_cast<int>(want.size())) << how;
    EXPECT_TRUE(caption->IsWindowEnabled()) << how;
    const CWaveHeadInfo& h = s.Head();
    const int ch = want[static_cast<size_t>(row)].channel;
    if (want[static_cast<size_t>(row)].kind == kColorListLogic) {
        EXPECT_TRUE(s.dlg.LogicPage().IsWindowVisible()) << how;
        EXPECT_STREQ(caption->GetWindowText().GetString(), h.GetLogicBitName(0, ch / 4, ch % 4, 0).GetString()) << how;
    } else {
        EXPECT_TRUE(s.dlg.WavePage().IsWindowVisible()) << how;
        EXPECT_EQ(s.dlg.WavePage().GetChannel(), ch) << how;
        EXPECT_EQ(s.dlg.WavePage().GetKind(), 0) << how;
        EXPECT_STREQ(caption->GetWindowText().GetString(),
                     (h.GetChannelName(0, ch, 0) + "[" + h.GetChannelUnit(0, ch) + "]").GetString())
            << how;
    }
}

}  // namespace

// Every way a user switches the sheet of a time-axis view: Waveform Group > Sn (the menus,
// the tab's own menu), a click on the sheet tab, the arrow key on the focused tab. The round
// runs S1 -> S2 -> S1 -> S3 (empty) -> S2, the last row of S1 selected first so that a page
// left on S1's logic channel shows too.
TEST(ChSetSheets, WaveListFollowsEverySheetSwitch) {
    struct Way {
        const char* name;
        std::function<void(SheetScene&, int)> to;
    } ways[] = {
        {"Waveform Group command",
         [](SheetScene& s, int sheet) {
             s.view->OnCmdMsg(kFirstSheetCommand + static_cast<UINT>(sheet), CN_COMMAND, nullptr);
         }},
        {"click on the sheet tab", [](SheetScene& s, int sheet) { ClickTab(*s.view->GetSheetTab(), sheet); }},
        {"arrow keys on the sheet tab",
         [](SheetScene& s, int sheet) {
             // Left to S1 first, then right to the sheet.
             CTabCtrl& tab = *s.view->GetSheetTab();
             while (tab.GetCurSel() > 0) {
                 QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
                 QApplication::sendEvent(tab.GetWidget(), &left);
             }
             for (int i = 0; i < sheet; ++i) ArrowRight(tab);
         }},
    };
    for (const Way& way : ways) {
        SheetScene s;
        ASSERT_EQ(s.view->GetItemCount(kAnaKind, 0), 2);
        ASSERT_EQ(s.view->GetItemCount(kAnaKind, 1), 2);
        ASSERT_EQ(s.view->GetItemCount(kAnaKind, 2) + s.view->GetItemCount(kLogKind, 2), 0);
        ASSERT_NE(s.view->GetSheetTab(), nullptr);
        ExpectDialogShowsSheet(s, way.name);
        CColorListCtrl& list = s.dlg.WaveList();
        list.SetItemState(list.GetItemCount() - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        s.dlg.OnSelChanged(&list, list.GetItemCount() - 1);
        for (int sheet : {1, 0, 2, 1}) {
            way.to(s, sheet);
            PumpFor(5);
            ASSERT_EQ(s.view->GetCurrentSheet(), sheet) << way.name;
            ExpectDialogShowsSheet(s, way.name);
        }
    }
}

// Rows switched on and off on a sheet, and a colour changed, are that sheet's: the other
// sheet keeps its own, and coming back shows them as they were left.
TEST(ChSetSheets, RowChangesStayOnTheirSheet) {
    SheetScene s;
    CColorListCtrl& list = s.dlg.WaveList();
    s.view->OnCmdMsg(kFirstSheetCommand + 1, CN_COMMAND, nullptr);
    ASSERT_EQ(list.GetItemCount(), 2);
    const bool was = list.GetCheck(0) != FALSE;
    list.SetCheck(0, !was);
    s.dlg.OnCheckChanged(&list, 0);
    EXPECT_EQ(s.view->GetItem(kAnaKind, 1, 0)->shown != 0, !was);
    const std::vector<Row> s2 = SheetRows(*s.view);
    s.view->OnCmdMsg(kFirstSheetCommand, CN_COMMAND, nullptr);
    ExpectDialogShowsSheet(s, "back on S1");
    s.view->OnCmdMsg(kFirstSheetCommand + 1, CN_COMMAND, nullptr);
    EXPECT_EQ(Text(ListRows(list)), Text(s2));
}

// The X-Y view's sheets hold graph records of their own: after its sheet commands and its
// sheet tab, the X-Y list shows the current sheet's graphs with their shown flags and colours.
TEST(ChSetSheets, XyListFollowsEverySheetSwitch) {
    EnsureApplication();
    CRecordingAppHost host;
    ScopedAppHost scoped(&host);
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 200;
    const std::string path = WriteFixture("chset_xy_sheets.mem", wavefix::WriteCode1File(o));
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    CXyView view;
    view.AttachDocument(&doc);
    view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 800, 600), nullptr, 0);
    view.ShowWindow(SW_SHOW);
    PumpFor(5);
    view.OnInitialUpdate();
    host.frameKind = 1;
    host.xyView = &view;
    // Sheet s: s + 1 graphs, each its own colour, every other one hidden.
    for (int sheet = 0; sheet < 3; ++sheet) {
        view.SetXyGraphCount(sheet, sheet + 1);
        for (int g = 0; g <= sheet; ++g) {
            XyGraphSetting* rec = view.GetXyGraph(sheet, g);
            ASSERT_NE(rec, nullptr);
            rec->shown = (g + sheet) % 2 == 0;
            rec->colour = RGB(30 * sheet, 60 + 20 * g, 90);
        }
    }
    CChSetDlg dlg;
    RouteToDialog(host, dlg);
    dlg.Create(nullptr);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateList(true);
    auto expectSheet = [&](const std::string& how) {
        const int sheet = view.GetCurrentSheet();
        CColorListCtrl& list = dlg.XyList();
        for (int g = 0; g <= sheet; ++g) {
            const XyGraphSetting* rec = view.GetXyGraph(sheet, g);
            for (int axis = 0; axis < 2; ++axis) {
                const int row = 2 * g + axis;
                ASSERT_LT(row, list.GetItemCount()) << how;
                EXPECT_EQ(list.GetCheck(row) != FALSE, rec->shown) << how << ", S" << sheet + 1 << " row " << row;
                EXPECT_EQ(list.GetItemRecord(row)->colour, rec->colour) << how << ", S" << sheet + 1 << " row " << row;
            }
        }
    };
    expectSheet("at first");
    ASSERT_TRUE(view.GetSheetTab().IsWindow());
    for (int sheet : {1, 2, 0}) {
        view.OnCmdMsg(kFirstSheetCommand + static_cast<UINT>(sheet), CN_COMMAND, nullptr);
        ASSERT_EQ(view.GetCurrentSheet(), sheet);
        expectSheet("Waveform Group command");
    }
    for (int sheet : {2, 1, 0}) {
        ClickTab(view.GetSheetTab(), sheet);
        ASSERT_EQ(view.GetCurrentSheet(), sheet);
        expectSheet("click on the sheet tab");
    }
    host.onRefresh = nullptr;
    dlg.DestroyWindow();
    view.DestroyWindow();
}
