// The trigger and post-trigger points of a record in the time-axis view (marks, jumps, the
// display-range numbering), the view's "Wave" writer read back by the next view, and the
// status bar's range pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "WaveViewHarness.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/DispRangeDlg.h"
#include "views/wave/MarkerGeometry.h"
#include "views/wave/WaveChildFrame.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

// Rewrites text field k (12 bytes, NUL-filled) of the header block tagged `tag`.
void PatchField(wavefix::Bytes& file, std::string_view tag, int k, std::string_view text) {
    for (std::size_t at = 0; at + 512 <= file.size(); at += 512) {
        const char* block = reinterpret_cast<const char*>(&file[at]);
        if (std::strncmp(block, tag.data(), tag.size()) != 0 || block[tag.size()] != '\0') continue;
        std::memset(&file[at + 12 * k], 0, 12);
        std::memcpy(&file[at + 12 * k], text.data(), std::min<std::size_t>(text.size(), 12));
        return;
    }
    FAIL() << "no block " << tag;
}

struct TriggerCase {
    const char* name;
    int code;                        // 1, 14 or 15
    std::optional<const char*> f15;  // code 14: HW-001 fields 15 (post-trigger) and 16 (origin)
    std::optional<const char*> f16;
    std::optional<const char*> onOff;  // code 15: HW00 field 11, the post-trigger switch
    std::int64_t trigger;               // the record's trigger sample
    std::int64_t post;                  // the post-trigger sample, -1 none
};

// The fixtures' own fields: code 15 keeps origin 500 and position 510 in HW00 (fields 2, 14);
// code 14 keeps 990 and 1000 in HW-001 (fields 15, 16).
const TriggerCase kTriggerCases[] = {
    {"code1_trigger_at_start", 1, {}, {}, {}, 0, -1},
    {"code15_switch_off", 15, {}, {}, {}, 10, -1},
    {"code15_switch_on", 15, {}, {}, "ON", 10, 10},
    {"code15_switch_other_text", 15, {}, {}, "OFF", 10, -1},
    // Code 14: the trigger counts the other way round, so a point after the origin is the
    // post-trigger point and the trigger is absent; one before it is the opposite.
    {"code14_point_after_origin", 14, "1300", "1000", {}, -300, 300},
    {"code14_point_before_origin", 14, "990", "1000", {}, 10, -1},
    {"code14_switch_off", 14, "0", "1000", {}, 1000, -1},
};

std::string WriteTriggerFixture(const TriggerCase& c) {
    wavefix::Bytes bytes;
    if (c.code == 1) {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = 20000;
        bytes = wavefix::WriteCode1File(o);
    } else if (c.code == 14) {
        wavefix::Code14Options o;
        o.dataCount = 20000;
        bytes = wavefix::WriteCode14File(o);
        if (c.f15) PatchField(bytes, "HW-001", 15, *c.f15);
        if (c.f16) PatchField(bytes, "HW-001", 16, *c.f16);
    } else {
        wavefix::Code15Options o;
        o.dataCount = 20000;
        bytes = wavefix::WriteCode15File(o);
        if (c.onOff) PatchField(bytes, "HW00", 11, *c.onOff);
    }
    return WriteFixture(std::string(c.name) + ".mem", bytes);
}

// A profile of its own: the display commands write "Wave" at once, and later views read it.
struct FreshProfile {
    std::unique_ptr<CProfileStore> old = SetProfileStore(std::make_unique<CMemoryProfileStore>());
    ~FreshProfile() { SetProfileStore(std::move(old)); }
};

struct TriggerView {
    // Installed before the view reads "Wave" and removed after it has gone.
    std::unique_ptr<FreshProfile> profile;
    ViewHarness h;
    explicit TriggerView(bool ownProfile = true)
        : profile(ownProfile ? std::make_unique<FreshProfile>() : nullptr) {}
    bool Open(const TriggerCase& c) { return h.Open(WriteTriggerFixture(c), 900, 500); }
    void Run(UINT id) { h.view.OnCmdMsg(id, CN_COMMAND, nullptr); }
    bool Enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&h.view, FALSE);
        return ui.m_enabled.value_or(true);
    }
    // The upper-strip marker sub-kind under a sample's mark; -1 when none is hit.
    int MarkerAt(std::int64_t s) {
        CWaveView& v = h.view;
        const CRect g = v.Layout().graph[0];
        CWaveView::HitInfo hit;
        if (v.HitTestPart(CPoint(v.SampleToX(s) + 2, g.top - 8), &hit) != 2) return -1;
        return hit.sub;
    }
    bool OnScreen(std::int64_t s) {
        const std::int64_t first = h.view.GetFirstVisibleSample();
        return s >= first && s < first + h.view.ScreenWidthInSamples();
    }
};

}  // namespace

// The header's rule for both points, read from the bytes the fixture wrote.
TEST(TriggerPoints, HeaderGivesTriggerAndPostTriggerSamples) {
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(c.name);
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(WriteTriggerFixture(c).c_str()));
        EXPECT_EQ(doc.GetHead(0).m_nTriggerSample, c.trigger);
        EXPECT_EQ(doc.GetHead(0).GetPostTriggerSample(), c.post);
    }
}

// Trigger Point and Post Trigger Point jump to their sample when the file has it, their
// marks are hit on the upper strip, and Trigger Marker is greyed when there is no mark.
TEST(TriggerPoints, JumpsMarksAndMarkerToggleFollowTheRecord) {
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(c.name);
        TriggerView t;
        ASSERT_TRUE(t.Open(c));
        CWaveView& v = t.h.view;
        ASSERT_TRUE(v.m_style.trigMarker);
        const bool hasTrigger = c.trigger >= 0;
        EXPECT_EQ(v.HasTriggerPoint(), hasTrigger);
        EXPECT_EQ(v.PostTriggerSample(), c.post);
        EXPECT_EQ(t.Enabled(33125), hasTrigger);
        EXPECT_EQ(t.Enabled(33126), c.post >= 0);
        EXPECT_EQ(t.Enabled(32965), hasTrigger || c.post >= 0);
        // From the far end of the record, each jump brings its point on screen.
        for (const auto& [id, target] : {std::pair<UINT, std::int64_t>{33125, c.trigger}, {33126, c.post}}) {
            v.JumpTo(19999, 0);
            ASSERT_FALSE(t.OnScreen(0));
            t.Run(id);
            if (target < 0) {
                EXPECT_FALSE(t.OnScreen(0)) << id;  // nothing to jump to: the view stays
                continue;
            }
            ASSERT_TRUE(t.OnScreen(target)) << id;
            const QImage image = t.h.Composed();
            if (id == 33126) image.save(QString::fromStdString(wavetest::OutputPath("wave_post_trigger.png")));
            // The trigger's mark comes first where both points share a sample.
            EXPECT_EQ(t.MarkerAt(target), hasTrigger && target == c.trigger ? lm::wave::kMarkTrigger : lm::wave::kMarkPostTrigger) << id;
        }
        // With the marks off nothing is hit and the jumps are greyed.
        t.Run(32965);
        EXPECT_FALSE(v.m_style.trigMarker);
        EXPECT_FALSE(t.Enabled(33125));
        EXPECT_FALSE(t.Enabled(33126));
        if (hasTrigger) {
            v.JumpTo(c.trigger, 0);
            t.h.Composed();
            EXPECT_NE(t.MarkerAt(c.trigger), lm::wave::kMarkTrigger);
        }
    }
}

// A display range that leaves the trigger out greys the jump; the range dialog numbers
// samples from the trigger, the time axis's origin.
TEST(TriggerPoints, DisplayRangeLimitsTheJumpAndNumbersFromTheTrigger) {
    const TriggerCase& c = kTriggerCases[2];  // code 15, trigger and post-trigger at 10
    TriggerView t;
    ASSERT_TRUE(t.Open(c));
    CWaveView& v = t.h.view;
    EXPECT_TRUE(t.Enabled(33125));
    v.SetDisplayRange(100, 5000, false, false);
    ASSERT_EQ(v.GetFirstVisibleSample(), 100);
    EXPECT_FALSE(t.Enabled(33125));
    EXPECT_FALSE(t.Enabled(33126));
    EXPECT_FALSE(t.Enabled(32965));
    std::optional<std::int64_t> offset;
    ModalAnswer answer([&offset](CDialog& d) {
        if (auto* range = dynamic_cast<CDispRangeDlg*>(&d)) offset = range->m_offset;
        return IDCANCEL;
    });
    v.RunDisplayRangeDialog();
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(*offset, -10);
}

// A display command writes the "Wave" section at once: the next view starts with the new
// value, and the zoom steps the view holds beside its styles are stored too.
TEST(WaveProfileWriter, DisplayCommandsReachTheNextView) {
    FreshProfile profile;
    struct Case {
        UINT id;
        std::function<bool(const WaveProfile&)> changed;
    };
    const Case cases[] = {
        {32965, [](const WaveProfile& p) { return !p.trigMarker; }},
        {33512, [](const WaveProfile& p) { return p.chMarkerType == 1; }},
        {32956, [](const WaveProfile& p) { return p.gageType == 2; }},
        {33812, [](const WaveProfile& p) { return p.gridAuxLineType == 1; }},
        // A colour scheme writes nothing at once: the view leaves it behind when it goes.
        {33809, [](const WaveProfile& p) { return p.waveBkgColor == RGB(255, 255, 255); }},
    };
    const TriggerCase& c = kTriggerCases[0];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        int timeMag = -1, voltMag = -1;
        {
            TriggerView t(false);
            ASSERT_TRUE(t.Open(c));
            ASSERT_FALSE(k.changed(t.h.view.m_style));
            t.Run(k.id);
            ASSERT_TRUE(k.changed(t.h.view.m_style));
            timeMag = t.h.view.GetTimeMag();
            voltMag = t.h.view.GetVoltMag();
        }
        EXPECT_EQ(static_cast<int>(GetProfileInt("Wave", "TimeMag", -1)), timeMag);
        EXPECT_EQ(static_cast<int>(GetProfileInt("Wave", "VoltMag", -1)), voltMag);
        TriggerView next(false);
        ASSERT_TRUE(next.Open(c));
        EXPECT_TRUE(k.changed(next.h.view.m_style));
        GetProfileStore().Remove("Wave", nullptr);
    }
}

// The range pane of the frame's status bar: a double click asks for the display-range
// dialog, a right click opens the display-range popup; other panes do neither.
TEST(WaveStatusBarPanes, RangePaneOpensTheDialogAndThePopup) {
    EnsureApplication();
    SetProfileStore(nullptr);
    auto app = std::make_unique<CWinApp>("Test");
    auto* tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                       RUNTIME_CLASS(CWaveView));
    app->AddDocTemplate(tmpl);
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(90));
    app->m_pMainWnd = main;
    main->MoveWindow(0, 0, 900, 600);
    main->ShowWindow(SW_SHOW);
    ASSERT_NE(app->OpenDocumentFile(WriteTriggerFixture(kTriggerCases[2]).c_str()), nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(30);
    CWaveStatusBar& bar = frame->StatusBar();
    CRect range, other;
    ASSERT_TRUE(bar.GetItemRect(CWaveStatusBar::kRangePane, &range));
    ASSERT_TRUE(bar.GetItemRect(2, &other));

    int dialogs = 0;
    ModalAnswer answer([&dialogs](CDialog& d) {
        dialogs += dynamic_cast<CDispRangeDlg*>(&d) != nullptr;
        return IDCANCEL;
    });
    bar.OnLButtonDblClk(0, other.CenterPoint());
    PumpFor(20);
    EXPECT_EQ(dialogs, 0);
    bar.OnLButtonDblClk(0, range.CenterPoint());
    PumpFor(20);
    EXPECT_EQ(dialogs, 1);

    // The popup's items, and Reset chosen from it reaches the view.
    CWaveView* view = frame->GetWaveView(0);
    ASSERT_NE(view, nullptr);
    view->SetDisplayRange(100, 5000, false, false);
    ASSERT_EQ(view->GetFirstVisibleSample(), 100);
    std::vector<UINT> items;
    int popups = 0;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
        ++popups;
        items.clear();
        for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) items.push_back(m.GetMenuItemID(i));
        return 33753;  // Reset
    });
    const auto rightClick = [&](CPoint pt) {
        bar.ClientToScreen(&pt);
        bar.OnContextMenu(&bar, pt);
        PumpFor(20);
    };
    rightClick(other.CenterPoint());
    EXPECT_EQ(popups, 0);
    bar.OnContextMenu(&bar, CPoint(-1, -1));  // the menu key names no pane
    EXPECT_EQ(popups, 0);
    rightClick(range.CenterPoint());
    SetPopupMenuHandler(old);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(items, (std::vector<UINT>{33551, 33751, 33752, 33753}));
    EXPECT_EQ(view->GetFirstVisibleSample(), 0);  // Reset: the whole record again

    main->DestroyWindow();
    app.reset();
    PumpFor(10);
}
