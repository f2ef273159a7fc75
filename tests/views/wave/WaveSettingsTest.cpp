// Settings records, refresh codes, display setters and the display range of the time-axis
// view on a real document.
#include <gtest/gtest.h>

#include <memory>

#include "WaveViewHarness.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

std::string Fixture(std::uint32_t count = 20000) {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.usedLogic = "1111";
    o.dataCount = count;
    o.pattern = wavefix::Pattern::Sine;
    return WriteFixture("settings_" + std::to_string(count) + ".mem", wavefix::WriteCode1File(o));
}

// The application settings of the default host, restored after each test.
struct AppSettingsScope {
    CAppSettings saved = GetAppHost().Settings();
    ~AppSettingsScope() { GetAppHost().Settings() = saved; }
};

}  // namespace

TEST(WaveSettings, StoreThenApplyReproducesTheView) {
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    CWaveView& v = a.view;
    v.SetTimeZoom(v.GetZoomTable().defaultIndex + 1, -1, false);
    v.SetTimeScrollPos(3000, -1, 0);
    v.ShowTimeCursor(0, true, false);
    v.ShowTimeCursor(1, true, false);
    v.SetTimeCursor(0, 1500, false);
    v.SetTimeCursor(1, 17000, false);
    v.ShowVoltCursor(1, true, false);
    v.SetVoltCursor(1, -250, false);
    v.SetSectionRange(200, 9000, false);
    v.SetSearchMark(4444, false);
    CWaveHeadInfo& head = a.doc.GetHead(0);
    v.StoreSettings(&head);
    v.StoreCursorSettings(&head);

    v.ApplyHeaderChange(0, false, true);  // the record back into the same view
    EXPECT_EQ(v.GetTimeMag(), v.GetZoomTable().defaultIndex + 1);
    EXPECT_EQ(v.GetScrollOrigin(), 3000);
    EXPECT_TRUE(v.Marks().timeShown[1][0] && v.Marks().timeShown[1][1]);
    EXPECT_EQ(v.GetTimeCursor(0), 1500);
    EXPECT_EQ(v.GetTimeCursor(1), 17000);
    EXPECT_TRUE(v.Marks().voltShown[0][1]);
    EXPECT_EQ(v.GetVoltCursor(1), -250);
    EXPECT_EQ(v.Marks().sectionStart, 200);
    EXPECT_EQ(v.Marks().sectionEnd, 9000);
    EXPECT_EQ(v.GetSearchMark(), 4444);
    EXPECT_TRUE(v.Marks().searchShown);
}

// Values outside their ranges leave the computed ones; "GageMultiNum" 40 gives 2.
TEST(WaveSettings, HostileRecordKeepsTheComputedValues) {
    AppSettingsScope scope;
    GetAppHost().Settings().bRestoreWaveGageSetting = true;
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    CWaveHeadInfo& head = a.doc.GetHead(0);
    a.view.StoreSettings(&head);
    WaveViewSettings& r = head.m_pSettings->view;
    r.headBytes[0] = 40;            // graph count
    r.headWords[0] = 200;           // zoom index
    r.headWords[1] = 0xFFFFFFFFu;   // a negative origin
    r.headWords[2] = 5;             // a display range beyond the data
    r.headWords[3] = 5000000;
    r.headWords[4] = 0xFFFFFFFFu;   // search mark "none"
    r.cursors[0] = {1, 90000000, 0};  // a time cursor past the data
    r.screens[0].sub[0].words[2] = 40;  // "GageMultiNum"
    r.screens[0].sub[0].words[3] = 1;   // "GageMultiWidth"
    const int graphs = a.view.GetGraphCount(), mag = a.view.GetTimeMag();
    a.view.ApplyHeaderChange(0, false, true);
    EXPECT_EQ(a.view.GetGraphCount(), graphs);
    EXPECT_EQ(a.view.GetTimeMag(), mag);
    EXPECT_EQ(a.view.GetScrollOrigin(), 0);
    EXPECT_EQ(a.view.Marks().dataStart, 0);
    EXPECT_EQ(a.view.Marks().dataEnd, 19999);
    EXPECT_EQ(a.view.GetSearchMark(), -1);
    EXPECT_FALSE(a.view.Marks().searchShown);
    EXPECT_LE(a.view.GetTimeCursor(0), 19999);
    EXPECT_EQ(a.view.m_style.gageMultiNum, 2);
    EXPECT_EQ(a.view.m_style.gageMultiWidth, 30);
    a.Composed();  // and it draws
}

TEST(WaveSettings, ForceShowCursorsOnLoad) {
    AppSettingsScope scope;
    GetAppHost().Settings().bForceShowCsrOnLoad = true;
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    const auto& m = a.view.Marks();
    EXPECT_TRUE(m.timeShown[1][0] && m.timeShown[1][1] && m.voltShown[0][0] && m.voltShown[0][1]);
    EXPECT_EQ(a.view.GetTimeCursor(0), 0);
    EXPECT_EQ(a.view.GetTimeCursor(1), 19999);
    // The volt cursors' channel is the sheet's first analog channel.
    EXPECT_EQ(a.view.GetVoltCursorCh(0), 0u);
    a.Grab().save(QString::fromStdString(wavetest::OutputPath("wavesettings_forced_cursors.png")));
}

TEST(WaveSettings, RefreshCodesAndSetters) {
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    CWaveView& v = a.view;
    struct Row {
        int code, compose, transfer;
    };
    const Row rows[] = {{3, 0x636, 0x436}, {5, 0x400, 0x400}, {6, 0x626, 0x426}, {7, 0x226, 0x026},
                        {8, 0x226, 0x026}, {9, 0x420, 0x420}, {10, 0x424, 0x424}, {12, 0x236, 0x036},
                        {13, 0x206, 0x006}, {0, -1, -1}, {1, -1, -1}, {2, -1, -1}};
    for (const Row& r : rows) {
        v.m_drawLog.clear();
        v.UpdateView(r.code);
        ASSERT_FALSE(v.m_drawLog.empty()) << r.code;
        EXPECT_EQ(v.m_drawLog.back().compose, r.compose) << r.code;
        EXPECT_EQ(v.m_drawLog.back().transfer, r.transfer) << r.code;
    }
    for (int code : {11, 14, -1}) {
        v.m_drawLog.clear();
        v.UpdateView(code);
        EXPECT_TRUE(v.m_drawLog.empty()) << code;
    }
    v.SetBusy(true);
    v.m_drawLog.clear();
    v.UpdateView(1);
    EXPECT_TRUE(v.m_drawLog.empty());
    v.SetBusy(false);
    // Showing what is shown changes nothing and redraws nothing.
    v.m_drawLog.clear();
    EXPECT_FALSE(v.ShowAllChannels(true, true, true, true, true));
    EXPECT_TRUE(v.m_drawLog.empty());
    EXPECT_TRUE(v.ShowAllChannels(false, true, false, false, true));
    ASSERT_EQ(v.m_drawLog.size(), 1u);
    EXPECT_EQ(v.m_drawLog[0].compose, 0x626);
    // Probe 2 of a family-A file: logic channels 8 to 11.
    v.SetLogicGraph(0, 2, 3);
    for (int i = 0; i < v.GetLogItemCount(); ++i) {
        const DisplayItem* it = v.GetItem(kLogKind, 0, i);
        EXPECT_EQ(it->graph == 3, it->channel >= 8 && it->channel <= 11) << it->channel;
    }
    EXPECT_EQ(v.GetLogicGraph(0, 2), 3);
    EXPECT_EQ(v.GetLogicGraph(0, 1), v.GetItem(kLogKind, 0, 4)->graph);
}

TEST(WaveSettings, DisplayRange) {
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    CWaveView& v = a.view;
    v.SetSectionRange(50, 600, false);
    const int before = v.DisplayRangeBroadcasts();
    v.SetDisplayRange(500, 100, true, false);
    EXPECT_EQ(v.Marks().dataStart, 100);
    EXPECT_EQ(v.Marks().dataEnd, 500);
    EXPECT_EQ(v.Marks().sectionStart, 100);
    EXPECT_EQ(v.Marks().sectionEnd, 500);
    EXPECT_EQ(v.DisplayRangeBroadcasts(), before + 1);
    v.SetDisplayRange(100, 500, true, false);  // unchanged: nothing, no broadcast
    EXPECT_EQ(v.DisplayRangeBroadcasts(), before + 1);
    v.SetDisplayRange(-1, 7, true, false);
    EXPECT_EQ(v.Marks().dataStart, 0);
    EXPECT_EQ(v.Marks().dataEnd, 19999);
    v.SetDisplayRange(-5, 7, true, false);  // only -1 means the whole file
    EXPECT_EQ(v.Marks().dataEnd, 19999);
    int zoom = -1;
    EXPECT_TRUE(v.FindFittingZoom(&zoom));
    EXPECT_GE(zoom, v.GetZoomTable().lower);
    // The second mark and a jump refuse positions outside the data.
    EXPECT_FALSE(v.SetSecondMark(20000, false));
    EXPECT_FALSE(v.SetSecondMark(-1, false));
    EXPECT_FALSE(v.JumpTo(-1, 1));
    EXPECT_EQ(v.GetSearchHistory(0), -1);
}

// A file too long for any zoom step has no fitting zoom.
TEST(WaveSettings, NoFittingZoomForAVeryLongRange) {
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(4000000), 400, 300));
    int zoom = -1;
    EXPECT_FALSE(a.view.FindFittingZoom(&zoom));
    EXPECT_EQ(zoom, 0);
}

// A channel setting changed in the header and an application setting changed while the file
// is open reach the open view through ReloadSettings; what the user did in the view (zoom,
// position, cursors, a comment written after the file's own) stays.
TEST(WaveSettings, ReloadSettingsAppliesChangedSettingsToTheOpenView) {
    AppSettingsScope scope;
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture(), 800, 500));
    CWaveView& v = a.view;
    CWaveHeadInfo& head = a.doc.GetHead(0);
    // The file carries one comment; the user writes a second one after opening.
    ASSERT_TRUE(v.CreateComment(40, 40, 160, 80, 0, 0, 0, 0, 0, 0));
    v.FeedbackWaveCommentInfoToHead(&head);
    v.ApplyHeaderChange(0, false, false);
    ASSERT_EQ(v.GetCommentCount(), 1);
    ASSERT_TRUE(v.CreateComment(200, 60, 320, 100, 0, 0, 0, 0, 0, 0));
    v.SetTimeZoom(v.GetZoomTable().defaultIndex + 1, -1, false);
    v.SetTimeScrollPos(3000, -1, 0);
    v.ShowTimeCursor(0, true, false);
    v.SetTimeCursor(0, 1500, false);
    auto itemOf = [&v](int ch) -> const DisplayItem* {
        for (int i = 0; i < v.GetAnaItemCount(); ++i)
            if (static_cast<int>(v.GetItem(kAnaKind, 0, i)->channel) == ch)
                return v.GetItem(kAnaKind, 0, i);
        return nullptr;
    };
    ASSERT_NE(itemOf(2), nullptr);
    ASSERT_EQ(itemOf(2)->invert, 0);

    head.AnalogChW(0, 2).m_bInverted = 1;  // the channel settings invert CH3
    v.ReloadSettings();
    ASSERT_NE(itemOf(2), nullptr);
    EXPECT_EQ(itemOf(2)->invert, 1) << "the changed channel setting is applied";
    EXPECT_EQ(itemOf(1)->invert, 0);
    EXPECT_EQ(v.GetTimeMag(), v.GetZoomTable().defaultIndex + 1);
    EXPECT_EQ(v.GetScrollOrigin(), 3000);
    EXPECT_TRUE(v.Marks().timeShown[v.Marks().timeSet][0]);
    EXPECT_EQ(v.GetTimeCursor(0), 1500);
    EXPECT_EQ(v.GetCommentCount(), 2) << "the comment written after opening stays";
    PumpFor(50);
    a.Grab().save(QString::fromStdString(wavetest::OutputPath("wavesettings_reloaded.png")));

    // The options now force both cursors on: the open view shows them at the data's ends.
    GetAppHost().Settings().bForceShowCsrOnLoad = true;
    v.ReloadSettings();
    const auto& m = v.Marks();
    EXPECT_TRUE(m.timeShown[m.timeSet][0] && m.timeShown[m.timeSet][1]);
    EXPECT_EQ(v.GetTimeCursor(0), 0);
    EXPECT_EQ(v.GetTimeCursor(1), 19999);
    EXPECT_EQ(v.GetScrollOrigin(), 3000);
}
