// After a layout change the window must show the new layout and nothing of the old one: it is
// compared with a fresh window opened in the new layout, which paints its client area from
// nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "WaveViewHarness.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

constexpr int kWidth = 820, kHeight = 560;
constexpr UINT kGraphCountCommand = 33472; // + n: "n Graphs" (Ctrl+Num1 .. Ctrl+Num4)

// Four analog channels, two with long comments (long legend entries), and a logic probe.
std::string LayoutFixture() {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 4000;
    o.pattern = wavefix::Pattern::Sine;
    o.channels = {{0, "Supply voltage of the left drive unit", "V"},
                  {1, "Phase current", "A"},
                  {2, "Bearing temperature of the rear shaft", "C"},
                  {3, "Speed", "rpm"}};
    return WriteFixture("relayout.mem", wavefix::WriteCode1File(o));
}

// A window on the profile of a first start, as a user's first window is: no stored remark
// width, so the legend box fits its widest entry (wider with more graphs, whose entries name
// their graph). The view reads the profile when it is built and writes it when it goes, so
// the store is replaced before each view is built.
struct FirstStartWindow {
    const int profile = (SetProfileStore(std::make_unique<CMemoryProfileStore>()), 0);
    ViewHarness h;
    bool Open(const std::string& path) { return h.Open(path, kWidth, kHeight); }
    // The window as its paints leave it, once every pending paint has run.
    QImage Settled() {
        PumpFor(20);
        return h.Shown();
    }
};

// A window whose first paint already shows the layout that `arrange` makes.
QImage FreshWindow(const std::string& path, const std::function<void(CWaveView&)>& arrange) {
    FirstStartWindow w;
    if (!w.h.doc.OnOpenDocument(path.c_str()))
        return {};
    w.h.view.AttachDocument(&w.h.doc);
    if (!w.h.view.Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, kWidth, kHeight), nullptr, 0))
        return {};
    w.h.view.OnInitialUpdate();
    arrange(w.h.view);
    w.h.view.ShowWindow(SW_SHOW);
    return w.Settled();
}

// The changed window is kept for a look at what the user sees.
void ExpectSamePicture(const QImage& changed, const QImage& fresh, const QString& name) {
    ASSERT_FALSE(fresh.isNull());
    const QString stem = QString::fromStdString(wavetest::OutputPath("relayout-")) + name;
    changed.save(stem + ".png");
    const std::size_t n = DifferingPixels(changed, fresh);
    if (n != 0)
        fresh.save(stem + "-fresh.png");
    EXPECT_EQ(n, 0u);
}

} // namespace

// The graph-count commands going up and down, each step compared: old time-axis labels,
// markers and legend entries must not stay beside the new ones.
TEST(WaveRelayoutPicture, GraphCountCommandsLeaveNothingOfTheOldLayout) {
    const std::string path = LayoutFixture();
    const std::vector<std::vector<int>> sequences = {{3, 1}, {1, 4, 3}, {2, 1}};
    for (const auto& counts : sequences) {
        QString name = QString::number(counts[0]);
        std::vector<QImage> steps;
        {
            FirstStartWindow w;
            ASSERT_TRUE(w.Open(path));
            w.h.view.SetGraphCount(counts[0], true);
            w.Settled();
            for (std::size_t i = 1; i < counts.size(); ++i) {
                w.h.view.OnCmdMsg(kGraphCountCommand + static_cast<UINT>(counts[i]), CN_COMMAND,
                                  nullptr);
                ASSERT_EQ(w.h.view.GetGraphCount(), counts[i]);
                steps.push_back(w.Settled());
            }
        }
        for (std::size_t i = 1; i < counts.size(); ++i) {
            name += QString("-%1").arg(counts[i]);
            SCOPED_TRACE(name.toStdString() + " graphs");
            const int to = counts[i];
            ExpectSamePicture(steps[i - 1],
                              FreshWindow(path, [to](CWaveView& v) { v.SetGraphCount(to, true); }),
                              name);
        }
    }
}

// A template that brings another graph count: the window equals one that loaded the same
// template before its first paint.
TEST(WaveRelayoutPicture, ALoadedTemplateLeavesNothingOfTheOldLayout) {
    const std::string path = LayoutFixture();
    const std::string tpt =
        (wavetest::ProcessTempDir("lm_waveview_test") / "one-graph.tpt").string();
    {
        FirstStartWindow w;
        ASSERT_TRUE(w.Open(path));
        w.h.view.SetGraphCount(1, true);
        ASSERT_TRUE(w.h.view.SaveTemplate(tpt.c_str()));
    }
    for (const int from : {4, 3}) {
        SCOPED_TRACE(std::to_string(from) + " graphs, then the template");
        QImage loaded;
        {
            FirstStartWindow w;
            ASSERT_TRUE(w.Open(path));
            w.h.view.SetGraphCount(from, true);
            w.Settled();
            ASSERT_TRUE(w.h.view.LoadTemplate(tpt.c_str()));
            ASSERT_EQ(w.h.view.GetGraphCount(), 1);
            loaded = w.Settled();
        }
        ExpectSamePicture(loaded,
                          FreshWindow(path, [&](CWaveView& v) { v.LoadTemplate(tpt.c_str()); }),
                          QString("template-from-%1").arg(from));
    }
}

// The remark box fits its labels: a smaller remark font or shorter labels (the remark type
// that Ctrl+double-click steps) give it another width, and the graphs beside it move.
TEST(WaveRelayoutPicture, ARefittedRemarkBoxLeavesNothingOfTheOldLayout) {
    const std::string path = LayoutFixture();
    struct SmallerFont {
        const FontDialogHandler old = SetFontDialogHandler([](FontDialogRequest& r) {
            r.font.lfHeight = r.font.lfHeight * 2 / 3;
            return true;
        });
        ~SmallerFont() { SetFontDialogHandler(old); }
    } const picked;
    const struct {
        const char* name;
        std::function<void(CWaveView&)> change;
    } cases[] = {
        {"font", [](CWaveView& v) { v.OnCmdMsg(ID_REMARK_FONT, CN_COMMAND, nullptr); }},
        {"type",
         [](CWaveView& v) {
             v.m_style.remarkType = 1; // channel numbers only
             v.RedrawRemark(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage changed;
        CRect before, after;
        {
            FirstStartWindow w;
            ASSERT_TRUE(w.Open(path));
            w.Settled();
            before = w.h.view.Layout().remarkRect;
            c.change(w.h.view);
            after = w.h.view.Layout().remarkRect;
            changed = w.Settled();
        }
        ASSERT_NE(before.Width(), after.Width());
        ExpectSamePicture(changed,
                          FreshWindow(path,
                                      [&](CWaveView& v) {
                                          c.change(v);
                                          v.RecalcLayout(true, true);
                                      }),
                          QString("remark-") + c.name);
    }
}

// The erase belongs to the layout change only: the scrolls after it still lend the window
// the image's graph instead of copying it (one graph: graph names would be drawn over
// several), and the picture is the fresh window's.
TEST(WaveRelayoutPicture, ScrollsAfterALayoutChangeStillLendTheImage) {
    const std::string path = LayoutFixture();
    std::int64_t to = 0;
    QImage scrolled;
    {
        FirstStartWindow w;
        ASSERT_TRUE(w.Open(path));
        CWaveView& v = w.h.view;
        v.SetGraphCount(3, true);
        w.Settled();
        v.OnCmdMsg(kGraphCountCommand + 1, CN_COMMAND, nullptr);
        w.Settled();
        v.SetTimeZoom(v.GetZoomTable().upper, -1, false);
        ASSERT_TRUE(v.IsTimeScrollActive());
        for (int step = 1; step <= 3; ++step) {
            to = std::int64_t{step} * 50;
            v.SetTimeScrollPos(to, -1, 0);
            ASSERT_EQ(v.GetScrollOrigin(), to);
            EXPECT_TRUE(v.IsImageLent()) << "scroll " << step;
            scrolled = w.Settled();
            EXPECT_TRUE(v.IsImageLent()) << "paint after scroll " << step;
        }
    }
    ExpectSamePicture(scrolled,
                      FreshWindow(path,
                                  [to](CWaveView& v) {
                                      v.SetTimeZoom(v.GetZoomTable().upper, -1, false);
                                      v.SetTimeScrollPos(to, -1, 0);
                                  }),
                      "3-1-scrolled");
}

// A new window background reaches every pixel that the erase paints, not only the image.
TEST(WaveRelayoutPicture, TheWindowBackgroundFillsTheClientAreaBeyondTheImage) {
    const COLORREF picked = RGB(40, 90, 160);
    const ColorDialogHandler old = SetColorDialogHandler([&](ColorDialogRequest& r) {
        r.colour = picked;
        return true;
    });
    FirstStartWindow w;
    ASSERT_TRUE(w.Open(LayoutFixture()));
    w.h.view.OnCmdMsg(ID_WAVE_BKG_COLOR, CN_COMMAND, nullptr);
    SetColorDialogHandler(old);
    const QImage shown = w.Settled();
    // Inside the 3-D frame, below and right of the image and the remark box.
    const CRect image = w.h.view.Layout().image;
    ASSERT_LT(image.bottom + 3, shown.height() - 2);
    const QRgb expected = qRgb(GetRValue(picked), GetGValue(picked), GetBValue(picked));
    for (const QPoint p :
         {QPoint(5, shown.height() - 3), QPoint(shown.width() - 3, shown.height() - 3)})
        EXPECT_EQ(shown.pixel(p), expected) << p.x() << "," << p.y();
}
