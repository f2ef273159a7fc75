/*
 * Lays the logging table out and draws its pages through the plotter. Layout must run first: it
 * reads the row and column counts from the source, measures the fonts and column widths and fills
 * m_layout, which BlockTop, DrawFrame, DrawHeader and DrawPage then read. Each page is a header
 * strip, a title block (block 0) and one block per list row (blocks 1 to rowsPerPage), stacked
 * down from the top of the content area.
 */
#include "print/engine/LoggingTablePrint.h"

#include <algorithm>

#include "print/engine/PrintSettings.h"
#include "print/plot/GraphPlotter.h"

namespace {
constexpr int kInset = 50;   // text inside the cell edges
constexpr int kHeaderPoints = 10;

// Points converted to logical units the way the device sees them.
int PointsToLogical(CGraphPlotter& p, int points) {
    // The attribute DC is asked first, then the output DC; with neither, 96 dpi is assumed.
    CDC* dc = p.GetAttribDC() ? p.GetAttribDC() : p.GetOutputDC();
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // Example: 10 points at 600 dpi give 10 * 600 / 72 = 83 device pixels, which the plotter then
    // maps to logical units.
    return p.DeviceToLogicalY(points * dpi / 72);
}
} // namespace

bool CLoggingTablePrint::Layout(CGraphPlotter& p, const ILoggingPrintSource& source, const LOGFONT& font,
                                int fontSize, int contentWidth, int contentHeight) {
    m_font = font, m_fontSize = fontSize;
    // Starting from a default layout clears the outputs of any earlier job before the new inputs
    // are set.
    m_layout = LoggingPrintLayout();
    m_layout.rows = source.RowCount();
    m_layout.dataColumns = source.DataColumns();
    m_layout.contentWidth = contentWidth, m_layout.contentHeight = contentHeight;
    m_layout.headerHeight = PointsToLogical(p, kHeaderPoints);
    m_tableFont = p.AddFont(&m_font, m_fontSize, 0);
    if (m_tableFont < 0)
        return false;
    // The font size is in tenths of a point (the header font passes kHeaderPoints * 10), so 60
    // gives a 6-point line plus 50 units of spacing.
    m_layout.lineHeight = PointsToLogical(p, m_fontSize / 10) + 50;
    m_layout.timeColumnWidth = p.MeasureText(source.TimeTemplate(), m_tableFont).cx + 100;
    // Every data column gets the width of this sample title plus 100 of margin, whatever its real
    // title; the time column is sized from the source's widest time text.
    m_layout.dataColumnWidth = p.MeasureText("CH00 [WWWWWWW]", m_tableFont).cx + 100;
    m_layout.Compute();
    return true;
}

int CLoggingTablePrint::BlockTop(std::int64_t block) const {
    const int h = m_layout.lineHeight * m_layout.linesPerRow;
    // Blocks are h + 100 apart, the same pitch Compute uses, and block 0 starts 100 below the
    // header. Example: lineHeight 400, linesPerRow 2, headerHeight 350 put block 0 at 450 and
    // block 1 at 1350.
    return static_cast<int>((h + 100) * block + m_layout.headerHeight + 100);
}

void CLoggingTablePrint::DrawFrame(CGraphPlotter& p, std::int64_t block, int pen) {
    const LoggingPrintLayout& l = m_layout;
    const int top = BlockTop(block), bottom = top + l.lineHeight * l.linesPerRow;
    const int right = l.columnsPerLine * l.dataColumnWidth + l.timeColumnWidth;
    p.DrawLine(0, top, right, top, pen);
    p.DrawLine(right, top, right, bottom, pen);
    p.DrawLine(right, bottom, 0, bottom, pen);
    p.DrawLine(0, bottom, 0, top, pen);
    // Line j = 0 is the time column's right edge; the others split the data slots.
    for (int j = 0; j < l.columnsPerLine; ++j) {
        const int x = l.timeColumnWidth + j * l.dataColumnWidth;
        p.DrawLine(x, top, x, bottom, pen);
    }
    // Wrapped lines are separated only across the data part; the time cell spans the whole block
    // height.
    for (int j = 1; j < l.linesPerRow; ++j)
        p.DrawLine(l.timeColumnWidth, top + j * l.lineHeight, right, top + j * l.lineHeight, pen);
}

bool CLoggingTablePrint::DrawHeader(CGraphPlotter& p, const ILoggingPrintSource& source, std::int64_t page) {
    LOGFONT lf = DefaultPrintFont(-13);
    // The header font keeps the table font's face but takes its own size.
    std::copy(std::begin(m_font.lfFaceName), std::end(m_font.lfFaceName), std::begin(lf.lfFaceName));
    const int font = p.AddFont(&lf, kHeaderPoints * 10, 0);
    if (font < 0)
        return false;
    RECT box{0, 0, m_layout.contentWidth, m_layout.headerHeight};
    if (m_layout.pageCount > 1) {
        const CString number = CString::Formatted(" %lld/%lld", static_cast<long long>(page),
                                                  static_cast<long long>(m_layout.pageCount));
        p.DrawText(number, 0, box, kAlignEnd | kAlignBottom, font);
        // The page number is drawn at the right end first and the text box shrinks by its width;
        // when nothing is left, the header text is skipped.
        box.right -= p.MeasureText(number, font).cx;
        if (box.right <= box.left)
            return true;
    }
    CString text = source.HeaderText();
    const int width = box.right - box.left;
    // Text that already fills the box, or an empty title, is drawn left-aligned on its own.
    if (p.MeasureText(text, font).cx >= width || source.Title().IsEmpty()) {
        p.DrawText(text, 0, box, kAlignStart | kAlignBottom, font);
        return true;
    }
    text += "    < " + source.Title() + " >";
    const bool fits = p.MeasureText(text, font).cx < width;
    // With the title appended, the line is centred only when it fits; otherwise it starts at the
    // left.
    p.DrawText(text, 0, box, (fits ? kAlignCentre : kAlignStart) | kAlignBottom, font);
    return true;
}

bool CLoggingTablePrint::DrawPage(CGraphPlotter& p, const ILoggingPrintSource& source, std::int64_t page) {
    const LoggingPrintLayout& l = m_layout;
    // A layout without room, or a page number below 1, draws nothing and still counts as success.
    if (!l.Fits() || page < 1)
        return true;
    if (!DrawHeader(p, source, page))
        return false;
    const int pen = p.AddPen(0, 0);
    m_tableFont = p.AddFont(&m_font, m_fontSize, 0);
    if (pen < 0 || m_tableFont < 0)
        return false;
    auto cell = [&](std::int64_t block, int c) {
        const int top = BlockTop(block) + (c / l.columnsPerLine) * l.lineHeight;
        const int x = (c % l.columnsPerLine) * l.dataColumnWidth + l.timeColumnWidth;
        return RECT{x + kInset, top, x + l.dataColumnWidth - kInset, top + l.lineHeight};
    };
    auto timeCell = [&](std::int64_t block) {
        const int top = BlockTop(block);
        return RECT{kInset, top, l.timeColumnWidth - kInset, top + l.lineHeight * l.linesPerRow};
    };
    DrawFrame(p, 0, pen);
    p.DrawText(source.TimeTitle(), 0, timeCell(0), kAlignCentre | kAlignMiddle, m_tableFont);
    for (int c = 0; c < l.dataColumns; ++c)
        p.DrawText(source.ColumnTitle(c), 0, cell(0, c), kAlignCentre | kAlignMiddle, m_tableFont);
    const std::int64_t rows = source.RowCount(), samples = source.SampleCount();
    for (std::int64_t k = 0; k < l.rowsPerPage; ++k) {
        // Rows are numbered across pages: page 3 with 20 rows a page starts at row 40.
        const std::int64_t i = (page - 1) * l.rowsPerPage + k;
        if (i >= rows)
            break;
        const std::int64_t sample = source.RowSample(i);
        // The loop stops at the last list row or at a row whose sample lies outside the file,
        // leaving the rest of the page empty.
        if (sample < 0 || sample >= samples)
            break;
        // Row k sits in block k + 1, below the title block.
        DrawFrame(p, k + 1, pen);
        p.DrawText(source.TimeText(sample), 0, timeCell(k + 1),
                   (source.TimeAtEnd() ? kAlignEnd : kAlignStart) | kAlignMiddle, m_tableFont);
        for (int c = 0; c < l.dataColumns; ++c)
            p.DrawText(source.CellText(sample, c), 0, cell(k + 1, c), kAlignEnd | kAlignMiddle, m_tableFont);
    }
    return true;
}
