// The option toggles as one table (member, check mark, value written at exit), Sync Mode
// with and without an active wave view, page setup's margins and the detail-print stand-in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppIds.h"
#include "app/AppOptionCommands.h"
#include "host/AppSettings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"

// Each toggle is checked in its own pass, and the loop is followed by the radio-style notation
// choice, the tooltip filter and an unknown id.
TEST(AppOptionCommands, TogglesFlipTheirMemberShowItAndAreWrittenAtExit) {
    // Each table row ties a command id to the profile key under "Main" and to a pointer-to-member,
    // so one loop body can cover every boolean option.
    const struct {
        UINT id;
        const char* key;
        bool CAppSettings::*member;
    } toggles[] = {
        {ID_AUTO_LOAD_SETTING, "AutoLoadSetting", &CAppSettings::bAutoLoadSetting},
        {ID_AUTO_SAVE_SETTING, "AutoSaveSetting", &CAppSettings::bAutoSaveSetting},
        {ID_AUTO_LOAD_CALC, "AutoLoadCalcSetting", &CAppSettings::bAutoLoadCalcSetting},
        {ID_RESTORE_GAGE, "RestoreWaveGageSetting", &CAppSettings::bRestoreWaveGageSetting},
        {ID_FORCE_SHOW_CSR, "ForceShowCsrOnLoad", &CAppSettings::bForceShowCsrOnLoad},
        {ID_WIDE_DISPLAY, "WaveDispWideSize", &CAppSettings::bWaveDispWideSize},
        {ID_SAVE_WITH_VARIABLE, "WaveSaveWithVariable", &CAppSettings::bWaveSaveWithVariable},
        {ID_FRAME_PRIORITY_WAVE, "FramePriorityWave", &CAppSettings::bFramePriorityWave},
    };
    for (const auto& t : toggles) {
        // A fresh settings object per row makes `before` that member's default, so a toggle from
        // an earlier row cannot leak in.
        CAppSettings s;
        const bool before = s.*t.member;
        int check = -1;
        ASSERT_TRUE(GetOptionCheck(s, t.id, check)) << t.key;
        EXPECT_EQ(check, before ? 1 : 0) << t.key;
        EXPECT_TRUE(OnOptionCommand(s, t.id)) << t.key;
        EXPECT_EQ(s.*t.member, !before) << t.key;
        GetOptionCheck(s, t.id, check);
        EXPECT_EQ(check, before ? 0 : 1) << t.key;
        s.Save();
        // The default 99 tells a key that Save never wrote apart from a written 0 or 1.
        EXPECT_EQ(GetProfileInt("Main", t.key, 99), before ? 0u : 1u) << t.key;
    }
    CAppSettings s;
    s.nLogicWaveNotation = 0;
    // Offset 2 from the first notation id selects value 2; the check at the first id then reads 0,
    // as for a group where only the chosen entry is marked.
    EXPECT_TRUE(OnOptionCommand(s, ID_LOGIC_NOTATION_FIRST + 2));
    EXPECT_EQ(s.nLogicWaveNotation, 2);
    int check = -1;
    GetOptionCheck(s, ID_LOGIC_NOTATION_FIRST + 2, check);
    EXPECT_EQ(check, 1);
    GetOptionCheck(s, ID_LOGIC_NOTATION_FIRST, check);
    EXPECT_EQ(check, 0);
    // The filter item at offset 1 sets the value 2, and the same command again returns it to 0 (0
    // → 2 → 0).
    s.nWaveToolTipFilter = 0;
    OnOptionCommand(s, ID_TOOLTIP_FILTER_FIRST + 1);
    EXPECT_EQ(s.nWaveToolTipFilter, 2);
    GetOptionCheck(s, ID_TOOLTIP_FILTER_FIRST + 1, check);
    EXPECT_EQ(check, 1);
    OnOptionCommand(s, ID_TOOLTIP_FILTER_FIRST + 1);
    EXPECT_EQ(s.nWaveToolTipFilter, 0);
    // An id outside every option range is reported as not handled.
    EXPECT_FALSE(OnOptionCommand(s, 12345));
}

TEST(AppOptionCommands, SyncModeLinesUpTheViews) {
    // Every call to the sync callback is recorded as its three arguments, in order.
    std::vector<std::vector<std::int64_t>> calls;
    auto sync = [&](std::int64_t a, std::int64_t b, std::int64_t c) { calls.push_back({a, b, c}); };
    CAppSettings s;
    s.bScrollSyncMode = false;
    // A position of 2^33 checks that the 64-bit values reach the callback whole; the third
    // argument is -1 here.
    OnSyncMode(s, [](std::int64_t& f, std::int64_t& g) { f = std::int64_t{1} << 33; g = 7; return true; }, sync);
    EXPECT_TRUE(s.bScrollSyncMode);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::int64_t>{std::int64_t{1} << 33, 7, -1}));
    // Switching the mode off never asks for positions, so a null getter is allowed and no sync
    // call happens.
    OnSyncMode(s, nullptr, sync); // off: no call
    EXPECT_FALSE(s.bScrollSyncMode);
    EXPECT_EQ(calls.size(), 1u);
    // When the getter reports no active wave view, the views are still lined up, at 0 and 0.
    OnSyncMode(s, [](std::int64_t&, std::int64_t&) { return false; }, sync); // no active wave view
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (std::vector<std::int64_t>{0, 0, -1}));
}

TEST(AppOptionCommands, PageSetupMarginsAndTheDetailPrintStandIn) {
    // The fake dialog keeps the margins it was shown and hands back fixed ones, so both directions
    // of the unit conversion can be read.
    class Dialogs : public IPrintSettingsDialogs {
    public:
        CRect shown;
        bool ok = true;
        bool RunPageSetup(CRect& margins, int& colorType, bool& center, CPrinterRecord& printer) override {
            shown = margins;
            margins = CRect(1234, 1099, 1200, -150);
            colorType = 2;
            center = true;
            printer.orientation = 2;
            return ok;
        }
    } dialogs;
    SetPrintSettingsDialogs(&dialogs);
    CAppSettings s;
    s.rcMargin = CRect(12, 10, 12, 10);
    CPrinterRecord printer;
    EXPECT_TRUE(OnPrintSettingsCommand(s, printer, ID_PAGE_SETUP));
    // Stored margins are shown times 100 (12 → 1200) and read back divided by 100: 1234 → 12, 1099
    // → 10, -150 → -1.
    EXPECT_EQ(dialogs.shown, CRect(1200, 1000, 1200, 1000));
    EXPECT_EQ(s.rcMargin, CRect(12, 10, 12, -1)); // truncated toward zero
    EXPECT_EQ(s.nColorType, 2);
    EXPECT_TRUE(s.bPrintCenter);
    EXPECT_EQ(printer.orientation, 2);
    dialogs.ok = false; // Cancel changes nothing
    s.rcMargin = CRect(5, 5, 5, 5);
    OnPrintSettingsCommand(s, printer, ID_PAGE_SETUP);
    EXPECT_EQ(s.rcMargin, CRect(5, 5, 5, 5));
    SetPrintSettingsDialogs(nullptr);

    std::vector<std::string> texts;
    // Message boxes are captured instead of shown, and the previous handler is put back after the
    // loop.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        texts.emplace_back(r.text.GetString());
        return IDOK;
    });
    for (UINT id : {ID_DETAIL_PRINT_SETUP0, ID_DETAIL_PRINT_SETUP1, ID_DETAIL_PRINT_SETUP2})
        EXPECT_TRUE(OnPrintSettingsCommand(s, printer, id));
    SetMessageBoxHandler(previous);
    // With no dialogs installed, each detail-print command shows the same failure text yet still
    // counts as handled.
    EXPECT_EQ(texts, std::vector<std::string>(3, "Failed to create a dialog."));
    EXPECT_FALSE(OnPrintSettingsCommand(s, printer, 1));
}
