// Trace plotting on the recording context (calls) and on memory contexts (pixels).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/gdi/CBitmap.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CDcSink.h"
#include "platform/gdi/CRecordingDC.h"
#include "views/wave/TracePlot.h"

using namespace lm::wave;

namespace {

void EnsureGuiApp() { EnsureApplication(); }

// A family-A channel (layout 0, 2-byte rows) over the given values.
struct Samples {
    std::vector<std::uint8_t> bytes;
    explicit Samples(const std::vector<std::int16_t>& v) : bytes(v.size() * 2 + 2) {
        for (std::size_t i = 0; i < v.size(); ++i) PutBE16(&bytes[2 * i], static_cast<std::uint16_t>(v[i]));
    }
};

struct Fixture {
    CPen pen{PS_SOLID, 1, RGB(255, 0, 0)};
    TraceFrame frame;
    AnalogChannel ch;
    Fixture(const Samples& s, std::int64_t count, std::int64_t n, std::int64_t d) {
        frame.graph = RECT{10, 20, 10 + 401, 20 + 101};  // 100 px high: hh = 50
        frame.n = n;
        frame.d = d;
        frame.sampleCount = count;
        ch.layout = 0;
        ch.args.base = s.bytes.data();
        ch.args.stride = 2;
        ch.available = static_cast<std::int64_t>(s.bytes.size());
        ch.scale = YScale::ForGraph(101, 10, 10);
        ch.scale.gain = 1.0 / 1000.0;  // 1000 counts = the top edge
        ch.pen = &pen;
        ch.colour = RGB(255, 0, 0);
    }
    // The channel reads rows of `stride` bytes of another layout from bytes.
    void Use(int layout, const std::vector<std::uint8_t>& bytes, int stride) {
        ch.layout = layout;
        ch.args.base = bytes.data();
        ch.args.stride = stride;
        ch.available = static_cast<std::int64_t>(bytes.size());
    }
};

std::vector<std::pair<long, long>> Points(const CRecordingDC& dc, DcOp op) {
    std::vector<std::pair<long, long>> r;
    for (const CDcCall& c : dc.CallsOf(op)) r.emplace_back(c.args[0], c.args[1]);
    return r;
}

}  // namespace

// The six cases of the column joining rule (previous span 40..60 at x 9, column at x 10).
TEST(TracePlot, ColumnJoiningRule) {
    struct Case {
        int top, bottom;
        std::vector<std::pair<long, long>> moves, lines;
        int pixels;
    };
    const Case cases[] = {
        {30, 30, {{10, 40}}, {{10, 30}}, 1},   // a point above the previous span
        {70, 70, {{10, 60}}, {{10, 70}}, 1},   // a point below
        {50, 50, {{9, 50}}, {{10, 50}}, 1},    // a point inside: horizontal step
        {20, 35, {{10, 40}}, {{10, 20}}, 0},   // span wholly above
        {65, 80, {{10, 60}}, {{10, 80}}, 0},   // span wholly below
        {45, 70, {{10, 45}}, {{10, 70}}, 0},   // overlapping span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        CRecordingDC dc;
        DrawColumnJoin(&dc, 10, c.bottom, c.top, 9, 60, 40, RGB(1, 2, 3));  // any order
        EXPECT_EQ(Points(dc, DcOp::MoveTo), c.moves);
        EXPECT_EQ(Points(dc, DcOp::LineTo), c.lines);
        EXPECT_EQ(dc.CountOf(DcOp::SetPixel), c.pixels);
    }
}

TEST(TracePlot, FewerSamplesThanNDrawOneColumn) {
    Samples s({0, 500, -500, 100});
    Fixture f(s, 4, 10, 1);
    CRecordingDC dc;
    ASSERT_EQ(DrawAnalogTrace(&dc, f.frame, f.ch), TraceResult::Drawn);
    // The rest column spans +500 .. -500: y 25 .. 75 below the top.
    const auto lines = Points(dc, DcOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 10);
    const auto moves = Points(dc, DcOp::MoveTo);
    EXPECT_EQ(moves[0], (std::pair<long, long>{10, 20 + 25}));
    EXPECT_EQ(lines[0].second, 20 + 75);
}

// A clip box narrower than the graph: the first column drawn lies d columns left of it.
TEST(TracePlot, ClipBoxStartsOneStepToItsLeft) {
    std::vector<std::int16_t> v(4000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::int16_t>((i % 7) * 100);
    Samples s(v);
    for (auto [n, d] : {std::pair{5, 1}, {1, 4}}) {
        SCOPED_TRACE(n * 10 + d);
        Fixture f(s, 4000, n, d);
        CRecordingDC dc;
        dc.IntersectClipRect(110, 0, 150, 200);
        dc.ClearCalls();
        DrawAnalogTrace(&dc, f.frame, f.ch);
        long minX = 100000, maxX = -1;
        for (auto [x, y] : Points(dc, DcOp::LineTo)) minX = std::min(minX, x), maxX = std::max(maxX, x);
        for (auto [x, y] : Points(dc, DcOp::MoveTo)) minX = std::min(minX, x);
        EXPECT_EQ(minX, 110 - d);
        EXPECT_LE(maxX, 150 + d);
    }
    // A clip box that does not start on a step: samples stay on their own columns.
    Fixture f(s, 4000, 1, 4);
    CRecordingDC dc;
    dc.IntersectClipRect(111, 0, 150, 200);
    dc.ClearCalls();
    DrawAnalogTrace(&dc, f.frame, f.ch);
    for (auto [x, y] : Points(dc, DcOp::LineTo)) EXPECT_EQ((x - 10) % 4, 0) << x;
    EXPECT_EQ(Points(dc, DcOp::MoveTo).front().first, 106);
}

// An envelope file at 1:1 draws min/max columns; zoomed in it joins the maxima.
TEST(TracePlot, EnvelopeColumnsAtOneToOneMaximaWhenZoomedIn) {
    std::vector<std::uint8_t> bytes(4 * 50 + 4);
    for (int i = 0; i < 50; ++i) {
        PutBE16(&bytes[4 * i], static_cast<std::uint16_t>(600));
        PutBE16(&bytes[4 * i + 2], static_cast<std::uint16_t>(static_cast<std::int16_t>(-600)));
    }
    Samples dummy({});
    Fixture f(dummy, 50, 1, 1);
    f.Use(1, bytes, 4);
    f.frame.envelope = true;
    CRecordingDC dc;
    DrawAnalogTrace(&dc, f.frame, f.ch);
    // Every column spans the pair: y 20 + 20 .. 20 + 80.
    const auto lines = Points(dc, DcOp::LineTo);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[3], (std::pair<long, long>{13, 100}));
    f.frame.d = 5;
    CRecordingDC zoomed;
    DrawAnalogTrace(&zoomed, f.frame, f.ch);
    for (auto [x, y] : Points(zoomed, DcOp::LineTo)) EXPECT_EQ(y, 20 + 20);
    EXPECT_EQ(zoomed.CountOf(DcOp::MoveTo), 1);  // clipped lines never move the pen
}

TEST(TracePlot, EscapeStopsTheChannelAtTheNextPoll) {
    std::vector<std::int16_t> v(4000, 0);
    Samples s(v);
    Fixture f(s, 4000, 10, 1);
    int polls = 0;
    f.frame.escape = [&] { return ++polls == 3; };
    CRecordingDC dc;
    EXPECT_EQ(DrawAnalogTrace(&dc, f.frame, f.ch), TraceResult::Aborted);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(dc.CountOf(DcOp::SetPixel), 3);  // 3 single-point columns, then the stop
    // The context's mode, pen and clip come back after the abort.
    EXPECT_EQ(dc.CountOf(DcOp::SaveDC), 1);
    EXPECT_EQ(dc.CountOf(DcOp::RestoreDC), 1);
}

// Pixels: a constant channel at 500 counts draws a line 25 px below the top.
TEST(TracePlot, ConstantChannelOnAMemoryContext) {
    EnsureGuiApp();
    std::vector<std::int16_t> v(2000, 500);
    Samples s(v);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 450, 160);
    dc.SelectObject(&bmp);
    RECT all{0, 0, 450, 160};
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    for (auto [n, d] : {std::pair{5, 1}, {1, 3}}) {
        Fixture f(s, 2000, n, d);
        f.frame.screen = false;
        DrawAnalogTrace(&dc, f.frame, f.ch);
        EXPECT_EQ(dc.GetPixel(200, 45), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(200, 44), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetPixel(200, 46), RGB(255, 255, 255));
    }
}

// On an image the min/max joins are gathered per column and written row by row: the pixels
// are those of the joins drawn one by one (the same context with a recorder attached draws
// them by calls). Tall noisy bars, a slow trace, a flat one (horizontal steps), floats with
// runs of NaN (steps across the empty columns), an envelope at 1:1, a clip box inside the
// graph, and a record that ends in a short column.
TEST(TracePlot, ColumnRunsOnAnImageAreTheJoinsDrawnOneByOne) {
    EnsureGuiApp();
    struct Quiet : CDcSink {
        void OnCall(const CDC&, const CDcCall&) override {}
    } quiet;
    constexpr std::size_t kCount = 20000;
    std::uint32_t seed = 3;
    std::vector<std::int16_t> noise(kCount), slow(kCount), flat(kCount, 300);
    for (std::size_t i = 0; i < kCount; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise[i] = static_cast<std::int16_t>(static_cast<int>(seed >> 16) % 2600 - 1300);
        slow[i] = static_cast<std::int16_t>(std::lround(900 * std::sin(static_cast<double>(i) / 700.0)));
    }
    const Samples noisy(noise), sine(slow), level(flat);
    std::vector<std::uint8_t> floats(4 * kCount + 4), pairs(4 * kCount + 4);
    for (std::size_t i = 0; i < kCount; ++i) {
        const bool gap = (i / 230) % 5 == 2;
        PutBEFloat(&floats[4 * i], gap ? std::nanf("") : static_cast<float>(700 * std::cos(static_cast<double>(i) / 300.0)));
        PutBE16(&pairs[4 * i], static_cast<std::uint16_t>(std::max(noise[i], slow[i])));
        PutBE16(&pairs[4 * i + 2], static_cast<std::uint16_t>(std::min(noise[i], slow[i])));
    }
    enum Kind { kA, kFloat, kEnvelope };
    struct Case {
        const char* name;
        Kind kind;
        const Samples* samples;
        std::int64_t count, n;
        bool clip;
    };
    const Case cases[] = {
        {"noise", kA, &noisy, kCount, 37, false},  {"slow", kA, &sine, kCount, 10, false},
        {"flat", kA, &level, kCount, 7, false},    {"floats with gaps", kFloat, nullptr, kCount, 12, false},
        {"envelope", kEnvelope, nullptr, kCount, 1, false}, {"clip box", kA, &noisy, kCount, 5, true},
        {"short last column", kA, &sine, 3000, 37, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pictures[2];
        for (int byCalls = 0; byCalls < 2; ++byCalls) {
            Fixture f(c.samples ? *c.samples : noisy, c.count, c.n, 1);
            if (c.kind == kFloat) {
                f.Use(9, floats, 4);
                f.ch.type = kSampleFloat;
            } else if (c.kind == kEnvelope) {
                f.Use(1, pairs, 4);
                f.frame.envelope = true;
            }
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&dc, 450, 160);
            dc.SelectObject(&bmp);
            QImage& img = *dc.GetRasterImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, 0xFF000000u | (x * 977u + y * 131u));
            if (c.clip) dc.IntersectClipRect(123, 0, 301, 160);
            if (byCalls) dc.SetSink(&quiet);
            EXPECT_EQ(DrawAnalogTrace(&dc, f.frame, f.ch), TraceResult::Drawn);
            dc.SetSink(nullptr);
            pictures[byCalls] = img.copy();
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST(TracePlot, HostileLayoutValuesDrawNothing) {
    Samples s({1, 2, 3, 4});
    Fixture f(s, 400, 1, 1);  // the count runs past the bytes
    CRecordingDC dc;
    EXPECT_EQ(DrawAnalogTrace(&dc, f.frame, f.ch), TraceResult::NotDrawn);
    EXPECT_EQ(dc.Calls().size(), 0u);
    Fixture p(s, 4, 1, 1);
    p.ch.layout = 10;  // a pulse channel of a pair layout
    EXPECT_EQ(DrawPulseTrace(&dc, p.frame, p.ch), TraceResult::NotDrawn);
    p.ch.layout = 9;
    p.ch.type = kSampleFloat;
    p.ch.layout = 10;
    EXPECT_EQ(DrawAnalogTrace(&dc, p.frame, p.ch), TraceResult::NotDrawn);
}

// A NaN-only column draws nothing; the next column joins the last drawn one.
TEST(TracePlot, NaNColumnsAreSkipped) {
    std::vector<std::uint8_t> bytes(4 * 30);
    for (int i = 0; i < 30; ++i)
        PutBEFloat(&bytes[4 * i], (i >= 10 && i < 20) ? std::numeric_limits<float>::quiet_NaN() : 0.5f);
    Samples dummy({});
    Fixture f(dummy, 30, 10, 1);
    f.ch.layout = 9;
    f.ch.type = kSampleFloat;
    f.ch.args.base = bytes.data();
    f.ch.args.stride = 4;
    f.ch.available = static_cast<std::int64_t>(bytes.size());
    f.ch.scale.gain = 1.0;
    CRecordingDC dc;
    DrawAnalogTrace(&dc, f.frame, f.ch);
    // Columns 0 and 2 are drawn; column 2 joins column 0 by a horizontal step from x 10.
    const auto moves = Points(dc, DcOp::MoveTo);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], (std::pair<long, long>{10, 20 + 25}));
    EXPECT_EQ(Points(dc, DcOp::LineTo).back(), (std::pair<long, long>{12, 20 + 25}));
}
