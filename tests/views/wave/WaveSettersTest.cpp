// The channel display setters: by key and by index, off-sheet keys and indexes ignored,
// the logic position of a probe, the scale mode, and the repeat on the split panes.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <filesystem>
#include <memory>

#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {
using wavetest::ViewHarness;
using wavetest::WriteFixture;

wavefix::Bytes Fixture() {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 5000;
    return wavefix::WriteCode1File(o);
}
}  // namespace

// Every setter here is reached two ways, by unit and channel (the key) and by index on the current
// sheet, and both must land on the same DisplayItem.
TEST(WaveSetters, SingleViewByKeyAndIndex) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("setters.mem", Fixture()), 700, 450));
    CWaveView& v = h.view;
    // Index 1 is the item used throughout, so at least two analog items must exist on the current
    // sheet.
    ASSERT_GE(v.GetAnaItemCount(), 2);
    const DisplayItem* a1 = v.GetItem(kAnaKind, v.GetCurrentSheet(), 1);
    // The unit and channel of item 1 are the key for the by-key setters, so each key call and each
    // index-1 call below changes the same a1 that is checked.
    const int unit = static_cast<int>(a1->unit), ch = static_cast<int>(a1->channel);

    // The log is cleared before a setter so that its size afterwards counts exactly the draws that
    // one call asked for.
    v.m_drawLog.clear();
    // Hiding by key with the last argument true logs exactly one draw; its compose and transfer
    // masks are the values this test fixes.
    v.ShowAnalogChannel(unit, ch, false, true);
    EXPECT_EQ(a1->shown, 0);
    ASSERT_EQ(v.m_drawLog.size(), 1u);
    EXPECT_EQ(v.m_drawLog[0].compose, 0x626);
    EXPECT_EQ(v.m_drawLog[0].transfer, 0x426);
    // The index form shows the same item again, which proves index 1 and the key reach one item.
    v.ShowAnalogChannelAt(1, true, false);
    EXPECT_EQ(a1->shown, 1);
    // Off the sheet: nothing changes, nothing is drawn.
    v.m_drawLog.clear();
    // Channel 200, an index equal to the item count and index -1 all lie off the sheet; none of
    // the three may change anything or log a draw.
    v.ShowAnalogChannel(unit, 200, false, true);
    v.ShowAnalogChannelAt(v.GetAnaItemCount(), false, true);
    v.ShowAnalogChannelAt(-1, false, true);
    EXPECT_TRUE(v.m_drawLog.empty());

    v.SetAnalogColor(unit, ch, RGB(10, 20, 30), false);
    EXPECT_EQ(a1->colour, RGB(10, 20, 30));
    v.SetAnalogColorAt(1, RGB(1, 2, 3), false);
    EXPECT_EQ(a1->colour, RGB(1, 2, 3));

    // Index 999 for the analog flag and index -1 for the pulse flag both answer 1, while a set
    // flag on a valid index reads back as stored.
    v.SetAnalogItemFlag(1, 0);
    EXPECT_EQ(v.GetAnalogItemFlag(1), 0);
    EXPECT_EQ(v.GetAnalogItemFlag(999), 1);
    EXPECT_EQ(v.GetPulseItemFlag(-1), 1);

    // The first style setter stores the magnification and the second the offset, both read back
    // unchanged, a negative offset included.
    v.SetAnalogStyle(unit, ch, 2.5, false);
    v.SetAnalogStyle2(unit, ch, -0.25, false);
    EXPECT_EQ(a1->magnification, 2.5);
    EXPECT_EQ(a1->offset, -0.25);

    // Logic positions of probe 0 (channels 0..3); an absent probe answers 0.
    if (v.GetLogItemCount() > 0) {
        // The first logic item's unit serves as the probe key; a position set on channel 0 reads
        // back both by key and by index 0.
        const int lunit = static_cast<int>(v.GetItem(kLogKind, v.GetCurrentSheet(), 0)->unit);
        v.SetLogicPos(lunit, 0, 37);
        EXPECT_EQ(v.GetLogicPos(lunit, 0), 37);
        EXPECT_EQ(v.GetLogicPosAt(0), 37);
    }
    // Probe 1000 does not exist and graph index -1 lies off the sheet; both answer 0.
    EXPECT_EQ(v.GetLogicPos(0, 1000), 0);
    EXPECT_EQ(v.GetLogicGraphAt(-1), 0);

    // Scale mode: every analog and pulse item; 2 and an unchanged mode are refused.
    v.m_drawLog.clear();
    // One call sets the mode on every analog item and logs one draw.
    v.SetScaleMode(1, true, false);
    EXPECT_EQ(v.GetScaleMode(), 1);
    for (int i = 0; i < v.GetAnaItemCount(); ++i) EXPECT_EQ(v.GetItem(kAnaKind, v.GetCurrentSheet(), i)->scaleMode, 1);
    ASSERT_EQ(v.m_drawLog.size(), 1u);
    EXPECT_EQ(v.m_drawLog[0].compose, 0x202);
    // The same mode again, and mode 2 even with the last argument true, are refused, so the log
    // stays at one entry; only the unchanged mode with that argument true draws again.
    v.SetScaleMode(1, true, false);
    v.SetScaleMode(2, true, true);
    EXPECT_EQ(v.m_drawLog.size(), 1u);
    v.SetScaleMode(1, true, true);  // forced
    EXPECT_EQ(v.m_drawLog.size(), 2u);
}

namespace {
// An MDI application with a wave document template (resource 91, main frame 90) lets a document
// open into a real child frame whose panes can be split.
class WaveSetterPanes : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        SetProfileStore(nullptr);
        app = std::make_unique<CWinApp>("Test");
        app->AddDocTemplate(new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                                  RUNTIME_CLASS(CWaveView)));
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 1000, 800);
        main->ShowWindow(SW_SHOW);
    }
    // Windows are destroyed while the application still exists; the application goes after them.
    void TearDown() override {
        if (main && main->IsWindow()) main->DestroyWindow();
        app.reset();
        PumpFor(10);
    }
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* main = nullptr;
};
}  // namespace

TEST_F(WaveSetterPanes, ColourAndStyleReachEveryPane) {
    const auto dir = wavetest::ProcessTempDir("lm_wavesetters_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "PANES.MEM").string();
    wavefix::WriteBytesToFile(path, Fixture());
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(20);
    // After the split is toggled, Return accepts it; the frame must then hold four panes.
    frame->ToggleSplit();
    wavetest::TypeKey(frame->GetWidget(), Qt::Key_Return);
    PumpFor(20);
    ASSERT_EQ(frame->GetPaneCount(), 4);
    CWaveView* v0 = frame->GetWaveView(0);
    const DisplayItem* it = v0->GetItem(kAnaKind, v0->GetCurrentSheet(), 0);
    const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
    // With the last argument true, each change is repeated on every pane; each pane finds the item
    // by unit and channel through FindAnaItem rather than by index 0.
    v0->SetAnalogColor(unit, ch, RGB(200, 100, 50), true);
    v0->SetAnalogStyle(unit, ch, 5.0, true);
    v0->SetAnalogStyle2(unit, ch, 0.5, true);
    for (int p = 0; p < 4; ++p) {
        CWaveView* v = frame->GetWaveView(p);
        ASSERT_NE(v, nullptr) << p;
        const DisplayItem* d = v->GetItem(kAnaKind, v->GetCurrentSheet(), v->FindAnaItem(unit, ch));
        EXPECT_EQ(d->colour, RGB(200, 100, 50)) << p;
        EXPECT_EQ(d->magnification, 5.0) << p;
        EXPECT_EQ(d->offset, 0.5) << p;
    }
}

TEST_F(WaveSetterPanes, RemarkTypeAndEventMarksReachThePanes) {
    const auto dir = wavetest::ProcessTempDir("lm_wavesetters_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "MARKS.MEM").string();
    wavefix::WriteBytesToFile(path, Fixture());
    auto* doc = dynamic_cast<CLmtrDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    PumpFor(20);
    frame->ToggleSplit();
    wavetest::TypeKey(frame->GetWidget(), Qt::Key_Return);
    PumpFor(20);
    ASSERT_EQ(frame->GetPaneCount(), 4);
    CWaveView* v0 = frame->GetWaveView(0);
    // The remark type set with the repeat flag reaches the style of all four panes.
    v0->SetRemarkType(1, true, true);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(frame->GetWaveView(p)->m_style.remarkType, 1) << p;

    // A mark inserted: this pane and, with all views, every pane shows it; a removal clears
    // the selection of a pane that had selected it.
    const int id = doc->GetHead(0).AddEventMark(1234, 0, "");
    ASSERT_GE(id, 0);
    // An insert with the id makes every pane's list hold just the position 1234.
    v0->UpdateEventMarks(true, id, true, false, true);
    for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(frame->GetWaveView(p)->Marks().eventMarks.size(), 1u) << p;
        EXPECT_EQ(frame->GetWaveView(p)->Marks().eventMarks[0], 1234) << p;
    }
    // Pane 3 selects the mark before it is removed, so the removal must clear that selection.
    frame->GetWaveView(3)->Marks().selectedEvent = 0;
    ASSERT_TRUE(doc->GetHead(0).RemoveEventMark(static_cast<DWORD>(id), false));
    // Update after removal: every list empties and pane 3's selection becomes -1.
    v0->UpdateEventMarks(false, 0, true, false, true);
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(frame->GetWaveView(p)->Marks().eventMarks.empty()) << p;
    EXPECT_EQ(frame->GetWaveView(3)->Marks().selectedEvent, -1);
}

TEST(WaveSetters, AnnotationsOfTheHeaderReplaceTheViewsOwnOnApply) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("annot.mem", Fixture()), 700, 450));
    CWaveView& v = h.view;
    // The view starts empty, gets two comments, and feeds them into head 0; one different comment
    // then replaces them so that the apply must drop it.
    v.DeleteAllComments();
    ASSERT_NE(v.AddCommentInfo(100, 100, 160, 130), nullptr);
    ASSERT_NE(v.AddCommentInfo(200, 100, 260, 130), nullptr);
    v.FeedbackWaveCommentInfoToHead(&h.doc.GetHead(0));
    v.DeleteAllComments();
    ASSERT_NE(v.AddCommentInfo(10, 10, 20, 20), nullptr);
    // Applied twice: the file's two objects, never appended to what the view held.
    v.ApplyHeaderChange(0, false, false);
    EXPECT_EQ(v.GetCommentCount(), 2);
    v.ApplyHeaderChange(0, false, false);
    EXPECT_EQ(v.GetCommentCount(), 2);
}
