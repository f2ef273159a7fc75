#pragma once
// Zoom and scroll arithmetic of the time-axis view: the time-zoom table of each model
// family (n samples over d pixels per step), the vertical division table ("VoltMag"), the
// screen width in samples, the scroll origin's limits and the time scroll bar's values.
// Plain functions over plain values: the view holds the state, these compute it. Every
// sample position and every product of positions, ratios and pixels is 64-bit.
#include <array>
#include <cstdint>

namespace lm::wave {

struct ZoomStep {
    std::int32_t n = 1;  // samples per step
    std::int32_t d = 1;  // pixels per step
};

struct TimeZoomTable {
    static constexpr int kSlots = 32;
    std::array<ZoomStep, kSlots> slot{};
    int lower = 0;
    int upper = 0;
    int defaultIndex = 0;  // the 1:1 slot
    // Step k, with a slot index outside the table or a zero n or d read as 1.
    ZoomStep At(int k) const;
    // The first numerator: two views with the same one share their sampling.
    std::int32_t FirstN() const { return slot[0].n; }
};

// Pixels per horizontal division: 16 for families 0 to 2, 20 for the others.
int PixelsPerDivision(int modelFamily);
// The family's table; noExpansion (the header flag) stops zooming in at 1:1.
TimeZoomTable MakeTimeZoomTable(int modelFamily, bool noExpansion);
// The initial index from the header's display ratio (samples : pixels), by family;
// the family default when the ratio is not one of the known steps or the result is
// outside the table.
int InitialTimeMag(int modelFamily, std::int64_t samples, std::int64_t pixels, const TimeZoomTable& t);

// The vertical division table: per "VoltMag" index 0..10 the divisions of one graph and
// three companion values of the grid (line spacing, offset, auxiliary period).
struct VoltDivEntry {
    int divisions = 1;
    int emphasisPeriod = 1;
    int emphasisOffset = 0;
    int auxPeriod = 1;
};
using VoltDivTable = std::array<VoltDivEntry, 11>;
VoltDivTable MakeVoltDivTable();
// The per-file overwrite of three entries from the base index: N, N / 2, N / 4 divisions
// (at least 1 each), offsets (divisions mod the base's period) / 2.
void OverwriteVoltDivTable(VoltDivTable& t, int baseIndex, int headerDivisions);
// Default "VoltMag" index by family and graph count (1..16; others clamp).
int DefaultVoltMag(int modelFamily, int graphCount);
// The three grid subdivisions of a graph from the divisions of its default "VoltMag"
// index: divisions / 1, / 2.5 and / 4, each at least 1, taken down to a multiple of 4 above
// 4 and of 2 above 2, at most 16 with the wide flag (codes 11 and 15) else 8. Code 14 has
// fixed subdivisions, those of a 10-division graph.
std::array<int, 3> GridSubdivisions(int divisions, bool wide, bool code14);

// Samples one screen shows: (divisions x pixels per division + 1) x n / d.
std::int64_t ScreenSamples(int divisions, int pixelsPerDivision, ZoomStep z);
// SetTimeZoom's origin for a sample to keep centred (keep outside 0 .. count - 1 keeps
// the origin); never negative.
std::int64_t OriginKeeping(std::int64_t keep, std::int64_t origin, std::int64_t count, std::int64_t screen);
// The scroll origin limited to the data: toEnd puts the last screen on view. Never
// negative, also when the count equals the screen width.
std::int64_t ClampScrollOrigin(std::int64_t origin, std::int64_t count, std::int64_t screen, std::int64_t n,
                               bool toEnd);

// Zoom stepping: in raises the index while below the upper bound, out lowers it while
// above the lower bound. At a bound: no step; `zoomed` is false only with stop.
struct ZoomStepResult {
    bool zoomed = false;
    int index = 0;
};
ZoomStepResult StepTimeZoom(int index, int lower, int upper, bool in, bool stop);

// The time scroll bar's values. The bar's range is an int: a count beyond it is mapped
// onto the range, and positions map back through ScrollBarToOrigin.
struct TimeScrollBarState {
    bool active = false;
    int rangeMax = 0;  // 0 .. rangeMax
    int page = 0;
    int pos = 0;
    std::int64_t unit = 1;  // samples per scroll-bar unit
};
TimeScrollBarState MakeTimeScrollBar(std::int64_t count, std::int64_t origin, int divisions, int pixelsPerDivision,
                                     ZoomStep z);
std::int64_t ScrollBarToOrigin(const TimeScrollBarState& s, int pos);

}  // namespace lm::wave
