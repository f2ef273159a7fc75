// The print sample callbacks on byte buffers packed here from the sample layouts, the
// bounds of every read, and the abort procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "print/engine/PrintSampleSource.h"
#include "print/plot/GraphPlotter.h"

namespace {

struct Buffer {
    std::vector<std::uint8_t> bytes;
    void Be16(size_t at, std::uint16_t v) {
        Grow(at + 2);
        bytes[at] = v >> 8, bytes[at + 1] = v & 0xFF;
    }
    void Le16(size_t at, std::uint16_t v) {
        Grow(at + 2);
        bytes[at] = v & 0xFF, bytes[at + 1] = v >> 8;
    }
    void Be32(size_t at, std::uint32_t v) {
        Be16(at, v >> 16);
        Be16(at + 2, v & 0xFFFF);
    }
    void BeFloat(size_t at, float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        Be32(at, v);
    }
    // One resize whichever size the buffer has: GCC 14 follows a conditional one into a write
    // past the old size that can never happen.
    void Grow(size_t n) { bytes.resize(std::max(bytes.size(), n)); }
};

// A source over the buffer: `count` rows of `stride` bytes (unit block 0).
PrintSampleSource& Source(const Buffer& b, int kind, int count, int stride) {
    ResetPrintSampleSource();
    PrintSampleSource& s = GetPrintSampleSource();
    s.dataBase = b.bytes.data();
    s.dataSize = static_cast<std::int64_t>(b.bytes.size());
    s.lastIndex = count - 1;
    s.kind = kind;
    for (int& r : s.rowStride)
        r = stride;
    return s;
}

double Value(PrintSampleSource& s, std::int64_t i) { return GetPrintCallbacks(s.kind).value(&s, i); }
void Range(PrintSampleSource& s, std::int64_t a, std::int64_t b, double& lo, double& hi) {
    GetPrintCallbacks(s.kind).range(&s, a, b, &lo, &hi);
}

} // namespace

// One table over the kinds: the value of sample 1, the range of samples 0..2, and the
// reads just outside the data.
TEST(PrintSamples, ValuesAndRangesOfEveryKind) {
    struct Case {
        int kind;
        int valueType, unit;
        double v0, v1, v2;
    };
    const Case cases[] = {
        {0, 0, 0, -3, 7, 2},  {1, 0, 0, -3, 7, 2},      {2, 0, 0, -3, 7, 2},   {3, 0, 0, 3, 7, 2},
        {4, 0, 0, 3, 7, 2},   {4, 4, 2, 1.5, -2.25, 8}, {5, 0, 0, 3, 7, 2},    {6, 0, 0, 3, 7, 2},
        {7, 3, 0, 70000, 7, 2}, {7, 6, 0, 3, 7, 2},     {7, 4, 0, 1.5, 7, 2}, {8, 3, 0, 70000, 7, 2},
        {8, 0, 1, 3, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " type " + std::to_string(c.valueType));
        Buffer b;
        const int stride = 12, offset = 4;  // byte offset of the channel in its row
        const double values[3] = {c.v0, c.v1, c.v2};
        for (int i = 0; i < 3; ++i) {
            const double v = values[i];
            const size_t row = static_cast<size_t>(i) * stride;
            switch (c.kind) {
            case 0: b.Be16(row + offset, static_cast<std::int16_t>(v)); break;
            case 1: b.Be16(2 * (2 + i), static_cast<std::int16_t>(v + 5)); break;  // zero count 5
            case 2: b.Be16(2 * (2 + i), static_cast<std::int16_t>(v)); break;
            case 3: b.Le16(row + offset, static_cast<std::uint16_t>(v)); break;
            case 5: b.Be16(row + offset, 0xF000 | static_cast<std::uint16_t>(v + 5)); break;
            case 4: case 6: case 7: case 8:
                if (c.valueType == 4)
                    b.BeFloat(row + offset, static_cast<float>(v));
                else if (c.valueType == 3)
                    b.Be32(row + offset, static_cast<std::uint32_t>(v));
                else if (c.valueType == 6)
                    b.Be32(row + offset, static_cast<std::uint32_t>(v) << 4 | 0xF000000Fu);
                else
                    b.Be16(row + offset, static_cast<std::uint16_t>(v));
                break;
            }
        }
        b.Grow(3 * stride);
        PrintSampleSource& s = Source(b, c.kind, 3, stride);
        s.valueOffset = c.kind == 0 || c.kind == 5 ? offset / 2 : c.kind == 1 || c.kind == 2 ? 2 : offset;
        s.valueType = c.valueType;
        s.unitIndex = c.unit;
        s.zeroOffset = c.kind == 1 || c.kind == 5 ? 5 : 0;
        s.bitMask = 0x00FFFFF0u, s.bitShift = 4;
        EXPECT_DOUBLE_EQ(Value(s, 1), c.v1);
        double lo, hi;
        Range(s, 0, 2, lo, hi);
        EXPECT_DOUBLE_EQ(lo, std::min({c.v0, c.v1, c.v2}));
        EXPECT_DOUBLE_EQ(hi, std::max({c.v0, c.v1, c.v2}));
        // Outside the data: 0, and a range reaching past the end gives 0 for both.
        EXPECT_EQ(Value(s, -1), 0.0);
        EXPECT_EQ(Value(s, 3), 0.0);
        Range(s, 1, 3, lo, hi);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(hi, 0.0);
    }
}

// Kind 4's 32-bit values span two rows; the last even row has no partner and reads its
// low word as 0 instead of reading past the data. A truncated mapping reads 0.
TEST(PrintSamples, TwoRowValuesAndTruncatedMappings) {
    Buffer b;
    const int stride = 4;
    for (int i = 0; i < 3; ++i)
        b.Be16(static_cast<size_t>(i) * stride, static_cast<std::uint16_t>(0x10 + i));
    b.Grow(3 * stride);
    PrintSampleSource& s = Source(b, 4, 3, stride);
    s.valueType = 3;
    EXPECT_EQ(Value(s, 0), double(0x00100011));
    EXPECT_EQ(Value(s, 1), double(0x00100011));  // odd index: high word from the row before
    EXPECT_EQ(Value(s, 2), double(0x00120000));

    // A mapping cut in the middle of row 2: rows 0 and 1 read, row 2 reads 0.
    Buffer t;
    t.Be16(0, 11), t.Be16(4, 12), t.Be16(8, 13);
    PrintSampleSource& c = Source(t, 0, 3, 4);
    c.dataSize = 9;
    EXPECT_EQ(Value(c, 1), 12.0);
    EXPECT_EQ(Value(c, 2), 0.0);
    // Huge offsets never wrap back into the data.
    c.valueOffset = 0x7FFFFFFF;
    EXPECT_EQ(Value(c, 0), 0.0);
}

// Unit block 1 with a region of its own behind the main rows (code 11's calculation
// records): its floats come from that region's rows, fit a row as 4 bytes, and a region
// that the mapping cuts off fails the data check while every read stays inside.
TEST(PrintSamples, FloatsOfABlockWithItsOwnRegion) {
    Buffer b;
    const int mainStride = 6, calcStride = 8, rows = 3;
    const size_t region = static_cast<size_t>(mainStride) * rows;
    for (int i = 0; i < rows; ++i) {
        b.Be16(static_cast<size_t>(i) * mainStride, 0x4000);  // main words that are no floats
        b.BeFloat(region + static_cast<size_t>(i) * calcStride, 100.0f + i);
        b.BeFloat(region + static_cast<size_t>(i) * calcStride + 4, -2.5f * i);
    }
    PrintSampleSource& s = Source(b, 4, rows, mainStride);
    s.rowStride[1] = calcStride;
    s.rowBase[1] = static_cast<std::int64_t>(region);
    s.unitIndex = 1, s.valueType = 4, s.valueOffset = 4;
    EXPECT_TRUE(PrintChannelFitsRow(s, false));
    EXPECT_TRUE(PrintChannelInData(s));
    EXPECT_EQ(Value(s, 0), 0.0);
    EXPECT_EQ(Value(s, 2), -5.0);
    double lo, hi;
    Range(s, 0, 2, lo, hi);
    EXPECT_EQ(lo, -5.0);
    EXPECT_EQ(hi, 0.0);
    s.drawMode = 1;  // an envelope job still reads floats as values
    Range(s, 0, 2, lo, hi);
    EXPECT_EQ(lo, -5.0);
    EXPECT_EQ(hi, 0.0);
    s.drawMode = 0, s.valueOffset = 0;
    EXPECT_EQ(Value(s, 1), 101.0);
    s.valueOffset = 5;  // the single would leave the record
    EXPECT_FALSE(PrintChannelFitsRow(s, false));
    // The mapping ends inside the last calculation record.
    s.valueOffset = 4;
    s.dataSize = static_cast<std::int64_t>(region) + 2 * calcStride + 6;
    EXPECT_FALSE(PrintChannelInData(s));
    EXPECT_EQ(Value(s, 1), -2.5);
    EXPECT_EQ(Value(s, 2), 0.0);
}

// Envelope rows: the maximum word first, then the minimum; kind 3 by its two offsets.
TEST(PrintSamples, EnvelopeRanges) {
    Buffer b;
    for (int i = 0; i < 3; ++i) {
        b.Be16(static_cast<size_t>(i) * 8, static_cast<std::uint16_t>(10 + i));
        b.Be16(static_cast<size_t>(i) * 8 + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(-i)));
    }
    b.Grow(24);
    PrintSampleSource& s = Source(b, 0, 3, 8);
    s.drawMode = 1;
    double lo, hi;
    Range(s, 0, 2, lo, hi);
    EXPECT_EQ(hi, 12.0);
    EXPECT_EQ(lo, -2.0);
    Buffer k3;
    for (int i = 0; i < 3; ++i) {
        k3.Le16(static_cast<size_t>(i) * 8 + 4, static_cast<std::uint16_t>(100 + i));
        k3.Le16(static_cast<size_t>(i) * 8 + 6, static_cast<std::uint16_t>(50 - i));
    }
    PrintSampleSource& t = Source(k3, 3, 3, 8);
    t.drawMode = 2;
    t.maxOffset = 4, t.minOffset = 6;
    Range(t, 1, 2, lo, hi);
    EXPECT_EQ(hi, 102.0);
    EXPECT_EQ(lo, 48.0);
}

// Logic bits: each channel's word is read as the document's reader reads it (kind 0 the
// byte of its nibble, kind 5 a big-endian word, kinds 1 and 2 channel-contiguous big-endian
// words, the block families little-endian words) and the channel's own bit is taken from it.
// Ranges: -1 on a change, envelope OR and AND.
TEST(PrintSamples, LogicBitsAndRanges) {
    Buffer b;
    // Rows of 10 bytes; the channel's byte at offset 4.
    b.Grow(30);
    b.bytes[4] = 0x80;   // row 0: bit 7
    b.bytes[14] = 0x08;  // row 1: bit 3
    b.bytes[24] = 0x00;
    PrintSampleSource& s = Source(b, 0, 3, 10);
    s.maxOffset = 4;
    auto bit = [&](int n, std::int64_t i) {
        s.logicBit = n;
        return GetPrintCallbacks(0).logicBit(&s, i);
    };
    EXPECT_EQ(bit(7, 0), 1u);
    EXPECT_EQ(bit(7, 1), 0u);
    EXPECT_EQ(bit(3, 1), 1u);
    EXPECT_EQ(bit(3, 0), 0u);
    EXPECT_EQ(bit(7, 3), 0u);  // past the end
    s.logicBit = 7;
    EXPECT_EQ(GetPrintCallbacks(0).logicRange(&s, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(GetPrintCallbacks(0).logicRange(&s, 1, 2), 0u);
    EXPECT_TRUE(PrintChannelFitsRow(s, true));
    s.logicBit = 8;  // not in a byte
    EXPECT_FALSE(PrintChannelFitsRow(s, true));

    // Envelope of kind 0: the first value's nibble high, the second's low.
    Buffer e;
    e.Grow(4);
    e.bytes[0] = 0x80, e.bytes[2] = 0x88;  // top bit: max 1 both rows, min 0 then 1
    PrintSampleSource& v = Source(e, 0, 2, 2);
    v.drawMode = 1;
    v.logicBit = 7;
    EXPECT_EQ(GetPrintCallbacks(0).logicRange(&v, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(GetPrintCallbacks(0).logicRange(&v, 1, 1), 1u);

    Buffer k5;
    k5.Be16(2, 0xA000);
    k5.Be16(10, 0x5000);
    PrintSampleSource& f = Source(k5, 5, 2, 8);
    f.maxOffset = 2;
    f.logicBit = 15;
    EXPECT_EQ(GetPrintCallbacks(5).logicBit(&f, 0), 1u);
    EXPECT_EQ(GetPrintCallbacks(5).logicBit(&f, 1), 0u);
    f.logicBit = 14;
    EXPECT_EQ(GetPrintCallbacks(5).logicBit(&f, 1), 1u);

    Buffer k2;
    k2.Be16(6, 0x0001);
    k2.Be16(8, 0x0000);
    PrintSampleSource& c = Source(k2, 2, 2, 0);
    c.maxOffset = 6;
    c.logicBit = 0;
    EXPECT_EQ(GetPrintCallbacks(2).logicBit(&c, 0), 1u);
    EXPECT_EQ(GetPrintCallbacks(2).logicBit(&c, 1), 0u);

    Buffer k3;
    k3.Le16(2, 0x0004);
    PrintSampleSource& g = Source(k3, 3, 1, 4);
    g.maxOffset = 2;
    g.logicBit = 2;
    EXPECT_EQ(GetPrintCallbacks(3).logicBit(&g, 0), 1u);
    EXPECT_EQ(GetPrintCallbacks(3).logicBit(&g, 1), 0u);
    EXPECT_EQ(GetPrintCallbacks(3).logicBit(&g, -1), 0u);
}

// A channel whose bytes leave its row is refused before it is drawn.
TEST(PrintSamples, ChannelsMustFitTheirRow) {
    Buffer b;
    b.Grow(16);
    PrintSampleSource& s = Source(b, 0, 2, 8);
    s.valueOffset = 3;  // words: bytes 6..7
    EXPECT_TRUE(PrintChannelFitsRow(s, false));
    s.valueOffset = 4;
    EXPECT_FALSE(PrintChannelFitsRow(s, false));
    s.kind = 7, s.valueOffset = 4, s.valueType = 3;
    EXPECT_TRUE(PrintChannelFitsRow(s, false));
    s.valueOffset = 5;
    EXPECT_FALSE(PrintChannelFitsRow(s, false));
    s.rowStride[0] = 0;
    s.valueOffset = 0;
    EXPECT_FALSE(PrintChannelFitsRow(s, false));
}

namespace {
int g_escapes = 0;
bool Escape() { return ++g_escapes > 0; }
bool KeepPrinting() { return false; }
} // namespace

// The abort procedures look at the user only on every 100th call; arg 1 stops the
// plotter's drawing, arg 0 sets the flag the marker reads see.
TEST(PrintSamples, AbortProceduresCheckEveryHundredthCall) {
    CGraphPlotter plotter;
    ResetPrintSampleSource();
    PrintSampleSource& s = GetPrintSampleSource();
    s.plotter = &plotter;
    PrintAbortHooks hooks;
    hooks.previewEscape = &Escape;
    hooks.printerContinue = &KeepPrinting;
    SetPrintAbortHooks(hooks);
    g_escapes = 0;
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ(PreviewAbortProc(0), 0);
    EXPECT_EQ(g_escapes, 0);
    EXPECT_EQ(PreviewAbortProc(0), 1);
    EXPECT_EQ(s.aborted, 1);
    EXPECT_EQ(PreviewAbortProc(0), 0);  // every call clears the flag
    EXPECT_EQ(s.aborted, 0);
    for (int i = 0; i < 99; ++i)
        PrinterAbortProc(1);
    EXPECT_EQ(s.aborted, 0);
    s.abortCounter = 99;
    s.cancelRequested = 1;
    EXPECT_EQ(MetafileAbortProc(0), 1);
    EXPECT_EQ(s.aborted, 1);
    SetPrintAbortHooks(PrintAbortHooks{});
    ResetPrintSampleSource();
    GetPrintSampleSource().plotter = nullptr;
}
