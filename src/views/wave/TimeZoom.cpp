/*
 * Builds the time-zoom and vertical-division tables and steps through them. MakeTimeZoomTable lays
 * a family's n:1 steps, then its 1:d steps, into fixed slots, and InitialTimeMag, At and
 * StepTimeZoom pick and move an index among them. The other functions are 64-bit integer
 * arithmetic: screen width in samples, scroll-origin limits, and the mapping of a sample range
 * onto an int scroll bar.
 */
#include "views/wave/TimeZoom.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace lm::wave {
namespace {

struct FamilyRow {
    std::vector<std::int32_t> n;  // descending to 1 (the 1:1 slot)
    std::vector<std::int32_t> d;  // after 1:1
};

const FamilyRow& RowOf(int family) {
    static const FamilyRow f0{{200, 100, 50, 20, 10, 5, 2, 1}, {2, 5, 10}};
    static const FamilyRow f1{{1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}, {2, 4, 8, 16}};
    static const FamilyRow f3{{50000, 25000, 10000, 5000, 2500, 1000, 500, 250, 100, 50, 25, 10, 5, 2, 1},
                              {2, 5, 10, 20}};
    static const FamilyRow f4{{10000, 5000, 2500, 1000, 500, 250, 100, 50, 25, 10, 5, 2, 1}, {2, 5, 10, 20}};
    static const FamilyRow f7{{10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}, {2, 5, 10, 20}};
    static const FamilyRow f15{{5000, 2500, 1000, 500, 250, 100, 50, 25, 10, 5, 2, 1}, {2, 5, 10, 20}};
    static const FamilyRow f6{{500000, 250000, 100000, 50000, 25000, 10000, 5000, 2500, 1000, 500, 250, 100, 50,
                               25, 10, 5, 2, 1},
                              {2, 5, 10, 20}};
    switch (family) {
    case 0: return f0;
    case 1: case 2: return f1;
    case 3: case 5: return f3;
    case 4: return f4;
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: return f7;
    case 15: return f15;
    default: return f6;  // 6, 14, 16 to 19 and anything unknown
    }
}

}  // namespace

ZoomStep TimeZoomTable::At(int k) const {
    if (k < 0 || k >= kSlots) return {};
    ZoomStep z = slot[static_cast<std::size_t>(k)];
    if (z.n <= 0) z.n = 1;
    if (z.d <= 0) z.d = 1;
    return z;
}

int PixelsPerDivision(int family) { return family >= 0 && family <= 2 ? 16 : 20; }

TimeZoomTable MakeTimeZoomTable(int family, bool noExpansion) {
    const FamilyRow& r = RowOf(family);
    TimeZoomTable t;
    int k = 0;
    // Family 0 gives n steps in slots 0..7 and d steps in slots 8..10, with default 7 and upper 10
    // (or 7 with noExpansion). Slots past k stay {0, 0}, which At reads as 1:1.
    for (std::int32_t n : r.n) t.slot[static_cast<std::size_t>(k++)] = {n, 1};
    for (std::int32_t d : r.d) t.slot[static_cast<std::size_t>(k++)] = {1, d};
    t.defaultIndex = static_cast<int>(r.n.size()) - 1;
    t.lower = 0;
    t.upper = noExpansion ? t.defaultIndex : k - 1;
    return t;
}

int InitialTimeMag(int family, std::int64_t samples, std::int64_t pixels, const TimeZoomTable& t) {
    static const std::int64_t kRatios[22][2] = {
        {100000, 1}, {50000, 1}, {20000, 1}, {10000, 1}, {5000, 1}, {2000, 1}, {1000, 1}, {500, 1},
        {200, 1},    {100, 1},   {50, 1},    {20, 1},    {10, 1},   {5, 1},    {2, 1},    {1, 1},
        {1, 2},      {1, 5},     {1, 10},    {1, 25},    {1, 50},   {1, 100}};
    int p = -1;
    for (int i = 0; i < 22; ++i)
        if (kRatios[i][0] == samples && kRatios[i][1] == pixels) p = i;
    int k = -1;
    if (p >= 0) {
        // p is the ratio's index in kRatios and is shifted by a per-family offset. Families 10 and
        // 11 take slot 10 for any listed ratio, and other families keep k = -1, which falls back
        // to the default. For example, family 15 with 1:1 (p = 15) gives 9.
        switch (family) {
        case 3: case 5: k = p - 3; break;
        case 4: k = p - 5; break;
        case 6: case 14: case 16: case 17: case 18: case 19: k = p; break;
        case 10: case 11: k = 10; break;
        case 15: k = p - 6; break;
        default: break;
        }
    }
    return k >= t.lower && k <= t.upper ? k : t.defaultIndex;
}

std::array<int, 3> GridSubdivisions(int divisions, bool wide, bool code14) {
    if (code14) return GridSubdivisions(10, false, false);
    static const double kSplit[3] = {1.0, 2.5, 4.0};
    std::array<int, 3> out{};
    for (int k = 0; k < 3; ++k) {
        // 10 divisions give 10 -> 8, 4 and 2, so {8, 4, 2}. 20 divisions give 20, 8 and 5 -> 4,
        // capped to {16, 8, 4} when wide or {8, 8, 4} otherwise.
        int v = std::max(1, static_cast<int>(divisions / kSplit[k]));
        if (v > 4) v -= v % 4;
        else if (v > 2) v -= v % 2;
        out[static_cast<std::size_t>(k)] = std::min(v, wide ? 16 : 8);
    }
    return out;
}

VoltDivTable MakeVoltDivTable() {
    static const int kDiv[11] = {200, 150, 100, 50, 40, 30, 20, 10, 5, 4, 2};
    static const int kSecond[11] = {50, 50, 20, 10, 10, 5, 5, 5, 100, 100, 100};
    static const int kFourth[11] = {10, 10, 4, 2, 1, 1, 1, 1, 1, 1, 1};
    VoltDivTable t;
    for (int i = 0; i < 11; ++i) t[static_cast<std::size_t>(i)] = {kDiv[i], kSecond[i], 0, kFourth[i]};
    return t;
}

void OverwriteVoltDivTable(VoltDivTable& t, int base, int n) {
    if (n == 0 || base < 0 || base > 10) return;
    // The base entry's period is read before the base entry is overwritten, and it serves all
    // three entries. With base 9 and n = 10, only entries 9 and 10 are written: 10 divisions with
    // offset 5, then 5 with offset 2.
    const int period = std::max(1, t[static_cast<std::size_t>(base)].emphasisPeriod);
    const int divs[3] = {n, n / 2, n / 4};
    for (int i = 0; i < 3 && base + i <= 10; ++i) {
        VoltDivEntry& e = t[static_cast<std::size_t>(base + i)];
        // A header count below 4 would leave 0 divisions to divide by.
        e.divisions = std::max(1, divs[i]);
        e.emphasisOffset = (e.divisions % period) / 2;
    }
}

int DefaultVoltMag(int family, int graphCount) {
    const int g = std::clamp(graphCount, 1, 16);
    // For example, 5 graphs fall in column 2, which gives 8 in every table.
    const int col = g == 1 ? 0 : g <= 3 ? 1 : g <= 7 ? 2 : g == 8 ? 3 : g <= 11 ? 4 : g == 12 ? 5 : 6;
    static const int kA[7] = {7, 7, 8, 9, 9, 9, 10};   // 0, 1, 2, 4, 7, 12, 13, 15, 17
    static const int k3[7] = {6, 7, 8, 8, 9, 9, 10};   // 3
    static const int kB[7] = {6, 7, 8, 9, 9, 9, 10};   // 5, 6, 8, 9, 10, 11, 14
    static const int kC[7] = {6, 7, 8, 9, 9, 10, 10};  // 16, 18, 19
    switch (family) {
    case 3: return k3[col];
    case 5: case 6: case 8: case 9: case 10: case 11: case 14: return kB[col];
    case 16: case 18: case 19: return kC[col];
    default: return kA[col];
    }
}

std::int64_t ScreenSamples(int divisions, int pixelsPerDivision, ZoomStep z) {
    const std::int64_t n = z.n > 0 ? z.n : 1, d = z.d > 0 ? z.d : 1;
    // 10 divisions of 20 px at n = 5, d = 1 give 201 x 5 = 1005 samples.
    return (std::int64_t{divisions} * pixelsPerDivision + 1) * n / d;
}

std::int64_t OriginKeeping(std::int64_t keep, std::int64_t origin, std::int64_t count, std::int64_t screen) {
    if (keep < 0 || keep > count - 1) return std::max<std::int64_t>(0, origin);
    // Centres keep, ends the screen before the last sample, then floors at 0, which wins when the
    // data is shorter than a screen. Count 1000, screen 201 and keep 950 give 850, limited to 798.
    std::int64_t o = keep - screen / 2;
    o = std::min(o, count - screen - 1);
    return std::max<std::int64_t>(0, o);  // the lower limit wins
}

std::int64_t ClampScrollOrigin(std::int64_t origin, std::int64_t count, std::int64_t screen, std::int64_t n,
                               bool toEnd) {
    if (n <= 0) n = 1;
    const std::int64_t rest = count - screen;
    if (toEnd) return count > screen ? std::max<std::int64_t>(rest - 1, 0) : 0;
    if (count < screen) return 0;
    // The rest is rounded up to a multiple of n, and an origin past it falls back one step below.
    // Count 1000, screen 201 and n 5 give limit 800, so origin 900 becomes 795.
    const std::int64_t limit = (rest + n - 1) / n * n;
    if (origin >= 0 && origin <= limit) return origin;
    return std::max<std::int64_t>(0, limit - n);
}

ZoomStepResult StepTimeZoom(int index, int lower, int upper, bool in, bool stop) {
    if (in && index < upper) return {true, index + 1};
    if (!in && index > lower) return {true, index - 1};
    return {!stop, index};
}

TimeScrollBarState MakeTimeScrollBar(std::int64_t count, std::int64_t origin, int divisions, int pixelsPerDivision,
                                     ZoomStep z) {
    TimeScrollBarState s;
    const std::int64_t n = z.n > 0 ? z.n : 1, d = z.d > 0 ? z.d : 1;
    const std::int64_t width = std::int64_t{divisions} * pixelsPerDivision;
    if (count < 2 || (count - 1) / n * d <= width + 1) return s;
    s.active = true;
    // Positions run to count - 2. Count 5e9 gives unit 3 and a range of 1,666,666,666.
    const std::int64_t rangeMax = count - 2;
    const std::int64_t page = width * n / d;
    // The bar's integer range takes rangeMax / unit steps.
    s.unit = rangeMax / INT_MAX + 1;
    s.rangeMax = static_cast<int>(rangeMax / s.unit);
    s.page = static_cast<int>(std::min<std::int64_t>(page / s.unit, INT_MAX));
    s.pos = static_cast<int>(std::clamp<std::int64_t>(origin / s.unit, 0, s.rangeMax));
    return s;
}

std::int64_t ScrollBarToOrigin(const TimeScrollBarState& s, int pos) {
    // A negative pos reads as 0. Origins return as multiples of unit: with unit 3, origin 10 maps
    // to pos 3 and back to 9.
    return std::int64_t{std::max(0, pos)} * s.unit;
}

}  // namespace lm::wave
