// Print jobs end to end: a time-axis view's detail print into a PDF file through the
// drawing layer, read back with poppler; metafile pages and their names; the job's errors
// with their messages; the trace-break iterator; the header's format codes.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <QImage>

#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "TestPaths.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiTestUtil.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/TemplateText.h"
#include "CommandOutput.h"

namespace fs = std::filesystem;

namespace {

using lm_test::CommandOutput;
using lm_test::PdfPageCount;

// A code-1-like layout: rows of 6 bytes, a sine in channel 1, a ramp in channel 2 and a
// logic byte (two groups) in the third word.
struct Job : EngineFixture {
    std::vector<std::uint8_t> data;
    explicit Job(int n = 4000) {
        EnsureGuiApp();
        header->m_nSampleCount = n;
        data.resize(static_cast<size_t>(n) * 6);
        for (int i = 0; i < n; ++i) {
            const auto s = static_cast<std::int16_t>(300 * std::sin(i * 0.01));
            const auto r = static_cast<std::int16_t>((i % 1000) * 0.6 - 300);
            std::uint8_t* row = &data[static_cast<size_t>(i) * 6];
            row[0] = static_cast<std::uint8_t>(s >> 8), row[1] = static_cast<std::uint8_t>(s);
            row[2] = static_cast<std::uint8_t>(r >> 8), row[3] = static_cast<std::uint8_t>(r);
            row[4] = static_cast<std::uint8_t>((i / 100) % 2 ? 0x90 : 0x00);
        }
        view.Range(0, n - 1, n - 1);
        view.state.analog[0].dataOffset = 0;
        view.state.analog[1].dataOffset = 1;
        view.ShowLogic(4);
        for (PrintDisplayItem& item : view.state.logic)
            item.dataOffset = 2;
        view.state.rowStrides = {6, 6, 6, 6};
        view.state.logicGroups = 2;
        view.state.cursorA = 500, view.state.cursorAShown = true;
        engine.SetDataSize(static_cast<std::int64_t>(data.size()));
    }
    PrintSettings Settings() {
        PrintSettings s;
        s.PrtSection = 1;
        s.Portrait = 0;
        s.GridFlag = 1;  // solid grid lines: a dotted grid costs a mark per dot at 1200 dpi
        return s;
    }
    // The job printed into a PDF file; the number of pages printed, -1 when it did not begin.
    int PrintPdf(const std::string& path, CPrintInfo& info) {
        auto dc = CPrinterDC::ForPdf(path.c_str());
        const bool portrait = engine.GetSettings().Portrait != 0;
        info.m_pd.orientation = portrait ? 1 : 2;
        dc->GetPrinter()->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        if (info.m_pd.paperSize == 8)
            dc->GetPrinter()->setPageSize(QPageSize(QPageSize::A3));
        dc->ResetDC();
        EXPECT_GT(dc->StartDoc("job"), 0);
        if (!engine.BeginPrint(dc.get(), &info, header.get(), 1)) {
            dc->AbortDoc();
            return -1;
        }
        int pages = 0;
        for (UINT page = info.GetFromPage(); page <= info.GetToPage(); ++page) {
            info.m_nCurPage = page;
            engine.PrepareDC(dc.get(), &info);
            EXPECT_GT(dc->StartPage(), 0);
            EXPECT_TRUE(engine.PrintGraph(dc.get(), &info, data.data(), nullptr)) << engine.GetErrorText().GetString();
            EXPECT_GT(dc->EndPage(), 0);
            ++pages;
        }
        engine.OnAfterPrint();
        EXPECT_GT(dc->EndDoc(), 0);
        return pages;
    }
};

} // namespace

// A multi-page time-axis job: as many PDF pages as the page count, each with the header
// (trigger, interval, divisions and the page number) and the cursor's flag.
TEST(PrintJob, TimeAxisJobPrintsEveryCountedPageToPdf) {
    for (int fit = 0; fit < 2; ++fit) {
        Job j(fit ? 40000 : 4000);  // fitted: more samples than device columns
        PrintSettings s = j.Settings();
        s.Fit1Page = fit;
        j.engine.SetSettings(s);
        const std::string pdf = std::string(TestOutputDir()) + "/print-job-fit" + std::to_string(fit) + ".pdf";
        CPrintInfo info;
        const int printed = j.PrintPdf(pdf, info);
        ASSERT_GT(printed, 0);
        EXPECT_EQ(PdfPageCount(pdf), printed);
        EXPECT_EQ(static_cast<int>(info.GetMaxPage()), printed);
        if (fit)
            EXPECT_EQ(printed, 1);
        else
            EXPECT_GT(printed, 1);
        const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
        EXPECT_NE(text.find("Trigger:"), std::string::npos);
        EXPECT_NE(text.find("Interval:"), std::string::npos);
        EXPECT_NE(text.find("/DIV)"), std::string::npos);
        const std::string number = " 1/" + std::to_string(printed);
        EXPECT_EQ(text.find(number) != std::string::npos, printed > 1) << text.substr(0, 400);
        const std::string page = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
        EXPECT_NE(page.find("842 x 595"), std::string::npos) << page;  // A4 landscape
    }
}

namespace {
// The page size pdfinfo reads, in whole points ("595 x 842"), or empty.
std::string PdfPageSize(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    std::smatch m;
    static const std::regex size(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)");
    if (!std::regex_search(info, m, size))
        return std::string();
    return std::to_string(std::lround(std::stod(m[1]))) + " x " + std::to_string(std::lround(std::stod(m[2])));
}
} // namespace

// Every built-in time-axis layout prints on A4 and A3 in both orientations, on paper of
// that size and turn.
TEST(PrintJob, EveryBuiltinLayoutPrints) {
    for (int paper : {9, 8})
        for (int portrait = 0; portrait < 2; ++portrait)
            for (int layout = 0; layout < 12; ++layout) {
                SCOPED_TRACE("paper " + std::to_string(paper) + " portrait " + std::to_string(portrait) +
                             " layout " + std::to_string(layout));
                Job j(200);
                PrintSettings s = j.Settings();
                s.Portrait = portrait;
                s.PrtTemplate = layout;
                s.Fit1Page = 1;
                j.engine.SetSettings(s);
                CPrintInfo info;
                info.m_pd.paperSize = paper;
                const std::string pdf = std::string(TestOutputDir()) + "/print-layouts.pdf";
                EXPECT_EQ(j.PrintPdf(pdf, info), 1);
                const char* sizes[2][2] = {{"842 x 595", "595 x 842"}, {"1191 x 842", "842 x 1191"}};
                EXPECT_EQ(PdfPageSize(pdf), sizes[paper == 8][portrait]);
            }
}

// An invalid template, margins that leave no page, a channel outside its row and a mapping
// shorter than the header says fail the job with their messages; an interrupted preview
// page stays silent.
TEST(PrintJob, FailuresCarryTheirMessages) {
    {
        Job j;
        PrintSettings s = j.Settings();
        s.UseTemplateFile = 1;
        const std::string path = std::string(TestOutputDir()) + "/bad-template.txt";
        std::ofstream(path) << "VTGRAPH\nBEGIN\nFRAME VTGRAPH0,X,0,100\nEND\n";
        s.TemplateFilePath = path.c_str();
        j.engine.SetSettings(s);
        CPrintInfo info;
        EXPECT_EQ(j.PrintPdf(std::string(TestOutputDir()) + "/bad.pdf", info), -1);
        EXPECT_EQ(info.GetMaxPage(), 0u);
        EXPECT_EQ(j.engine.GetError(), kPrintInvalidTemplate);
        EXPECT_STREQ(j.engine.GetErrorText().GetString(), "The print layout template is invalid.");
    }
    {
        Job j;
        PrintSettings s = j.Settings();
        s.Margin = RECT{150, 20, 150, 20};
        j.engine.SetSettings(s);
        CPrintInfo info;
        EXPECT_EQ(j.PrintPdf(std::string(TestOutputDir()) + "/bad.pdf", info), -1);
        EXPECT_EQ(j.engine.GetError(), kPrintNoRoom);
        EXPECT_FALSE(j.engine.GetErrorText().IsEmpty());
    }
    // A job that begins and whose first page fails.
    auto failingPage = [](Job& j, const char* name) {
        auto dc = CPrinterDC::ForPdf((std::string(TestOutputDir()) + "/bad.pdf").c_str());
        ASSERT_GT(dc->StartDoc(name), 0);
        CPrintInfo info;
        ASSERT_TRUE(j.engine.BeginPrint(dc.get(), &info, j.header.get(), 1));
        ASSERT_GT(dc->StartPage(), 0);
        EXPECT_FALSE(j.engine.PrintGraph(dc.get(), &info, j.data.data(), nullptr));
        dc->EndPage();
        dc->EndDoc();
    };
    {
        // A channel whose offset lies beyond its row fails its block with a message.
        Job j;
        j.engine.SetSettings(j.Settings());
        j.view.state.analog[1].dataOffset = 3;
        failingPage(j, "bad");
        EXPECT_EQ(j.engine.GetError(), kPrintChannelLayout);
        EXPECT_FALSE(j.engine.GetErrorText().IsEmpty());
    }
    {
        // A mapping shorter than the header's sample count fails the page with the file
        // access message instead of printing the missing samples as 0.
        Job j;
        j.engine.SetSettings(j.Settings());
        j.engine.SetDataSize(static_cast<std::int64_t>(j.data.size()) / 2);
        failingPage(j, "cut");
        EXPECT_EQ(j.engine.GetError(), kPrintFileAccess);
        EXPECT_STREQ(j.engine.GetErrorText().GetString(), "File access error");
    }
    CPrtGraph e;
    e.SetError(kPrintInterrupted);
    EXPECT_STREQ(e.GetErrorText().GetString(), "Print processing has been interrupted.");
}

// Metafile pages: one file per page named after the base, the next free name beside an
// existing file, a folder with a '.' in its name, and the frame of the template's page.
TEST(PrintJob, MetafilePagesAndTheirNames) {
    const fs::path dir = fs::path(TestOutputDir()) / "emf out.v2";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "wave(2).emf") << "taken";
    Job j;
    j.engine.SetSettings(j.Settings());
    auto dc = CPrinterDC::ForPdf((std::string(TestOutputDir()) + "/emf-ref.pdf").c_str());
    dc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
    dc->ResetDC();
    CPrintInfo info;
    info.m_pd.orientation = 2;
    j.engine.SetEmfOutput((dir / "wave.emf").string().c_str());
    ASSERT_TRUE(j.engine.ExportEmfPages(dc.get(), &info, j.header.get(), j.data.data(), 1))
        << j.engine.GetErrorText().GetString();
    const int pages = static_cast<int>(info.GetMaxPage());
    ASSERT_GT(pages, 1);
    for (int p = 1; p <= pages; ++p) {
        const fs::path file = dir / (p == 2 ? "wave(2)_1.emf" : "wave(" + std::to_string(p) + ").emf");
        ASSERT_TRUE(fs::exists(file)) << file;
        // The header read with Python's struct: the frame (0.01 mm) and the reference
        // device's size in millimetres, both A4 landscape.
        const std::string fields = CommandOutput("python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(108); "
                                         "f=struct.unpack_from('<4i',d,24); m=struct.unpack_from('<2i',d,80); "
                                         "print(f[2]-f[0], f[3]-f[1], m[0], m[1])\" '" + file.string() + "'");
        int w = 0, h = 0, mw = 0, mh = 0;
        ASSERT_EQ(std::sscanf(fields.c_str(), "%d %d %d %d", &w, &h, &mw, &mh), 4) << fields;
        EXPECT_NEAR(w, 29700, 1);
        EXPECT_NEAR(h, 21000, 1);
        EXPECT_NEAR(mw, 297, 1);
        EXPECT_NEAR(mh, 210, 1);
    }
    EXPECT_FALSE(fs::exists(dir / ("wave(" + std::to_string(pages + 1) + ").emf")));
    // The page converts, and the SVG holds the header text.
    const std::string svg = CommandOutput("emf2svg-conv -i '" + (dir / "wave(1).emf").string() + "' -o /dev/stdout 2>/dev/null");
    EXPECT_NE(svg.find("Trigger:"), std::string::npos);

    // "Fit to one page" writes the base name alone.
    Job one;
    PrintSettings s = one.Settings();
    s.Fit1Page = 1;
    one.engine.SetSettings(s);
    one.engine.SetEmfOutput((dir / "single.emf").string().c_str());
    ASSERT_TRUE(one.engine.ExportEmfPages(dc.get(), &info, one.header.get(), one.data.data(), 1));
    EXPECT_TRUE(fs::exists(dir / "single.emf"));
    EXPECT_EQ(MakeUniqueEmfName((dir / "single").string().c_str()), CString((dir / "single_1.emf").string().c_str()));
    fs::create_directories(dir / "folder.emf");
    EXPECT_EQ(MakeUniqueEmfName((dir / "folder").string().c_str()), CString((dir / "folder_1.emf").string().c_str()));
}

// The trace-break iterator walks the header's ascending list from the first drawn sample.
TEST(PrintJob, TraceBreaksMatchInOrderFromTheStart) {
    EngineFixture f;
    f.header->m_TraceBreaks = {5, 10, 20};
    f.engine.ResetTraceBreaks(8);
    EXPECT_FALSE(f.engine.IsTraceBreakAt(5));
    EXPECT_TRUE(f.engine.IsTraceBreakAt(10));
    EXPECT_FALSE(f.engine.IsTraceBreakAt(10));
    EXPECT_TRUE(f.engine.IsTraceBreakAt(20));
    f.engine.ResetTraceBreaks(100);  // every entry lies before the first drawn sample
    EXPECT_FALSE(f.engine.IsTraceBreakAt(20));
    CPrtGraph none;
    EXPECT_FALSE(none.IsTraceBreakAt(5));
    EXPECT_STREQ(none.GetLogicChannelName(5).GetString(), "B2");
    EXPECT_STREQ(none.GetChannelName(0).GetString(), "CH1");
    EXPECT_STREQ(none.GetPulseChannelName(0).GetString(), "P1");
}

// The header's format codes: an empty title and no document leave their places empty;
// "$Z$" is empty without a time-axis view.
TEST(PrintJob, HeaderFormatCodes) {
    EngineFixture f;
    f.view.active = false;
    PrintSettings s;
    s.PrtHeaderFormat = "Page $C$ ($F$)$Z$";
    ASSERT_TRUE(f.Start(TemplateBlock("HEADER", {"FRAME 0,0,1000,100"}) +
                            TemplateBlock("VTGRAPH", {"FRAME 0,100,1000,1000", "GRID 100,100,1,1,10,10", "GRAPH ALL",
                                                      "LOGIC ALL"}),
                        s));
    CString text;
    bool defaultForm = true;
    ASSERT_TRUE(f.engine.MakeHeaderText(text, defaultForm));
    EXPECT_FALSE(defaultForm);
    EXPECT_STREQ(text.GetString(), "Page  ()");
    s.PrtHeaderFormat = "$T$";
    f.engine.SetSettings(s);
    f.engine.BeginJob();
    ASSERT_TRUE(f.engine.MakeHeaderText(text, defaultForm));
    EXPECT_EQ(std::string(text.GetString()).rfind("Trigger: ", 0), 0u) << text.GetString();
}

namespace {
struct Word {
    double xMin, yMin, xMax, yMax;  // millimetres
    std::string text;
};
std::vector<Word> Words(const std::string& pdf, int page) {
    const std::string html = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                   " '" + pdf + "' - 2>/dev/null");
    std::vector<Word> words;
    const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    const double k = 25.4 / 72.0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]) * k, std::stod((*it)[2]) * k, std::stod((*it)[3]) * k,
                         std::stod((*it)[4]) * k, (*it)[5]});
    return words;
}
const Word* Find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}
} // namespace

// On the paper: the page number ends at the right margin (20 mm margins on A4 landscape end
// the page at 277 mm), the header is centred in what is left of its frame, and the time
// labels of page 2 go on from those of page 1.
TEST(PrintJob, HeaderAndPageNumberWhereTheLayoutPutsThem) {
    Job j;
    j.engine.SetSettings(j.Settings());
    const std::string pdf = std::string(TestOutputDir()) + "/print-job-geometry.pdf";
    CPrintInfo info;
    const int pages = j.PrintPdf(pdf, info);
    ASSERT_GT(pages, 1);
    const std::vector<Word> first = Words(pdf, 1);
    const Word* number = Find(first, "1/" + std::to_string(pages));
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->xMax, 277.0, 0.5);
    const Word* trigger = Find(first, "Trigger:");
    ASSERT_TRUE(trigger);
    double right = 0;
    for (const Word& w : first)
        if (std::abs(w.yMin - trigger->yMin) < 0.5 && &w != number)
            right = std::max(right, w.xMax);
    const double centre = (trigger->xMin + right) / 2;
    const double frameRight = number->xMin - 1.5;  // the number's leading blank, about
    EXPECT_NEAR(centre, (20.0 + frameRight) / 2, 3.0);
    // Page 1 ends at a time that page 2 starts from.
    auto times = [&](int page) {
        std::vector<double> t;
        for (const Word& w : Words(pdf, page))
            if (w.yMin > 50 && w.text.size() > 1 && w.text.back() == 's' &&
                std::isdigit(static_cast<unsigned char>(w.text[0])))  // below the header
                t.push_back(std::atof(w.text.c_str()));
        std::sort(t.begin(), t.end());
        return t;
    };
    const std::vector<double> t1 = times(1), t2 = times(2);
    ASSERT_FALSE(t1.empty());
    ASSERT_FALSE(t2.empty());
    EXPECT_GT(t2.front(), t1.front());
    EXPECT_LE(t2.front(), t1.back() + 500);
}

// A header longer than its frame stops before the page number: no character of it lies
// under " 1/N", in the format form and in the default form with a long document title.
TEST(PrintJob, LongHeaderStopsBeforeThePageNumber) {
    const std::string longName(60, 'W');
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"format", "$T$ $F$ $F$"}, {"default", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job j;
        PrintSettings s = j.Settings();
        s.PrtHeaderFormat = c.format;
        s.PrtHeader = 2;
        j.engine.SetSettings(s);
        j.view.state.hasDocument = true;
        j.view.state.documentTitle = (longName + ".mem").c_str();
        const std::string pdf = std::string(TestOutputDir()) + "/print-job-long-header-" + c.name + ".pdf";
        CPrintInfo info;
        const int pages = j.PrintPdf(pdf, info);
        ASSERT_GT(pages, 1);
        const std::vector<Word> first = Words(pdf, 1);
        const Word* number = Find(first, "1/" + std::to_string(pages));
        ASSERT_TRUE(number);
        ASSERT_TRUE(Find(first, "Trigger:"));
        int onLine = 0;
        for (const Word& w : first) {
            if (&w == number || std::abs(w.yMax - number->yMax) > 1.0) continue;
            ++onLine;
            EXPECT_LE(w.xMax, number->xMin + 0.2) << w.text;
        }
        EXPECT_GT(onLine, 1);
    }
}

// Grey mode prints only grey pixels, monochrome only black and white.
TEST(PrintJob, GreyAndMonochromePages) {
    for (int mode : {1, 2}) {
        Job j;
        PrintSettings s = j.Settings();
        s.ColorMode = mode;
        s.Fit1Page = 1;
        j.engine.SetSettings(s);
        const std::string pdf = std::string(TestOutputDir()) + "/print-colour-mode" + std::to_string(mode) + ".pdf";
        CPrintInfo info;
        ASSERT_EQ(j.PrintPdf(pdf, info), 1);
        const std::string png = std::string(TestOutputDir()) + "/print-colour-mode" + std::to_string(mode);
        ASSERT_EQ(std::system(("pdftoppm -r 60 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + png + "'").c_str()),
                  0);
        QImage img(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(img.isNull());
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                const bool grey = qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
                if (!grey || (mode == 2 && qRed(c) != 0 && qRed(c) != 255))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "mode " << mode;
    }
}

// A template whose orientation differs from the paper's is turned on the sheet: the
// header reads upward along the landscape sheet's short side.
TEST(PrintJob, PortraitTemplateOnLandscapePaperIsTurned) {
    Job j;
    PrintSettings s = j.Settings();
    TemplateFamilyKey key;
    key.portrait = true;
    const std::string path = std::string(TestOutputDir()) + "/portrait-template.txt";
    std::ofstream(path) << GetBuiltinTemplate(TemplateFamilyIndex(key), 0);
    s.UseTemplateFile = 1;
    s.TemplateFilePath = path.c_str();
    s.Portrait = 0;  // landscape paper
    s.Fit1Page = 1;
    j.engine.SetSettings(s);
    const std::string pdf = std::string(TestOutputDir()) + "/print-turned.pdf";
    CPrintInfo info;
    ASSERT_EQ(j.PrintPdf(pdf, info), 1);
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("842 x 595"), std::string::npos);
    const std::vector<Word> words = Words(pdf, 1);
    const Word* trigger = Find(words, "Trigger:");
    ASSERT_TRUE(trigger);
    EXPECT_GT(trigger->yMax - trigger->yMin, 2 * (trigger->xMax - trigger->xMin));
}

// The page at 300 dpi: a trace above its range runs along the frame's top edge, with the
// pen width of its item ((i + 1) x 0.1 mm); the flags of cursor A and of the trigger are
// filled in their colours (0x00FF00 and 0x00FFFF).
TEST(PrintJob, PenWidthsFlagColoursAndAClippedTraceOnThePage) {
    struct Case {
        int penWidth;
        double mm;
    } cases[] = {{1, 0.2}, {4, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.penWidth);
        Job j;
        PrintSettings s = j.Settings();
        s.Fit1Page = 1;
        j.engine.SetSettings(s);
        // Channel 2 far above its range; its trace is blue, the sine red.
        for (int i = 0; i < j.header->m_nSampleCount; ++i)
            j.data[static_cast<size_t>(i) * 6 + 2] = 0x7F, j.data[static_cast<size_t>(i) * 6 + 3] = 0xFF;
        j.view.state.analog[0].colour = RGB(255, 0, 0);
        j.view.state.analog[1].colour = RGB(0, 0, 255);
        j.view.state.analog[1].penWidth = c.penWidth;
        j.view.state.logic.clear();
        const std::string name = std::string(TestOutputDir()) + "/print-pens" + std::to_string(c.penWidth);
        CPrintInfo info;
        ASSERT_EQ(j.PrintPdf(name + ".pdf", info), 1);
        ASSERT_EQ(std::system(("pdftoppm -r 300 -aa no -aaVector no -png -singlefile '" + name + ".pdf' '" + name + "'").c_str()), 0);
        QImage img(QString::fromStdString(name + ".png"));
        ASSERT_FALSE(img.isNull());
        auto is = [&](int x, int y, int r, int g, int b) {
            const QRgb p = img.pixel(x, y);
            return qRed(p) == r && qGreen(p) == g && qBlue(p) == b;
        };
        // The frame's left edge: the longest dark column; its top is the frame's top.
        int frameX = -1, frameTop = -1, longest = 0;
        for (int x = 0; x < img.width(); ++x) {
            int run = 0, top = -1;
            for (int y = 0; y < img.height(); ++y) {
                if (qGray(img.pixel(x, y)) < 80) {
                    if (run++ == 0) top = y;
                    if (run > longest) longest = run, frameX = x, frameTop = top;
                } else {
                    run = 0;
                }
            }
        }
        ASSERT_GT(longest, img.height() / 3);
        // The blue trace: in each column right of the frame's edge, the first blue run from
        // the top (the colour box and texts of the channel lie further down).
        std::vector<int> widths, centres;
        for (int x = frameX + 20; x < img.width(); ++x) {
            int y = 0;
            while (y < img.height() && !is(x, y, 0, 0, 255)) ++y;
            if (y == img.height()) continue;
            const int top = y;
            while (y < img.height() && is(x, y, 0, 0, 255)) ++y;
            widths.push_back(y - top);
            centres.push_back((top + y - 1) / 2);
        }
        ASSERT_GT(static_cast<int>(widths.size()), img.width() / 2);
        std::sort(widths.begin(), widths.end());
        std::sort(centres.begin(), centres.end());
        const double px = c.mm / 25.4 * 300;
        EXPECT_NEAR(widths[widths.size() / 2], px, 1.5);
        EXPECT_NEAR(centres[centres.size() / 2], frameTop, px / 2 + 1.5);
        int green = 0, yellow = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                green += is(x, y, 0, 255, 0), yellow += is(x, y, 255, 255, 0);
        EXPECT_GT(green, 100) << "the flag of cursor A";
        EXPECT_GT(yellow, 100) << "the flag of the trigger";
    }
}

// The first page of layout 0 of each family (both turns, A4 and A3, both instrument
// groups): no two texts of the page lie over each other (the gauges' labels of channels
// sharing a column were drawn across one another), and the page is left as a picture.
TEST(PrintJob, FirstPageOfEveryLayoutFamilyHasNoOverlappingTexts) {
    for (int paper : {9, 8})
        for (int portrait = 0; portrait < 2; ++portrait)
            for (int family : {4, 2}) {  // model families of the two instrument groups
                const std::string name = std::string("print-family-") + (portrait ? "portrait" : "landscape") +
                                         (paper == 8 ? "-a3" : "-a4") + (family == 4 ? "-groupA" : "-groupB");
                SCOPED_TRACE(name);
                Job j(2000);
                j.header->m_nModelFamily = family;
                PrintSettings s = j.Settings();
                s.Portrait = portrait;
                s.PrtTemplate = 0;
                s.Fit1Page = 1;
                j.engine.SetSettings(s);
                CPrintInfo info;
                info.m_pd.paperSize = paper;
                const std::string pdf = std::string(TestOutputDir()) + "/" + name + ".pdf";
                ASSERT_EQ(j.PrintPdf(pdf, info), 1);
                const std::vector<Word> words = Words(pdf, 1);
                EXPECT_GT(words.size(), 10u);
                for (size_t a = 0; a < words.size(); ++a)
                    for (size_t b = a + 1; b < words.size(); ++b) {
                        const Word& p = words[a];
                        const Word& q = words[b];
                        // Lines one em apart touch, as the boxes poppler reports are a
                        // little taller than the em: texts overlap when they share more
                        // than a quarter of the smaller box.
                        const double w = std::min(p.xMax, q.xMax) - std::max(p.xMin, q.xMin);
                        const double h = std::min(p.yMax, q.yMax) - std::max(p.yMin, q.yMin);
                        const double smaller = std::min((p.xMax - p.xMin) * (p.yMax - p.yMin),
                                                        (q.xMax - q.xMin) * (q.yMax - q.yMin));
                        const bool overlap = w > 0 && h > 0 && w * h > smaller / 4;
                        EXPECT_FALSE(overlap) << "\"" << p.text << "\" at " << p.xMin << "," << p.yMin << " mm and \""
                                              << q.text << "\" at " << q.xMin << "," << q.yMin << " mm";
                    }
                const std::string png = std::string(TestOutputDir()) + "/" + name;
                EXPECT_EQ(std::system(("pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
            }
}
