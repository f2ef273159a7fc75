// The VTGRAPH block interpreter: frame, trace entries, logic lines, grid, value gauges and
// time gauge of one time-axis block on one page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "header/WaveHeadInfo.h"
#include "platform/gdi/CDC.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/TemplateText.h"

namespace {
// Template section name for time-axis blocks. The prefix checks below compare 7 characters and
// skip 7 characters after it, which matches this string's length.
constexpr const char* kVt = "VTGRAPH";
// Size of the GRAPH number array in BlockChannels. A GRAPH item with more numbers than this makes
// the block invalid.
constexpr int kMaxGraphNumbers = 64;
// Capacity of the LOGIC number list. Unlike GRAPH, a longer LOGIC list fails the block rather than
// being cut short.
constexpr int kMaxLogicNumbers = 8;

// "ALL" gives 0; else the comma-separated numbers (each piece read on its own), or -1 when
// there are more than `capacity`.
int ParseNumberList(const std::string& value, int* list, int capacity) {
    // Only the exact text "ALL" means no filter. Callers treat a result of 0 as "accept every
    // item".
    if (value == "ALL")
        return 0;
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        // Each piece runs from `start` up to the next comma, or to the end of the string for the
        // last piece. For example, "1,3" gives the pieces "1" and "3" and a result of 2. An empty
        // value still yields one piece, which reads as 0.
        const std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The capacity is checked before each store. An over-long list therefore fails with -1
        // instead of being truncated, and a capacity of 0 rejects even a single number.
        if (n >= capacity)
            return -1;
        // atoi skips leading spaces and stops at the first non-digit, so a piece such as "2 HIGH"
        // still reads as 2.
        list[n++] = std::atoi(piece.c_str());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return n;
}
} // namespace

// The capacity is given in bytes so callers can pass `sizeof` of their array. For example, int[64]
// gives 256 / 4 = 64 entries.
int ParseChannelList(const std::string& value, int* list, int capacityBytes) {
    return ParseNumberList(value, list, capacityBytes / static_cast<int>(sizeof(int)));
}

// Marks LOW as -1 and HIGH as 1. Because HIGH is tested second, it wins when both words appear. A
// marked list may hold only one number.
int ParseLogicList(const std::string& value, int* list, int capacityBytes, int& mark) {
    // `mark` is reset before the "ALL" early return, so "ALL" always reports no mark.
    mark = 0;
    if (value == "ALL")
        return 0;
    const int n = ParseNumberList(value, list, capacityBytes / static_cast<int>(sizeof(int)));
    if (n < 0)
        return -1;
    if (value.find("LOW") != std::string::npos)
        mark = -1;
    if (value.find("HIGH") != std::string::npos)
        mark = 1;
    // LOW or HIGH selects half of one logic group, so a mark combined with more than one number is
    // rejected.
    if (mark != 0 && n > 1)
        return -1;
    return n;
}

bool CPrtGraph::ParseGridItem(const std::string& value, int& dx, int& dy, double& fx, double& fy, int& nx, int& ny,
                              bool scaleFx) const {
    std::string v = value;
    // Turning commas into spaces lets "1000,1000,0.5,0.5,10,10" scan as six separate fields.
    std::replace(v.begin(), v.end(), ',', ' ');
    long ldx = 0, ldy = 0, lnx = 0, lny = 0;
    // All six fields are required. Per the pointer types they are read as long, long, double,
    // double, long, long.
    if (ScanTemplateFields(v, "ddffdd", &ldx, &ldy, &fx, &fy, &lnx, &lny) != 6)
        return false;
    // A grid that would divide by zero or give an infinite scale makes the template invalid.
    if (ldx < 1 || ldy < 1 || lnx < 0 || lny < 0 || !(fx > 0) || !(fy > 0) || !std::isfinite(fx) ||
        !std::isfinite(fy))
        return false;
    dx = static_cast<int>(ldx), dy = static_cast<int>(ldy), nx = static_cast<int>(lnx), ny = static_cast<int>(lny);
    // On an extended axis the per-cell scale grows by 1.2; for example, fy 0.5 becomes 0.6. fx is
    // scaled only when `scaleFx` is set, which the time-axis callers pass as false and the X-Y
    // callers pass as true.
    if (IsExtendedAxis()) {
        fy *= 1.2;
        if (scaleFx)
            fx *= 1.2;
    }
    return true;
}

// Accepts "VTGRAPH" followed by a block number, such as "VTGRAPH2". Returns -1 if the prefix is
// missing, no number follows, or the number is not an existing block.
int CPrtGraph::ParseCombineTarget(const std::string& value) const {
    if (value.compare(0, 7, kVt) != 0)
        return -1;
    long m = -1;
    if (ScanTemplateFields(value.substr(7), "d", &m) != 1)
        return -1;
    return m >= 0 && m < m_vtGraphCount ? static_cast<int>(m) : -1;
}

// Follows COMBINE links until it reaches a block whose COMBINE is empty. For example, block 3 with
// "VTGRAPH1", where block 1 has no COMBINE, gives 1. A bad target sets `block` to -1, which ends
// the loop with -1.
int CPrtGraph::GetCombineRoot(int block) const {
    // A chain that comes back to a block it passed is invalid; it cannot be longer than
    // the block count without doing so.
    for (int steps = 0; block >= 0 && block < m_vtGraphCount && steps <= m_vtGraphCount; ++steps) {
        const std::string value = GetTemplateBlockItem(kVt, block, "COMBINE");
        if (value.empty())
            return block;
        block = ParseCombineTarget(value);
    }
    return -1;
}

// Works like GetCombineRoot, but a FRAME that does not start with "VTGRAPH" (an empty one
// included) ends the chain at the current block. A malformed or out-of-range reference gives -1.
int CPrtGraph::GetFrameRoot(int block) const {
    for (int steps = 0; block >= 0 && block < m_vtGraphCount && steps <= m_vtGraphCount; ++steps) {
        std::string value = GetTemplateBlockItem(kVt, block, "FRAME");
        if (value.compare(0, 7, kVt) != 0)
            return block;
        std::replace(value.begin(), value.end(), ',', ' ');
        long m = -1;
        if (ScanTemplateFields(value.substr(7), "d", &m) != 1 || m < 0 || m >= m_vtGraphCount)
            return -1;
        block = static_cast<int>(m);
    }
    return -1;
}

// Without fit-to-one-page, the MultiplesOf5Div setting decides. With it, the answer is true for
// any PrtTemplate outside 0..4.
bool CPrtGraph::UseFiveDivisionSteps() const {
    const PrintSettings& s = *m_job;
    if (!s.Fit1Page)
        return s.MultiplesOf5Div != 0;
    return !(s.PrtTemplate >= 0 && s.PrtTemplate <= 4);
}

// --- record defaults ----------------------------------------------------------------------------

int CPrtGraph::FontSizeToLogical(int size) const {
    // `size` is in tenths of a point. It is converted to device pixels using the DC's vertical
    // DPI, then to HIMETRIC units (0.01 mm), and the previous map mode is restored. For example,
    // 100 at 600 dpi gives about 83 pixels.
    if (m_attribDC) {
        const int dpi = m_attribDC->GetDeviceCaps(LOGPIXELSY);
        CSize s(0, static_cast<int>(size / 10.0 * dpi / 72));
        const int mode = m_attribDC->SetMapMode(MM_HIMETRIC);
        m_attribDC->DPtoLP(&s);
        m_attribDC->SetMapMode(mode);
        // The HIMETRIC y axis points upward, so DPtoLP can return a negative height; abs keeps the
        // result positive.
        return std::abs(static_cast<int>(s.cy));
    }
    // Without a DC the conversion is direct: 100 (10 pt) gives 10 / 72 × 2540 = 352.
    return static_cast<int>(size / 10.0 / 72.0 * 2540.0);
}

void InitGridDefaults(PrintGridLayout& g, const PrintSettings& s, int flags) {
    g.flags = flags;
    g.backColour = s.GridBack;
    // Settings widths are multiplied by 10 into layout units. The dash and gap lengths are fixed.
    g.frameWidth = s.GridFrameWidth * 10;
    g.frameDash = 15, g.frameGap = 25;
    g.frameColour = s.GridFrame;
    g.lineWidth = s.GridLineWidth * 10;
    g.lineDash = 15, g.lineGap = 25;
    g.lineColour = s.GridLine;
    g.dotColour = s.GridDot;
}

void CPrtGraph::InitVtBlockGauges(PrintGraphBlock& r) const {
    const PrintSettings& s = *m_job;
    InitGridDefaults(r.grid, s, s.GridFlag);
    PrintGaugeSet& v = r.vgauges;
    // Bit 0x100 of VGaugeFlag selects side-by-side gauges: each is 1000 wide and placed 1400 apart
    // starting at 100 (100, 1500, 2900, …). Otherwise every gauge sits at 100 and is 4600 wide.
    const bool sideBySide = (s.VGaugeFlag & 0x100) != 0;
    v.labelOffset = 100;
    v.gaugeWidth = sideBySide ? 1000 : 4600;
    v.gaugeGap = 0;
    v.penWidth = s.GaugePenWidth * 10;
    v.font = s.GaugeLogFont;
    v.fontSize = s.GaugeFontSize;
    v.count = v.gaugeCount = 0;
    // Every one of the kMaxBlockGauges entries is filled, so a later count can index any of them.
    for (int i = 0; i < kMaxBlockGauges; ++i) {
        PrintGaugeEntry& e = v.gauges[i];
        e.flags = s.VGaugeFlag;
        e.position = sideBySide ? 100 + i * (v.gaugeWidth + 400) : 100;
        e.labelOffset = 200;
        e.penColour = s.GaugePen;
    }
    PrintTimeGauge& t = r.tgauge;
    t.flags = s.TGaugeFlag;
    t.labelOffset = 20;
    t.labelWidth = 300;
    t.font = s.TGaugeLogFont;
    t.fontSize = s.TGaugeFontSize;
    t.fontColour = s.TGaugeFont;
}

// --- channel lists ------------------------------------------------------------------------------

namespace {
struct Candidate {
    int channel;
    int order;
};
// Sorts by display order, highest first. The stable sort keeps ascending channel order among equal
// orders. For example, orders {ch0:1, ch5:3, ch7:1} give 5, 0, 7. Extra entries beyond `capacity`
// are dropped silently.
int OrderedList(std::vector<Candidate>& c, int* list, int capacity) {
    std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.order > b.order; });
    const int n = std::min<int>(static_cast<int>(c.size()), capacity);
    for (int i = 0; i < n; ++i)
        list[i] = c[i].channel;
    return n;
}
} // namespace

// The GRAPH item is read from the combine root, so combined blocks share the root's channel
// filter. The scan covers 16 pulse or 288 analog channels and keeps shown items. Unless the list
// is "ALL", an item is kept only if its active graph number appears in the list.
int CPrtGraph::BlockChannels(int block, int* list, int capacity, bool pulse) const {
    const int root = GetCombineRoot(block);
    if (root < 0)
        return -1;
    const std::string value = GetTemplateBlockItem(kVt, root, "GRAPH");
    // A block without a GRAPH item is an error, not "all channels".
    if (value.empty())
        return -1;
    int numbers[kMaxGraphNumbers];
    const int n = ParseChannelList(value, numbers, sizeof numbers);
    if (n < 0)
        return -1;
    std::vector<Candidate> c;
    for (int ch = 0; ch < (pulse ? 16 : 288); ++ch) {
        const PrintDisplayItem* i = pulse ? FindViewPulseItem(ch) : FindViewAnalogItem(ch);
        if (!i || !i->shown)
            continue;
        // n == 0 is the "ALL" case, so no number filter is applied.
        if (n > 0 && std::find(numbers, numbers + n, ActiveGraphNumber(*i)) == numbers + n)
            continue;
        c.push_back({ch, i->order});
    }
    return OrderedList(c, list, capacity);
}

int CPrtGraph::GetBlockAnalogChannels(int block, int* list, int capacity) const {
    return BlockChannels(block, list, capacity, false);
}

int CPrtGraph::GetBlockPulseChannels(int block, int* list, int capacity) const {
    return BlockChannels(block, list, capacity, true);
}

namespace {
// Maps the two ends of the area back into raw channel units: the value axis when `vertical`, the
// time axis otherwise. Example: with an area of −5..5, displayOffset 0.2 gives a shift of 1, so 5
// becomes 4. With zoomRatio×factor2 = 2 and baseSpan 1000, that becomes 2000. For kind 0 with
// zeroPosition 100, the result is 1900.
void RawRange(const PrintDisplayItem* item, int kind, const PrintGraphArea& a, bool vertical, double& low,
              double& high) {
    const double lo = vertical ? a.valueBottom : a.timeLeft, hi = vertical ? a.valueTop : a.timeRight;
    const double shift = (item ? item->displayOffset : 0.0) * (hi - lo) / 2;
    auto raw = [&](double v) {
        v -= shift;
        if (item && item->inverted)
            v = -v;
        // With no item, the shift is 0 and the area value is returned unchanged.
        if (!item)
            return v;
        const double d = item->zoomRatio * item->factor2;
        // A zero divisor leaves the value unscaled instead of dividing by zero.
        const double r = d != 0 ? item->baseSpan * v / d : v;
        // Kinds 4, 7 and 8 add both zero terms, as their value map does.
        if (kind == 4 || kind == 7 || kind == 8)
            return r + static_cast<std::uint32_t>(item->zeroPosition) + item->zero2;
        // Kind 6 adds the zero position; every other kind not handled above subtracts it.
        return kind == 6 ? r + item->zeroPosition : r - item->zeroPosition;
    };
    low = raw(lo);
    high = raw(hi);
}
} // namespace

void CPrtGraph::CalcAnalogRawRange(int ch, const PrintGraphArea& a, bool vertical, double& low, double& high) const {
    RawRange(FindViewAnalogItem(ch), m_printDataKind, a, vertical, low, high);
}

void CPrtGraph::CalcPulseRawRange(int ch, const PrintGraphArea& a, bool vertical, double& low, double& high) const {
    RawRange(FindViewPulseItem(ch), m_printDataKind, a, vertical, low, high);
}

// --- the block ----------------------------------------------------------------------------------

void CPrtGraph::FillRecordTimes(PrintGraphBlock& r) const {
    // Times are relative to the trigger sample. For example, trigger 100, count 1000 and dt 0.001
    // give −0.1 and 0.899. Without a header, first is 0 and last is −dt.
    const double dt = GetSampleInterval();
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    const std::int64_t count = m_header ? m_header->m_nSampleCount : 0;
    r.firstSampleTime = -static_cast<double>(trigger) * dt;
    r.lastSampleTime = static_cast<double>(count - trigger - 1) * dt;
    r.sampleInterval = dt;
}

// Returns false on an invalid template. Returns true with `shown` 0 when the block has nothing on
// this page. Pages start at 1. The frame must come first because every later step reads `r.area`.
// The grid must precede both gauges because they copy its steps.
bool CPrtGraph::LayoutVtBlock(int block, int page, PrintGraphBlock& r, int& shown) {
    shown = 0;
    if (block < 0 || block >= m_vtGraphCount || page < 1)
        return false;
    if (!LayoutVtFrame(block, page, r))
        return false;
    // An empty frame here means the page holds no samples of this block, which is not an error.
    if (IsEmptyFrame(r.area.frame))
        return true;
    shown = 1;
    return LayoutVtChannels(block, r) && LayoutVtGraphItems(block, r) && LayoutVtGrid(block, r) &&
           LayoutVtVGauge(block, r, page == 1) && LayoutVtTGauge(block, r);
}

// Vertically, whole grid rows are centred in the template frame. Horizontally, the width comes
// from the samples that fall on this page. This method writes the page's sample span into the
// shared `m_pagination`.
bool CPrtGraph::LayoutVtFrame(int block, int page, PrintGraphBlock& r) {
    r.area = PrintGraphArea{};
    const RECT frame = GetTemplateFrame(kVt, block);
    if (IsEmptyFrame(frame))
        return false;
    int dx, dy, nx, ny;
    double fx, fy;
    if (!ParseGridItem(GetTemplateBlockItem(kVt, block, "GRID"), dx, dy, fx, fy, nx, ny, false))
        return false;
    const int h = frame.bottom - frame.top;
    // Only whole rows are used. For example, h 9500 with dy 1000 gives 9 rows, H 9000, and a 250
    // offset at the top.
    const int rows = h / dy;
    if (rows < 1)
        return false;  // not one whole grid row: no value scale
    const int H = rows * dy;
    const int top = frame.top + (h - H) / 2;
    // Pagination is recomputed for every fit-to-one-page block, or when it has not been computed
    // yet. Otherwise the earlier result is reused across blocks and pages.
    if (m_job->Fit1Page || m_pagination.samplesPerDivision < 1 || !m_paginated) {
        if (!CalcPagination(m_job->Fit1Page ? block : -1))
            return false;
    }
    int first = 0, last = 0;
    if (!CalcBlockPageRange(block, page, first, last))
        return false;
    const Pagination& p = m_pagination;
    // The page covers samples [a, b) for divisions first..last. For example, with 100 samples per
    // division, first 0 and last 9 give 0..1000.
    std::int64_t a = p.samplesPerDivision * first, b = (static_cast<std::int64_t>(last) + 1) * p.samplesPerDivision;
    if (a >= p.lastPaddedSample)
        return true;  // nothing of this block on the page
    // Leading padding is skipped, so a page can start after its first division.
    a = std::max(a, p.startPadding);
    const bool cut = b > p.lastPaddedSample;
    if (cut)
        b = p.lastPaddedSample;
    if (a >= b)
        return true;  // the padding fills the span: a time range of width 0 is not drawn
    // Each division takes 1000 units of width. For example, 550 samples at 100 per division give
    // 5500.
    const std::int64_t W = (b - a) * 1000 / p.samplesPerDivision;
    // A cut page keeps its left edge where the full first..last span would start, so its data ends
    // before the frame's right edge. Any other page is right-aligned to the frame.
    const std::int64_t left = cut ? frame.right - (static_cast<std::int64_t>(last) - first + 1) * 1000 : frame.right - W;
    r.area.frame = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + W),
                        static_cast<LONG>(top + H)};
    // The value scale is symmetric about zero. For example, 9 rows at fy 0.5 give ±2.25.
    r.area.valueBottom = -(rows / 2.0) * fy;
    r.area.valueTop = (rows / 2.0) * fy;
    const double dt = GetSampleInterval();
    // Times are measured from the print origin sample, not from the trigger.
    r.area.timeLeft = static_cast<double>(a - p.printOrigin) * dt;
    r.area.timeRight = static_cast<double>(b - p.printOrigin) * dt;
    m_pagination.pageFirstSample = a;
    m_pagination.pageLastSample = b;
    return true;
}

// Analog traces come first, then pulse traces. Anything beyond kMaxBlockTraces is dropped. Raw
// ranges are taken from `r.area`, so the frame must already be laid out.
bool CPrtGraph::LayoutVtChannels(int block, PrintGraphBlock& r) {
    int analog[288], pulse[16];
    const int na = GetBlockAnalogChannels(block, analog, 288);
    const int np = GetBlockPulseChannels(block, pulse, 16);
    if (na < 0 || np < 0)
        return false;
    FillRecordTimes(r);
    r.traceCount = r.analogTraceCount = r.pulseTraceCount = 0;
    for (int i = 0; i < na + np && r.traceCount < kMaxBlockTraces; ++i) {
        const bool isPulse = i >= na;
        const int ch = isPulse ? pulse[i - na] : analog[i];
        PrintTraceEntry& e = r.traces[r.traceCount++];
        // Kind 0 marks an analog trace and 1 a pulse trace; the gauge entries use the same codes.
        e.kind = isPulse ? 1 : 0;
        e.channel = ch;
        if (isPulse) {
            CalcPulseRawRange(ch, r.area, true, e.rawBottom, e.rawTop);
            e.penWidth = GetPulseTraceWidth(ch);
            e.colour = GetPulseTraceColour(ch);
            ++r.pulseTraceCount;
        } else {
            CalcAnalogRawRange(ch, r.area, true, e.rawBottom, e.rawTop);
            e.penWidth = GetAnalogTraceWidth(ch);
            e.colour = GetAnalogTraceColour(ch);
            ++r.analogTraceCount;
        }
    }
    return true;
}

// LOGIC is read from the block itself, or else from its combine root. If neither has it, the block
// fails.
bool CPrtGraph::LayoutVtGraphItems(int block, PrintGraphBlock& r) {
    std::string value = GetTemplateBlockItem(kVt, block, "LOGIC");
    if (value.empty()) {
        const int root = GetCombineRoot(block);
        if (root < 0)
            return false;
        value = GetTemplateBlockItem(kVt, root, "LOGIC");
        if (value.empty())
            return false;
    }
    int list[kMaxLogicNumbers];
    int mark = 0;
    const int n = ParseLogicList(value, list, sizeof list, mark);
    if (n < 0)
        return false;
    r.logicArea = r.area;
    r.logicFirstSampleTime = r.firstSampleTime;
    r.logicLastSampleTime = r.lastSampleTime;
    r.logicSampleInterval = r.sampleInterval;
    r.logicCount = 0;
    // A logic group shows 4 bits, or only 2 when LOW or HIGH picks half of it.
    const int bits = mark != 0 ? 2 : 4;
    const int h = r.area.frame.bottom - r.area.frame.top;
    // `g` is the gap between groups. For "ALL", room for 8 groups of 1000 is reserved, leaving 9
    // gaps: for example, h 9000 gives 111. For a list, n groups of bits×250 leave n+1 gaps: for
    // example, n 2 with 4 bits gives (9000−2000)/3 = 2333.
    const int g = n == 0 ? (h - bits * 2000) / 9 : (h - bits * n * 250) / (n + 1);
    const PrintViewState* v = ActiveView();
    // With no active view, the block is valid but has no logic lines.
    if (!v)
        return true;
    for (int bit = 0; bit < kMaxBlockLogic && r.logicCount < kMaxBlockLogic; ++bit) {
        const PrintDisplayItem* item = FindViewLogicItem(bit);
        if (!item || !item->shown)
            continue;
        const int L = GetLogicLabelNumber(bit);
        int baseline;
        // Data kinds 4 and 8 show a bit only in the block whose index equals its graph number
        // minus 1. The baseline sits at L percent of the height above the bottom, and bits step
        // down by 250 within a group of four. For example, h 9000, L 50 and bit 1 give 4500 − 500
        // = 4000.
        if (m_printDataKind == 4 || m_printDataKind == 8) {
            if (ActiveGraphNumber(*item) - 1 != block)
                continue;
            baseline = h - static_cast<int>(static_cast<long long>(h) * L / 100) + ((bit % 4) - 3) * 250;
        } else {
            int i;
            if (n == 0) {
                // For "ALL", label number L goes in slot L−1.
                i = L - 1;
            } else {
                const int* at = std::find(list, list + n, L);
                if (at == list + n)
                    continue;
                i = static_cast<int>(at - list);
                // LOW keeps bits whose position in their group of four is 0 or 1; HIGH keeps
                // positions 2 and 3.
                if (mark < 0 && bit % 4 >= 2)
                    continue;
                if (mark > 0 && bit % 4 < 2)
                    continue;
            }
            // Groups step by g+1000 whatever the bit count. For example, g 2333, slot 1 and bit 5
            // with 4 bits give 2333 + 3333 + 500 = 6166.
            baseline = g + (g + 1000) * i + ((bit % bits) + 1) * 250;
        }
        PrintLogicEntry& e = r.logic[r.logicCount++];
        e.bit = bit;
        e.baseline = baseline;
        e.height = 150;
        e.labelGap = 30;
        e.penWidth = GetLogicTraceWidth(bit);
        e.colour = GetLogicTraceColour(bit);
    }
    return true;
}

bool CPrtGraph::LayoutVtGrid(int block, PrintGraphBlock& r) {
    int dx, dy, nx, ny;
    double fx, fy;
    if (!ParseGridItem(GetTemplateBlockItem(kVt, block, "GRID"), dx, dy, fx, fy, nx, ny, false))
        return false;
    // On an extended axis the row height shrinks by 1.2, so the same frame holds more rows. For
    // example, H 9000 with dy 1000 gives 833-unit rows, which is 10 rows.
    const int rowHeight = IsExtendedAxis() ? static_cast<int>(dy / 1.2) : dy;
    const int rows = rowHeight > 0 ? (r.area.frame.bottom - r.area.frame.top) / rowHeight : 0;
    if (rows < 1)
        return false;
    PrintGridLayout& g = r.grid;
    g.gridArea = r.area;
    g.timeOrigin = 0;
    // A time step is one division: samples per division × sample interval.
    g.timeStep = static_cast<double>(m_pagination.samplesPerDivision) * r.sampleInterval;
    g.valueOrigin = 0;
    g.valueStep = (r.area.valueTop - r.area.valueBottom) / rows;
    // The columns and rows are the GRID's nx and ny as given, not the counts computed above.
    g.columns = nx;
    g.rows = ny;
    return true;
}

bool CPrtGraph::LayoutVtGaugeSet(int block, PrintGaugeSet& set, const PrintGraphArea& area, bool firstPage) {
    const PrintSettings& s = *m_job;
    set.area = area;
    set.count = set.gaugeCount = 0;
    // Gauges are left empty (still a success) when: without fit-to-one-page, GaugeAddition is 2,
    // or it is 1 on any page after the first; or, with fit-to-one-page, gauges are switched off.
    if ((!s.Fit1Page && (s.GaugeAddition == 2 || (s.GaugeAddition == 1 && !firstPage))) ||
        (s.Fit1Page && !s.GaugeOn))
        return true;
    int analog[288], pulse[16];
    const int na = GetBlockAnalogChannels(block, analog, 288);
    const int np = GetBlockPulseChannels(block, pulse, 16);
    if (na < 0 || np < 0)
        return false;
    const int n = na + np;
    int count = n;
    // Only side-by-side gauges are limited by MaxVGaugeCount. The count is then clamped to
    // 0..kMaxBlockGauges.
    if (s.VGaugeFlag & 0x100)
        count = std::min(n, s.MaxVGaugeCount);
    count = std::max(0, std::min(count, kMaxBlockGauges));
    // The last `count` channels get gauges. For example, 10 channels with a count of 3 use
    // ordinals 7, 8 and 9.
    for (int k = 0; k < count; ++k) {
        const int ordinal = n - count + k;  // taken from the end of the list
        const bool isPulse = ordinal >= na;
        const int ch = isPulse ? pulse[ordinal - na] : analog[ordinal];
        PrintGaugeEntry& e = set.gauges[k];
        e.kind = isPulse ? 1 : 0;
        e.channel = ch;
        e.ordinal = ordinal;
        double gain, offset;
        if (isPulse)
            FormatPulseGaugeLimits(ch, area.valueBottom, area.valueTop, gain, offset);
        else
            FormatGaugeLimits(ch, area.valueBottom, area.valueTop, gain, offset);
        // The gain and offset returned for the channel map the area's value ends onto the gauge's
        // low and high labels.
        e.low = gain * area.valueBottom + offset;
        e.high = gain * area.valueTop + offset;
        e.unit = isPulse ? GetPulseUnitText(ch) : GetChannelUnitText(ch);
        e.textColour = s.GaugeObeyWaveColor ? (isPulse ? GetPulseTraceColour(ch) : GetAnalogTraceColour(ch)) : s.GaugeFont;
    }
    set.count = set.gaugeCount = count;
    return true;
}

// Copies the grid's value steps, so LayoutVtGrid must have run first.
bool CPrtGraph::LayoutVtVGauge(int block, PrintGraphBlock& r, bool firstPage) {
    if (!LayoutVtGaugeSet(block, r.vgauges, r.area, firstPage))
        return false;
    r.vgauges.valueOrigin = r.grid.valueOrigin;
    r.vgauges.valueStep = r.grid.valueStep;
    r.vgauges.rows = r.grid.rows;
    return true;
}

bool CPrtGraph::LayoutVtTGauge(int block, PrintGraphBlock& r) {
    PrintTimeGauge& t = r.tgauge;
    const PrintSettings& s = *m_job;
    t.area = r.area;
    t.timeOrigin = r.grid.timeOrigin;
    // Time labels fall every five grid divisions.
    t.labelStep = 5 * r.grid.timeStep;
    const PrintViewState* v = ActiveView();
    t.samplePeriod = v && v->hasDocument ? v->samplePeriod : 0;
    const std::string value = GetTemplateBlockItem(kVt, block, "TGAUGE");
    t.flags = s.TGaugeFlag;
    // Bit 0x100000 is set for any TGAUGE text except exactly "OUTSIDE", an empty item included.
    if (value != "OUTSIDE")
        t.flags |= 0x100000;
    else
        t.flags &= ~0x100000;
    const PrintViewState* wave = GetMainActiveWaveView();
    // A wave view with a non-zero time type replaces the bits in 0x300 and 0x1F000000. Type 2
    // gives 0x200 and other types 0x100, plus one notation bit. Notation 1 and unknown notations
    // fall to the default bit.
    if (wave && wave->timeType != 0) {
        t.flags &= ~(0x300 | 0x1F000000);
        t.flags |= wave->timeType == 2 ? 0x200 : 0x100;
        switch (wave->timeNotation) {
        case 0: t.flags |= 0x4000000; break;
        case 2: t.flags |= 0x1000000; break;
        case 3: t.flags |= 0x8000000; break;
        case 4: t.flags |= 0x10000000; break;
        default: t.flags |= 0x2000000; break;
        }
    }
    // Without a header, the trigger time keeps whatever value it already had.
    if (m_header) {
        const WaveDateTime& d = m_header->m_dtTrigger;
        t.triggerDateTime = COleDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second);
    }
    t.sampleInterval = r.sampleInterval;
    t.divisionTime = GetPointsPerDivision() * r.sampleInterval;
    t.font = s.TGaugeLogFont;
    t.fontSize = s.TGaugeFontSize;
    t.fontColour = s.TGaugeFont;
    // The time gauge is hidden when the block has no TGAUGE item. Otherwise it is shown unless a
    // main wave view has time type 0.
    if (value.empty())
        t.shown = 0;
    else
        t.shown = wave ? (wave->timeType != 0 ? 1 : 0) : 1;
    return true;
}
