// What the time-axis view draws against what the file holds, for every family of fixture
// files: each channel is drawn alone and every pixel column of its trace is compared with
// the document's own readers (GetValue, GetPulseValue, GetLogicBit) for that column's
// samples, mapped by the channel's vertical scale; the printed traces' sample callbacks are
// held to the same readers. The readers are checked against the fixture generator first
// (logic bits), since they are the reference here.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"
#include "print/engine/PrintSampleSource.h"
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
             wavefix::Code14Options o;
             o.dataCount = kSamples;
             o.wideChannels = {256, 264};
             o.pulses = {wavefix::Code14Options::Pulse{}};
             return wavefix::WriteCode14File(o);
         }},
        {"code15", [] {
             wavefix::Code15Options o;
             o.dataCount = kSamples;
             o.wideChannels = {8, 256};
             return wavefix::WriteCode15File(o);
         }},
        {"combined", [] {
             wavefix::CombinedOptions o;
             o.dataCount = kSamples;
             o.usedLogic = {"1", "1"};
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

}  // namespace

// The reference: the document's logic reader gives the generator's bits for the code-1
// fixture (ordinal packing: the third logic channel is the second stored one).
TEST(TraceCrossCheck, LogicReaderAgreesWithTheGenerator) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("xc_logic.MEM", wavefix::WriteCode1File(Code1("MEM"))), 900, 600));
    const int stored[] = {0, 2, 3};
    for (int ch : stored)
        for (std::int64_t i = 0; i < 64; ++i)
            for (int b = 0; b < 4; ++b)
                ASSERT_EQ(h.doc.GetLogicBit(0, ch, b, i, 0, 0), (wavefix::LogicNibble(ch, i) >> (3 - b)) & 1)
                    << "logic " << ch << " bit " << b << " sample " << i;
}

TEST(TraceCrossCheck, EveryFamilyEveryKindEveryZoom) {
    for (const FamilyRow& row : Families()) {
        ViewHarness h;
        const std::string path = WriteFixture(std::string("xc_") + row.name + ".MEM", row.write());
        ASSERT_TRUE(h.Open(path, 780, 600)) << row.name;
        CWaveView& v = h.view;
        const CLmtrDoc& doc = h.doc;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const bool familyB = head.m_nDataFormat == 9 || head.m_nDataFormat == 11 || head.m_nDataFormat == 13 ||
                             head.m_nDataFormat == 14 || head.m_nDataFormat == 15;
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
        const std::string path = WriteFixture(std::string("xp_") + row.name + ".MEM", row.write());
        ASSERT_TRUE(h.Open(path, 780, 600)) << row.name;
        const CLmtrDoc& doc = h.doc;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const int code = static_cast<int>(head.m_nDataFormat);
        const bool familyB = code == 9 || code == 11 || code == 13 || code == 14 || code == 15;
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
                auto counts = [&](std::int64_t i, int word) -> double {
                    if (pulse) return doc.GetPulseRaw(0, ch, i, word, 0);
                    if (familyB && type == 4) return doc.GetFloatRaw(0, ch, i, word, 0);
                    if (familyB && (type == 3 || type == 6)) return doc.GetRaw32(0, ch, i, word, 0);
                    const WORD raw = doc.GetAnalogRaw(0, ch, i, word, 0, !spot.rawBase, false);
                    return familyB ? double(raw) : double(static_cast<std::int16_t>(raw));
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
