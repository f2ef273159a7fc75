// The frames' menus: every kind of child frame carries the Window and Help menus, the tool
// dialogs and print commands that work on its view, and every command that has a menu text
// can be reached from a menu, tool bar or key of its frame; a key runs its command only while
// the menu would offer it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/FrameChoice.h"
#include "app/StartedApp.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/CmdUI.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/MenuResource.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingView.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

// Writes a 2000-sample fixture recording into the framemenus folder of the test output and returns
// its path; calling it again with the same name overwrites the file.
std::string Recording(const char* name) {
    const fs::path d = fs::path(TestOutputDir()) / "framemenus";
    fs::create_directories(d);
    wavefix::Code1Options o;
    o.dataCount = 2000;
    const std::string p = (d / name).string();
    wavefix::WriteBytesToFile(p, wavefix::WriteCode1File(o));
    return p;
}

// Plain processEvents outside an event loop does not run deleteLater requests, so DeferredDelete
// events are sent explicitly; three rounds catch events that the previous round posted, such as a
// closed window's deletion.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The View command that opens a child of each kind, in FrameKind order.
constexpr UINT kViewCommand[4] = {32775, 32776, 32777, 32778};

// The commands and top-level menus each kind of child frame offers.
struct FrameMenuCase {
    // A FrameKind value, also the index into kViewCommand that opens a child of this kind.
    int kind;
    const char* name;
    // Commands that must be in this child's menu and that the main frame's routing must handle
    // while this child is active; an empty list checks only the common top-level menus.
    std::vector<UINT> commands;
};

// Built once on the first call and shared by every later call.
const std::vector<FrameMenuCase>& FrameMenuCases() {
    static const std::vector<FrameMenuCase> cases = {
        // Screen and detail print, printer settings, the time-axis view's tool dialogs,
        // split window and sync mode.
        {kWaveFrame,
         "wave",
         {33411, 33412, 33498, 33409, 33410, 33448, 57606, 32788, 33445, 32795, 32797, 32819, 32820,
          32818, 32823, 33768}},
        // The logging print, printer settings, copy of the rows, information and control,
        // sync mode.
        {kLoggingFrame, "logging", {33719, 33720, 33721, 57606, 33338, 32797, 32818, 33768}},
        {kXyFrame,
         "xy",
         {33411, 33412, 33498, 33409, 33410, 33449, 57606, 32797, 32819, 32818, 33495}},
        {kFftFrame, "fft", {}},
    };
    return cases;
}

// Compares the whole item text, ampersand included, so "&File" matches only that exact text; the
// first match by position wins, and nullptr means no such top-level menu.
CMenu* PopupByTitle(CMenu* menu, const char* title) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        if (text == title)
            return menu->GetSubMenu(static_cast<int>(i));
    }
    return nullptr;
}

// The lookup answers (UINT)-1 when no item has the id; the tests call it on whole menus, expecting
// a lookup by command to reach items inside their popups.
bool HasCommand(CMenu* menu, UINT id) {
    return menu->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

} // namespace

// Each kind of child brings File, View, Tool, Window and Help; Window arranges the children
// and lists them; its view's print commands and tool dialogs are in its menu and handled
// while it is active.
TEST(FrameMenus, EveryFrameKindCarriesWindowHelpAndItsViewsCommands) {
    const std::string file = Recording("kinds.MEM");
    // Starts the program on the recording with the given profile entries; the file opens in a
    // child of its own before any View command is sent.
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    for (const FrameMenuCase& c : FrameMenuCases()) {
        // The wave case uses the child opened with the file; each later case opens one more child
        // with its View command, so the children add up and the Window list must grow with them.
        if (c.kind != kWaveFrame)
            f->SendMessage(WM_COMMAND, kViewCommand[c.kind]);
        Settle();
        // The newly opened child becomes the active one, so its own menu is the one examined.
        CMDIChildWnd* child = f->MDIGetActive();
        ASSERT_NE(child, nullptr) << c.name;
        CMenu* menu = child->GetChildMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        for (const char* title : {"&File", "&View", "&Tool", "&Window", "&Help"})
            EXPECT_NE(PopupByTitle(menu, title), nullptr) << c.name << " " << title;
        CMenu* window = PopupByTitle(menu, "&Window");
        ASSERT_NE(window, nullptr) << c.name;
        for (UINT id : {33116u, 33117u, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
            EXPECT_TRUE(HasCommand(window, id)) << c.name << " Window lacks " << id;
        // The main frame fills the Window menu's list of open children when the popup is
        // initialised; only afterwards are items with ids from AFX_IDM_FIRST_MDICHILD up counted,
        // one per open child.
        f->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), 0);
        int listed = 0;
        for (UINT i = 0; i < window->GetMenuItemCount(); ++i)
            listed += window->GetMenuItemID(static_cast<int>(i)) >= AFX_IDM_FIRST_MDICHILD;
        EXPECT_EQ(listed, static_cast<int>(f->GetChildFrames().size())) << c.name;
        CMenu* help = PopupByTitle(menu, "&Help");
        ASSERT_NE(help, nullptr) << c.name;
        EXPECT_TRUE(HasCommand(help, 57664)) << c.name;
        // Alt+F and one letter reach one entry of File: no two entries share the letter.
        CMenu* fileMenu = PopupByTitle(menu, "&File");
        ASSERT_NE(fileMenu, nullptr) << c.name;
        // Maps each mnemonic letter, lowercased, to the first File entry using it; emplace returns
        // false on a repeated letter, and the message names both entries.
        std::map<char, std::string> keys;
        for (UINT i = 0; i < fileMenu->GetMenuItemCount(); ++i) {
            CString text;
            fileMenu->GetMenuString(i, text, MF_BYPOSITION);
            const std::string t(text.GetString());
            const std::size_t amp = t.find('&');
            // Entries with no ampersand, or one at the very end, have no mnemonic and are skipped.
            if (amp == std::string::npos || amp + 1 >= t.size())
                continue;
            const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(t[amp + 1])));
            const auto [at, fresh] = keys.emplace(key, t);
            EXPECT_TRUE(fresh) << c.name << ": \"" << t << "\" and \"" << at->second << "\"";
        }
        // Each listed command must be in the child's menu, popups included, and the main frame's
        // OnCmdMsg must return true for it when asked through a CCmdHandlerQuery.
        for (UINT id : c.commands) {
            EXPECT_TRUE(HasCommand(menu, id)) << c.name << " menu lacks " << id;
            CCmdHandlerQuery query;
            EXPECT_TRUE(f->OnCmdMsg(id, CN_COMMAND, &query)) << c.name << " handles no " << id;
        }
    }
}

namespace {

// Who offers a command: the main window (always), or the child frame of one view kind with
// its view's context menus, tool bars and keys; the tool dialogs' context menus.
enum Reach { kApp, kWave, kLogging, kXy, kFft, kToolDlg };

struct MenuCommand {
    // Selects, through SourcesOf, which menus, tool bars and key tables are searched for the
    // command.
    Reach reach;
    // An inclusive range; every id from first to last is checked on its own, so a single command
    // has first equal to last.
    UINT first, last;
    const char* text; // the menu text (before its key) or button text; null: any
};

// Every command given a menu text, with that text where it is the program's own wording.
const MenuCommand kMenuCommands[] = {
    {kApp, 32788, 32788, nullptr},
    {kApp, 32795, 32795, nullptr},
    {kApp, 32797, 32797, nullptr},
    {kApp, 32818, 32820, nullptr},
    {kApp, 32951, 32951, "&Convert All..."},
    {kApp, 32952, 32952, "Convert &Between Cursors..."},
    {kApp, 33116, 33117, nullptr},
    {kApp, 33306, 33306, "B&atch Conversion..."},
    {kApp, 33377, 33381, nullptr},
    {kApp, 33382, 33382, "&Set Tools..."},
    {kApp, 33445, 33445, nullptr},
    {kApp, 33448, 33448, "Page &Settings..."},
    {kApp, 33449, 33449, "Page &Settings..."},
    {kApp, 33495, 33495, nullptr},
    {kApp, 33498, 33498, "Page &Settings..."},
    {kApp, 33548, 33548, "Automatically &Load Settings File"},
    {kApp, 33549, 33549, "Automatically &Save Settings File"},
    {kApp, 33608, 33608, nullptr},
    {kApp, 33641, 33641, "&Restore Settings Dialog boxes"},
    {kApp, 33661, 33661, "Execute tool"},
    {kApp, 33701, 33701, "&Translucent Settings Dialog boxes"},
    {kApp, 33702, 33702, "Set &Densities for Translucency Dialog boxes..."},
    {kApp, 33707, 33710, nullptr},
    {kApp, 33728, 33728, "Automatically Load &Calculation Settings File"},
    {kApp, 33746, 33746, "&Restore Gauge Settings"},
    {kApp, 33747, 33750, nullptr},
    {kApp, 33768, 33768, "&Sync Mode"},
    {kApp, 33791, 33791, "&Clear Most Recent Used File List"},
    {kApp, 33804, 33804, nullptr},
    {kApp, 33807, 33807, nullptr},
    {kApp, 33813, 33816, nullptr},
    {kApp, 33820, 33821, nullptr},
    {kApp, 33839, 33839, "&Wide Waveform Display(only QJ5541)"},
    {kApp, 33840, 33840, "O&verwrite Variable Settings(only 5422/QJ5541)"},
    {kApp, 33842, 33842, "Reset Location of Settings Dialog boxes"},
    {kApp, 33843, 33843, "Display Waveform window with &Priority"},
    {kApp, 33973, 33973, "Initiallly Show &AB Cursors"},
    {kApp, 33985, 33985, "&1/0"},
    {kApp, 33986, 33986, "&H/L"},
    {kApp, 33987, 33987, "&On/Off"},
    {kApp, 33988, 33988, "&Box"},
    {kApp, 33990, 33990, "&Analog Waveform"},
    {kApp, 33991, 33991, "&Pulse Waveform"},
    {kApp, 33992, 33992, "&Logic Waveform"},
    {kApp, 57601, 57601, "&Open Waveform File..."},
    {kApp, 57606, 57606, "P&rinter Settings..."},
    {kApp, 57664, 57664, "&About 5849 Lumetra..."},
    {kApp, 59392, 59392, nullptr},
    {kWave, 32823, 32823, "S&plit Window"},
    {kWave, 32826, 32826, nullptr},
    {kWave, 32827, 32827, nullptr},
    {kWave, 32828, 32828, nullptr},
    {kWave, 32829, 32829, nullptr},
    {kWave, 32830, 32830, nullptr},
    {kWave, 32831, 32831, nullptr},
    {kWave, 32832, 32832, nullptr},
    {kWave, 32833, 32833, nullptr},
    {kWave, 32834, 32834, nullptr},
    {kWave, 32835, 32835, nullptr},
    {kWave, 32837, 32841, nullptr},
    {kWave, 32854, 32857, nullptr},
    {kWave, 32869, 32869, nullptr},
    {kWave, 32870, 32870, nullptr},
    {kWave, 32871, 32871, nullptr},
    {kWave, 32872, 32872, nullptr},
    {kWave, 32873, 32873, nullptr},
    {kWave, 32874, 32874, nullptr},
    {kWave, 32875, 32875, nullptr},
    {kWave, 32877, 32877, nullptr},
    {kWave, 32881, 32890, nullptr},
    {kWave, 32893, 32908, nullptr},
    {kWave, 32954, 32958, nullptr},
    {kWave, 32959, 32959, nullptr},
    {kWave, 32962, 32962, nullptr},
    {kWave, 32963, 32963, nullptr},
    {kWave, 32965, 32965, nullptr},
    {kWave, 32966, 32966, nullptr},
    {kWave, 32967, 32967, nullptr},
    {kWave, 32968, 32968, nullptr},
    {kWave, 32969, 32969, nullptr},
    {kWave, 32970, 32970, nullptr},
    {kWave, 32971, 32971, nullptr},
    {kWave, 32973, 32973, nullptr},
    {kWave, 32974, 32974, nullptr},
    {kWave, 32975, 32975, nullptr},
    {kWave, 33053, 33055, nullptr},
    {kWave, 33081, 33081, nullptr},
    {kWave, 33107, 33107, nullptr},
    {kWave, 33108, 33108, nullptr},
    {kWave, 33112, 33112, "&Tool Bar"},
    {kWave, 33113, 33113, "&Status Bar"},
    {kWave, 33114, 33114, nullptr},
    {kWave, 33118, 33118, nullptr},
    {kWave, 33119, 33119, nullptr},
    {kWave, 33122, 33122, nullptr},
    {kWave, 33123, 33123, nullptr},
    {kWave, 33124, 33124, nullptr},
    {kWave, 33125, 33125, nullptr},
    {kWave, 33126, 33126, nullptr},
    {kWave, 33161, 33168, nullptr},
    {kWave, 33172, 33172, nullptr},
    {kWave, 33173, 33173, nullptr},
    {kWave, 33175, 33175, nullptr},
    {kWave, 33176, 33176, nullptr},
    {kWave, 33290, 33297, nullptr},
    {kWave, 33406, 33406, nullptr},
    {kWave, 33407, 33407, nullptr},
    {kWave, 33408, 33408, nullptr},
    {kWave, 33409, 33409, nullptr},
    {kWave, 33410, 33410, nullptr},
    {kWave, 33411, 33411, nullptr},
    {kWave, 33412, 33412, nullptr},
    {kWave, 33436, 33436, nullptr},
    {kWave, 33437, 33437, nullptr},
    {kWave, 33473, 33488, nullptr},
    {kWave, 33492, 33492, nullptr},
    {kWave, 33508, 33508, nullptr},
    {kWave, 33509, 33509, nullptr},
    {kWave, 33511, 33513, nullptr},
    {kWave, 33551, 33551, nullptr},
    {kWave, 33553, 33553, nullptr},
    {kWave, 33570, 33574, nullptr},
    {kWave, 33575, 33575, nullptr},
    {kWave, 33576, 33576, nullptr},
    {kWave, 33579, 33579, nullptr},
    {kWave, 33590, 33590, "Copy File &Path"},
    {kWave, 33591, 33591, "Copy &File Name"},
    {kWave, 33622, 33622, nullptr},
    {kWave, 33659, 33659, nullptr},
    {kWave, 33704, 33704, nullptr},
    {kWave, 33705, 33705, nullptr},
    {kWave, 33706, 33706, nullptr},
    {kWave, 33712, 33714, nullptr},
    {kWave, 33726, 33726, nullptr},
    {kWave, 33727, 33727, nullptr},
    {kWave, 33731, 33734, nullptr},
    {kWave, 33736, 33736, nullptr},
    {kWave, 33737, 33737, nullptr},
    {kWave, 33739, 33739, nullptr},
    {kWave, 33740, 33740, nullptr},
    {kWave, 33741, 33741, nullptr},
    {kWave, 33743, 33745, nullptr},
    {kWave, 33751, 33751, nullptr},
    {kWave, 33752, 33752, nullptr},
    {kWave, 33753, 33753, nullptr},
    {kWave, 33754, 33754, nullptr},
    {kWave, 33758, 33758, nullptr},
    {kWave, 33759, 33759, nullptr},
    {kWave, 33760, 33764, nullptr},
    {kWave, 33765, 33765, "Show &Voltage Tooltip"},
    {kWave, 33769, 33769, nullptr},
    {kWave, 33808, 33808, nullptr},
    {kWave, 33809, 33809, nullptr},
    {kWave, 33811, 33811, nullptr},
    {kWave, 33812, 33812, nullptr},
    {kWave, 33822, 33822, nullptr},
    {kWave, 33828, 33828, nullptr},
    {kWave, 33841, 33841, nullptr},
    {kWave, 33844, 33844, nullptr},
    {kWave, 33845, 33845, nullptr},
    {kWave, 33848, 33848, nullptr},
    {kWave, 33849, 33849, nullptr},
    {kWave, 33850, 33850, nullptr},
    {kWave, 33852, 33852, nullptr},
    {kWave, 33970, 33970, nullptr},
    {kWave, 33971, 33971, nullptr},
    {kWave, 33975, 33975, "&Background Color..."},
    {kWave, 33980, 33980, nullptr},
    {kWave, 33981, 33981, nullptr},
    {kLogging, 15026, 15026, nullptr},
    {kLogging, 32804, 32804, "&Date"},
    {kLogging, 32805, 32805, "&Trigger Time"},
    {kLogging, 32806, 32806, "&Second"},
    {kLogging, 32807, 32807, "Data &Number"},
    {kLogging, 32809, 32817, nullptr},
    {kLogging, 32819, 32819, "S&earch"},
    {kLogging, 33337, 33337, "&Show Cursors"},
    {kLogging, 33338, 33338, "&Copy"},
    {kLogging, 33339, 33339, "Reduce time interval"},
    {kLogging, 33340, 33340, "Increase time interval"},
    {kLogging, 33372, 33372, "Show or hide each waveform"},
    {kLogging, 33373, 33373, "Show All &Analog"},
    {kLogging, 33374, 33374, "Hide All A&nalog"},
    {kLogging, 33375, 33375, "Show All &Logic"},
    {kLogging, 33376, 33376, "Hide All L&ogic"},
    {kLogging, 33387, 33387, "&Auxiliary Unit"},
    {kLogging, 33388, 33388, "&Exponential"},
    {kLogging, 33389, 33389, "&Floating-point"},
    {kLogging, 33496, 33496, "&Logging Status Bar"},
    {kLogging, 33497, 33497, "&Logging Toolbar"},
    {kLogging, 33514, 33514, "To Cursor &A"},
    {kLogging, 33515, 33515, "To Cursor &B"},
    {kLogging, 33516, 33516, "To Section &Start"},
    {kLogging, 33517, 33517, "To Section &End"},
    {kLogging, 33518, 33518, "To Sea&rch"},
    {kLogging, 33540, 33540, "Cursor &A"},
    {kLogging, 33541, 33541, "Cursor &B"},
    {kLogging, 33542, 33542, "Section &Start"},
    {kLogging, 33543, 33543, "Section &End"},
    {kLogging, 33544, 33544, "Cursor &Trace"},
    {kLogging, 33583, 33583, "Select reference window"},
    {kLogging, 33667, 33667, "Show All &Pulse"},
    {kLogging, 33668, 33668, "Hide All P&ulse"},
    {kLogging, 33711, 33711, "&Copy Cell"},
    {kLogging, 33719, 33719, "Logging &Print..."},
    {kLogging, 33720, 33720, "Logging Print Pre&view"},
    {kLogging, 33721, 33721, "Logging Print &Settings..."},
    {kLogging, 33823, 33823, "Mean Value"},
    {kLogging, 33829, 33829, "To Start &Trigger"},
    {kLogging, 33830, 33830, "To &Post Trigger"},
    {kLogging, 33860, 33860, "&Font..."},
    {kLogging, 33967, 33967, "&Show All"},
    {kLogging, 33968, 33968, "&Hide All"},
    {kLogging, 33974, 33974, "Column &Width"},
    {kXy, 32866, 32866, "&Font..."},
    {kXy, 32867, 32867, "Text &Color..."},
    {kXy, 32868, 32868, nullptr},
    {kXy, 32869, 32869, "Text &Color..."},
    {kXy, 32870, 32870, "&Aux Line..."},
    {kXy, 32871, 32871, "&Background..."},
    {kXy, 32874, 32874, "&Font..."},
    {kXy, 32875, 32875, "&Vertical Font..."},
    {kXy, 32876, 32876, "&Font..."},
    {kXy, 32877, 32877, "Grid Lin&e..."},
    {kXy, 32878, 32878, "&Refresh"},
    {kXy, 32879, 32879, "&Font..."},
    {kXy, 32880, 32880, "&Delete"},
    {kXy, 32909, 32909, "Text &Color..."},
    {kXy, 32910, 32910, "Bac&kground Color..."},
    {kXy, 32911, 32911, "Border Color &1..."},
    {kXy, 32912, 32912, "Border Color &2..."},
    {kXy, 32913, 32913, "&Border"},
    {kXy, 32914, 32914, "&Transparent"},
    {kXy, 32915, 32915, "&Multiline"},
    {kXy, 32919, 32919, "&Legend"},
    {kXy, 32959, 32959, "&Capture"},
    {kXy, 32961, 32961, "Text &Color..."},
    {kXy, 32968, 32970, nullptr},
    {kXy, 32972, 32972, "&Edit..."},
    {kXy, 33053, 33053, "&Comment"},
    {kXy, 33054, 33054, "&Number"},
    {kXy, 33055, 33055, "&Settings"},
    {kXy, 33078, 33078, "&Resize..."},
    {kXy, 33079, 33079, "P&roperty..."},
    {kXy, 33080, 33080, "&Property..."},
    {kXy, 33161, 33161, "&Show All"},
    {kXy, 33162, 33162, "&Hide All"},
    {kXy, 33177, 33177, "&Title Comment"},
    {kXy, 33409, 33409, nullptr},
    {kXy, 33410, 33410, nullptr},
    {kXy, 33411, 33411, nullptr},
    {kXy, 33412, 33412, nullptr},
    {kXy, 33413, 33413, "&XY Status Bar"},
    {kXy, 33414, 33414, "&XY Toolbar"},
    {kXy, 33438, 33441, nullptr},
    {kXy, 33442, 33444, nullptr},
    {kXy, 33460, 33460, "Synthesis &Range Settings..."},
    {kXy, 33461, 33461, "&None"},
    {kXy, 33462, 33462, "&Upper/Lower"},
    {kXy, 33463, 33463, "&Detail"},
    {kXy, 33464, 33464, "&Multiple"},
    {kXy, 33465, 33465, nullptr},
    {kXy, 33466, 33469, nullptr},
    {kXy, 33470, 33470, nullptr},
    {kXy, 33471, 33471, "&Dual"},
    {kXy, 33473, 33488, nullptr},
    {kXy, 33489, 33491, nullptr},
    {kXy, 33570, 33574, nullptr},
    {kXy, 33575, 33575, "&Show Waveform"},
    {kXy, 33576, 33576, "Waveform &Color..."},
    {kXy, 33579, 33579, nullptr},
    {kXy, 33585, 33585, "Text &Color..."},
    {kXy, 33586, 33586, "Bac&kground Color..."},
    {kXy, 33587, 33587, "&Transparent"},
    {kXy, 33588, 33588, "&Border"},
    {kXy, 33589, 33589, "&Font..."},
    {kXy, 33590, 33590, "Copy File &Path"},
    {kXy, 33591, 33591, "Copy &File Name"},
    {kXy, 33592, 33592, "&Graph Name"},
    {kXy, 33593, 33593, "&Transparent"},
    {kXy, 33594, 33594, "&Border"},
    {kXy, 33595, 33595, "&Edit..."},
    {kXy, 33596, 33596, "Border Color &1..."},
    {kXy, 33597, 33597, "Border Color &2..."},
    {kXy, 33598, 33598, "B&order Color 1..."},
    {kXy, 33599, 33599, "Bo&rder Color 2..."},
    {kXy, 33600, 33600, "Left-Top(&A)"},
    {kXy, 33601, 33601, "Left-Bottom(&B)"},
    {kXy, 33602, 33602, "Right-Top(&C)"},
    {kXy, 33603, 33603, "Right-Bottom(&D)"},
    {kXy, 33604, 33604, "Upper Center(&E)"},
    {kXy, 33605, 33605, "Lower Center(&F)"},
    {kXy, 33609, 33609, "Bac&kground Color..."},
    {kXy, 33610, 33619, nullptr},
    {kXy, 33620, 33620, "Show &X Gauge"},
    {kXy, 33621, 33621, "Show &Y Gauge"},
    {kXy, 33622, 33622, "Waveform Cont&rol..."},
    {kXy, 33659, 33659, "&Top"},
    {kXy, 33660, 33660, "Li&ne Color..."},
    {kXy, 33704, 33704, "&Load..."},
    {kXy, 33705, 33705, "&Save..."},
    {kXy, 33706, 33706, "Show &Zero Position"},
    {kXy, 33712, 33712, "&Auxiliary Unit"},
    {kXy, 33713, 33713, "&Floating-point"},
    {kXy, 33714, 33714, "&Exponential"},
    {kXy, 33716, 33716, "&Resize..."},
    {kXy, 33717, 33717, nullptr},
    {kXy, 33718, 33718, nullptr},
    {kXy, 33726, 33726, nullptr},
    {kXy, 33727, 33727, nullptr},
    {kXy, 33731, 33731, "&CH Number"},
    {kXy, 33732, 33732, "Co&mment"},
    {kXy, 33733, 33733, "&EU"},
    {kXy, 33734, 33734, "/&DIV"},
    {kXy, 33736, 33736, "&Normal"},
    {kXy, 33737, 33737, "Custo&m"},
    {kXy, 33743, 33743, "&1"},
    {kXy, 33744, 33744, "&2"},
    {kXy, 33745, 33745, "&3"},
    {kXy, 33754, 33754, "&Automatically Load"},
    {kXy, 33758, 33758, "&Color..."},
    {kXy, 33759, 33759, "De&tail Dot..."},
    {kXy, 33808, 33808, nullptr},
    {kXy, 33809, 33809, nullptr},
    {kXy, 33811, 33811, "&Dot"},
    {kXy, 33812, 33812, "&Solid"},
    {kXy, 33824, 33824, "Change Co&lor"},
    {kXy, 33841, 33841, "E&U"},
    {kXy, 33844, 33844, "&Horizontal"},
    {kXy, 33845, 33845, "&Aux Horizontal"},
    {kXy, 33848, 33848, "&Vertical"},
    {kXy, 33849, 33849, "Au&x Vertical"},
    {kXy, 33850, 33850, "&Detail Dot"},
    {kToolDlg, 33334, 33334, "Copy &All"},
    {kToolDlg, 33335, 33335, "&Copy"},
    {kToolDlg, 33390, 33390, "Copy &Select CH"},
    {kToolDlg, 33391, 33391, "Copy &All"},
    {kToolDlg, 33392, 33392, "&Copy Time Value"},
    {kToolDlg, 33393, 33393, "&Date"},
    {kToolDlg, 33394, 33394, "&Second"},
    {kToolDlg, 33395, 33395, "Data &Number"},
    {kToolDlg, 33396, 33396, "&Exponential"},
    {kToolDlg, 33397, 33397, "&Floating-point"},
    {kToolDlg, 33398, 33398, "&Auxiliary Unit"},
    {kToolDlg, 33399, 33399, "&Max/Min"},
    {kToolDlg, 33400, 33400, "A&verage"},
    {kToolDlg, 33415, 33415, "Cursor &A"},
    {kToolDlg, 33416, 33416, "Cursor &B"},
    {kToolDlg, 33452, 33452, "&Copy"},
    {kToolDlg, 33453, 33453, "&Exponential"},
    {kToolDlg, 33454, 33454, "&Floating-point"},
    {kToolDlg, 33455, 33455, "&Auxiliary Unit"},
    {kToolDlg, 33458, 33458, "Show &Unit"},
    {kToolDlg, 33459, 33459, "Show &Unit"},
    {kToolDlg, 33711, 33711, "&Copy Cell"},
    {kToolDlg, 33832, 33832, "To Cursor &A"},
    {kToolDlg, 33833, 33833, "To Cursor &B"},
    {kToolDlg, 33834, 33834, "To &Start point"},
    {kToolDlg, 33835, 33835, "To &End point"},
    {kToolDlg, 33836, 33836, "To &Trigger point"},
    {kToolDlg, 33837, 33837, "To &Post Trigger point"},
    {kToolDlg, 33838, 33838, "To Sea&rch point"},
    {kToolDlg, 33860, 33860, "&Font..."},
    {kToolDlg, 33974, 33974, "Column &Width"},
    {kToolDlg, 33976, 33976, "&Search by A Cursor"},
    {kToolDlg, 33977, 33977, "Search by &B Cursor"},
    {kToolDlg, 33978, 33978, "Search by AB Cu&rsor"},
};

// Resource ids of the menus, tool bars and key tables to search for a command.
struct Sources {
    std::vector<UINT> menus, toolBars, keys;
};

// Each view kind gets its own resources with the main window's appended last; kToolDlg returns
// early with only its one menu and none of the main window's. kApp gathers all four view kinds'
// resources plus menu 90, then the main ones, because a command offered always may sit in any
// frame's resources. Traced for kLogging: menus 92, 396, 60, 254, 255, 310; tool bars 71, 298;
// keys 92, 90.
Sources SourcesOf(Reach reach) {
    const Sources main{{60, 254, 255, 310}, {298}, {90}};
    Sources s;
    switch (reach) {
    case kWave:
        s = {{91, 62, 276}, {70, 91}, {}};
        break;
    case kLogging:
        s = {{92, 396}, {71}, {92}};
        break;
    case kXy:
        s = {{93, 233, 291}, {69}, {}};
        break;
    case kFft:
        s = {{94}, {296}, {}};
        break;
    case kToolDlg:
        return {{396}, {}, {}};
    case kApp:
        // The recursion goes one level deep: it is only ever called with the four view kinds, none
        // of which recurses.
        for (Reach r : {kWave, kLogging, kXy, kFft}) {
            const Sources o = SourcesOf(r);
            s.menus.insert(s.menus.end(), o.menus.begin(), o.menus.end());
            s.toolBars.insert(s.toolBars.end(), o.toolBars.begin(), o.toolBars.end());
            s.keys.insert(s.keys.end(), o.keys.begin(), o.keys.end());
        }
        s.menus.push_back(90);
        break;
    }
    s.menus.insert(s.menus.end(), main.menus.begin(), main.menus.end());
    s.toolBars.insert(s.toolBars.end(), main.toolBars.begin(), main.toolBars.end());
    s.keys.insert(s.keys.end(), main.keys.begin(), main.keys.end());
    return s;
}

// Walks the items depth-first, children before their parent, and collects the text of every leaf
// item whose id matches, cut at the tab that starts the shortcut label, so "&Copy\tCtrl+C" yields
// "&Copy". Separators and popups never match; an id on several menus yields several texts.
void CollectTexts(const std::vector<MenuItemRes>& items, UINT id, std::vector<std::string>& out) {
    for (const MenuItemRes& it : items) {
        CollectTexts(it.children, id, out);
        if (!it.separator && it.children.empty() && it.id == id) {
            const std::string t = it.text.GetString();
            out.push_back(t.substr(0, t.find('\t')));
        }
    }
}

} // namespace

// Every command with a menu text is on a menu, tool bar or key of the frame it works in,
// under its own text where one is given.
TEST(FrameMenus, EveryCommandWithAMenuTextIsReachableInItsFrame) {
    // For every id in every range, gathers its texts from the reach's menus and tool-bar buttons
    // and notes whether any key table maps a key to it.
    for (const MenuCommand& c : kMenuCommands) {
        const Sources s = SourcesOf(c.reach);
        for (UINT id = c.first; id <= c.last; ++id) {
            std::vector<std::string> texts;
            bool keyed = false;
            for (UINT m : s.menus)
                if (const MenuRes* r = FindMenuResource(m))
                    CollectTexts(r->items, id, texts);
            for (UINT t : s.toolBars)
                if (const ToolBarRes* r = FindToolBarResource(t))
                    for (const ToolBarButtonRes& b : r->buttons)
                        if (b.id == id)
                            texts.push_back(b.text.GetString());
            // keyed stays true once any table has the id; a resource id that finds no table is
            // skipped.
            for (UINT k : s.keys)
                if (const AcceleratorRes* r = FindAcceleratorResource(k))
                    keyed |= std::any_of(r->entries.begin(), r->entries.end(),
                                         [id](const ACCEL& a) { return a.cmd == id; });
            // One text or one key is enough to count as reachable.
            EXPECT_TRUE(!texts.empty() || keyed) << id << " is on no menu, tool bar or key";
            // A given text must equal one collected text exactly, ampersand included; a tool-bar
            // button's text counts as well.
            if (c.text) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end())
                    << id << " is nowhere \"" << c.text << "\"";
            }
        }
    }
}

// Ctrl+C in the logging list copies the selected rows as its Copy command does.
TEST(FrameMenus, CtrlCInTheLoggingListCopiesTheRows) {
    const std::string file = Recording("copy.MEM");
    // FrameType 1 makes the start-up child a logging frame, as the frame choice table maps a MEM
    // recording with priority off.
    StartedApp s({file}, {{"Main/ConfirmExit", "0"}, {"Main/FrameType", "1"}});
    CMainFrame* f = s.Frame();
    Settle();
    auto* frame = dynamic_cast<CLoggingChildFrame*>(f->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    CLoggingView* v = frame->GetLoggingView();
    ASSERT_NE(v, nullptr);
    // Selects row index 3; the Copy command's clipboard text is the reference the key must
    // reproduce.
    v->List().SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    v->SendMessage(WM_COMMAND, logging::ID_COPY);
    const QString byCommand = QGuiApplication::clipboard()->text();
    // The reference must hold exactly two CRLF line ends, so the check below compares two
    // non-empty copies.
    ASSERT_EQ(byCommand.count("\r\n"), 2);
    // Overwritten so that a key press that copies nothing leaves "before" and fails the
    // comparison.
    QGuiApplication::clipboard()->setText("before");
    QWidget* list = v->List().GetWidget();
    list->setFocus();
    const struct {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier},
                {QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier},
                {QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier},
                {QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier}};
    // The full Ctrl press, C press, C release and Ctrl release sequence goes straight to the
    // focused list; sendEvent delivers it synchronously, so the clipboard can be read right after.
    for (const auto& k : keys) {
        QKeyEvent e(k.type, k.key, k.mods);
        QCoreApplication::sendEvent(list, &e);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), byCommand.toStdString());
}

// Time Axis > Whole (Alt+D) from the keyboard: with no zoom step at which the whole
// recording fits, its menu item is greyed and the key leaves the zoom alone; on a recording
// that fits, the key sets the fitting step as the menu command does.
TEST(FrameMenus, AltDRunsTimeAxisWholeOnlyWhileAZoomStepFits) {
    // Runs once with a 4,000,000-sample recording that no zoom step fits and once with 2000
    // samples that one step fits.
    constexpr UINT kWhole = 33175;
    struct Case {
        const char* name;
        std::uint32_t samples;
        bool fits;
    } cases[] = {{"whole_long.MEM", 4000000, false}, {"whole_short.MEM", 2000, true}};
    for (const Case& c : cases) {
        const fs::path d = fs::path(TestOutputDir()) / "framemenus";
        fs::create_directories(d);
        wavefix::Code1Options o;
        o.usedAnalog = "1000000000000000";
        o.dataCount = c.samples;
        const std::string file = (d / c.name).string();
        wavefix::WriteBytesToFile(file, wavefix::WriteCode1File(o));
        StartedApp s({file}, {{"Main/ConfirmExit", "0"}});
        CMainFrame* f = s.Frame();
        ASSERT_NE(f, nullptr);
        Settle();
        CWaveView* v = f->GetActiveWaveView();
        ASSERT_NE(v, nullptr) << c.name;
        int fitting = -1;
        // Checks the fixture itself: if its fit ever changed, the test stops here instead of
        // checking the wrong case; fitting receives the fitting step.
        ASSERT_EQ(v->FindFittingZoom(&fitting), c.fits)
            << c.name << ": the fixture must " << (c.fits ? "" : "not ") << "fit";
        // The menu's own state, asked as the menu asks it.
        CCmdUI ui;
        ui.m_nID = kWhole;
        ui.DoUpdate(f, TRUE);
        EXPECT_EQ(ui.m_enabled.value_or(true), c.fits) << c.name;
        // Start away from both step 0 and the fitting step, so that a run shows.
        const int start = v->GetZoomTable().defaultIndex == fitting
                              ? fitting - 1
                              : v->GetZoomTable().defaultIndex;
        v->SetTimeZoom(start, -1, true);
        ASSERT_EQ(v->GetTimeMag(), start) << c.name;
        // Step 0 is excluded as well, so a result of 0 cannot be mistaken for the starting step.
        ASSERT_NE(start, 0) << c.name;
        // The key press and release go to the view's widget, as typed keys would; Settle lets any
        // command they post run before the zoom is read.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_D, Qt::AltModifier);
        QCoreApplication::sendEvent(v->GetWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_D, Qt::AltModifier);
        QCoreApplication::sendEvent(v->GetWidget(), &up);
        Settle();
        // A fitting recording moves to the fitting step, while a non-fitting one keeps its
        // starting step because the greyed command is not run.
        EXPECT_EQ(v->GetTimeMag(), c.fits ? fitting : start) << c.name;
    }
}
