// Where the view finds and places a channel: the stored position of code-14 pulse counts
// (trace and CH marker), the event marks a code-1 file carries, and the zero-position
// marker at the first graph's channel's own zero line.
#include <gtest/gtest.h>

#include <cstring>

#include "WaveViewHarness.h"
#include "common/ByteOrder.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"
#include "views/wave/MarkerGeometry.h"

namespace {

using wavetest::OutputPath;
using wavetest::ViewHarness;
using wavetest::WriteFixture;

// Pixels of a rectangle of the image that differ from the colour at its top-left corner.
int PixelsNotLike(const QImage& img, const CRect& r, QRgb like) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(img.height(), static_cast<int>(r.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(img.width(), static_cast<int>(r.right)); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != (like & 0xFFFFFF);
    return n;
}

}  // namespace

// The counters of a code-14 file are read from their own data slot: each pulse item holds
// the position the header keeps for it, draws a trace and gets its CH marker.
TEST(WaveChannelPlaces, Code14PulseChannelsDrawFromTheirSlot) {
    wavefix::Code14Options o;
    o.dataCount = 40;
    o.pulses.resize(2);
    o.pulses[1].channel = 1;
    for (auto& p : o.pulses) p.countsPerDiv = 1000;  // every count of the fixture inside the graph
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("pulse14.mem", wavefix::WriteCode14File(o)), 900, 500));
    CWaveView& v = h.view;
    const CWaveHeadInfo& head = h.doc.GetHead(0);
    ASSERT_EQ(v.GetPlsItemCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const DisplayItem* it = v.GetItem(kPlsKind, 0, p);
        const auto stored = head.GetDataPosEntry(kDataPosPulseBase + static_cast<int>(it->channel));
        EXPECT_GE(stored, 0) << p;
        EXPECT_EQ(it->samplePos, stored) << p;
        EXPECT_GT(it->gain, 0.0) << p;  // counts are scaled, not drawn flat
    }
    // Only the counters on screen: the graphs and the CH-marker strips show them.
    for (int kind : {kAnaKind, kLogKind})
        for (int i = 0; i < v.GetItemCount(kind, 0); ++i) v.GetItem(kind, 0, i)->shown = 0;
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("channel_places_pulse14.png")));
    int trace = 0, markers = 0;
    for (int g = 0; g < v.GetGraphCount(); ++g) {
        const CRect r = v.Layout().graph[static_cast<std::size_t>(g)];
        for (int p = 0; p < 2; ++p) {
            const DisplayItem* it = v.GetItem(kPlsKind, 0, p);
            if (it->graph != g) continue;
            const QRgb colour = qRgb(GetRValue(it->colour), GetGValue(it->colour), GetBValue(it->colour));
            for (int y = r.top + 1; y < r.bottom - 1; ++y)
                for (int x = r.left + 1; x < r.right - 1; ++x) trace += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
        const CRect m = v.Layout().chMarker[static_cast<std::size_t>(g)];
        markers += PixelsNotLike(img, m, img.pixel(m.left, m.top));
    }
    EXPECT_GT(trace, 0);
    EXPECT_GT(markers, 0);
}

// A code-1 file stores its event marks less the data count; the view shows them at the
// positions they mark.
TEST(WaveChannelPlaces, Code1EventMarksAtTheirSamples) {
    wavefix::Code1Options o;
    o.dataCount = 4000;
    o.eventMarks = {500, 600};
    const wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    // The stored word of the first mark, as an instrument writes it.
    const char tag[] = "HPE5575_2";
    std::int32_t stored = 0;
    for (size_t at = 0; at + 512 <= bytes.size(); at += 512)
        if (std::memcmp(bytes.data() + at, tag, sizeof tag) == 0) stored = GetBEInt32(bytes.data() + at + 12);
    EXPECT_EQ(stored, 500 - 4000);
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("events1.mem", bytes), 900, 500));
    EXPECT_EQ(h.view.Marks().eventMarks, (std::vector<std::int64_t>{500, 600}));
}

// The zero-position marker sits on the first graph's channel's zero line (its header zero
// position), not at the graph centre; a zero off the graph draws no marker.
TEST(WaveChannelPlaces, ZeroMarkerFollowsTheChannelsZero) {
    struct Case {
        int zeroPercent;
        double offset;  // the first channel's display offset it gives
    };
    for (const Case c : {Case{50, 0.0}, Case{75, 0.5}, Case{10, -0.8}}) {
        SCOPED_TRACE(c.zeroPercent);
        wavefix::Code1Options o;
        o.dataCount = 2000;
        o.looks = {{0, "10V", c.zeroPercent, "255 0 0"}, {2, "10V", 50, "0 255 0"}};
        ViewHarness h;
        ASSERT_TRUE(h.Open(WriteFixture("zero1.mem", wavefix::WriteCode1File(o)), 900, 600));
        CWaveView& v = h.view;
        v.SetGraphCount(1, true);
        const DisplayItem* first = v.GetItem(kAnaKind, 0, 0);
        ASSERT_NEAR(first->offset, c.offset, 1e-9);
        const QImage img = h.Composed();
        // The marker's icon occupies rows of the first side strip round the zero line.
        const CRect g = v.Layout().graph[0], side = v.Layout().sideMarker[0];
        // The graph is divisions x division height + 1 pixels high.
        const double half = (g.Height() - 1) / 2.0;
        const int zeroY = g.top + static_cast<int>((1.0 - c.offset) * half);
        const int centreY = g.top + static_cast<int>(half);
        const CRect around(side.left, zeroY - 6, side.right, zeroY + 6);
        const CRect centre(side.left, centreY - 6, side.right, centreY + 6);
        const QRgb bg = img.pixel(side.left, g.bottom - 2);
        EXPECT_GT(PixelsNotLike(img, around, bg), 0);
        if (c.offset != 0.0) { EXPECT_EQ(PixelsNotLike(img, centre, bg), 0); }
        // The hit test finds it there too.
        CWaveView::HitInfo hit;
        v.HitTestPart(CPoint(side.left + 2, zeroY), &hit);
        EXPECT_EQ(hit.sub, lm::wave::kMarkZero);
    }
    // A channel whose zero lies above the graph: no marker.
    wavefix::Code1Options o;
    o.looks = {{0, "10V", 150, "255 0 0"}};
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("zero1_off.mem", wavefix::WriteCode1File(o)), 900, 600));
    CWaveView& v = h.view;
    v.SetGraphCount(1, true);
    const QImage img = h.Composed();
    const CRect g = v.Layout().graph[0], side = v.Layout().sideMarker[0];
    EXPECT_EQ(PixelsNotLike(img, CRect(side.left, g.top, side.right, g.bottom), img.pixel(side.left, g.bottom - 2)), 0);
}
