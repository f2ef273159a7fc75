// What the time-axis view draws against what the file holds, for every family of fixture
// files: each channel is drawn alone and every pixel column of its trace is compared with
// the document's own readers (GetValue, GetPulseValue, GetLogicBit) for that column's
// samples, mapped by the channel's vertical scale; the printed traces' sample callbacks and
// the traces on a printed page are held to the same readers. The readers are checked against
// the fixture generator first (logic bits), since they are the reference here.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <sstream>

#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrintGraphBlock.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrintSettings.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "common/NumberFormat.h"

using namespace wavetest;

namespace {

constexpr std::uint32_t kSamples = 12000;

struct FamilyRow {
    const char* name;
    std::function<wavefix::Bytes()> write;
};

wavefix::Code1Options Code1(const char* function) {
    wavefix::Code1Options o;
    o.function = function;
    o.usedAnalog = "1010000000000000";
    o.usedLogic = "1011";  // logic channel 2 is the second one stored
    o.dataCount = kSamples;
    return o;
}

// Logic groups of codes 14 and 15 where a later group is stored and an earlier one is not:
// code 14 its own group (channels 0 and 1) and the second logic unit (8 to 11), code 15 the
// logic units at places 2 and 4 (channels 8 to 11 and 16 to 19).
wavefix::Code14Options Code14Logic() {
    wavefix::Code14Options o;
    o.dataCount = kSamples;
    o.usedLogic = "10100";
    return o;
}
wavefix::Code15Options Code15Logic() {
    wavefix::Code15Options o;
    o.dataCount = kSamples;
    o.usedAnalog = "11L0L";
    return o;
}

std::vector<FamilyRow> Families() {
    return {
        {"code1", [] { return wavefix::WriteCode1File(Code1("MEM")); }},
        {"code10", [] {
             auto o = Code1("MEM");
             o.model = "5881";
             o.hpfTag = "HPF5881_1";
             return wavefix::WriteCode1File(o);
         }},
        {"envelope", [] { return wavefix::WriteCode1File(Code1("REC")); }},
        {"realmem", [] {
             auto o = Code1("MEM");
             o.realMem = true;
             o.rawBase = 2048;
             return wavefix::WriteCode1File(o);
         }},
        {"code2", [] {
             wavefix::Code2Options o;
             o.usedLogic = "11";
             o.dataCount = kSamples;
             return wavefix::WriteCode2File(o);
         }},
        {"code8", [] {
             wavefix::Code8Options o;
             o.logicUnits = 2;
             o.dataCount = kSamples;
             return wavefix::WriteCode8File(o);
         }},
        {"code9", [] {
             wavefix::Code9Options o;
             o.usedAnalog = "11";
             o.usedLogic = "1101001";  // two logic words, a channel of the first left out
             o.channelScales = {{1, 5, -5 * 32768, -4}};  // a range of its own
             o.dataCount = kSamples;
             return wavefix::WriteCode9File(o);
         }},
        {"code11", [] {
             wavefix::Code11Options o;
             o.usedLogic = "A";
             o.dataCount = kSamples;
             return wavefix::WriteCode11File(o);
         }},
        {"code13", [] {
             wavefix::Code13Options o;
             o.usedLogic = "11001000";
             o.dataCount = kSamples;
             o.valuePerCount = {0.001, 0.0025, 0.5, 2.0};
             return wavefix::WriteCode13File(o);
         }},
        {"code14", [] {
             wavefix::Code14Options o = Code14Logic();
             o.wideChannels = {256, 264};
             o.pulses = {wavefix::Code14Options::Pulse{}};
             return wavefix::WriteCode14File(o);
         }},
        {"code15", [] {
             wavefix::Code15Options o = Code15Logic();
             o.wideChannels = {8, 256};
             return wavefix::WriteCode15File(o);
         }},
        {"combined", [] {
             wavefix::CombinedOptions o;
             o.dataCount = kSamples;
             o.usedLogic = {"1", "1"};
             o.logicShown = true;  // else the view shows no logic channel of this family
             return wavefix::WriteCombinedFile(o);
         }},
    };
}

// The view's place on the time line for one case of the table.
struct ZoomCase {
    const char* name;
    int index;            // time-zoom index
    std::int64_t start;   // display range start
    bool toEnd;           // scrolled to the end of the range
};

struct Checker {
    ViewHarness& h;
    const CLmtrDoc& doc;
    QImage baseline;
    std::string where;
    int failures = 0;

    bool Lit(const QImage& img, int x, int y) const {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
        return img.pixel(x, y) != baseline.pixel(x, y);
    }
    bool LitNear(const QImage& img, int x, int y) const {
        return Lit(img, x, y) || Lit(img, x, y - 1) || Lit(img, x, y + 1);
    }
    void Fail(const std::string& what) {
        if (++failures <= 8) ADD_FAILURE() << where << ": " << what;
    }

    // The y the view's vertical scale gives a value v of the trace's own units, band-clamped.
    static int MapY(const CRect& g, int divHeight, int divisions, double v, double gain, double offset) {
        const int hh = g.Height() / 2;
        double p = (v * gain + offset) * hh;
        p = std::clamp(p, -2147483648.0, 2147483647.0);
        auto s = static_cast<std::int64_t>(p);
        const int low = (divHeight % 2 != 0 && divisions % 2 != 0) ? -(hh + 1) : -(hh + 2);
        s = std::clamp<std::int64_t>(s, low, hh + 2);
        return static_cast<int>(g.top + hh - s);
    }

    // Analog and pulse traces: zoomed out every column spans the extremes of its samples
    // (joined to the previous column), zoomed in every sample lies on the line.
    void CheckTrace(const QImage& img, const CRect& g, const lm::wave::ZoomStep z, std::int64_t scroll,
                    std::int64_t count, bool minMax, const std::function<std::pair<double, double>(std::int64_t)>& range,
                    const std::function<int(double)>& y) {
        const int width = g.Width();
        if (minMax) {
            const std::int64_t fullEnd = count / z.n * z.n;
            int pTop = 0, pBottom = 0;
            for (int c = 0; c < width; ++c) {
                const std::int64_t s = scroll + c * z.n;
                if (s + z.n > fullEnd) break;
                double lo = std::numeric_limits<double>::max(), hi = -lo;
                for (std::int64_t i = s; i < s + z.n; ++i) {
                    const auto [a, b] = range(i);
                    lo = std::min(lo, std::min(a, b)), hi = std::max(hi, std::max(a, b));
                }
                const int ya = y(hi), yb = y(lo);
                const int top = std::min(ya, yb), bottom = std::max(ya, yb);
                const int x = g.left + c;
                if (c > 0) {
                    const int from = std::min(top, pTop) - 1, to = std::max(bottom, pBottom) + 1;
                    for (int yy = g.top - 3; yy <= g.bottom + 3; ++yy)
                        if (Lit(img, x, yy) && (yy < from || yy > to)) {
                            Fail("column " + std::to_string(c) + " lit at " + std::to_string(yy) + " outside " +
                                 std::to_string(from) + ".." + std::to_string(to));
                            break;
                        }
                    if (!LitNear(img, x, top) || !LitNear(img, x, bottom))
                        Fail("column " + std::to_string(c) + " misses " + std::to_string(top) + ".." +
                             std::to_string(bottom));
                }
                pTop = top, pBottom = bottom;
            }
            return;
        }
        for (std::int64_t k = 0; k + 1 < width / z.d; ++k) {
            const std::int64_t i = scroll + k;
            if (i + 1 >= count) break;
            const int x = g.left + static_cast<int>(k * z.d);
            const int yy = y(range(i).first);
            if (yy < g.top - 2 || yy > g.bottom + 2) continue;  // clipped to the band edge
            if (!LitNear(img, x, yy)) Fail("sample " + std::to_string(i) + " not at " + std::to_string(x) + "," + std::to_string(yy));
        }
    }
};

// The counts a print callback gives for a sample, from the document's readers: the stored
// value less the raw base (real-time and code-8 files), signed for family A; 32-bit and
// float channels of family B as they are stored.
double PrintedCounts(const CLmtrDoc& doc, const SampleSpot& spot, bool familyB, bool pulse,
                     int type, int ch, std::int64_t i, int word) {
    if (pulse)
        return doc.GetPulseRaw(0, ch, i, word, 0);
    if (familyB && type == 4)
        return doc.GetFloatRaw(0, ch, i, word, 0);
    if (familyB && (type == 3 || type == 6))
        return doc.GetRaw32(0, ch, i, word, 0);
    const WORD raw = doc.GetAnalogRaw(0, ch, i, word, 0, !spot.rawBase, false);
    return familyB ? double(raw) : double(static_cast<std::int16_t>(raw));
}

// The row's fixture, written under its own prefix, in a view of the table's size.
::testing::AssertionResult OpenRow(ViewHarness& h, const FamilyRow& row, const char* prefix) {
    if (h.Open(WriteFixture(prefix + std::string(row.name) + ".MEM", row.write()), 780, 600))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << row.name << " does not open";
}

bool IsFamilyB(const CWaveHeadInfo& head) {
    const auto code = head.m_nDataFormat;
    return code == 9 || code == 11 || code == 13 || code == 14 || code == 15;
}

}  // namespace

// The reference: the document's logic reader gives the generator's bits for every stored
// logic bit. Code 1 packs by ordinal (the third logic channel is the second stored one);
// codes 14 and 15 store groups whose earlier neighbours are missing.
TEST(TraceCrossCheck, LogicReaderAgreesWithTheGenerator) {
    struct LogicRow {
        const char* name;
        std::function<wavefix::Bytes()> write;
        std::vector<int> stored;  // logic channels whose four bits the file holds
        std::function<int(int ch, int bit, std::int64_t i)> bit;
    };
    const auto nibble = [](int ch, int b, std::int64_t i) { return (wavefix::LogicNibble(ch, i) >> (3 - b)) & 1; };
    const LogicRow rows[] = {
        {"code1", [] { return wavefix::WriteCode1File(Code1("MEM")); }, {0, 2, 3}, nibble},
        {"code14", [] { return wavefix::WriteCode14File(Code14Logic()); }, {0, 1, 8, 9, 10, 11}, wavefix::BlockLogicBit},
        {"code15", [] { return wavefix::WriteCode15File(Code15Logic()); }, {8, 9, 10, 11, 16, 17, 18, 19},
         wavefix::BlockLogicBit},
    };
    for (const LogicRow& row : rows) {
        ViewHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(std::string("xc_logic_") + row.name + ".MEM", row.write()), 900, 600));
        // The header holds these bits and no others (the first 20 logic channels).
        for (int ch = 0; ch < 20; ++ch)
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(h.doc.GetHead(0).IsLogicBitUsed(4 * ch + b),
                          std::find(row.stored.begin(), row.stored.end(), ch) != row.stored.end())
                    << row.name << " logic " << ch << " bit " << b;
        for (int ch : row.stored)
            for (std::int64_t i = 0; i < 200; ++i)
                for (int b = 0; b < 4; ++b)
                    ASSERT_EQ(h.doc.GetLogicBit(0, ch, b, i, 0, 0), row.bit(ch, b, i))
                        << row.name << " logic " << ch << " bit " << b << " sample " << i;
    }
}

TEST(TraceCrossCheck, EveryFamilyEveryKindEveryZoom) {
    for (const FamilyRow& row : Families()) {
        ViewHarness h;
        ASSERT_TRUE(OpenRow(h, row, "xc_"));
        CWaveView& v = h.view;
        const CLmtrDoc& doc = h.doc;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const bool familyB = IsFamilyB(head);
        const lm::wave::TimeZoomTable& t = v.GetZoomTable();
        int compressed = -1;
        for (int k = t.defaultIndex - 1; k >= t.lower; --k)
            if (t.At(k).n >= 5 && t.At(k).n <= 20) compressed = k;
        ASSERT_GE(compressed, 0) << row.name;
        const ZoomCase zooms[] = {{"1:1", t.defaultIndex, 0, false},
                                  {"compressed", compressed, 0, false},
                                  {"compressed-end", compressed, 7, true},
                                  {"zoomed-in", std::min(t.upper, t.defaultIndex + 2), 0, false}};
        const int sheet = v.GetCurrentSheet();
        int checked = 0;
        for (const ZoomCase& zc : zooms) {
            const std::int64_t count = head.m_nSampleCount;
            v.SetDisplayRange(zc.start, count - 1, true, false);
            v.SetTimeZoom(zc.index, -1, false);
            v.SetTimeScrollPos(zc.toEnd ? count : 0, -1, 0);
            v.ShowAllChannels(false, true, true, true, false);
            Checker ck{h, doc, h.Composed(), {}, 0};
            const lm::wave::ZoomStep z = t.At(zc.index);
            const std::int64_t scroll = zc.start + v.GetScrollOrigin();
            const bool minMax = head.m_bEnvelope ? (z.d == 1) : (z.n > 1);
            const auto& L = v.Layout();
            for (int kind : {kAnaKind, kPlsKind, kLogKind}) {
                for (int n = 0; n < v.GetItemCount(kind, sheet); ++n) {
                    const DisplayItem* it = v.GetItem(kind, sheet, n);
                    if (!it || (kind != kPlsKind && !it->inUse) || it->graph < 0) continue;
                    // A channel the file does not store has nothing to draw.
                    const CSampleReader& reader = doc.GetReader(0);
                    const int key = static_cast<int>(it->channel);
                    const SampleSpot spot = kind == kAnaKind   ? reader.AnalogSpot(key)
                                            : kind == kPlsKind ? reader.PulseSpot(key)
                                                               : reader.LogicSpot(key / 4, key % 4);
                    if (!spot.stored) continue;
                    v.ShowAllChannels(false, true, true, true, false);
                    v.ShowChannelAt(kind, n, true, false);
                    const QImage img = h.Composed();
                    const CRect g = L.graph[static_cast<std::size_t>(it->graph)];
                    const int ch = static_cast<int>(it->channel);
                    std::ostringstream w;
                    w << row.name << " " << zc.name << " kind " << kind << " channel " << ch;
                    ck.where = w.str();
                    const int divH = L.divisionHeight, divs = v.GetVerticalDivisions();
                    if (kind == kLogKind) {
                        // Both levels of the bit where the column holds both, its one level
                        // where it holds one.
                        const int lc = ch / 4, bit = ch % 4;
                        const int hh = g.Height() / 2;
                        auto levelY = [&](int lv) {
                            return static_cast<int>(g.top + hh - static_cast<std::int64_t>((lv * it->gain + it->displayOffset) * hh));
                        };
                        const std::int64_t step = minMax ? z.n : 1;
                        const int cols = minMax ? g.Width() : g.Width() / static_cast<int>(z.d);
                        for (int c = 1; c + 1 < cols; ++c) {
                            const std::int64_t s = scroll + c * step;
                            if (s + step > count) break;
                            int any = 0, all = 1;
                            for (std::int64_t i = s; i < s + step; ++i) {
                                const int b0 = doc.GetLogicBit(0, lc, bit, i, 0, 0);
                                const int b1 = head.m_bEnvelope ? doc.GetLogicBit(0, lc, bit, i, 1, 0) : b0;
                                any |= b0, all &= b1;
                            }
                            // Point mode: a sample's level holds from its column to the
                            // next sample's; between the two no edge is drawn (d > 1).
                            const int d = static_cast<int>(z.d);
                            const int x = g.left + (minMax ? c : c * d + d / 2);
                            for (int lv = all; lv <= any; ++lv)
                                if (!ck.LitNear(img, x, levelY(lv)))
                                    ck.Fail("column " + std::to_string(c) + " level " + std::to_string(lv) + " missing");
                            if (!minMax && d > 1 && ck.Lit(img, x, levelY(1 - any)))
                                ck.Fail("sample " + std::to_string(s) + " shows the other level");
                        }
                    } else {
                        const bool pulse = kind == kPlsKind;
                        const int type = it->sampleType;
                        // The value the view's scale counts in: the stored count less the
                        // channel's base, or the float itself; found from the physical value
                        // through the document's own conversion of two counts.
                        const double base = familyB ? it->baseValue : 0.0;
                        auto phys = [&](double raw) {
                            return pulse ? doc.PulseToPhysical(0, ch, raw, 0)
                                         : doc.RawToPhysical(0, ch, raw, 0, false, false, false);
                        };
                        const double p0 = phys(base), p1 = phys(base + 1.0);
                        const bool asFloat = familyB && type == 4;
                        auto unitsOf = [&](double p) { return asFloat ? p : (p - p0) / (p1 - p0); };
                        // A channel whose header states no value per count reads 0 as a
                        // physical value everywhere: its stored counts are the reference.
                        const bool counts = !asFloat && !(std::fabs(p1 - p0) > 0.0);
                        auto value = [&](std::int64_t i, int word) {
                            if (!counts)
                                return unitsOf(pulse ? doc.GetPulseValue(0, ch, i, word, 0) : doc.GetValue(0, ch, i, word, 0));
                            if (familyB && (type == 3 || type == 6))
                                return static_cast<double>(static_cast<std::int32_t>(
                                    doc.GetRaw32(0, ch, i, word, 0) - static_cast<std::uint32_t>(static_cast<std::int64_t>(base))));
                            const WORD raw = doc.GetAnalogRaw(0, ch, i, word, 0, true, true);
                            return familyB ? double(raw) - base : double(static_cast<std::int16_t>(raw));
                        };
                        auto range = [&](std::int64_t i) -> std::pair<double, double> {
                            const double a = value(i, 0);
                            return {a, head.m_bEnvelope && minMax ? value(i, 1) : a};
                        };
                        auto y = [&](double u) { return Checker::MapY(g, divH, divs, u, it->gain, it->displayOffset); };
                        ck.CheckTrace(img, g, z, scroll, count, minMax, range, y);
                    }
                    ++checked;
                }
            }
            EXPECT_EQ(ck.failures, 0) << row.name << " " << zc.name;
        }
        EXPECT_GT(checked, 0) << row.name;
    }
}

// The printed page's traces read their samples through the print callbacks, with the
// channel arguments the view hands the engine: for every family and channel kind the
// values and ranges of a column (and the logic levels) are the document readers' counts.
TEST(TraceCrossCheck, PrintedTracesReadWhatTheReadersRead) {
    for (const FamilyRow& row : Families()) {
        ViewHarness h;
        ASSERT_TRUE(OpenRow(h, row, "xp_"));
        const CLmtrDoc& doc = h.doc;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const int code = static_cast<int>(head.m_nDataFormat);
        const bool familyB = IsFamilyB(head);
        PrintViewState state;
        h.view.FillPrintState(state);
        ResetPrintSampleSource();
        PrintSampleSource& src = GetPrintSampleSource();
        src.dataBase = doc.GetDataBase(0, 1);
        src.dataSize = static_cast<std::int64_t>(doc.GetReader(0).GetDataSize());
        src.lastIndex = head.m_nSampleCount - 1;
        src.kind = CPrtGraph::PrintDataKindOf(&head);
        src.drawMode = head.m_nFunction == 1 ? kDrawEnvelope : head.m_nFunction == 2 ? kDrawEnvelopeRms : kDrawRaw;
        for (int u = 0; u < 4; ++u) src.rowStride[u] = state.rowStrides[static_cast<std::size_t>(u)];
        const PrintCallbacks cb = GetPrintCallbacks(src.kind);
        const PrintCallbacks pulseCb = GetPrintPulseCallbacks();
        const bool envelope = src.drawMode != kDrawRaw;
        int failures = 0, checked = 0;
        auto load = [&](const PrintDisplayItem& it, bool pulse, bool logic) {
            PrintChannelSlot c{it.dataOffset, logic ? it.dataOffset : it.maxOffset, it.minOffset,
                               pulse ? 0 : it.zeroCount, it.valueType, it.unitIndex, it.bitMask, it.bitShift};
            src.LoadSlot(c);
            src.logicBit = it.logicBit;
            return PrintChannelFitsRow(src, logic) && PrintChannelInData(src, logic);
        };
        // Columns of 7 samples from a sample that is not a multiple of 7.
        constexpr std::int64_t kColumn = 7;
        for (const PrintDisplayItem& it : state.logic) {
            const int lc = it.channel / 4, bit = it.channel % 4;
            if (!doc.GetReader(0).LogicSpot(lc, bit).stored) continue;
            ASSERT_TRUE(load(it, false, true)) << row.name << " logic " << it.channel;
            for (std::int64_t first = 3; first + kColumn <= head.m_nSampleCount && first < 3000; first += kColumn) {
                unsigned any = 0, all = 1;
                for (std::int64_t i = first; i < first + kColumn; ++i) {
                    const unsigned b0 = static_cast<unsigned>(doc.GetLogicBit(0, lc, bit, i, 0, 0));
                    const unsigned b1 = envelope ? static_cast<unsigned>(doc.GetLogicBit(0, lc, bit, i, 1, 0)) : b0;
                    any |= b0, all &= b1;
                    if (!envelope && cb.logicBit(&src, i) != b0 && ++failures < 8)
                        ADD_FAILURE() << row.name << " logic " << it.channel << " sample " << i;
                }
                const unsigned want = any == all ? any : 0xFFFFFFFFu;
                if (cb.logicRange(&src, first, first + kColumn - 1) != want && ++failures < 8)
                    ADD_FAILURE() << row.name << " logic " << it.channel << " column at " << first;
            }
            ++checked;
        }
        for (bool pulse : {false, true}) {
            for (const PrintDisplayItem& it : pulse ? state.pulse : state.analog) {
                const int ch = it.channel;
                const SampleSpot spot = pulse ? doc.GetReader(0).PulseSpot(ch) : doc.GetReader(0).AnalogSpot(ch);
                // A code-11 calculation channel's rows lie behind all main rows: the engine
                // rebases it, which this table does not restate.
                if (!spot.stored || (code == 11 && it.unitIndex == 1)) continue;
                ASSERT_TRUE(load(it, pulse, false)) << row.name << " channel " << ch;
                const int type = it.valueType;
                // The counts the document's readers give, as the print callbacks count them.
                auto counts = [&](std::int64_t i, int word) {
                    return PrintedCounts(doc, spot, familyB, pulse, type, ch, i, word);
                };
                const PrintCallbacks& c = pulse ? pulseCb : cb;
                for (std::int64_t first = 3; first + kColumn <= head.m_nSampleCount && first < 3000; first += kColumn) {
                    double lo = std::numeric_limits<double>::max(), hi = -lo;
                    for (std::int64_t i = first; i < first + kColumn; ++i) {
                        const double a = counts(i, 0), b = envelope ? counts(i, 1) : a;
                        lo = std::min({lo, a, b}), hi = std::max({hi, a, b});
                        if (!envelope && std::fabs(c.value(&src, i) - a) > 1e-3 * std::max(1.0, std::fabs(a)) && ++failures < 8)
                            ADD_FAILURE() << row.name << " channel " << ch << " sample " << i << ": " << c.value(&src, i)
                                          << " against " << a;
                    }
                    double mn = 0, mx = 0;
                    c.range(&src, first, first + kColumn - 1, &mn, &mx);
                    if ((std::fabs(mn - lo) > 1e-3 * std::max(1.0, std::fabs(lo)) ||
                         std::fabs(mx - hi) > 1e-3 * std::max(1.0, std::fabs(hi))) &&
                        ++failures < 8)
                        ADD_FAILURE() << row.name << " channel " << ch << " column at " << first << ": " << mn << ".." << mx
                                      << " against " << lo << ".." << hi;
                }
                ++checked;
            }
        }
        EXPECT_EQ(failures, 0) << row.name;
        EXPECT_GT(checked, 0) << row.name;
    }
}

// The gauge of each family reads the range its header states: with v the value per count
// and c the counts per division that the fixture writes, a division is c x v over the
// item's magnification, and the top and bottom lines lie D/2 divisions above and below the
// item's zero position. The numbers come from the writer's parameters, not from the view.
TEST(TraceCrossCheck, GaugeTextsReadTheHeadersRange) {
    struct GaugeRow {
        const char* name;
        std::function<wavefix::Bytes()> write;
        double perCount;    // physical value of one count
        double countsPerDiv;
    };
    const GaugeRow rows[] = {
        {"code1", [] {
             auto o = Code1("MEM");
             o.channels = {{0, "first", "V"}, {2, "second", "V"}};
             o.looks = {{0, "10V", 50, ""}, {2, "2V", 50, ""}};
             o.countsPerDiv = 3200;
             return wavefix::WriteCode1File(o);
         }, 0.0, 3200.0},  // value per count: the range over the counts per division
        {"code9", [] {
             wavefix::Code9Options o;
             o.usedAnalog = "11";
             o.dataCount = kSamples;
             o.value16 = [](int ch, std::int64_t i) { return static_cast<std::uint16_t>(32768 + 50 * ch + i % 97); };
             o.scaleA = 5;
             o.scaleB = -5 * 32768;
             o.scaleExponent = -4;
             return wavefix::WriteCode9File(o);
         }, 5e-4, 1600.0},
        {"code14", [] {
             wavefix::Code14Options o;
             o.usedAnalog = "1100";
             o.dataCount = kSamples;
             o.valuePerCount = 0.002;
             o.countsPerDiv = 2500;
             return wavefix::WriteCode14File(o);
         }, 0.002, 2500.0},
        {"code15", [] {
             wavefix::Code15Options o;
             o.dataCount = kSamples;
             o.valuePerCount = 0.00125;
             o.countsPerDiv = 3200;
             return wavefix::WriteCode15File(o);
         }, 0.00125, 3200.0},
    };
    for (const GaugeRow& row : rows) {
        SCOPED_TRACE(row.name);
        ViewHarness h;
        const std::string path = WriteFixture(std::string("gauge_") + row.name + ".MEM", row.write());
        ASSERT_TRUE(h.Open(path, 780, 600));
        CWaveView& v = h.view;
        const int D = v.GetVerticalDivisions();
        const int sheet = v.GetCurrentSheet();
        ASSERT_GE(v.GetItemCount(kAnaKind, sheet), 2);
        for (int i = 0; i < 2; ++i) {
            const DisplayItem* it = v.GetItem(kAnaKind, sheet, i);
            ASSERT_NE(it, nullptr);
            // Code 1 states a range per division ("10V", "2V") for its two channels.
            const double perDiv = row.perCount == 0.0 ? (i == 0 ? 10.0 : 2.0) : row.perCount * row.countsPerDiv;
            const double division = perDiv / it->magnification;
            const double top = division * (D / 2.0) * (1.0 - it->offset);
            const double bottom = -division * (D / 2.0) * (1.0 + it->offset);
            CString unit = v.GetLmtrDoc()->GetHead(0).GetChannelUnit(0, static_cast<int>(it->channel));
            unit.Trim();
            CString expectTop, expectBottom, expectDiv;
            v.FormatValue(expectTop, top, unit);
            v.FormatValue(expectBottom, bottom, unit);
            expectTop.Trim();
            expectBottom.Trim();
            expectDiv.Format("(%s%s/DIV)", FormatSiFixed(division, false, true, 4).GetString(), unit.GetString());
            EXPECT_EQ(std::string(v.GaugeValueText(*it, false, 0).GetString()), expectTop.GetString()) << i;
            EXPECT_EQ(std::string(v.GaugeValueText(*it, false, D).GetString()), expectBottom.GetString()) << i;
            EXPECT_EQ(std::string(v.GaugePerDivText(*it, false).GetString()), expectDiv.GetString()) << i;
            EXPECT_GT(division, 0.0) << "a channel that states its scale never reads 0 a division";
        }
    }
}

namespace {

// A preview page: A4 landscape drawn into an image at this resolution, the sheet all
// printable (no offset between page units and pixels).
constexpr int kPageDpi = 200;
constexpr int kPageWidth = 29700 * kPageDpi / 2540, kPageHeight = 21000 * kPageDpi / 2540;
// Every trace prints in this colour, which nothing else on the page takes.
constexpr COLORREF kTraceColour = RGB(255, 0, 0);

double PagePixel(double units) {
    return units * kPageDpi / 2540.0;
}

// One page of the view's detail print (the steps of its print hooks) into an image, and
// the layout record of the block that holds a channel, as the engine lays the page out.
struct PagePrint {
    CPrtGraph engine;
    WavePrintSource source;
    CPrintInfo info;
    QImage image{kPageWidth, kPageHeight, QImage::Format_RGB32};
    std::unique_ptr<PrintGraphBlock> record = std::make_unique<PrintGraphBlock>();

    PagePrint(ViewHarness& h, const PrintSettings& settings) {
        source.view = &h.view;
        engine.SetViewSource(&source);
        engine.SetSettings(settings);
    }
    ~PagePrint() { engine.OnAfterPrint(); }

    std::string Print(const CLmtrDoc& doc) {
        image.fill(Qt::white);
        info = CPrintInfo();
        info.m_bPreview = TRUE;
        engine.PrepareDC(nullptr, &info);
        CPreviewDC dc(&image, kPageDpi, CRect(0, 0, kPageWidth, kPageHeight),
                      CSize(kPageWidth, kPageHeight));
        const CWaveHeadInfo& head = doc.GetHead(0);
        engine.AttachHeader(&head);
        engine.SetDataSize(static_cast<std::int64_t>(doc.GetReader(0).GetDataSize()));
        if (!engine.BeginPrint(&dc, &info, &head, 1))
            return "begin: " + std::string(engine.GetErrorText().GetString());
        if (engine.IsTemplatePortrait())
            return "the landscape settings chose a portrait layout";
        info.m_nCurPage = 1;
        if (!engine.PrintGraph(&dc, &info, doc.GetDataBase(0, 1), nullptr))
            return "page: " + std::string(engine.GetErrorText().GetString());
        markBox = MarkBox();
        return {};
    }
    // The block whose layout holds the trace (kind 0 analog, 1 pulse) or the logic line.
    bool Layout(bool logic, int kind, int channel) {
        for (int b = 0; b < engine.GetVtGraphCount(); ++b) {
            *record = PrintGraphBlock();
            engine.InitVtBlockGauges(*record);
            int shown = 0;
            if (!engine.LayoutVtBlock(b, 1, *record, shown) || !shown)
                continue;
            engine.FitVtBlockToPage(*record);
            const PrintGraphBlock& r = *record;
            if (logic) {
                for (int i = 0; i < r.logicCount; ++i)
                    if (r.logic[static_cast<std::size_t>(i)].bit == channel)
                        return true;
            } else {
                for (int i = 0; i < r.traceCount; ++i)
                    if (r.traces[static_cast<std::size_t>(i)].kind == kind &&
                        r.traces[static_cast<std::size_t>(i)].channel == channel)
                        return true;
            }
        }
        return false;
    }
    bool Lit(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return false;
        const QRgb p = image.pixel(x, y);
        return qRed(p) == GetRValue(kTraceColour) && qGreen(p) == GetGValue(kTraceColour) &&
               qBlue(p) == GetBValue(kTraceColour);
    }
    // The trigger's time mark, drawn over the traces at the frame's corner: a yellow box with
    // a border and a letter, whose size follows the font. Its box is taken from the page: the
    // yellow pixels' bounds and the border round them (none when the yellow is not one small box).
    static bool Yellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 100; }
    QRect MarkBox() const {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (Yellow(line[x]))
                    box |= QRect(x, y, 1, 1);
        }
        box = box.adjusted(-1, -1, 1, 1);
        return box.width() <= 80 && box.height() <= 80 ? box : QRect();
    }
    bool UnderMark(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return false;
        return markBox.contains(x, y) || Yellow(image.pixel(x, y));
    }
    QRect markBox;
    // Lit (or under the mark) within a pixel across and two along the value axis.
    bool LitNear(int x, int y) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (Lit(x + dx, y + dy) || UnderMark(x + dx, y + dy))
                    return true;
        return false;
    }
};

// The page's time axis: the graph frame in pixels and the samples each pixel column holds.
struct PageColumns {
    double left = 0, right = 0, top = 0, bottom = 0; // pixels
    double t0 = 0, t1 = 0, origin = 0, step = 1;     // the frame's times, sample 0's time, interval
    int width = 0;                                   // pixel columns
    std::int64_t last = 0;                           // the last sample of the data

    PageColumns(const PrintGraphArea& a, double firstTime, double interval, std::int64_t lastSample)
        : left(PagePixel(a.frame.left)), right(PagePixel(a.frame.right)),
          top(PagePixel(a.frame.top)), bottom(PagePixel(a.frame.bottom)), t0(a.timeLeft),
          t1(a.timeRight), origin(firstTime), step(interval),
          width(static_cast<int>(std::lround(right - left)) + 1), last(lastSample) {}
    double Sample(double t) const { return (t - origin) / step; }
    double TimeAt(double column) const { return t0 + column * (t1 - t0) / width; }
    // The samples whose times lie in columns [c0, c1), at least one.
    std::pair<std::int64_t, std::int64_t> Samples(int c0, int c1) const {
        std::int64_t s0 = static_cast<std::int64_t>(std::ceil(Sample(TimeAt(c0))));
        std::int64_t s1 = static_cast<std::int64_t>(std::ceil(Sample(TimeAt(c1)))) - 1;
        s1 = std::max(s1, s0);
        return {std::max<std::int64_t>(s0, 0), std::min(s1, last)};
    }
    // A sample's x: the frame's page units are one more than its width, as the plotter maps.
    double X(std::int64_t sample) const {
        return left + (origin + sample * step - t0) / (t1 - t0) * (right - left + PagePixel(1));
    }
    int Column(int c) const { return static_cast<int>(std::lround(left)) + c; }
};

// One trace or logic line of a printed page against the document's readers, column by
// column: a column trace (many samples a pixel column, or envelope pairs) spans each
// column's extremes, a line passes through every sample; nothing lies outside the extremes
// of a column and its neighbours.
struct PageTraceCheck {
    const PagePrint& page;
    const PageColumns& cols;
    std::int64_t count;
    bool envelope;
    std::function<void(const std::string&)> fail;

    bool ColumnTrace() const { return envelope || cols.step < (cols.t1 - cols.t0) / cols.width; }
    // The samples a line's segments through column c reach: one either side.
    std::pair<std::int64_t, std::int64_t> Around(int c) const {
        return {static_cast<std::int64_t>(std::floor(cols.Sample(cols.TimeAt(c - 1)))),
                static_cast<std::int64_t>(std::ceil(cols.Sample(cols.TimeAt(c + 2))))};
    }
    bool PastData(int c) const { return cols.Sample(cols.TimeAt(c)) > count - 1; }

    // An analog or pulse trace: value(sample, word) in the raw units of the block's range,
    // rawBottom at the frame's bottom and rawTop at its top.
    void Trace(const std::function<double(std::int64_t, int)>& value, double rawBottom,
               double rawTop) const {
        const double lo = std::min(rawBottom, rawTop), hi = std::max(rawBottom, rawTop);
        auto y = [&](double u) {
            const double f = (std::clamp(u, lo, hi) - rawBottom) / (rawTop - rawBottom);
            return static_cast<int>(std::lround(cols.bottom - f * (cols.bottom - cols.top)));
        };
        // The top and bottom pixel of samples s0..s1 (both words of envelope pairs).
        auto extent = [&](std::pair<std::int64_t, std::int64_t> s) {
            double a = std::numeric_limits<double>::max(), b = -a;
            for (std::int64_t i = std::max<std::int64_t>(s.first, 0);
                 i <= std::min(s.second, count - 1); ++i)
                for (int word = 0; word < (envelope ? 2 : 1); ++word) {
                    const double u = value(i, word);
                    a = std::min(a, u), b = std::max(b, u);
                }
            return std::pair<int, int>(y(b), y(a));
        };
        const bool columns = ColumnTrace();
        for (int c = 1; c + 1 < cols.width && !PastData(c); ++c) {
            const int x = cols.Column(c);
            const auto [top, bottom] = extent(Around(c));
            for (int yy = static_cast<int>(cols.top) - 3; yy <= static_cast<int>(cols.bottom) + 3;
                 ++yy)
                if (page.Lit(x, yy) && (yy < top - 2 || yy > bottom + 2)) {
                    fail("column " + std::to_string(c) + " lit at " + std::to_string(yy) +
                         " outside " + std::to_string(top) + ".." + std::to_string(bottom));
                    break;
                }
            if (!columns)
                continue;
            const auto own = cols.Samples(c, c + 1);
            const auto [ct, cb] = extent(own);
            if (!page.LitNear(x, ct) || !page.LitNear(x, cb))
                fail("column " + std::to_string(c) + " (samples " + std::to_string(own.first) +
                     ".." + std::to_string(own.second) + ") misses " + std::to_string(ct) + ".." +
                     std::to_string(cb));
        }
        if (columns)
            return;
        const auto end = std::min(count - 1, static_cast<std::int64_t>(cols.Sample(cols.t1)));
        for (auto i = static_cast<std::int64_t>(std::ceil(cols.Sample(cols.t0))); i <= end; ++i) {
            const double x = cols.X(i);
            if (x < cols.left + 1 || x > cols.right - 1)
                continue;
            const int yy = y(value(i, 0));
            if (!page.LitNear(static_cast<int>(std::floor(x)), yy))
                fail("sample " + std::to_string(i) + " not at " + std::to_string(x) + "," +
                     std::to_string(yy));
        }
    }

    // A logic line: bitOf(sample, word) the bit, lowY and highY the pixel rows of its levels.
    // Of envelope pairs a column holds the first words' highest and the second words' lowest
    // level, as the screen reads them.
    void Logic(const std::function<int(std::int64_t, int)>& bitOf, int lowY, int highY) const {
        auto levels = [&](std::pair<std::int64_t, std::int64_t> s) {
            int any = 0, all = 1;
            for (std::int64_t i = std::max<std::int64_t>(s.first, 0);
                 i <= std::min(s.second, count - 1); ++i) {
                any |= bitOf(i, 0);
                all &= bitOf(i, envelope ? 1 : 0);
            }
            return std::pair<int, int>(std::min(all, any), std::max(all, any));
        };
        auto levelY = [&](int level) { return level ? highY : lowY; };
        const bool columns = ColumnTrace();
        for (int c = 1; c + 1 < cols.width && !PastData(c); ++c) {
            const int x = cols.Column(c);
            // A line's column holds the samples whose segments cross it.
            const auto own =
                columns
                    ? cols.Samples(c, c + 1)
                    : std::pair<std::int64_t, std::int64_t>(
                          static_cast<std::int64_t>(std::floor(cols.Sample(cols.TimeAt(c)))),
                          static_cast<std::int64_t>(std::floor(cols.Sample(cols.TimeAt(c + 1)))));
            const auto [low, high] = levels(own);
            for (int level = low; level <= high; ++level)
                if (!page.LitNear(x, levelY(level)))
                    fail("column " + std::to_string(c) + " (samples " + std::to_string(own.first) +
                         ".." + std::to_string(own.second) + ") misses level " +
                         std::to_string(level));
            // Where this column and its neighbours hold one level, the other is dark (a
            // column trace's columns each, a line's samples either side).
            int solid = -1;
            if (columns) {
                for (int k = c - 1; k <= c + 1 && solid != -2; ++k) {
                    const auto [kLow, kHigh] = levels(cols.Samples(k, k + 1));
                    solid = kLow != kHigh || (k > c - 1 && kLow != solid) ? -2 : kLow;
                }
            } else {
                const auto [nLow, nHigh] = levels(Around(c));
                solid = nLow == nHigh ? nLow : -2;
            }
            const int other = levelY(1 - solid);
            if (solid >= 0 &&
                (page.Lit(x, other - 1) || page.Lit(x, other) || page.Lit(x, other + 1)))
                fail("column " + std::to_string(c) + " shows level " + std::to_string(1 - solid));
        }
    }
};

} // namespace

// The printed page draws what the file holds: for every family, every channel kind and three
// spans of a page (the whole recording, the view's compressed section scrolled to the end of
// a shifted range, its zoomed-in section from a sample in the middle), each pixel column of
// each trace on a preview page against the document's readers for that column's samples,
// placed by the frame and raw range of the block as the engine laid the page out. Each
// analog and pulse channel prints alone, each logic channel's four lines together.
TEST(TraceCrossCheck, PrintedPageTracesDrawWhatTheReadersRead) {
    struct PageCase {
        const char* name;
        int section;         // 1 the whole data, 0 the view's visible section
        int zoom;            // view zoom steps from the default; -1 a compressed step
        std::int64_t start;  // display range start
        std::int64_t scroll; // view scroll position; -1 the end
    };
    const PageCase cases[] = {
        {"whole", 1, 0, 0, 0}, {"compressed-end", 0, -1, 7, -1}, {"zoomed-in", 0, 2, 0, 4321}};
    PrintSettings settings;
    settings.Portrait = 0;
    settings.Fit1Page = 1;
    settings.FixedWidthColor = 1;
    std::fill(std::begin(settings.Wave), std::end(settings.Wave), kTraceColour);
    std::fill(std::begin(settings.PulseWave), std::end(settings.PulseWave), kTraceColour);
    std::fill(std::begin(settings.LogicWave), std::end(settings.LogicWave), kTraceColour);
    settings.AnalogChMarker = settings.PulseChMarker = settings.LogicChMarker = 0;
    settings.MarkerValue = 0;
    settings.ChInfo = 0; // its colour boxes lie in the frame
    settings.GaugeObeyWaveColor = 0;
    for (const FamilyRow& row : Families()) {
        ViewHarness h;
        ASSERT_TRUE(OpenRow(h, row, "xq_"));
        CWaveView& v = h.view;
        const CLmtrDoc& doc = h.doc;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const CSampleReader& reader = doc.GetReader(0);
        const bool familyB = IsFamilyB(head);
        const bool envelope = head.m_nFunction == 1 || head.m_nFunction == 2;
        const std::int64_t count = head.m_nSampleCount;
        const lm::wave::TimeZoomTable& t = v.GetZoomTable();
        const int sheet = v.GetCurrentSheet();
        int checked = 0;
        for (const PageCase& pc : cases) {
            int zoom = std::min(t.upper, t.defaultIndex + pc.zoom);
            if (pc.zoom < 0)
                for (int k = t.defaultIndex - 1; k >= t.lower; --k)
                    if (t.At(k).n >= 5 && t.At(k).n <= 20)
                        zoom = k;
            v.SetDisplayRange(pc.start, count - 1, true, false);
            v.SetTimeZoom(zoom, -1, false);
            v.SetTimeScrollPos(pc.scroll < 0 ? count : pc.scroll, -1, 0);
            PrintSettings s = settings;
            s.PrtSection = pc.section;
            // The samples the page spans, from the view.
            const std::int64_t first = pc.section == 1 ? pc.start : v.GetFirstVisibleSample();
            const std::int64_t last = pc.section == 1 ? count - 1 : v.GetLastVisibleSample();
            std::string where;
            int failures = 0;
            auto fail = [&](const std::string& what) {
                if (++failures <= 8)
                    ADD_FAILURE() << where << ": " << what;
            };
            auto save = [&](const PagePrint& page, const std::string& what) {
                const std::string name =
                    "print-xc-" + std::string(row.name) + "-" + pc.name + "-" + what + ".png";
                page.image.save(QString::fromStdString(OutputPath(name.c_str())));
            };
            auto print = [&](PagePrint& page) {
                const std::string error = page.Print(doc);
                if (!error.empty())
                    fail(error);
                return error.empty();
            };
            // The block of the trace or line on the page; the page's frame runs from the
            // first sample the view's range gives to the last.
            auto layout = [&](PagePrint& page, bool logic, int kind,
                              int channel) -> std::optional<PageColumns> {
                if (!page.Layout(logic, kind, channel)) {
                    fail("not on the page");
                    return std::nullopt;
                }
                const PrintGraphBlock& r = *page.record;
                const PageColumns cols =
                    logic ? PageColumns(r.logicArea, r.logicFirstSampleTime, r.logicSampleInterval,
                                        count - 1)
                          : PageColumns(r.area, r.firstSampleTime, r.sampleInterval, count - 1);
                const double a = cols.Sample(cols.t0), b = cols.Sample(cols.t1);
                if (std::fabs(a - first) > 1e-6 || std::fabs(b - last) > 1e-6)
                    fail("the page spans samples " + std::to_string(a) + ".." + std::to_string(b) +
                         ", the view " + std::to_string(first) + ".." + std::to_string(last));
                return cols;
            };
            // Analog and pulse channels, one to a page.
            bool saved = false;
            for (int kind : {kAnaKind, kPlsKind}) {
                for (int n = 0; n < v.GetItemCount(kind, sheet); ++n) {
                    const DisplayItem* it = v.GetItem(kind, sheet, n);
                    if (!it || (kind != kPlsKind && !it->inUse))
                        continue;
                    const bool pulse = kind == kPlsKind;
                    const int ch = static_cast<int>(it->channel);
                    const SampleSpot spot = pulse ? reader.PulseSpot(ch) : reader.AnalogSpot(ch);
                    if (!spot.stored)
                        continue;
                    v.ShowAllChannels(false, true, true, true, false);
                    v.ShowChannelAt(kind, n, true, false);
                    const std::string what = (pulse ? "pulse" : "analog") + std::to_string(ch);
                    where = std::string(row.name) + " " + pc.name + " " + what;
                    const int before = failures;
                    PagePrint page(h, s);
                    if (!print(page))
                        continue;
                    const auto cols = layout(page, false, pulse ? 1 : 0, ch);
                    if (!cols)
                        continue;
                    const PrintGraphBlock& r = *page.record;
                    for (int i = 0; i < r.traceCount; ++i) {
                        const PrintTraceEntry& e = r.traces[static_cast<std::size_t>(i)];
                        if (e.channel != ch || e.kind != (pulse ? 1 : 0))
                            continue;
                        const int type = it->sampleType;
                        PageTraceCheck{page, *cols, count, envelope, fail}.Trace(
                            [&](std::int64_t k, int word) {
                                return PrintedCounts(doc, spot, familyB, pulse, type, ch, k, word);
                            },
                            e.rawBottom, e.rawTop);
                    }
                    if (failures > before || (!saved && pc.section == 1))
                        save(page, (failures > before ? "failed-" : "") + what);
                    saved = true;
                    ++checked;
                }
            }
            // The logic lines, a logic channel's four to a page (the view may place two
            // channels on one row).
            std::map<int, std::vector<std::pair<int, int>>> groups; // logic channel: (item, key)
            for (int n = 0; n < v.GetItemCount(kLogKind, sheet); ++n) {
                const DisplayItem* it = v.GetItem(kLogKind, sheet, n);
                if (!it || !it->inUse)
                    continue;
                const int key = static_cast<int>(it->channel);
                if (reader.LogicSpot(key / 4, key % 4).stored)
                    groups[key / 4].push_back({n, key});
            }
            for (const auto& [group, bits] : groups) {
                v.ShowAllChannels(false, true, true, true, false);
                for (const auto& b : bits)
                    v.ShowChannelAt(kLogKind, b.first, true, false);
                where = std::string(row.name) + " " + pc.name + " logic " + std::to_string(group);
                PagePrint page(h, s);
                if (!print(page))
                    continue;
                const int before = failures;
                for (const auto& item : bits) {
                    const int key = item.second;
                    where = std::string(row.name) + " " + pc.name + " logic " + std::to_string(key);
                    const auto cols = layout(page, true, 0, key);
                    if (!cols)
                        continue;
                    const PrintGraphBlock& r = *page.record;
                    for (int i = 0; i < r.logicCount; ++i) {
                        const PrintLogicEntry& e = r.logic[static_cast<std::size_t>(i)];
                        if (e.bit != key)
                            continue;
                        const int low = r.logicArea.frame.top + e.baseline;
                        PageTraceCheck{page, *cols, count, envelope, fail}.Logic(
                            [&doc, key](std::int64_t k, int word) {
                                return doc.GetLogicBit(0, key / 4, key % 4, k, word, 0);
                            },
                            static_cast<int>(std::lround(PagePixel(low))),
                            static_cast<int>(std::lround(PagePixel(low - e.height))));
                    }
                    ++checked;
                }
                if (failures > before || (pc.zoom > 0 && group == groups.begin()->first))
                    save(page,
                         (failures > before ? "failed-logic" : "logic") + std::to_string(group));
            }
        }
        EXPECT_GT(checked, 0) << row.name;
    }
}
