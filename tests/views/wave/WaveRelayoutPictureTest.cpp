// After a layout change the window must show the new layout and nothing of the old one: it is
// compared with a fresh window opened in the new layout, which paints its client area from
// nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "WaveViewHarness.h"
#include "platform/base/CommonDialogs.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

constexpr int kWidth = 820, kHeight = 560;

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

// The window as its paints leave it, once every pending paint has run.
QImage Settled(ViewHarness& h) {
    PumpFor(20);
    return h.Shown();
}

// A window whose first paint already shows the layout that `arrange` makes.
QImage FreshWindow(const std::string& path, const std::function<void(CWaveView&)>& arrange) {
    ViewHarness h;
    if (!h.doc.OnOpenDocument(path.c_str()))
        return {};
    h.view.AttachDocument(&h.doc);
    if (!h.view.Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, kWidth, kHeight), nullptr, 0))
        return {};
    h.view.OnInitialUpdate();
    arrange(h.view);
    h.view.ShowWindow(SW_SHOW);
    return Settled(h);
}

std::size_t Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void SetTimeLabels(CWaveView& v) {
    v.m_style.time = true;
    v.m_style.timeType = 1;
    v.UpdateTimeLabelFlag(false);
}

} // namespace

// The graph-count commands (Ctrl+Num1 .. Ctrl+Num4 are 33473 .. 33476) going up and down:
// old time-axis labels, markers and legend rows must not stay beside the new ones.
TEST(WaveRelayoutPicture, GraphCountChangesLeaveNothingOfTheOldLayout) {
    const std::string path = LayoutFixture();
    const struct { int from, to; } cases[] = {{1, 4}, {4, 3}, {3, 1}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " graphs");
        QImage changed;
        {
            ViewHarness h;
            ASSERT_TRUE(h.Open(path, kWidth, kHeight));
            SetTimeLabels(h.view);
            h.view.SetGraphCount(c.from, true);
            Settled(h);
            h.view.OnCmdMsg(33472 + static_cast<UINT>(c.to), CN_COMMAND, nullptr);
            ASSERT_EQ(h.view.GetGraphCount(), c.to);
            changed = Settled(h);
        }
        const QImage fresh = FreshWindow(path, [&](CWaveView& v) {
            SetTimeLabels(v);
            v.SetGraphCount(c.to, true);
        });
        ASSERT_FALSE(fresh.isNull());
        EXPECT_EQ(Differences(changed, fresh), 0u);
    }
}

// A new window background reaches every pixel that the erase paints, not only the image.
TEST(WaveRelayoutPicture, TheWindowBackgroundFillsTheClientAreaBeyondTheImage) {
    const COLORREF picked = RGB(40, 90, 160);
    const ColorDialogHandler old = SetColorDialogHandler([&](ColorDialogRequest& r) {
        r.colour = picked;
        return true;
    });
    ViewHarness h;
    ASSERT_TRUE(h.Open(LayoutFixture(), kWidth, kHeight));
    h.view.OnCmdMsg(ID_WAVE_BKG_COLOR, CN_COMMAND, nullptr);
    SetColorDialogHandler(old);
    const QImage shown = Settled(h);
    // Inside the 3-D frame, below and right of the image and the remark box.
    const CRect image = h.view.Layout().image;
    ASSERT_LT(image.bottom + 3, shown.height() - 2);
    const QRgb expected = qRgb(GetRValue(picked), GetGValue(picked), GetBValue(picked));
    for (const QPoint p :
         {QPoint(5, shown.height() - 3), QPoint(shown.width() - 3, shown.height() - 3)})
        EXPECT_EQ(shown.pixel(p), expected) << p.x() << "," << p.y();
}
