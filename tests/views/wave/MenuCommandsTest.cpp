// The view's menu resources against its command handlers, and the commands that reach
// outside the view: templates, colour schemes, capture, level search, plus the display
// commands' edge cases (Scroll Here, cursor style, probe toggles, colour menu, Top).
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "WaveViewHarness.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "host/ToolDlgBase.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ReplaceFile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/Messages.h"
#include "views/base/ColourMenuTable.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

struct RecordingHost : IAppHost {
    CAppSettings settings;
    CString answer;  // the path every file dialog answers
    std::vector<std::pair<bool, CString>> templateAsks, captureAsks;
    std::vector<int> shown;
    std::vector<std::pair<std::uint32_t, double>> searches;
    CToolDlgBase* searchDlg = nullptr;
    CAppSettings& Settings() override { return settings; }
    CString AskTemplateFile(bool save, const CString& name) override {
        templateAsks.emplace_back(save, name);
        return answer;
    }
    CString AskCaptureFile(bool bitmap, const CString& name) override {
        captureAsks.emplace_back(bitmap, name);
        return answer;
    }
    CToolDlgBase* GetToolDlg(int slot) const override { return slot == 4 ? searchDlg : nullptr; }
    void ShowToolDlg(int slot, bool show, const POINT*) override {
        if (show) shown.push_back(slot);
    }
    bool RunLevelSearch(std::uint32_t key, double level) override {
        searches.emplace_back(key, level);
        return true;
    }
};

// A view over a fixture with analog channels 1 and 2 and logic probe 1, the recording host
// installed and every message box recorded.
struct Scene {
    ViewHarness h;
    RecordingHost host;
    IAppHost* oldHost = nullptr;
    std::vector<CString> messages;
    MessageBoxHandler oldBox;
    bool Open(const char* name) {
        oldHost = SetAppHost(&host);
        oldBox = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.usedLogic = "1000";
        o.dataCount = 20000;
        return h.Open(WriteFixture(name, wavefix::WriteCode1File(o)), 800, 500);
    }
    ~Scene() {
        SetMessageBoxHandler(oldBox);
        SetAppHost(oldHost);
    }
    void Run(UINT id) { h.view.OnCmdMsg(id, CN_COMMAND, nullptr); }
    CCmdUI Update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&h.view, FALSE);
        return ui;
    }
    bool Handles(UINT id) {
        CCmdHandlerQuery query;
        return h.view.OnCmdMsg(id, CN_COMMAND, &query) != FALSE;
    }
};

std::filesystem::path TempDir() {
    const auto dir = wavetest::ProcessTempDir("lm_menu_commands");
    std::filesystem::create_directories(dir);
    return dir;
}

void CollectIds(const std::vector<MenuItemRes>& items, std::vector<UINT>& out) {
    for (const MenuItemRes& it : items) {
        if (it.popup || !it.children.empty()) CollectIds(it.children, out);
        else if (!it.separator && it.id) out.push_back(it.id);
    }
}

const MenuItemRes* FindPopup(const std::vector<MenuItemRes>& items, const char* text) {
    for (const MenuItemRes& it : items)
        if ((it.popup || !it.children.empty()) && it.text == text) return &it;
    return nullptr;
}

}  // namespace

// Every command the view's menus, tool bars and the time-axis frame's Display and Settings
// menus carry is handled by the view, except the placeholders that the main frame
// replaces before the menu shows.
TEST(MenuCommands, EveryViewMenuCommandHasAHandler) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_handlers.mem"));
    const std::set<UINT> placeholders = {33127, 33160, 33577, 33578, 33639, 33640};
    std::vector<UINT> ids;
    for (UINT menu : {62u, 276u}) {
        const MenuRes* m = FindMenuResource(menu);
        ASSERT_NE(m, nullptr) << menu;
        CollectIds(m->items, ids);
    }
    const MenuRes* frame = FindMenuResource(91);
    ASSERT_NE(frame, nullptr);
    for (const char* popup : {"&Display", "&Settings"}) {
        const MenuItemRes* p = FindPopup(frame->items, popup);
        ASSERT_NE(p, nullptr) << popup;
        CollectIds(p->children, ids);
    }
    // The view's own items of the frame's File and Edit menus: the two prints and capture.
    for (UINT id : {33409u, 33410u, 33411u, 33412u, 32959u}) {
        std::vector<UINT> all;
        CollectIds(frame->items, all);
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << "menu 91 lacks " << id;
        ids.push_back(id);
    }
    for (UINT bar : {70u, 91u}) {
        const ToolBarRes* b = FindToolBarResource(bar);
        ASSERT_NE(b, nullptr) << bar;
        for (const ToolBarButtonRes& button : b->buttons)
            if (button.id) ids.push_back(button.id);
    }
    for (UINT id : ids)
        if (!placeholders.count(id)) { EXPECT_TRUE(t.Handles(id)) << "no handler for command " << id; }
}

// Every Time Notation menu (the frame's Display menu and the view's own popup) lists Data
// Number above Div, although their command ids run the other way.
TEST(MenuCommands, TimeNotationMenusListDataNumberAboveDiv) {
    const std::vector<UINT> expected = {32837, 32838, 32839, 32841, 32840};
    int menus = 0;
    std::function<void(const std::vector<MenuItemRes>&, UINT)> walk =
        [&](const std::vector<MenuItemRes>& items, UINT menu) {
            std::vector<UINT> notation;
            for (const MenuItemRes& it : items) {
                if (it.popup || !it.children.empty()) walk(it.children, menu);
                else if (it.id >= 32837 && it.id <= 32841) notation.push_back(it.id);
            }
            if (notation.empty()) return;
            ++menus;
            EXPECT_EQ(notation, expected) << "menu " << menu;
        };
    for (UINT menu : {62u, 91u}) {
        const MenuRes* m = FindMenuResource(menu);
        ASSERT_NE(m, nullptr) << menu;
        walk(m->items, menu);
    }
    EXPECT_EQ(menus, 2);
}

// The view's keys of the main accelerator table reach the commands the view handles.
TEST(MenuCommands, AcceleratorsReachTheViewCommands) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_accels.mem"));
    const AcceleratorRes* table = FindAcceleratorResource(90);
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* key;
        UINT id;
    } cases[] = {{"Ctrl+C", 32959},       {"Alt+A", 33161},          {"Alt+H", 33162},
                 {"Alt+1", 33290},        {"Alt+8", 33297},          {"Ctrl+Num1", 33473},
                 {"Ctrl+Num9", 33481},    {"Ctrl+Num0", 33482},      {"Alt+Num1", 33483},
                 {"Alt+Shift+Num2", 33484}, {"Alt+Shift+Num6", 33488}, {"Ctrl+E", 33107},
                 {"Alt+G", 33726},        {"Ctrl+G", 33579}};
    for (const Case& c : cases) {
        ACCEL key;
        ASSERT_TRUE(ParseAcceleratorKey(c.key, key)) << c.key;
        const ACCEL* found = nullptr;
        for (const ACCEL& a : table->entries)
            if (a.key == key.key && a.fVirt == key.fVirt) found = &a;
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_EQ(found->cmd, c.id) << c.key;
        EXPECT_TRUE(t.Handles(c.id)) << c.key;
    }
    // Refresh (F5) and the synthesis range (Ctrl+Shift+Z) are the X-Y view's: the time-axis
    // view leaves them alone.
    for (UINT id : {32878u, 33460u}) EXPECT_FALSE(t.Handles(id)) << id;
    // The keypad digits are their own keys.
    ACCEL num;
    ASSERT_TRUE(ParseAcceleratorKey("Ctrl+Num3", num));
    EXPECT_EQ(num.key, VK_NUMPAD0 + 3);
    EXPECT_EQ(num.fVirt, FVIRTKEY | FCONTROL);
}

// An Alt key of the accelerator table is the command, not the menu bar's mnemonic (Alt+H
// hides every channel rather than opening Help); other Alt keys stay the menu bar's.
TEST(MenuCommands, AltAcceleratorsWinOverMenuMnemonics) {
    EnsureApplication();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(90));
    CWnd* oldMain = AfxGetMainWnd();
    AfxSetMainWnd(frame);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool taken;
    } cases[] = {{Qt::Key_H, Qt::AltModifier, true},
                 {Qt::Key_A, Qt::AltModifier, true},
                 {Qt::Key_3, Qt::AltModifier, true},
                 {Qt::Key_G, Qt::AltModifier | Qt::ShiftModifier, true},
                 {Qt::Key_V, Qt::AltModifier, false},
                 {Qt::Key_H, Qt::NoModifier, false}};
    for (const Case& c : cases) {
        QKeyEvent ev(QEvent::ShortcutOverride, c.key, c.mods);
        ev.ignore();
        QCoreApplication::sendEvent(frame->GetWidget(), &ev);
        EXPECT_EQ(ev.isAccepted(), c.taken) << c.key;
    }
    // A window that nothing wraps (the colour dialog) sees no accelerator: its own mnemonics
    // keep those keys (Alt+H its "&HTML:" box).
    QWidget own;
    auto* box = new QLineEdit(&own);
    QKeyEvent ev(QEvent::ShortcutOverride, Qt::Key_H, Qt::AltModifier);
    ev.ignore();
    QCoreApplication::sendEvent(box, &ev);
    EXPECT_FALSE(ev.isAccepted());
    AfxSetMainWnd(oldMain);
    frame->DestroyWindow();
}

TEST(MenuCommands, TemplateSaveLoadAndTheirFailures) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_template.mem"));
    CWaveView& v = t.h.view;
    const std::string path = (TempDir() / "view.tpt").string();
    // Save with 3 graphs, go to 1, load: 3 again.
    v.SetGraphCount(3, true);
    t.host.answer = path.c_str();
    t.Run(33705);
    ASSERT_EQ(t.host.templateAsks.size(), 1u);
    EXPECT_TRUE(t.host.templateAsks[0].first);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(t.messages.empty());
    v.SetGraphCount(1, true);
    t.Run(33704);
    EXPECT_EQ(v.GetGraphCount(), 3);
    EXPECT_TRUE(t.messages.empty());

    // Cancelled dialogs do nothing.
    t.host.answer = "";
    t.Run(33704);
    t.Run(33705);
    EXPECT_TRUE(t.messages.empty());

    // With the section cursors shown the section span is the record's data range before
    // the file is read; a missing file is reported once (by the reader).
    v.m_style.saveMarker = true;
    v.SetSectionRange(100, 500, false);
    const std::string missing = (TempDir() / "missing.tpt").string();
    EXPECT_FALSE(v.LoadTemplate(missing.c_str()));
    std::uint32_t a = 0, b = 0;
    v.GetLmtrDoc()->GetHead(0).GetDataRange(a, b);
    EXPECT_EQ(a, 100u);
    EXPECT_EQ(b, 500u);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].Find(missing.c_str()), -1);

    // An empty or damaged template, which the reader passes over silently, is reported
    // here, once, with its path.
    for (const char* bytes : {"", "TPS\x01garbage that is no block"}) {
        const std::string bad = (TempDir() / "bad.tpt").string();
        std::ofstream(bad, std::ios::binary) << bytes;
        t.messages.clear();
        EXPECT_FALSE(v.LoadTemplate(bad.c_str()));
        ASSERT_EQ(t.messages.size(), 1u) << bytes;
        EXPECT_NE(t.messages[0].Find("Failed to open the file."), -1);
        EXPECT_NE(t.messages[0].Find(bad.c_str()), -1);
    }

    // A save that fails after the file was created (the disk full part way) reports
    // "Failed to save." once; a target that cannot be created (a folder of its name, a
    // folder that does not exist) only the writer's message.
    const std::filesystem::path full = TempDir() / "full.tpt";
    t.messages.clear();
    const std::int64_t room = CReplaceFile::SetWriteLimit(100);
    EXPECT_FALSE(v.SaveTemplate(full.string().c_str()));
    CReplaceFile::SetWriteLimit(room);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].Find("Failed to save."), -1);
    EXPECT_NE(t.messages[0].Find(full.string().c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(full));
    const std::filesystem::path folder = TempDir() / "is_a_folder.tpt";
    std::filesystem::create_directories(folder / "inside");
    t.messages.clear();
    EXPECT_FALSE(v.SaveTemplate(folder.string().c_str()));
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_NE(t.messages[0].Find("Failed to open the file."), -1);
    t.messages.clear();
    EXPECT_FALSE(v.SaveTemplate((TempDir() / "no" / "such" / "x.tpt").string().c_str()));
    EXPECT_EQ(t.messages.size(), 1u);
}

TEST(MenuCommands, TemplateAutoLoadNeedsAPath) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_autoload.mem"));
    EXPECT_FALSE(t.Update(33754).m_enabled.value_or(true));
    t.host.settings.strWaveTemplateFile = "/x/view.tpt";
    t.host.settings.bAutoLoadWaveTemplateFile = false;
    EXPECT_TRUE(t.Update(33754).m_enabled.value_or(false));
    t.Run(33754);
    EXPECT_TRUE(t.host.settings.bAutoLoadWaveTemplateFile);
    EXPECT_EQ(t.Update(33754).m_check.value_or(0), 1);
}

TEST(MenuCommands, ColourSchemesFromTheProfileOrDefaults) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_scheme.mem"));
    CWaveView& v = t.h.view;
    struct Case {
        UINT id;
        COLORREF bkg, grid;
    } cases[] = {{33808, RGB(0, 0, 0), RGB(192, 192, 192)}, {33809, RGB(255, 255, 255), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        t.Run(c.id);
        EXPECT_EQ(v.m_style.waveBkgColor, c.bkg) << c.id;
        EXPECT_EQ(v.m_style.gridEmpLineColor, c.grid) << c.id;
        EXPECT_EQ(v.m_style.gridAuxLineColor, c.grid) << c.id;
        EXPECT_EQ(v.m_style.gridDotColor, c.grid) << c.id;
    }
    WriteProfileString("Scheme", "Bkg1", "10 20 30");
    t.Run(33808);
    EXPECT_EQ(v.m_style.waveBkgColor, RGB(10, 20, 30));
    EXPECT_EQ(v.m_style.gridEmpLineColor, RGB(192, 192, 192));
}

TEST(MenuCommands, CaptureToFilesClipboardAndFailure) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_capture.mem"));
    t.h.Grab();
    t.host.settings.nCaptureDevice = 1;
    // A metafile that the metafile converter reads, and a 24-bit bitmap.
    const std::string emf = (TempDir() / "capture.emf").string();
    t.host.settings.nCaptureMethod = 0;
    t.host.settings.nCaptureMetaColor = 2;
    t.host.answer = emf.c_str();
    t.Run(32959);
    ASSERT_EQ(t.host.captureAsks.size(), 1u);
    EXPECT_FALSE(t.host.captureAsks[0].first);
    EXPECT_EQ(t.host.captureAsks[0].second, CString("menu_capture"));
    ASSERT_TRUE(std::filesystem::exists(emf));
    EXPECT_EQ(t.h.view.GetColourMode(), kColourModeColour);  // the screen's mode is back
    const std::string svg = wavetest::OutputPath("wave_capture.svg");
    EXPECT_EQ(std::system(("emf2svg-conv -i '" + emf + "' -o '" + svg + "' >/dev/null 2>&1").c_str()), 0);
    const std::string bmp = wavetest::OutputPath("wave_capture.bmp");
    t.host.settings.nCaptureMethod = 1;
    t.host.answer = bmp.c_str();
    t.Run(32959);
    QImage image(QString::fromStdString(bmp));
    ASSERT_FALSE(image.isNull());
    CRect client;
    t.h.view.GetClientRect(&client);
    EXPECT_EQ(image.width(), client.Width());
    EXPECT_TRUE(t.messages.empty());

    // Cancel: no message. A file that cannot be written: "Failed to produce a hard copy.".
    t.host.answer = "";
    t.Run(32959);
    EXPECT_TRUE(t.messages.empty());
    t.host.answer = (TempDir() / "no" / "such" / "capture.bmp").string().c_str();
    t.Run(32959);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_EQ(t.messages[0], CString("Failed to produce a hard copy."));
}

TEST(MenuCommands, LevelSearchAtAVoltCursor) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_level.mem"));
    CWaveView& v = t.h.view;
    v.ShowVoltCursor(0, true, false);
    v.ShowVoltCursor(1, false, false);
    v.SetVoltCursorCh(0, 1);  // analog channel 1
    v.SetVoltCursor(0, 250, false);
    // No search dialog: nothing.
    t.Run(33980);
    EXPECT_TRUE(t.host.searches.empty());
    CToolDlgBase dlg(189, nullptr);
    t.host.searchDlg = &dlg;
    // Volt cursor B hidden: nothing, even with the dialog there.
    t.Run(33981);
    EXPECT_TRUE(t.host.searches.empty());
    v.SetSearchMark(300, false);
    t.Run(33980);
    ASSERT_EQ(t.host.searches.size(), 1u);
    EXPECT_EQ(t.host.searches[0].first, 1u);
    const double expected = v.GetVoltCursorValue(0);
    ASSERT_FALSE(std::isnan(expected));
    EXPECT_DOUBLE_EQ(t.host.searches[0].second, expected);
    EXPECT_EQ(t.host.shown, std::vector<int>{4});
    EXPECT_EQ(v.Marks().historyCount, 0);  // the search history was emptied first
}

TEST(MenuCommands, ScrollHereSample) {
    struct Case {
        int x, left, width, arrow;
        std::int64_t start, end, sample;
    } cases[] = {
        {10, 10, 216, 16, 100, 1100, 100},    // on the left arrow
        {225, 10, 216, 16, 100, 1100, 1100},  // on the right arrow
        {118, 10, 216, 16, 100, 1100, 600},   // middle of the track
        {26, 10, 216, 16, 0, 4000000000LL, 0},
        {210, 10, 216, 16, 0, 4000000000LL, 4000000000LL},
        {12, 10, 20, 16, 5, 9, 5},            // a bar narrower than its arrows: halves
        {25, 10, 20, 16, 5, 9, 9},
        {10, 10, 0, 16, 5, 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWaveView::ScrollHereSample(c.x, c.left, c.width, c.arrow, c.start, c.end), c.sample) << c.x;
}

// A right click on the time scroll bar is the view's scroll-bar popup, whose Scroll Here
// moves to the place of the click.
TEST(MenuCommands, ScrollBarPopupAndScrollHere) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_scrollbar.mem"));
    CWaveView& v = t.h.view;
    v.SetTimeZoom(v.GetZoomTable().upper, -1, false);
    v.RecalcLayout(true, true);
    CScrollBar* bar = v.GetTimeScrollBar();
    ASSERT_TRUE(bar && bar->IsWindowVisible() && v.IsTimeScrollActive());
    QWidget* w = bar->GetWidget();
    std::vector<UINT> items;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& menu, int, int) -> UINT {
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) items.push_back(menu.GetMenuItemID(static_cast<int>(i)));
        return 0;
    });
    const QPoint at(w->width() * 3 / 4, w->height() / 2);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &ev);
    SetPopupMenuHandler(old);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], 33828u);
    EXPECT_EQ(v.m_contextPart, 12);
    t.Run(33828);
    const double place = static_cast<double>(v.GetFirstVisibleSample() + v.ScreenWidthInSamples() / 2) /
                         static_cast<double>(v.GetSampleCount());
    EXPECT_NEAR(place, 0.75, 0.05);
}

TEST(MenuCommands, CursorStyleProbesColourMenuTopAndSubCaption) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_style.mem"));
    CWaveView& v = t.h.view;
    const int sheet = v.GetCurrentSheet();

    // Cursor style: the line and width items only for the custom style.
    t.Run(33736);
    EXPECT_FALSE(t.Update(33740).m_enabled.value_or(true));
    EXPECT_FALSE(t.Update(33758).m_enabled.value_or(true));
    t.Run(33737);
    EXPECT_EQ(v.m_style.csrLineStyle, 1);
    EXPECT_TRUE(t.Update(33744).m_enabled.value_or(false));
    t.Run(33740);
    t.Run(33744);
    EXPECT_EQ(v.m_style.csrLineType, 2);
    EXPECT_EQ(v.m_style.csrLineWidth, 2);
    EXPECT_EQ(t.Update(33740).m_check.value_or(0), 1);

    // Alt+1: probe 0's four channels all shown when none was, else all hidden.
    ASSERT_GE(v.GetItemCount(kLogKind, sheet), 4);
    for (int i = 0; i < 4; ++i) v.GetItem(kLogKind, sheet, i)->shown = i == 2;
    t.Run(33290);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.GetItem(kLogKind, sheet, i)->shown, 0) << i;
    t.Run(33290);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.GetItem(kLogKind, sheet, i)->shown, 1) << i;
    t.Run(33297);  // a probe past the sheet: nothing

    // The colour menu: an analog channel, then with Ctrl a logic bit's whole probe.
    v.m_contextChannel[0] = kAnaKind;
    v.m_contextChannel[1] = 0;
    t.Run(33519 + 6);
    EXPECT_EQ(v.GetItem(kAnaKind, sheet, 0)->colour, RGB(255, 136, 0));
    auto oldKeys = CWaveView::s_keyState;
    CWaveView::s_keyState = [](int vk) -> short { return vk == VK_CONTROL ? -128 : 0; };
    v.m_contextChannel[0] = kLogKind;
    v.m_contextChannel[1] = 2;
    t.Run(33519 + 19);
    CWaveView::s_keyState = oldKeys;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.GetItem(kLogKind, sheet, i)->colour, RGB(128, 0, 128)) << i;

    // Top: the channel is drawn last, over the others.
    v.m_contextChannel[0] = kAnaKind;
    v.m_contextChannel[1] = 0;
    t.Run(33659);
    ASSERT_GE(v.GetItemCount(kAnaKind, sheet), 2);
    EXPECT_LT(v.GetItem(kAnaKind, sheet, 0)->drawOrder, v.GetItem(kAnaKind, sheet, 1)->drawOrder);

    // Sub caption: a 1-pixel strip when off.
    const bool on = v.m_style.showSubTitle;
    t.Run(33509);
    EXPECT_EQ(v.m_captionHeight > 1, !on);
    t.Run(33509);
    EXPECT_EQ(v.m_captionHeight > 1, on);
}

TEST(MenuCommands, ColourAndFontDialogs) {
    Scene t;
    ASSERT_TRUE(t.Open("menu_colours.mem"));
    CWaveView& v = t.h.view;
    bool ok = true;
    auto oldColour = SetColorDialogHandler([&](ColorDialogRequest& r) {
        r.colour = RGB(1, 2, 3);
        return ok;
    });
    auto oldFont = SetFontDialogHandler([&](FontDialogRequest& r) {
        r.font.lfHeight = -21;
        r.font.lfEscapement = 0;
        return ok;
    });
    ok = false;  // cancelled: unchanged
    const COLORREF before = v.m_style.waveBkgColor;
    t.Run(32871);
    EXPECT_EQ(v.m_style.waveBkgColor, before);
    ok = true;
    struct Case {
        UINT id;
        COLORREF WaveProfile::*colour;
    } colours[] = {{32871, &WaveProfile::waveBkgColor},   {32877, &WaveProfile::gridEmpLineColor},
                   {32870, &WaveProfile::gridAuxLineColor}, {33759, &WaveProfile::gridDotColor},
                   {33758, &WaveProfile::abCsrLineColor}, {32872, &WaveProfile::timeTextColor},
                   {32869, &WaveProfile::gageTextColor},  {33114, &WaveProfile::chMarkerTextColor},
                   {33407, &WaveProfile::csrRangeColor},  {33408, &WaveProfile::saveRangeColor}};
    for (const Case& c : colours) {
        t.Run(c.id);
        EXPECT_EQ(v.m_style.*c.colour, RGB(1, 2, 3)) << c.id;
    }
    t.Run(32875);  // the vertical gauge font keeps its quarter turn
    EXPECT_EQ(v.m_style.gageVertFont.lfHeight, -21);
    EXPECT_EQ(v.m_style.gageVertFont.lfEscapement, 900);
    t.Run(32873);
    EXPECT_EQ(v.m_style.timeFont.lfHeight, -21);
    SetColorDialogHandler(oldColour);
    SetFontDialogHandler(oldFont);
}
