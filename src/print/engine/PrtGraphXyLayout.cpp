// The XYGRAPH block interpreter: area, graphs, grid and the X and Y gauge sets of one X-Y
// block. An X-Y print is not paginated: every block shows the view's whole range.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "print/engine/PrtGraph.h"
#include "print/engine/TemplateText.h"

namespace {
// Section name for X-Y blocks. The 7-character prefix checks and the 7-space replacement below
// rely on this length.
constexpr const char* kXy = "XYGRAPH";
// Used as "no limit" for gauge counts. It is always clamped to kMaxBlockGauges later.
constexpr int kAllGauges = 288;
} // namespace

void CPrtGraph::InitXyBlockGauges(PrintXyGraphBlock& r) const {
    const PrintSettings& s = *m_job;
    InitGridDefaults(r.grid, s, s.GridFlagXY);
    auto init = [&](PrintGaugeSet& set, int flags, bool xSet) {
        const bool sideBySide = (flags & 0x100) != 0;
        set.labelOffset = 100;
        if (xSet) {
            // Side-by-side X gauges are 300 wide with a 300 gap. Stacked X gauges are one
            // gauge-font line high each.
            set.gaugeWidth = sideBySide ? 300 : FontSizeToLogical(s.GaugeFontSize);
            set.gaugeGap = sideBySide ? 300 : 0;
        } else {
            set.gaugeWidth = sideBySide ? 1000 : 4600;
            set.gaugeGap = 0;
        }
        set.penWidth = s.GaugePenWidth * 10;
        set.font = s.GaugeLogFont;
        set.fontSize = s.GaugeFontSize;
        set.count = set.gaugeCount = 0;
        // The position step is 100+300+300+300 = 1000 for side-by-side X gauges, and 1000+400 =
        // 1400 for Y gauges, matching the time-axis layout.
        const int step = xSet ? set.labelOffset + set.gaugeGap + set.gaugeWidth + 300 : set.gaugeWidth + 400;
        for (int i = 0; i < kMaxBlockGauges; ++i) {
            PrintGaugeEntry& e = set.gauges[i];
            e.flags = flags;
            e.position = sideBySide ? 100 + i * step : 100;
            e.labelOffset = 200;
            e.penColour = s.GaugePen;
        }
    };
    init(r.xgauges, s.XGaugeFlag, true);
    init(r.ygauges, s.YGaugeFlag, false);
}

// A FRAME of the form "XYGRAPHm XYGRAPHk" follows k for axis 0 and m for axis 1. The form
// "XYGRAPHm Y" is followed for axis 0 and "XYGRAPHm X" for axis 1; any other letter stops at the
// current block. Chains are bounded by the block count, as in the time-axis roots.
int CPrtGraph::GetXyFrameRoot(int block, int axis) const {
    for (int steps = 0; block >= 0 && block < m_xyGraphCount && steps <= m_xyGraphCount; ++steps) {
        std::string value = GetTemplateBlockItem(kXy, block, "FRAME");
        if (value.compare(0, 7, kXy) != 0)
            return block;
        std::replace(value.begin(), value.end(), ',', ' ');
        std::string rest = value.substr(7);
        const auto second = rest.find(kXy);
        long m = -1, k = -1;
        if (second != std::string::npos) {
            // Blanking the second name leaves "m       k", which scans as two numbers.
            rest.replace(second, 7, "       ");
            if (ScanTemplateFields(rest, "dd", &m, &k) != 2)
                return -1;
            // An out-of-range target returns -1 on the next line, before `block` is used.
            block = static_cast<int>(axis == 0 ? k : m);
            if ((axis == 0 ? k : m) < 0 || (axis == 0 ? k : m) >= m_xyGraphCount)
                return -1;
            continue;
        }
        std::string letter;
        if (ScanTemplateFields(rest, "ds", &m, &letter) != 2 || m < 0 || m >= m_xyGraphCount)
            return -1;
        if ((letter == "Y" && axis == 0) || (letter == "X" && axis == 1))
            block = static_cast<int>(m);
        else
            return block;
    }
    return -1;
}

// Uses this block's own GRAPH item with no combine chain. The number compared against the list
// comes from the two-layout slot for the page orientation (template 10), the four-layout slot
// (template 11), or is 1 for other templates. Matches are sorted by order, highest first.
int CPrtGraph::GetBlockXyGraphs(int block, int* list, int capacity) const {
    const std::string value = GetTemplateBlockItem(kXy, block, "GRAPH");
    if (value.empty())
        return -1;
    int numbers[64];
    const int n = ParseChannelList(value, numbers, sizeof numbers);
    if (n < 0)
        return -1;
    struct Candidate {
        int graph, order;
    };
    std::vector<Candidate> c;
    const PrintSettings& s = *m_job;
    for (int g = 0; g < 16; ++g) {
        const PrintXyGraph* xy = GetXyViewGraphSetting(g);
        if (!xy || !xy->on)
            continue;
        int number = 1;
        if (s.PrtTemplateXY == 10)
            number = (s.Portrait ? xy->layout2Portrait : xy->layout2Landscape) + 1;
        else if (s.PrtTemplateXY == 11)
            number = xy->layout4 + 1;
        if (n > 0 && std::find(numbers, numbers + n, number) == numbers + n)
            continue;
        c.push_back({g, xy->order});
    }
    std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.order > b.order; });
    const int count = std::min<int>(static_cast<int>(c.size()), capacity);
    for (int i = 0; i < count; ++i)
        list[i] = c[i].graph;
    return count;
}

int CPrtGraph::GetXyGaugeChannels(const int* graphs, int count, int* channels, int capacityBytes, bool xAxis) const {
    const int capacity = capacityBytes / static_cast<int>(sizeof(int));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const PrintXyGraph* g = GetXyViewGraphSetting(graphs[i]);
        if (!g)
            continue;
        // Pulse channels are keyed by adding 65536, so pulse 3 becomes 65539, and the gauge loop
        // decodes them with >= 65536 and & 0xFFFF.
        const int key = xAxis ? (g->xIsPulse ? 65536 : 0) + g->xChannel : (g->yIsPulse ? 65536 : 0) + g->yChannel;
        // Graphs sharing an axis channel produce a single gauge.
        if (std::find(channels, channels + n, key) != channels + n)
            continue;
        // Running out of room fails with -1 instead of truncating.
        if (n >= capacity)
            return -1;
        channels[n++] = key;
    }
    return n;
}

// Gives the depth of a gauge band. Side by side: the last gauge's position plus offsets, gap and
// width; for example, 3 X gauges at step 1000 give 2100 + 200 + 300 + 300 + 100 = 3000. Stacked X
// gauges take one width each. Stacked Y gauges take a single width.
int CPrtGraph::XyBandSize(const PrintGaugeSet& set, bool xAxis) const {
    if (set.count <= 0)
        return 0;
    const int flags = xAxis ? m_job->XGaugeFlag : m_job->YGaugeFlag;
    const PrintGaugeEntry& first = set.gauges[0];
    const PrintGaugeEntry& last = set.gauges[set.count - 1];
    if (flags & 0x100)
        return last.position + last.labelOffset + set.gaugeGap + set.gaugeWidth + set.labelOffset;
    if (xAxis)
        return set.gaugeWidth * set.count + first.position + first.labelOffset + set.labelOffset;
    return first.position + first.labelOffset + set.labelOffset + set.gaugeWidth + set.gaugeGap;
}

// Copies the grid's steps, so the grid must be laid out first. With `measureOnly`, the X count is
// not limited by the area height, which the gauge-size caches rely on.
bool CPrtGraph::LayoutXyGauges(int block, PrintXyGraphBlock& r, bool xAxis, bool measureOnly) {
    const PrintSettings& s = *m_job;
    PrintGaugeSet& set = xAxis ? r.xgauges : r.ygauges;
    set.count = set.gaugeCount = 0;
    set.area = r.area;
    set.valueOrigin = xAxis ? r.grid.timeOrigin : r.grid.valueOrigin;
    set.valueStep = xAxis ? r.grid.timeStep : r.grid.valueStep;
    set.rows = xAxis ? r.grid.columns : r.grid.rows;
    if (((!s.UseTemplateFile || s.Fit1Page) && !s.GaugeOn) || (s.UseTemplateFile && !s.Fit1Page && s.GaugeAddition == 2))
        return true;
    // Without a gauge item, up to 288 gauges are allowed, with no band size.
    int n = kAllGauges, m = 0;
    bool inside = true, haveM = false;
    std::string value = GetTemplateBlockItem(kXy, block, xAxis ? "XGAUGE" : "YGAUGE");
    std::replace(value.begin(), value.end(), ',', ' ');
    if (!value.empty()) {
        long ln = 0, lm = 0;
        // XGAUGE reads "n INSIDE" or "n m". When the second word is not INSIDE it is read as the
        // band height m, which stays 0 if it is not a number.
        if (xAxis) {
            std::string second;
            if (ScanTemplateFields(value, "ds", &ln, &second) != 2)
                return false;
            inside = second.find("INSIDE") != std::string::npos;
            if (!inside) {
                haveM = ScanTemplateFields(second, "d", &lm) == 1;
                inside = false;
            }
        } else {
            // YGAUGE reads "n" or "n m"; only m is optional.
            const int read = ScanTemplateFields(value, "dd", &ln, &lm);
            if (read < 1)
                return false;
            haveM = read == 2;
        }
        n = static_cast<int>(ln);
        m = static_cast<int>(lm);
    }
    const int flags = xAxis ? s.XGaugeFlag : s.YGaugeFlag;
    // m replaces the Y gauge width only when bit 0x200 is set.
    if (!xAxis && haveM && (flags & 0x200))
        set.gaugeWidth = m;
    int graphs[kMaxXyBlockGraphs];
    const int ng = GetBlockXyGraphs(block, graphs, kMaxXyBlockGraphs);
    if (ng < 0)
        return false;
    int channels[kMaxBlockGauges];
    const int nc = GetXyGaugeChannels(graphs, ng, channels, sizeof channels, xAxis);
    if (nc < 0)
        return false;
    int count;
    const bool sideBySide = (flags & 0x100) != 0;
    const PrintGaugeEntry& first = set.gauges[0];
    if (xAxis) {
        int fit;
        const int areaHeight = r.area.frame.bottom - r.area.frame.top;
        if (!inside) {
            // Outside stacked X gauges fit m / width of them. For example, m 1500 with width 352
            // gives 4.
            fit = sideBySide ? kAllGauges : (set.gaugeWidth > 0 ? m / set.gaugeWidth : 0);
        } else if (measureOnly) {
            fit = kAllGauges;
        } else if (!sideBySide) {
            fit = set.gaugeWidth > 0 ? (areaHeight - (first.labelOffset + set.labelOffset)) / set.gaugeWidth : 0;
        } else {
            const int unit = first.position + first.labelOffset + set.gaugeGap + set.gaugeWidth + set.labelOffset;
            fit = unit > 0 ? areaHeight / unit : 0;
        }
        count = sideBySide ? std::min({nc, s.MaxXYGaugeCount, n, fit}) : std::min(fit, nc);
    } else {
        // Y gauges are not limited by the area width.
        count = sideBySide ? std::min({nc, s.MaxXYGaugeCount, n}) : nc;
    }
    count = std::max(0, std::min(count, kMaxBlockGauges));
    const double lo = xAxis ? r.area.timeLeft : r.area.valueBottom, hi = xAxis ? r.area.timeRight : r.area.valueTop;
    for (int k = 0; k < count; ++k) {
        // As in the time-axis gauges, the last `count` channels are used.
        const int ordinal = nc - count + k;
        const bool isPulse = channels[ordinal] >= 65536;
        const int ch = channels[ordinal] & 0xFFFF;
        PrintGaugeEntry& e = set.gauges[k];
        e.kind = isPulse ? 1 : 0;
        e.channel = ch;
        e.ordinal = ordinal;
        double gain, offset;
        if (isPulse)
            FormatPulseGaugeLimits(ch, lo, hi, gain, offset);
        else
            FormatGaugeLimits(ch, lo, hi, gain, offset);
        e.low = gain * lo + offset;
        e.high = gain * hi + offset;
        e.unit = isPulse ? GetPulseUnitText(ch) : GetChannelUnitText(ch);
        e.textColour = s.GaugeObeyWaveColor ? (isPulse ? GetPulseTraceColour(ch) : GetAnalogTraceColour(ch)) : s.GaugeFont;
    }
    set.count = set.gaugeCount = count;
    // Inside X gauges are moved back by the band's depth, so they take no space outside the area.
    if (xAxis && inside) {
        const int band = XyBandSize(set, true);
        for (int k = 0; k < count; ++k)
            set.gauges[k].position -= band;
    }
    return true;
}

// Heights are cached per block in `m_xGaugeHeights`, where -2 means not yet measured and -1 means
// the layout failed. The cache is reset whenever its size differs from the block count.
int CPrtGraph::GetXGaugeHeight(int block) {
    if (block < 0 || block >= m_xyGraphCount)
        return -1;
    if (static_cast<int>(m_xGaugeHeights.size()) != m_xyGraphCount)
        m_xGaugeHeights.assign(m_xyGraphCount, -2);
    if (m_xGaugeHeights[block] != -2)
        return m_xGaugeHeights[block];
    // A fresh block with default gauges is measured, so the caller's block state is untouched.
    auto scratch = std::make_unique<PrintXyGraphBlock>();
    InitXyBlockGauges(*scratch);
    const int h = LayoutXyGauges(block, *scratch, true, true) ? XyBandSize(scratch->xgauges, true) : -1;
    m_xGaugeHeights[block] = h;
    return h;
}

// Same caching scheme as GetXGaugeHeight, in `m_yGaugeWidths`, measuring the Y band instead.
int CPrtGraph::GetYGaugeWidth(int block) {
    if (block < 0 || block >= m_xyGraphCount)
        return -1;
    if (static_cast<int>(m_yGaugeWidths.size()) != m_xyGraphCount)
        m_yGaugeWidths.assign(m_xyGraphCount, -2);
    if (m_yGaugeWidths[block] != -2)
        return m_yGaugeWidths[block];
    auto scratch = std::make_unique<PrintXyGraphBlock>();
    InitXyBlockGauges(*scratch);
    const int w = LayoutXyGauges(block, *scratch, false, true) ? XyBandSize(scratch->ygauges, false) : -1;
    m_yGaugeWidths[block] = w;
    return w;
}

bool CPrtGraph::LayoutXyFrame(int block, PrintXyGraphBlock& r) {
    r.area = PrintGraphArea{};
    const RECT frame = GetTemplateFrame(kXy, block);
    if (IsEmptyFrame(frame))
        return false;
    int dx, dy, nx, ny;
    double fx, fy;
    if (!ParseGridItem(GetTemplateBlockItem(kXy, block, "GRID"), dx, dy, fx, fy, nx, ny, true))
        return false;
    // Room for X gauges is reserved only for an XGAUGE not marked INSIDE. It takes the largest
    // height among blocks sharing this block's axis-0 frame root, so those blocks line up.
    int hx = 0;
    std::string xg = GetTemplateBlockItem(kXy, block, "XGAUGE");
    if (!xg.empty()) {
        std::replace(xg.begin(), xg.end(), ',', ' ');
        long n = 0;
        std::string second;
        if (ScanTemplateFields(xg, "ds", &n, &second) != 2)
            return false;
        if (second.find("INSIDE") == std::string::npos) {
            const int root = GetXyFrameRoot(block, 0);
            for (int b = 0; b < m_xyGraphCount; ++b)
                if (b == block || (root >= 0 && GetXyFrameRoot(b, 0) == root))
                    hx = std::max(hx, GetXGaugeHeight(b));
        }
    }
    int wy = 0;
    // Y gauge room is always reserved. It takes the largest width among blocks sharing this
    // block's axis-1 frame root.
    const int rootY = GetXyFrameRoot(block, 1);
    for (int b = 0; b < m_xyGraphCount; ++b)
        if (b == block || (rootY >= 0 && GetXyFrameRoot(b, 1) == rootY))
            wy = std::max(wy, GetYGaugeWidth(b));
    const long long h = frame.bottom - frame.top, w = frame.right - frame.left;
    // Not one whole grid row or column beside the gauge bands: no scale to draw with.
    if (h - hx < dy || w - wy < dx)
        return false;
    // Rows and columns are rounded down to a multiple of 10, with at least 1. For example, 25000
    // of height with dy 1000 gives 20 rows, while 9000 gives 1.
    const long long rows = std::max(1LL, (h - hx) / (10LL * dy) * 10);
    const long long cols = std::max(1LL, (w - wy) / (10LL * dx) * 10);
    const long long H = rows * dy, W = cols * dx;
    // The grid is centred in what is left after the bands; the Y band sits on the left.
    const long long top = frame.top + (h - H - hx) / 2;
    const long long left = frame.left + wy + (w - wy - W) / 2;
    // The frame must stay representable in the RECT's fields.
    if (top < INT_MIN || top + H > INT_MAX || left < INT_MIN || left + W > INT_MAX)
        return false;
    r.area.frame = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + W),
                        static_cast<LONG>(top + H)};
    // Both axes are symmetric about zero, at half the cell count times the per-cell scale.
    r.area.timeLeft = -(cols / 2.0) * fx;
    r.area.timeRight = (cols / 2.0) * fx;
    r.area.valueBottom = -(rows / 2.0) * fy;
    r.area.valueTop = (rows / 2.0) * fy;
    r.grid.columns = nx;
    r.grid.rows = ny;
    return true;
}

bool CPrtGraph::LayoutXyChannels(int block, PrintXyGraphBlock& r) {
    int graphs[kMaxXyBlockGraphs];
    const int n = GetBlockXyGraphs(block, graphs, kMaxXyBlockGraphs);
    if (n < 0)
        return false;
    const PrintViewState* xy = GetMainActiveXyView();
    // Every block covers the main X-Y view's whole inclusive range xyStart..xyEnd. The count never
    // goes below 0, and there is no range without a view.
    r.startSample = r.startSample2 = xy ? xy->xyStart : 0;
    r.sampleCount = xy ? std::max<std::int64_t>(0, xy->xyEnd - xy->xyStart + 1) : 0;
    r.graphCount = 0;
    for (int i = 0; i < n; ++i) {
        const PrintXyGraph* g = GetXyViewGraphSetting(graphs[i]);
        if (!g)
            continue;
        PrintXyTraceEntry& e = r.graphs[r.graphCount++];
        e.graph = graphs[i];
        e.xIsPulse = g->xIsPulse, e.xChannel = g->xChannel;
        e.yIsPulse = g->yIsPulse, e.yChannel = g->yChannel;
        // The X channel's raw range comes from the time axis and the Y channel's from the value
        // axis.
        if (g->xIsPulse)
            CalcPulseRawRange(g->xChannel, r.area, false, e.xRawLow, e.xRawHigh);
        else
            CalcAnalogRawRange(g->xChannel, r.area, false, e.xRawLow, e.xRawHigh);
        if (g->yIsPulse)
            CalcPulseRawRange(g->yChannel, r.area, true, e.yRawLow, e.yRawHigh);
        else
            CalcAnalogRawRange(g->yChannel, r.area, true, e.yRawLow, e.yRawHigh);
        e.penWidth = GetXyTraceWidth(graphs[i]);
        e.colour = GetXyTraceColor(graphs[i]);
    }
    return true;
}

bool CPrtGraph::LayoutXyGrid(int block, PrintXyGraphBlock& r) {
    int dx, dy, nx, ny;
    double fx, fy;
    if (!ParseGridItem(GetTemplateBlockItem(kXy, block, "GRID"), dx, dy, fx, fy, nx, ny, true))
        return false;
    if (IsExtendedAxis()) {
        // On an extended axis the cells shrink by 1.2, giving more cells in the same frame.
        dx = static_cast<int>(dx / 1.2);
        dy = static_cast<int>(dy / 1.2);
    }
    const int cols = dx > 0 ? (r.area.frame.right - r.area.frame.left) / dx : 0;
    const int rows = dy > 0 ? (r.area.frame.bottom - r.area.frame.top) / dy : 0;
    if (cols < 1 || rows < 1)
        return false;
    PrintGridLayout& g = r.grid;
    g.gridArea = r.area;
    g.timeOrigin = 0;
    // Steps divide each axis span by the computed cell counts, not by the GRID's nx and ny.
    g.timeStep = (r.area.timeRight - r.area.timeLeft) / cols;
    g.valueOrigin = 0;
    g.valueStep = (r.area.valueTop - r.area.valueBottom) / rows;
    g.columns = nx;
    g.rows = ny;
    return true;
}

// The page is ignored. The frame must come first, and the grid must precede both gauge sets
// because they copy its steps. X gauges are laid out before Y gauges.
bool CPrtGraph::LayoutXyBlock(int block, int page, PrintXyGraphBlock& r, int& shown) {
    (void)page;
    shown = 0;
    if (block < 0 || block >= m_xyGraphCount)
        return false;
    if (!LayoutXyFrame(block, r))
        return false;
    if (IsEmptyFrame(r.area.frame))
        return true;
    shown = 1;
    return LayoutXyChannels(block, r) && LayoutXyGrid(block, r) && LayoutXyGauges(block, r, true, false) &&
           LayoutXyGauges(block, r, false, false);
}
