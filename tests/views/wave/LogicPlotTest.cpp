// Logic traces: word readers per layout, visibility and the step drawing of both modes.
#include <gtest/gtest.h>

#include <vector>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRecordingDC.h"
#include "views/wave/LogicPlot.h"

using namespace lm::wave;

namespace {

std::vector<std::pair<long, long>> Lines(const CRecordingDC& dc) {
    std::vector<std::pair<long, long>> r;
    for (const CDcCall& c : dc.Calls())
        if (c.op == DcOp::MoveTo || c.op == DcOp::LineTo) r.emplace_back(c.args[0], c.args[1]);
    return r;
}

}  // namespace

// Family-A layouts against the generator's nibbles: each source reads the word (or byte)
// that holds a channel's bit.
TEST(LogicPlot, WordsPerLayout) {
    std::vector<std::uint8_t> rec(8 * 20);
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 4; ++k)
            rec[static_cast<std::size_t>(i * 8 + k)] =
                static_cast<std::uint8_t>(wavefix::LogicNibble(2 * k, i) << 4 | wavefix::LogicNibble(2 * k + 1, i));
    LogicSource s;
    s.base = rec.data();
    s.stride = 8;
    s.available = static_cast<std::int64_t>(rec.size());
    std::uint32_t any, all;
    s.layout = 0;  // the byte that holds the channel's nibble, as the reader reads it
    ASSERT_TRUE(ReadLogicWords(s, 5, &any, &all));
    EXPECT_EQ(any, rec[40]);
    EXPECT_EQ(all, rec[40]);
    s.layout = 1;  // pairs: the first value's nibble high, the second's moved up to it
    ReadLogicWords(s, 5, &any, &all);
    EXPECT_EQ(any, std::uint32_t{wavefix::LogicNibble(0, 5)} << 4);
    EXPECT_EQ(all, std::uint32_t{wavefix::LogicNibble(1, 5)} << 4);
    s.layout = 4;  // real-time files: the big-endian word
    ReadLogicWords(s, 5, &any, &all);
    EXPECT_EQ(any, GetBEUInt16(&rec[40]));
    s.layout = 6;  // pair (a, b): any a | b, all a & ~b
    std::vector<std::uint8_t> pair(4);
    PutBE16(&pair[0], 0x00F0);
    PutBE16(&pair[2], 0x0030);
    s.base = pair.data();
    s.available = 4;
    ReadLogicWords(s, 0, &any, &all);
    EXPECT_EQ(any, 0xF0u);
    EXPECT_EQ(all, 0xC0u);
    s.layout = 2;  // signed words are sign-extended
    PutBE16(&pair[0], 0x8001);
    ReadLogicWords(s, 0, &any, &all);
    EXPECT_EQ(any, 0xFFFF8001u);
    s.layout = 13;
    EXPECT_FALSE(ReadLogicWords(s, 0, &any, &all));
    s.layout = 2;
    EXPECT_FALSE(LogicSourceFits(s, 3));  // 6 bytes needed, 4 mapped
}

TEST(LogicPlot, VisibilityWindow) {
    EXPECT_TRUE(LogicChannelVisible(-1.01, 0.2));
    EXPECT_FALSE(LogicChannelVisible(-1.02, 0.2));
    EXPECT_TRUE(LogicChannelVisible(0.81, 0.2));
    EXPECT_FALSE(LogicChannelVisible(0.82, 0.2));
}

// Point mode: a rising edge, a held high level two pixels thick, a falling edge.
TEST(LogicPlot, PointModeEdgesAndThickHighLevel) {
    std::vector<std::uint8_t> w(2 * 4);
    const std::uint16_t bits[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) PutBE16(&w[2 * i], bits[i]);
    LogicSource s;
    s.layout = 2;
    s.base = w.data();
    s.available = 8;
    CPen pen(PS_SOLID, 1, 0);
    LogicChannel c{0, 0.5, 0.0, 0, &pen};  // level 0 at the centre (y 50), level 1 at 25
    std::vector<LogicGraph> graphs{{0, 50, 50}};
    TraceFrame f;
    f.graph = RECT{0, 0, 401, 101};
    f.d = 10;
    f.sampleCount = 4;
    CRecordingDC dc;
    ASSERT_EQ(DrawLogicTraces(&dc, f, s, graphs, {c}, 101, 1), TraceResult::Drawn);
    const std::vector<std::pair<long, long>> want = {
        {0, 50}, {0, 50},                              // sample 0 joins itself
        {0, 50}, {10, 50}, {10, 25},                   // rising edge at x 10
        {10, 25}, {20, 25}, {10, 26}, {20, 26},        // high level, two pixels thick
        {20, 25}, {30, 25}, {30, 50}, {20, 26}, {30, 26},  // falling edge, thick old level
    };
    EXPECT_EQ(Lines(dc), want);
}

// Min/max mode: a column holding both levels is a vertical bar; a clean edge between two
// constant columns is one vertical line at the new column.
TEST(LogicPlot, ColumnsBarsAndCleanEdges) {
    std::vector<std::uint8_t> w(2 * 30);
    for (int i = 0; i < 30; ++i) PutBE16(&w[2 * i], (i >= 10 && i < 15) || i >= 20 ? 1 : 0);
    LogicSource s;
    s.layout = 2;
    s.base = w.data();
    s.available = static_cast<std::int64_t>(w.size());
    CPen pen(PS_SOLID, 1, 0);
    LogicChannel c{0, 0.5, 0.0, 0, &pen};
    std::vector<LogicGraph> graphs{{0, 50, 50}};
    TraceFrame f;
    f.graph = RECT{0, 0, 401, 101};
    f.n = 10;
    f.sampleCount = 30;
    CRecordingDC dc;
    DrawLogicTraces(&dc, f, s, graphs, {c}, 101, 0);
    const auto l = Lines(dc);
    // Column 0 low; column 1 both levels: bar from y 50 up to 25 - t; column 2 high after a
    // mixed column, drawn as a level line.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], (std::pair<long, long>{0, 50}));
    EXPECT_EQ(l[2], (std::pair<long, long>{1, 50}));
    EXPECT_EQ(l[3], (std::pair<long, long>{1, 25}));
}
