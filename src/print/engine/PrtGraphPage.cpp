// Page setup and the page driver: the plotter bound to the device, then the header and every
// VTGRAPH and XYGRAPH block of the page, each laid out afresh, mapped onto the page and drawn.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/Formatting.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintChannelFormat.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/PrtGraphGeometry.h"
#include "print/plot/GaugePlotter.h"

namespace {

using prtgraph::AreaOf;

// The engine whose trace breaks the X-Y curve asks; one page is drawn at a time.
CPrtGraph* g_breakEngine = nullptr;
// The plotter calls this plain function during DrawGraph. g_breakEngine is set only around that
// call; at any other time no index counts as a break.
bool IsBreak(void*, std::int64_t index) { return g_breakEngine && g_breakEngine->IsTraceBreakAt(index); }

PlotGrid ToPlotGrid(const PrintGridLayout& g) {
    PlotGrid p;
    p.area = AreaOf(g.gridArea);
    p.xOrigin = g.timeOrigin, p.xStep = g.timeStep, p.yOrigin = g.valueOrigin, p.yStep = g.valueStep;
    p.flags = g.flags;
    p.background = g.backColour;
    p.frameWidth = g.frameWidth, p.frameDash = g.frameDash, p.frameGap = g.frameGap;
    p.frameColour = g.frameColour;
    p.lineWidth = g.lineWidth, p.lineDash = g.lineDash, p.lineGap = g.lineGap;
    p.lineColour = g.lineColour;
    p.subX = g.columns, p.subY = g.rows;
    p.dotColour = g.dotColour;
    return p;
}

RECT MapRectOf(const CPrtGraph& e, const RECT& r) { return e.TemplateRectToPage(r.left, r.top, r.right, r.bottom); }

void FitArea(const CPrtGraph& e, PrintGraphArea& a) { a.frame = MapRectOf(e, a.frame); }

// Each length is scaled along the axis it extends in. The caller passes true for the X gauges,
// which stack vertically, and false for the Y gauges.
void FitGaugeSet(const CPrtGraph& e, PrintGaugeSet& set, bool alongY) {
    FitArea(e, set.area);
    auto len = [&](int v) { return alongY ? e.TemplateHeightToPage(v) : e.TemplateWidthToPage(v); };
    set.labelOffset = len(set.labelOffset);
    set.gaugeWidth = len(set.gaugeWidth);
    set.gaugeGap = len(set.gaugeGap);
    for (int k = 0; k < set.count && k < kMaxBlockGauges; ++k) {
        PrintGaugeEntry& g = set.gauges[k];
        g.position = len(g.position);
        g.labelOffset = len(g.labelOffset);
    }
}

// The search resumes after the inserted value, so a value that contains the code is not replaced
// again. For example, replacing "$T$" with "x$T$" happens once.
CString Replace(CString text, const char* code, const CString& value) {
    std::string s = text.GetString();
    const std::string c = code, v = value.GetString();
    for (size_t at = s.find(c); at != std::string::npos; at = s.find(c, at + v.size()))
        s.replace(at, c.size(), v);
    return CString(s.c_str());
}

} // namespace

// --- page setup ---------------------------------------------------------------------------------

void CPrtGraph::SetupPage(CDC* target, CDC* printer, CPrintInfo* info) {
    (void)info;
    CGaugePlotter& p = *m_plotter;
    // Caches and state are dropped before binding. Drawing goes to target, while printer supplies
    // device measurements.
    p.ClearCaches();
    p.Reset();
    p.Attach(target, printer);
    m_attribDC = printer;
    const int mode = m_job->ColorMode;
    // Gray mode applies when ColorMode is 1, or when it is 0 on a two-colour printer that is not
    // writing a metafile. ColorMode 2 selects mono mode.
    if (mode == 1 || (mode == 0 && !m_emfOutput && printer && printer->GetDeviceCaps(NUMCOLORS) == 2))
        p.SetGrayMode();
    else if (mode == 2)
        p.SetMonoMode();
    int W = 21000, H = 29700;
    int offX = 0, offY = 0;
    if (printer) {
        const int dx = std::max(1, printer->GetDeviceCaps(LOGPIXELSX));
        const int dy = std::max(1, printer->GetDeviceCaps(LOGPIXELSY));
        // This uses the whole paper size, PHYSICALWIDTH and PHYSICALHEIGHT, converted to 0.01 mm
        // like the logging page.
        W = static_cast<int>(std::llround(printer->GetDeviceCaps(PHYSICALWIDTH) * 2540.0 / dx));
        H = static_cast<int>(std::llround(printer->GetDeviceCaps(PHYSICALHEIGHT) * 2540.0 / dy));
        offX = static_cast<int>(std::llround(printer->GetDeviceCaps(PHYSICALOFFSETX) * 2540.0 / dx));
        offY = static_cast<int>(std::llround(printer->GetDeviceCaps(PHYSICALOFFSETY) * 2540.0 / dy));
    }
    // A device-mode orientation of 2 counts as landscape. Without a device mode, the measured
    // shape decides.
    const bool paperPortrait = m_devMode ? m_devMode->orientation != 2 : W <= H;
    const bool differ = paperPortrait != m_templatePortrait;
    int rotation = 0;
    if (m_emfOutput) {
        // The metafile's frame is the template's page: no turn.
        const bool a3 = m_devMode ? m_devMode->paperSize == 8 : m_paperA3;
        W = a3 ? 29700 : 21000, H = a3 ? 42000 : 29700;
        if (!m_templatePortrait)
            std::swap(W, H);
        p.SetArea(RECT{0, 0, W, H});
    } else {
        // The rotation is 1 when the paper is portrait but the template is not, and 3 the other
        // way round.
        rotation = differ ? (paperPortrait ? 1 : 3) : 0;
        p.SetArea(RECT{-offX, -offY, W - offX, H - offY});
    }
    p.SetRotation(rotation);
    p.SetScalePercent(100);
    p.SetOffset(0, 0);
    if (rotation == 1 || rotation == 3)
        std::swap(W, H);
    m_pageWidth = W, m_pageHeight = H;
    // Margins that leave nothing of the page would draw it mirrored.
    const RECT& m = m_job->Margin;
    // Margins are in mm, and the sums are taken in 64 bits before scaling by 100. For example,
    // width 21000 with left 110 and right 100 leaves 21000 - 21000 = 0, which is no room.
    // OneCmGrid skips this check.
    if (!m_job->OneCmGrid &&
        (W - (static_cast<std::int64_t>(m.left) + m.right) * 100 <= 0 ||
         H - (static_cast<std::int64_t>(m.top) + m.bottom) * 100 <= 0))
        m_error = kPrintNoRoom;
}

// --- page driver --------------------------------------------------------------------------------

bool CPrtGraph::PrintPage(int page) {
    // m_pageTexts starts empty on each page. The header and each time gauge's labels are added in
    // drawing order, so outside flags of later blocks can avoid them.
    m_pageTexts.clear();
    if (m_hasHeaderBlock && !DrawHeader(page))
        return false;
    for (int b = 0; b < m_vtGraphCount; ++b) {
        if (!DrawVtGraph(b, page))
            return false;
        // Clearing the caches after each block means the zero-position font must be added again,
        // so m_zeroPosFont is a valid index for the next block.
        m_plotter->ClearCaches();
        m_zeroPosFont = m_plotter->AddFont(&m_job->ZeroPosLogFont, m_job->ZeroPosFontSize, 0);
    }
    for (int b = 0; b < m_xyGraphCount; ++b) {
        if (!DrawXyGraph(b, page))
            return false;
        m_plotter->ClearCaches();
        m_zeroPosFont = m_plotter->AddFont(&m_job->ZeroPosLogFont, m_job->ZeroPosFontSize, 0);
    }
    return true;
}

bool CPrtGraph::MakeHeaderText(CString& text, bool& defaultForm) {
    const PrintSettings& s = *m_job;
    // Five parts are built: T for trigger date and time, S for sampling, Z for time per division,
    // C for the title comment and F for the document title. They are either substituted into
    // PrtHeaderFormat or joined in the default form.
    CString T = LoadStringResource(28011) + " " + GetTriggerDateText() + " " + GetTriggerTimeText();
    const PrintViewState* v = ActiveView();
    if (v && v->hasDocument) {
        char buf[64];
        // The period is written with 9 decimals and its trailing zeros are stripped. Only the
        // digits after the point are appended, after the locale's decimal character: 0.0025 adds
        // that character followed by "0025".
        std::snprintf(buf, sizeof buf, "%.9f", v->samplePeriod);
        std::string sub = StripTrailingZeros(CString(buf)).GetString();
        // The digits are written with '.'; the locale's character is what the text shows.
        const size_t dot = sub.find('.');
        // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
        LM_GCC_STRING_COPY_FALSE_POSITIVE
        if (dot != std::string::npos && dot + 1 < sub.size())
            T += CString((std::string(1, GetLocaleDecimalChar()) + sub.substr(dot + 1)).c_str());
        LM_GCC_FALSE_POSITIVE_END
    }
    CString S = LoadStringResource(28015) + " ";
    if (m_header && m_header->m_nFunction == 3)
        S += m_header->GetTimePerDivText();
    else
        S += FormatPrintSiValue(m_header ? m_header->GetSampleInterval2() : 0) + "s";
    CString Z;
    const bool wave = GetMainActiveWaveView() != nullptr;
    if (wave) {
        // With Fit1Page, pagination is recalculated with -1 before Z is derived. If that fails,
        // the template counts as invalid and no header is made.
        if (s.Fit1Page && !CalcPagination(-1)) {
            m_error = kPrintInvalidTemplate;
            return false;
        }
        // For example, an interval of 0.001 and 100 samples per division give 0.1, formatted with
        // an SI prefix and followed by "s/DIV".
        Z = FormatPrintSiValue(GetSampleInterval() * static_cast<double>(m_pagination.samplesPerDivision)) + "s/DIV";
    }
    const CString C = m_header ? m_header->m_strTitleComment : CString();
    const CString F = GetActiveDocumentTitle();
    defaultForm = s.PrtHeaderFormat.IsEmpty();
    if (!defaultForm) {
        CString t = s.PrtHeaderFormat;
        t = Replace(t, "$T$", T);
        t = Replace(t, "$S$", S);
        t = Replace(t, "$Z$", Z);
        t = Replace(t, "$C$", C);
        t = Replace(t, "$F$", F);
        text = t;
        return true;
    }
    // With PrtHeader 3 and no custom format, the header is the title comment alone.
    if (s.PrtHeader == 3) {
        text = C;
        return true;
    }
    text = T + "    " + S;
    if (wave)
        text += " (" + Z + ")";
    return true;
}

bool CPrtGraph::DrawHeader(int page) {
    CGaugePlotter& p = *m_plotter;
    const PrintSettings& s = *m_job;
    // Under OneCmGrid the template frame is used as it stands. Otherwise it is mapped to the page,
    // keeping its aspect only when there is no wave view.
    RECT frame = GetTemplateFrame("HEADER", 0);
    if (!s.OneCmGrid) {
        m_keepAspect = GetMainActiveWaveView() == nullptr;
        frame = MapRectOf(*this, frame);
    }
    PlotArea area;
    area.left = frame.left, area.top = frame.top, area.right = frame.right, area.bottom = frame.bottom;
    area.x0 = 0, area.x1 = 1, area.y0 = 0, area.y1 = 1;
    p.MapRect(area);
    // The header frame is recorded as page text, so outside time flags of blocks below keep off
    // it.
    m_pageTexts.push_back(frame);
    RECT r{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    const int font = p.AddFont(&s.HeaderLogFont, s.HeaderFontSize, 0);
    if (font < 0)
        return false;
    // The page number appears only on jobs of more than one page, at the bottom right. The width
    // left for the text shrinks by the number's width.
    if (m_pageCount > 1) {
        CString number;
        number.Format(" %d/%d", page, m_pageCount);
        p.DrawTextTransparent(number, s.HeaderFont, r, kAlignEnd | kAlignBottom, font);
        r.right -= p.MeasureText(number, font).cx;
        if (r.right <= r.left)
            return true;
    }
    CString text;
    bool defaultForm = true;
    if (!MakeHeaderText(text, defaultForm))
        return false;
    // A text wider than what the page number leaves is cut to the characters that fit:
    // clipped glyphs would still lie under the number in the page's text.
    const int room = r.right - r.left;
    auto fitted = [&](const CString& t) {
        if (p.MeasureText(t, font).cx <= room)
            return t;
        // Binary search for the longest prefix that fits the room. lo ends as its character count,
        // and is 0 when not even one character fits.
        int lo = 0, hi = t.GetLength();
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (p.MeasureText(t.Left(mid), font).cx <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        return t.Left(lo);
    };
    const int width = p.MeasureText(text, font).cx;
    // A default text too wide for the room is drawn cut and left-aligned, without the comment or
    // title. Otherwise PrtHeader 1 appends a non-empty comment and PrtHeader 2 a non-empty
    // document title.
    if (defaultForm && s.PrtHeader != 3) {
        if (width > room) {
            p.DrawTextTransparent(fitted(text), s.HeaderFont, r, kAlignStart | kAlignBottom, font);
            return true;
        }
        const CString C = m_header ? m_header->m_strTitleComment : CString();
        const CString F = GetActiveDocumentTitle();
        if (s.PrtHeader == 1 && !C.IsEmpty())
            text += "    [ " + C + " ]";
        else if (s.PrtHeader == 2 && !F.IsEmpty())
            text += "    < " + F + " >";
    }
    const int w = p.MeasureText(text, font).cx;
    // A text narrower than the room is centred. Otherwise it is cut to fit and drawn left-aligned.
    p.DrawTextTransparent(w < room ? text : fitted(text), s.HeaderFont, r, (w < room ? kAlignCentre : kAlignStart) | kAlignBottom,
                          font);
    return true;
}

// --- block fitting ------------------------------------------------------------------------------

void CPrtGraph::FitVtBlockToPage(PrintGraphBlock& r) {
    // Time-axis blocks are mapped without keeping the aspect; X-Y blocks keep it.
    m_keepAspect = false;
    // The template top is read before logicArea is mapped, because the baselines are offsets from
    // that template top.
    const int top = r.logicArea.frame.top;
    FitArea(*this, r.area);
    FitArea(*this, r.logicArea);
    FitArea(*this, r.grid.gridArea);
    FitGaugeSet(*this, r.vgauges, false);
    FitArea(*this, r.tgauge.area);
    // Logic baselines count from the area's top: map them as points below it.
    for (int i = 0; i < r.logicCount; ++i) {
        PrintLogicEntry& e = r.logic[i];
        // For example, template top 1000 and baseline 200 map the point at y 1200. The mapped top
        // is then subtracted, giving the baseline's offset on the page.
        const int y = TemplateToPage(0, top + e.baseline).y;
        e.baseline = y - r.logicArea.frame.top;
        e.height = TemplateHeightToPage(e.height);
        e.labelGap = TemplateHeightToPage(e.labelGap);
    }
    r.tgauge.labelOffset = TemplateHeightToPage(r.tgauge.labelOffset);
    r.tgauge.labelWidth = TemplateHeightToPage(r.tgauge.labelWidth);
}

void CPrtGraph::FitXyBlockToPage(PrintXyGraphBlock& r) {
    m_keepAspect = true;
    FitArea(*this, r.area);
    FitArea(*this, r.grid.gridArea);
    FitGaugeSet(*this, r.xgauges, true);
    FitGaugeSet(*this, r.ygauges, false);
}

// --- gauges -------------------------------------------------------------------------------------

void CPrtGraph::DrawGaugeSet(const PrintGaugeSet& set, int shift, bool xAxis) {
    // gauges are drawn in the order they are stored, each reduced to a PlotGauge for the plotter,
    // with shift added to its position.
    const PrintSettings& s = *m_job;
    for (int k = 0; k < set.count && k < kMaxBlockGauges; ++k) {
        const PrintGaugeEntry& e = set.gauges[k];
        // A gauge that would run off the paper is left out rather than cut: a block that
        // continues another has no room kept for its gauges, which then lie left of its frame.
        const int reach =
            e.position + shift + e.labelOffset + set.labelOffset + set.gaugeWidth + set.gaugeGap;
        // For example, an X gauge on a frame ending at 28000, with a reach of 2500 on a page 29700
        // high, is left out, since 30500 > 29700.
        if (xAxis ? set.area.frame.bottom + reach > m_pageHeight : set.area.frame.left - reach < 0)
            continue;
        PlotGauge g;
        g.area = AreaOf(set.area);
        g.kind = e.kind;
        g.channel = e.channel;
        g.shareCount = set.count;
        g.sharePosition = k;
        g.tickOrigin = set.valueOrigin;
        g.tickStep = set.valueStep;
        g.subdivisions = set.rows;
        g.flags = e.flags;
        g.gap = e.position + shift;
        g.tickLength = e.labelOffset;
        g.spacing1 = set.labelOffset;
        g.spacing2 = set.gaugeWidth;
        g.spacing3 = set.gaugeGap;
        g.penWidth = set.penWidth;
        g.penColour = e.penColour;
        // The gain and offset map world values to gauge values as offset + gain * world, so w0
        // reads low and w1 reads high. World 0..10 with low -5 and high 5 gives gain 1 and offset
        // -5. An empty world range gives gain 1.
        const double w0 = xAxis ? set.area.timeLeft : set.area.valueBottom;
        const double w1 = xAxis ? set.area.timeRight : set.area.valueTop;
        g.gain = w1 != w0 ? (e.high - e.low) / (w1 - w0) : 1;
        g.offset = e.low - g.gain * w0;
        g.unit = e.unit;
        g.font = set.font;
        g.fontSize = set.fontSize;
        g.direction = xAxis ? s.XGaugeFontDirection : s.VGaugeFontDirection;
        g.fontColour = e.textColour;
        m_plotter->DrawGauges(g);
    }
}

// --- the sample context -------------------------------------------------------------------------

int CPrtGraph::GetPrintDrawMode() const {
    // Header function codes 1 and 2 choose the envelope modes. Any other code, or no header, draws
    // raw values.
    const int code = m_header ? static_cast<int>(m_header->m_nFunction) : 0;
    return code == 1 ? kDrawEnvelope : code == 2 ? kDrawEnvelopeRms : kDrawRaw;
}

void CPrtGraph::PrepareBlockSource(bool preview) {
    PrintSampleSource& src = GetPrintSampleSource();
    src.drawMode = GetPrintDrawMode();
    src.kind = m_printDataKind;
    const PrintViewState* v = ActiveView();
    for (int u = 0; u < 4; ++u)
        src.rowStride[u] = v ? v->rowStrides[u] : 0;
    src.abortArg = 1;
    // The abort procedure depends on the output: preview, metafile or printer. Its counters are
    // reset for each block.
    src.abortProc = preview ? &PreviewAbortProc : m_emfOutput ? &MetafileAbortProc : &PrinterAbortProc;
    src.abortCounter = 0;
    src.aborted = 0;
}

// Without an item, the slot keeps its default values before loading.
bool CPrtGraph::PrepareTraceSource(const PrintDisplayItem* item, bool pulse, bool logic, int bit) {
    PrintSampleSource& src = GetPrintSampleSource();
    PrintChannelSlot c;
    if (item) {
        c.valueOffset = item->dataOffset;
        // For a logic bit, the maximum offset is the value offset itself.
        c.maxOffset = logic ? item->dataOffset : item->maxOffset;
        c.minOffset = item->minOffset;
        c.valueType = item->valueType;
        c.unitIndex = item->unitIndex;
        c.bitMask = item->bitMask;
        c.bitShift = item->bitShift;
        c.zeroOffset = pulse ? 0 : item->zeroCount;
    }
    // A view keeps the positions of a block with a region of its own (code 11's calculation
    // records) from the data start; the callbacks count them within the block's row. A
    // position before the region is not in the block's rows at all.
    const bool blockRows = m_printDataKind == 3 || m_printDataKind == 4 || m_printDataKind == 8;
    // Only analog channels of data kinds 3, 4 and 8 are rebased, by the row base of unit index &
    // 3.
    const std::int64_t base = blockRows && !pulse && !logic ? src.rowBase[c.unitIndex & 3] : 0;
    if (base > 0) {
        // A unit index outside 0..3, or a value offset before the region, cannot be placed in the
        // block's rows, and is reported as a layout error.
        if (c.unitIndex < 0 || c.unitIndex > 3 || c.valueOffset < base) {
            m_error = kPrintChannelLayout;
            return false;
        }
        // Offsets below the base are left unchanged; only those at or after it are made relative.
        auto rebase = [base](int& offset) {
            if (offset >= base)
                offset = static_cast<int>(offset - base);
        };
        rebase(c.valueOffset), rebase(c.maxOffset), rebase(c.minOffset);
    }
    src.LoadSlot(c);
    if (logic)
        src.logicBit = item ? item->logicBit : -1;
    // The slot must fit within a row. Where a data base is set, the channel must also lie inside
    // the data.
    if (!PrintChannelFitsRow(src, logic)) {
        m_error = kPrintChannelLayout;
        return false;
    }
    if (src.dataBase && !PrintChannelInData(src, logic)) {
        m_error = kPrintFileAccess;
        return false;
    }
    return true;
}

// --- blocks -------------------------------------------------------------------------------------

bool CPrtGraph::DrawVtGraph(int block, int page) {
    CGaugePlotter& p = *m_plotter;
    const PrintSettings& s = *m_job;
    // The block is allocated on the heap and laid out afresh for each page.
    auto r = std::make_unique<PrintGraphBlock>();
    InitVtBlockGauges(*r);
    int shown = 0;
    if (!LayoutVtBlock(block, page, *r, shown)) {
        m_error = kPrintInvalidTemplate;
        return false;
    }
    // A block with nothing on this page is skipped, and this counts as success.
    if (!shown)
        return true;
    // The comment column's width is measured before fitting, in template units. It is converted to
    // page width unless OneCmGrid is set.
    const int zeroWidth = s.ZeroPosComment ? MeasureChannelInfo(block) : 0;
    if (!s.OneCmGrid)
        FitVtBlockToPage(*r);
    const PlotGrid grid = ToPlotGrid(r->grid);
    if (!p.DrawFrameAndGrid(grid))
        return false;
    PlotTicks ticks;
    ticks.area = grid.area;
    ticks.origin = r->grid.timeOrigin;
    ticks.step = r->grid.timeStep;
    if (!p.DrawTickMarks(grid, ticks))
        return false;
    // Value gauges are drawn when zero-position comments are off or AddTipGauge is set, shifted
    // out by the comment column's width.
    if (!s.ZeroPosComment || s.AddTipGauge)
        DrawGaugeSet(r->vgauges, s.OneCmGrid ? zeroWidth : TemplateWidthToPage(zeroWidth), false);
    if (r->tgauge.shown) {
        const PrintTimeGauge& t = r->tgauge;
        GaugeTextFormat f;
        f.area = AreaOf(t.area);
        f.tickOrigin = t.timeOrigin;
        f.tickStep = t.labelStep;
        f.flags = t.flags;
        f.gap = t.labelOffset;
        f.spacing2 = t.labelWidth;
        f.baseDate = t.triggerDateTime;
        f.secondsPerDivision = t.divisionTime;
        f.secondsPerPoint = t.sampleInterval;
        f.font = t.font;
        f.fontSize = t.fontSize;
        f.direction = s.TGaugeFontDirection;
        f.fontColour = t.fontColour;
        f.penWidth = r->vgauges.penWidth;
        f.penColour = s.GaugePen;
        // Where the gauge's texts lie, flags standing on a later frame's edge keep off them.
        RECT labels{0, 0, 0, 0};
        if (!p.DrawAxes(f, &labels))
            return false;
        if (!prtgraph::IsEmpty(labels))
            m_pageTexts.push_back(labels);
    }
    if (!DrawChInfo(*r, block))
        return false;
    PrepareBlockSource(m_preview);
    PrintSampleSource& src = GetPrintSampleSource();
    const PrintCallbacks cb = GetPrintCallbacks(m_printDataKind);
    const PrintCallbacks pulse = GetPrintPulseCallbacks();
    // Draw modes 1 and 2 use only the range callbacks. Otherwise the value and range callbacks are
    // both used.
    const bool envelope = src.drawMode == 1 || src.drawMode == 2;
    for (int i = 0; i < r->logicCount; ++i) {
        const PrintLogicEntry& e = r->logic[i];
        // Only the view knows where a logic channel's bit lies: without its item the line
        // is left out.
        const PrintDisplayItem* item = FindViewLogicItem(e.bit);
        if (!item || item->logicBit < 0)
            continue;
        if (!PrepareTraceSource(item, false, true, e.bit))
            return false;
        PlotLogicTrace t;
        t.area = AreaOf(r->logicArea);
        t.origin = r->logicFirstSampleTime;
        t.end = r->logicLastSampleTime;
        t.step = r->logicSampleInterval;
        t.lowY = e.baseline;
        t.levelHeight = e.height;
        t.penWidth = e.penWidth;
        t.colour = e.colour;
        const int ok = envelope ? p.DrawLogicTraceRange(t, cb.logicRange, &src)
                                : p.DrawLogicTrace(t, cb.logicBit, cb.logicRange, &src);
        if (!ok)
            return false;
    }
    if (!DrawLogicChMarkers(*r))
        return false;
    for (int i = 0; i < r->traceCount; ++i) {
        const PrintTraceEntry& e = r->traces[i];
        const bool isPulse = e.kind == 1;
        if (!PrepareTraceSource(isPulse ? FindViewPulseItem(e.channel) : FindViewAnalogItem(e.channel), isPulse, false,
                                0))
            return false;
        PlotTrace t;
        t.area = AreaOf(r->area);
        // Each trace has its own raw value range, given as the area's y0 and y1.
        t.area.y0 = e.rawBottom, t.area.y1 = e.rawTop;
        t.origin = r->firstSampleTime;
        t.end = r->lastSampleTime;
        t.step = r->sampleInterval;
        t.penWidth = e.penWidth;
        t.colour = e.colour;
        const PrintCallbacks& c = isPulse ? pulse : cb;
        const int ok = envelope ? p.DrawTraceRange(t, c.range, &src) : p.DrawTrace(t, c.value, c.range, &src);
        if (!ok)
            return false;
    }
    // Zero-position comments are drawn after the traces; page == 1 tells them whether this is the
    // first page.
    if (s.ZeroPosComment && !DrawZeroPosComments(*r, block, page == 1))
        return false;
    const TimeMarks marks = ListTimeMarks(*r, block);
    // The boxes of the inside flags are stored before the channel markers, flags and cursor values
    // are drawn.
    m_blockFlags = InsideTimeMarkBoxes(*r, marks);
    if (!DrawChMarkers(*r))
        return false;
    // The && chain stops at the first failing step, and the later steps are not drawn.
    return DrawTimeMarks(*r, marks) && DrawTimeCursorLines(*r) && DrawVoltCursorMarks(*r) &&
           DrawCsrValues(*r);
}

bool CPrtGraph::DrawXyGraph(int block, int page) {
    CGaugePlotter& p = *m_plotter;
    const PrintSettings& s = *m_job;
    auto r = std::make_unique<PrintXyGraphBlock>();
    InitXyBlockGauges(*r);
    int shown = 0;
    if (!LayoutXyBlock(block, page, *r, shown)) {
        m_error = kPrintInvalidTemplate;
        return false;
    }
    if (!shown)
        return true;
    if (!s.OneCmGrid)
        FitXyBlockToPage(*r);
    if (!p.DrawFrameAndGrid(ToPlotGrid(r->grid)))
        return false;
    // X-Y gauges are drawn with no shift, since this block has no comment column.
    DrawGaugeSet(r->xgauges, 0, true);
    DrawGaugeSet(r->ygauges, 0, false);
    if (!DrawXyChInfo(*r, block))
        return false;
    PrepareBlockSource(m_preview);
    PrintSampleSource& src = GetPrintSampleSource();
    const PrintCallbacks cb = GetPrintCallbacks(m_printDataKind);
    for (int i = 0; i < r->graphCount; ++i) {
        const PrintXyTraceEntry& e = r->graphs[i];
        const PrintDisplayItem* xi = e.xIsPulse ? FindViewPulseItem(e.xChannel) : FindViewAnalogItem(e.xChannel);
        const PrintDisplayItem* yi = e.yIsPulse ? FindViewPulseItem(e.yChannel) : FindViewAnalogItem(e.yChannel);
        if (!PrepareTraceSource(xi, e.xIsPulse != 0, false, 0))
            return false;
        // The source holds one slot at a time. The X slot is copied to src.x before preparing Y
        // overwrites it.
        src.x = PrintChannelSlot{src.valueOffset, src.maxOffset, src.minOffset, src.zeroOffset,
                                 src.valueType,   src.unitIndex, src.bitMask,   src.bitShift};
        if (!PrepareTraceSource(yi, e.yIsPulse != 0, false, 0))
            return false;
        src.y = PrintChannelSlot{src.valueOffset, src.maxOffset, src.minOffset, src.zeroOffset,
                                 src.valueType,   src.unitIndex, src.bitMask,   src.bitShift};
        // The pulse value callback is used only when both channels are pulse; a mixed pair uses
        // the data kind's callback.
        src.savedValueCallback = e.xIsPulse && e.yIsPulse ? GetPrintPulseCallbacks().value : cb.value;
        PlotXyTrace t;
        t.area = AreaOf(r->area);
        t.area.x0 = e.xRawLow, t.area.x1 = e.xRawHigh, t.area.y0 = e.yRawLow, t.area.y1 = e.yRawHigh;
        t.firstX = r->startSample;
        t.firstY = r->startSample2;
        t.count = r->sampleCount;
        t.penWidth = e.penWidth;
        t.colour = e.colour;
        int style = 1;
        // With FixedWidthColorXY, the style comes from the job's table, and an index outside it
        // gives 1. Otherwise it comes from the view's graph setting, and stays 1 without one.
        if (s.FixedWidthColorXY) {
            style = e.graph >= 0 && e.graph < kPrintXyColours ? s.XYLine[e.graph] : 1;
        } else if (const PrintXyGraph* g = GetXyViewGraphSetting(e.graph)) {
            style = g->lineType;
        }
        int ok;
        // Style 1 draws lines with breaks. ResetTraceBreaks starts at the first X sample, and
        // g_breakEngine is set only for the duration of the call.
        if (style == 1) {
            g_breakEngine = this;
            ResetTraceBreaks(t.firstX);
            ok = p.DrawGraph(t, &CallWithXChannel, &CallWithYChannel, &IsBreak, &src);
            g_breakEngine = nullptr;
        } else {
            // Styles 2 to 9 give marker kinds 1 to 8, and any other style gives kind 0.
            const int kind = style >= 2 && style <= 9 ? style - 1 : 0;
            ok = p.DrawGraphMarkers(t, kind, &CallWithXChannel, &CallWithYChannel, &src);
        }
        if (!ok)
            return false;
    }
    // The range line comes last, over the drawn graphs.
    return DrawXyRangeLine(*r);
}
