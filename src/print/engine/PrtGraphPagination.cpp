// Pagination of time-axis prints: samples per division, COMBINE chains, the division span
// of each block on each page, the value-gauge area that narrows a block, and the page
// count. Positions and counts are 64-bit.
#include <algorithm>
#include <climits>
#include <cmath>

#include "header/WaveHeadInfo.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/TemplateText.h"

namespace {
constexpr const char* kVt = "VTGRAPH";

// Number of divisions a width holds at 1000 units each. With five-division steps the count is
// rounded down to a multiple of 5, so a width of 12345 gives 10 rather than 12.
std::int64_t Usable(std::int64_t width, bool fives) {
    if (width <= 0)
        return 0;
    return fives ? 5 * (width / 5000) : width / 1000;
}

// The stepped samples-per-division sequence: multipliers 2 to 19 of each power of ten;
// from 40 on (20 and 30 left out) for paired-sample recordings.
std::int64_t NextStep(std::int64_t s) {
    // p is the power of ten that keeps s below 20p, so 19 steps to 20, 20 steps to 30, and 190
    // steps to 200.
    std::int64_t p = 1;
    while (s >= 20 * p)
        p *= 10;
    return s + p;
}
} // namespace

// Sets samples per division from the view magnification when block < 0, or else from the fit for
// the block's chain. It then pads the start so the print origin falls on a whole unit and counts
// the divisions the padded range spans. It returns false only when the fit fails.
bool CPrtGraph::CalcPagination(int block) {
    bool exact = false;
    double factor = 1.0;
    if (block < 0) {
        const PrintViewState* v = GetMainActiveWaveView();
        factor = v ? v->magnificationRatio * 5.0 : 1.0;
    } else {
        factor = CalcFitFactor(block, exact);
        if (factor < 0)
            return false;
    }
    m_fitExact = exact;
    Pagination& p = m_pagination;
    const int ppd = GetPointsPerDivision();
    // A zero, negative or non-finite factor falls back to one sample per point. The clamp below
    // keeps the conversion to int64 defined.
    double spd = factor > 0 && std::isfinite(factor) ? ppd / factor : ppd;
    if (!(spd < 4e18))
        spd = 4e18;
    p.samplesPerDivision = static_cast<std::int64_t>(spd);
    if (p.samplesPerDivision < 1)
        p.samplesPerDivision = 1;
    const int t = m_job->PrtTemplate;
    std::int64_t unit = p.samplesPerDivision;
    if (!(t >= 0 && t <= 4) && !exact && UseFiveDivisionSteps() && unit <= INT64_MAX / 5)
        unit *= 5;
    const std::int64_t s = GetPrintStartOffset();
    // Example with unit 5: start 7 gets padding 3 and origin 10, and start -7 gets padding 2 and
    // origin -5. Both origins are multiples of 5.
    if (s > 0 && s % unit != 0)
        p.startPadding = unit - s % unit;
    else if (s < 0)
        p.startPadding = (-s) % unit;
    else
        p.startPadding = 0;
    p.lastPaddedSample = GetPrintSampleCount() - 1 + p.startPadding;
    p.printOrigin = p.startPadding + s;
    // Ceiling division: lastPaddedSample 102 at 10 samples per division gives (101 + 10) / 10 = 11
    // divisions.
    p.totalDivisions = (p.lastPaddedSample - 1 + p.samplesPerDivision) / p.samplesPerDivision;
    m_paginated = true;
    return true;
}

// Picks the smallest step of the stepped sequence that spreads the samples over the chain's
// divisions, starting at 40 for function codes 1 and 2. Example: 1001 samples over 10 divisions
// need 100 per division, giving a step of 100. When the start offset is not a multiple of the
// step, templates outside 0 to 4 with 6 or more divisions retry with 4 fewer divisions; otherwise
// exact is set. Returns points per division over the step, or -1 when the chain has no divisions.
double CPrtGraph::CalcFitFactor(int block, bool& exact) {
    exact = false;
    int d = ChainDivisions(block, true);
    if (d < 1)
        return -1;
    const bool paired = m_header && (m_header->GetFunctionCode() == 1 || m_header->GetFunctionCode() == 2);
    const std::int64_t count = std::max<std::int64_t>(GetPrintSampleCount(), 1);
    const std::int64_t start = GetPrintStartOffset();
    auto choose = [&](int divisions) {
        const std::int64_t need = divisions > 0 ? (count - 1 + divisions - 1) / divisions : count;
        std::int64_t step = paired ? 40 : 2;
        // The bound stops the loop before NextStep could overflow int64.
        while (step < need && step < INT64_MAX / 20)
            step = NextStep(step);
        return step;
    };
    std::int64_t step = choose(d);
    if (start % step != 0) {
        if (!(m_job->PrtTemplate >= 0 && m_job->PrtTemplate <= 4) && d >= 6)
            step = choose(d - 4);
        else
            exact = true;
    }
    return static_cast<double>(GetPointsPerDivision()) / static_cast<double>(step);
}

// Blocks combined onto one root continue each other's division numbering. The last such block at
// or after this one therefore ends at the chain's highest division index, and one more is the
// chain's division count.
int CPrtGraph::ChainDivisions(int block, bool firstPage) {
    const int root = GetCombineRoot(block);
    if (root < 0)
        return -1;
    int last = block;
    for (int b = block; b < m_vtGraphCount; ++b)
        if (GetCombineRoot(b) == root)
            last = b;
    int first = 0, end = 0;
    if (!CalcBlockDivisions(last, firstPage, first, end))
        return -1;
    return end + 1;
}

// Gives the division indexes a block covers on a first or later page. A COMBINE block starts right
// after its target's last division; for example, target divisions 0 to 9 and a 5000-wide frame
// without fives give 10 to 14. Any other block uses its width less the widest gauge area among the
// blocks that share its frame root.
bool CPrtGraph::CalcBlockDivisions(int block, bool firstPage, int& first, int& last) {
    first = last = 0;
    if (GetCombineRoot(block) < 0)
        return false;
    const RECT frame = GetTemplateFrame(kVt, block);
    const std::int64_t w = frame.right - frame.left;
    const bool fives = UseFiveDivisionSteps();
    const std::string combine = GetTemplateBlockItem(kVt, block, "COMBINE");
    if (!combine.empty()) {
        const int m = ParseCombineTarget(combine);
        int mf = 0, ml = 0;
        if (m < 0 || !CalcBlockDivisions(m, firstPage, mf, ml))
            return false;
        const std::int64_t n = Usable(w, fives);
        if (n < 1 || ml + n > INT_MAX)
            return false;
        first = ml + 1;
        last = static_cast<int>(first + n - 1);
        return true;
    }
    const int root = GetFrameRoot(block);
    auto gaugeArea = [&]() {
        int g = 0;
        for (int b = 0; b < m_vtGraphCount; ++b)
            if (b == block || (root >= 0 && GetFrameRoot(b) == root))
                g = std::max(g, GetVGaugeAreaWidth(b, firstPage));
        return g;
    };
    int g = gaugeArea();
    std::int64_t n = Usable(w - g, fives);
    // A frame too narrow for its gauges lowers the job's gauge count step by step.
    while (n < 1) {
        if (g == 0)
            return false;
        // This lowers MaxVGaugeCount in the job itself, so later layouts see the smaller count,
        // and the changed limit invalidates the cached gauge slots. At zero or below, the count is
        // reset to 1 and the block fails.
        if (m_job->MaxVGaugeCount <= 0) {
            m_job->MaxVGaugeCount = 1;
            return false;
        }
        --m_job->MaxVGaugeCount;
        g = gaugeArea();
        n = Usable(w - g, fives);
    }
    if (n > INT_MAX)
        return false;
    last = static_cast<int>(n - 1);
    return true;
}

// Page 1 starts at offset 0, page 2 after the first page's chain divisions c1, and page k after c1
// + (k - 2) * c2. For example, c1 = 10 and c2 = 12 put page 3 at offset 22.
bool CPrtGraph::CalcBlockPageRange(int block, int page, int& first, int& last) {
    first = last = 0;
    const int c1 = ChainDivisions(block, true);
    const int c2 = page > 1 ? ChainDivisions(block, false) : 1;
    if (c1 < 1 || c2 < 1)
        return false;
    int f = 0, l = 0;
    if (!CalcBlockDivisions(block, page == 1, f, l))
        return false;
    const std::int64_t offset = page == 1 ? 0 : page == 2 ? c1 : c1 + static_cast<std::int64_t>(page - 2) * c2;
    if (offset + l > INT_MAX)
        return false;
    first = static_cast<int>(f + offset);
    last = static_cast<int>(l + offset);
    return true;
}

// Width to the left of a block's plot taken by channel info and value gauges. It uses a per-block
// gauge layout cached separately for first and later pages and rebuilt when MaxVGaugeCount
// changes. With flag 0x100 clear, the first gauge sets the width, with a fixed width of 3000 for
// templates 0 to 4; otherwise the last gauge sets it.
int CPrtGraph::GetVGaugeAreaWidth(int block, bool firstPage) {
    const PrintSettings& s = *m_job;
    const int z = s.ZeroPosComment ? MeasureChannelInfo(block) : 0;
    if (s.ZeroPosComment && !s.AddTipGauge)
        return z;
    if (block < 0 || block >= kMaxVtBlocks)
        return z;
    PrintGaugeSlot& slot = GaugeSlots(firstPage ? 0 : 1)[block];
    if (!slot.valid || slot.gaugeLimit != s.MaxVGaugeCount) {
        auto record = std::make_unique<PrintGraphBlock>();
        InitVtBlockGauges(*record);
        PrintGraphArea area;
        area.frame = GetTemplateFrame(kVt, block);
        slot.gauges = record->vgauges;
        LayoutVtGaugeSet(block, slot.gauges, area, firstPage);
        slot.valid = 1;
        slot.gaugeLimit = s.MaxVGaugeCount;
    }
    const PrintGaugeSet& set = slot.gauges;
    if (set.count <= 0)
        return z;
    if (!(s.VGaugeFlag & 0x100)) {
        const PrintGaugeEntry& e = set.gauges[0];
        const int width = (s.PrtTemplate >= 0 && s.PrtTemplate <= 4) ? 3000 : set.gaugeWidth;
        return e.position + e.labelOffset + set.labelOffset + width + set.gaugeGap + z;
    }
    const PrintGaugeEntry& e = set.gauges[set.count - 1];
    return e.position + e.labelOffset + set.labelOffset + set.gaugeWidth + set.gaugeGap + z;
}

// Returns 1 page when the job fits one page, when there is no wave view and no template file, or
// when there is no VTGRAPH block. Otherwise each block needs 1 + ceil((total - f) / p) pages, and
// the largest need wins; for example, total 50, f 20 and p 15 give 3. Returns -1 when pagination
// or a COMBINE target fails.
int CPrtGraph::CountPages() {
    const ActiveViewHold hold(*this);
    const PrintSettings& s = *m_job;
    const PrintViewState* wave = GetMainActiveWaveView();
    if (wave && s.Fit1Page)
        return 1;
    if (!wave && (!s.UseTemplateFile || s.Fit1Page))
        return 1;
    if (m_vtGraphCount == 0)
        return 1;
    if (!CalcPagination(-1))
        return -1;
    const std::int64_t total = m_pagination.totalDivisions;
    bool allFit = true;
    std::int64_t pages = 1;
    for (int b = 0; b < m_vtGraphCount; ++b) {
        const std::string combine = GetTemplateBlockItem(kVt, b, "COMBINE");
        if (!combine.empty() && ParseCombineTarget(combine) < 0)
            return -1;
        const int f = ChainDivisions(b, true);
        const int p = ChainDivisions(b, false);
        if (f < 1 || p < 1)
            return -1;
        if (f < total)
            allFit = false;
        if (f <= total)
            pages = std::max<std::int64_t>(pages, 1 + (total - f + p - 1) / p);
    }
    if (allFit)
        return 1;
    return static_cast<int>(std::min<std::int64_t>(pages, INT_MAX));
}
