// The logging print's table on PDF pages, read back with poppler: the page count, the
// header with " p/n" only on jobs of more than one page, titles and rows wrapped onto three
// lines for 25 columns with room for 10, "Data Number" times at the right edge of their
// column and other notations at the left, and a layout without room printing nothing.
#include <QPageLayout>
#include <QPrinter>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/gdi/CPrinterDC.h"
#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrintSettings.h"
#include "print/plot/GaugePlotter.h"

namespace {
class Source : public ILoggingPrintSource {
public:
    std::int64_t rows = 40;
    int columns = 25;
    bool dataNumber = false;
    CString title = "demo";
    std::int64_t RowCount() const override { return rows; }
    std::int64_t RowSample(std::int64_t row) const override { return row * 10; }  // 1/10
    std::int64_t SampleCount() const override { return rows * 10; }
    int DataColumns() const override { return columns; }
    CString TimeTitle() const override { return dataNumber ? "Point" : "Sec"; }
    CString ColumnTitle(int c) const override { return CString::Formatted("CH%d [V]", c + 1); }
    CString TimeText(std::int64_t s) const override {
        return dataNumber ? CString::Formatted("%lld", static_cast<long long>(s)) : CString::Formatted("%.3f", s * 0.001);
    }
    CString CellText(std::int64_t s, int c) const override {
        return CString::Formatted("%.2f", static_cast<double>(s) + c / 100.0);
    }
    bool TimeAtEnd() const override { return dataNumber; }
    CString TimeTemplate() const override { return dataNumber ? "0000000000" : "00000000.000000000"; }
    CString HeaderText() const override { return "Trigger: 2026/12/12 10:00:00    Interval: 1ms"; }
    CString Title() const override { return title; }
};

std::string RunCommand(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

// Prints the whole job into a PDF; answers the layout.
LoggingPrintLayout PrintJob(const Source& source, const std::string& pdf, int contentWidth, int contentHeight) {
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    // Landscape A4, as "LoggingPortrait" 0 prints it.
    dc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
    dc->ResetDC();
    EXPECT_GT(dc->StartDoc("logging"), 0);
    EXPECT_GT(dc->StartPage(), 0);
    CGaugePlotter p;
    p.Attach(dc.get(), nullptr);
    p.SetArea(RECT{0, 0, 29700, 21000});
    CLoggingTablePrint table;
    LOGFONT font = DefaultPrintFont(-8);
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans");
    EXPECT_TRUE(table.Layout(p, source, font, 60, contentWidth, contentHeight));
    const LoggingPrintLayout l = table.GetLayout();
    for (std::int64_t page = 1; page <= l.pageCount; ++page) {
        if (page > 1) {
            EXPECT_GT(dc->StartPage(), 0);
            // Each page is set up afresh, as the job does.
            p.Attach(dc.get(), nullptr);
            p.SetArea(RECT{0, 0, 29700, 21000});
        }
        PlotArea area;
        area.left = 1000, area.top = 1000, area.right = 1000 + contentWidth, area.bottom = 1000 + contentHeight;
        area.x0 = 0, area.x1 = 1, area.y0 = 0, area.y1 = 1;
        p.MapRect(area);
        EXPECT_TRUE(table.DrawPage(p, source, page));
        dc->EndPage();
    }
    if (l.pageCount == 0)
        dc->EndPage();
    p.RestoreDC();
    dc->EndDoc();
    return l;
}
} // namespace

TEST(LoggingTablePrint, PdfPagesHeaderWrappedColumnsAndAlignment) {
    EnsureApplication();
    Source source;
    const std::string pdf = std::string(TestOutputDir()) + "/logging-table.pdf";
    // Measure one data column first, then give room for exactly 10.
    LoggingPrintLayout probe = PrintJob(source, pdf, 27700, 19000);
    const int width = probe.timeColumnWidth + 10 * probe.dataColumnWidth + probe.dataColumnWidth / 2;
    ASSERT_LE(width, 27700);
    const LoggingPrintLayout l = PrintJob(source, pdf, width, 19000);
    EXPECT_EQ(l.columnsPerLine, 10);
    EXPECT_EQ(l.linesPerRow, 3);
    ASSERT_GT(l.rowsPerPage, 0);
    const std::int64_t pages = (source.rows + l.rowsPerPage - 1) / l.rowsPerPage;
    EXPECT_EQ(l.pageCount, pages);
    ASSERT_GT(pages, 1);
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    EXPECT_NE(info.find(" " + std::to_string(pages) + "\n"), std::string::npos) << info;
    LM_GCC_FALSE_POSITIVE_END

    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Trigger: 2026/12/12 10:00:00"), std::string::npos);
    EXPECT_NE(text.find("< demo >"), std::string::npos);
    EXPECT_NE(text.find(" 1/" + std::to_string(pages)), std::string::npos);
    // Titles wrap: CH1..CH10 on a line, CH11..CH20 on the next, CH21..CH25 on the third.
    for (const char* t : {"CH1 [V]", "CH10 [V]", "CH11 [V]", "CH21 [V]", "CH25 [V]"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    std::istringstream lines(text);
    std::string line;
    int ch1Line = -1, ch11Line = -1, ch21Line = -1, n = 0;
    for (; std::getline(lines, line); ++n) {
        if (ch1Line < 0 && line.find("CH1 [V]") != std::string::npos) ch1Line = n;
        if (ch11Line < 0 && line.find("CH11 [V]") != std::string::npos) ch11Line = n;
        if (ch21Line < 0 && line.find("CH21 [V]") != std::string::npos) ch21Line = n;
    }
    EXPECT_LT(ch1Line, ch11Line);
    EXPECT_LT(ch11Line, ch21Line);
    // The first row (sample 0) and the last page's last row (sample 390), column 25 = +0.24.
    EXPECT_NE(text.find("0.24"), std::string::npos);
    EXPECT_NE(text.find("390.24"), std::string::npos);

    // A one-page job has no page number.
    Source small;
    small.rows = 3;
    const std::string pdf1 = std::string(TestOutputDir()) + "/logging-table-1page.pdf";
    EXPECT_EQ(PrintJob(small, pdf1, width, 19000).pageCount, 1);
    EXPECT_EQ(RunCommand("pdftotext -layout '" + pdf1 + "' -").find(" 1/1"), std::string::npos);
}

TEST(LoggingTablePrint, TimeAlignmentByNotation) {
    EnsureApplication();
    std::vector<double> offsets;
    for (bool dataNumber : {false, true}) {
        Source source;
        source.rows = 2, source.columns = 1, source.dataNumber = dataNumber;
        const std::string pdf = std::string(TestOutputDir()) + "/logging-table-align.pdf";
        const LoggingPrintLayout l = PrintJob(source, pdf, 27700, 19000);
        RunCommand("pdftotext -bbox '" + pdf + "' '" + pdf + ".html'");
        std::ifstream in(pdf + ".html");
        std::stringstream all;
        all << in.rdbuf();
        const std::string html = all.str();
        const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
        const std::string want = dataNumber ? "10" : "0.010";
        double xMin = -1, xMax = -1;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
            if ((*it)[3] == want) {
                xMin = std::stod((*it)[1]) * 2540 / 72 - 1000;  // from the content's left edge
                xMax = std::stod((*it)[2]) * 2540 / 72 - 1000;
            }
        ASSERT_GE(xMin, 0) << want;
        // The page's printable offset is the same for both: 50 inside the time column's left
        // edge for seconds, 50 inside its right edge for data numbers.
        offsets.push_back(dataNumber ? xMax - (l.timeColumnWidth - 50) : xMin - 50);
    }
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_NEAR(offsets[0], offsets[1], 60);
    EXPECT_LT(std::abs(offsets[0]), 1000);
    // No room for one block: no page.
    Source source;
    const std::string pdf = std::string(TestOutputDir()) + "/logging-table-none.pdf";
    EXPECT_EQ(PrintJob(source, pdf, 27700, 600).pageCount, 0);
}
