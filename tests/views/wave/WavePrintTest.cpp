// The time-axis view's print commands: screen print and detail print of a sine fixture into
// PDF files through the print-dialog hook, read back with poppler; metafile output of the
// detail print.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "WaveViewHarness.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"
#include "CommandOutput.h"
#include "fixtures/BlockFamilyWriters.h"

namespace {

using lm_test::CommandOutput;
using lm_test::PdfPageCount;
using wavetest::WavePrintSource;

// The print dialog answered with a PDF file.
struct PdfDialog {
    std::string path;
    int asked = 0;
    PrintDialogHandler old;
    int orientation = 2;
    explicit PdfDialog(const std::string& p, int orient = 2) : path(p), orientation(orient) {
        std::filesystem::remove(path);
        old = SetPrintDialogHandler([this](PrintDialogRequest& r) {
            ++asked;
            r.info->m_pd.pdfPath = path.c_str();
            r.info->m_pd.orientation = orientation;
            return true;
        });
    }
    ~PdfDialog() { SetPrintDialogHandler(old); }
};

// Saturated pixels (a trace colour, not the greys of frames, grid and text), leaving out
// straight lines that fill a row or a column.
int TracePixels(const QImage& img) {
    auto coloured = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.hsvSaturation() > 120 && c.value() > 100;
    };
    std::vector<int> rows(img.height()), cols(img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (coloured(x, y)) ++rows[y], ++cols[x];
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (coloured(x, y) && rows[y] < img.width() * 9 / 10 && cols[x] < img.height() / 3) ++n;
    return n;
}

// Where a page puts its graph: the outer horizontal lines of the grid (rows whose dark pixels
// cover half the page width) and the spread of the trace pixels.
struct PageGeometry {
    int gridTop = -1, gridBottom = -1;
    int traceLeft = INT_MAX, traceRight = -1;
    double traceMeanY = 0;
};

PageGeometry Measure(const QImage& img) {
    PageGeometry g;
    for (int y = 0; y < img.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            dark += c.hsvSaturation() < 60 && c.value() < 160;
        }
        if (dark > img.width() / 2) {
            if (g.gridTop < 0) g.gridTop = y;
            g.gridBottom = y;
        }
    }
    long long sumY = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.hsvSaturation() > 120 && c.value() > 100 && c.red() > 2 * c.green()) {
                g.traceLeft = std::min(g.traceLeft, x), g.traceRight = std::max(g.traceRight, x);
                sumY += y, ++n;
            }
        }
    g.traceMeanY = n ? static_cast<double>(sumY) / n : -1;
    return g;
}

QImage Render(const std::string& pdf, const std::string& png) {
    const std::string cmd = "pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + png + "'";
    if (std::system(cmd.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(png + ".png"));
}

struct PenState {
    LOGPEN cursor[2]{};
    int colourMode = 0;
    bool operator==(const PenState& o) const {
        return std::memcmp(cursor, o.cursor, sizeof cursor) == 0 && colourMode == o.colourMode;
    }
};

PenState Pens(const CWaveView& v) {
    PenState s;
    for (int i = 0; i < 2; ++i) v.m_cursorPens[i].GetLogPen(&s.cursor[i]);
    s.colourMode = v.GetColourMode();
    return s;
}

// The engine the view prints through, reading the view, with the fit-to-one-page setting.
struct FitPageEngine {
    CPrtGraph engine;
    WavePrintSource source;
    explicit FitPageEngine(CWaveView& view) {
        source.view = &view;
        engine.SetViewSource(&source);
        CWaveView::SetPrintEngine(&engine);
        PrintSettings s;
        s.Fit1Page = 1;
        engine.SetSettings(s);
    }
    ~FitPageEngine() { CWaveView::SetPrintEngine(nullptr); }
};

struct PrintFixture {
    wavetest::ViewHarness h;
    CPrtGraph engine;
    WavePrintSource source;
    // The view's size: the default 1000 x 600 is wider than the off-screen image of the
    // headless screen.
    explicit PrintFixture(int width = 1000, int height = 600) {
        SetProfileStore(nullptr);
        wavefix::Code1Options o;
        o.usedAnalog = "1111000000000000";
        o.dataCount = 4000;
        o.pattern = wavefix::Pattern::Sine;
        EXPECT_TRUE(h.Open(wavetest::WriteFixture("waveprint.mem", wavefix::WriteCode1File(o)),
                           width, height));
        h.view.Marks().timeShown[1][0] = true;  // a cursor line with its pen on the page
        h.view.Marks().SetTimeCursor(0, 300);
        h.Composed();
        source.view = &h.view;
        engine.SetViewSource(&source);
        CWaveView::SetPrintEngine(&engine);
    }
    ~PrintFixture() { CWaveView::SetPrintEngine(nullptr); }
    void Command(UINT id) { h.view.SendMessage(WM_COMMAND, id, 0); }
};

} // namespace

// Ctrl+P: one page with the view's picture. In colour the traces keep their colours; with
// the monochrome print setting the printer pens lose them. Either way the screen's colour
// mode and pens are back afterwards.
TEST(WavePrint, ScreenPrintPutsTheViewOnOnePageAndRestoresTheScreenPens) {
    struct Case {
        int colourMode;
        bool colouredTraces;
        const char* name;
    } cases[] = {{0, true, "wave-screen-print"}, {2, false, "wave-screen-print-mono"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f;
        PrintSettings s;
        s.ColorMode = c.colourMode;
        f.engine.SetSettings(s);
        const PenState before = Pens(f.h.view);
        const std::string pdf = wavetest::OutputPath((std::string(c.name) + ".pdf").c_str());
        PdfDialog dlg(pdf);
        f.Command(33411);
        EXPECT_EQ(dlg.asked, 1);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const QImage page = Render(pdf, wavetest::OutputPath(c.name));
        ASSERT_FALSE(page.isNull());
        if (c.colouredTraces) EXPECT_GT(TracePixels(page), 100);
        else EXPECT_LT(TracePixels(page), 10);
        EXPECT_FALSE(f.h.view.IsDetailPrint());
        EXPECT_FALSE(f.h.view.IsPrintJob());
        EXPECT_TRUE(Pens(f.h.view) == before);
    }
}

// Ctrl+Shift+P: the engine lays out the time-axis page from the view and prints it; with
// metafile output the engine writes its page files and no printer page is made.
// The page is the portrait sheet of the settings although the dialog answered landscape,
// its grid lies whole on the sheet, the traces cross the width of the page at the screen's
// time per division, and the sines (centred on the screen) are centred in the grid.
TEST(WavePrint, DetailPrintGoesThroughTheEngine) {
    PrintFixture f;
    PrintViewState state;
    f.h.view.FillPrintState(state);
    EXPECT_EQ(state.kind, PrintViewState::TimeAxis);
    EXPECT_EQ(state.analog.size(), 4u);
    EXPECT_TRUE(state.cursorAShown);
    EXPECT_EQ(state.cursorA, 300);
    // Logic bits keyed by bit number, the groups of a row, the time gauge and volt cursors
    // as the screen has them.
    EXPECT_EQ(state.logic.size(), static_cast<size_t>(f.h.view.GetLogItemCount()));
    EXPECT_EQ(state.logicGroups, (f.h.view.GetLogItemCount() + 3) / 4);
    EXPECT_EQ(state.timeNotation, f.h.view.m_style.timeNotation);
    EXPECT_EQ(state.timeType, f.h.view.m_style.time ? f.h.view.m_style.timeType : 0);
    EXPECT_EQ(state.voltCursorA, f.h.view.GetVoltCursor(0));
    EXPECT_EQ(state.voltCursorAShown, f.h.view.Marks().voltShown[f.h.view.Marks().voltSet][0]);
    // A logic line's slots are its unit's places in the 1-, 2- and 4-graph layouts, as the
    // view keeps them: the first unit moved down three rows of the current layout prints
    // there, whatever its group number.
    ASSERT_GE(f.h.view.GetLogItemCount(), 1);
    DisplayItem* first = f.h.view.GetItem(kLogKind, f.h.view.GetCurrentSheet(), 0);
    const int graphs = f.h.view.GetGraphCount();
    first->position = std::min(3, f.h.view.GetLogicPositionCountFor(f.h.view.GetLogicHeight(), graphs) - 1);
    ASSERT_GT(first->position, 0);
    f.h.view.FillPrintState(state);
    ASSERT_FALSE(state.logic.empty());
    const int counts[3] = {1, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const int kept = f.h.view.GetLogicLayoutPos(static_cast<int>(first->unit), 0, counts[k]);
        EXPECT_EQ(state.logic[0].logicSlot[k], kept) << counts[k] << " graphs";
        if (counts[k] == graphs) { EXPECT_EQ(state.logic[0].logicSlot[k], first->position); }
    }
    // The page below is about the analog traces: the logic bits stay off it.
    f.h.view.ShowAllChannels(false, false, false, true, false);
    const lm::wave::ZoomStep zoom = f.h.view.GetZoomTable().At(f.h.view.GetTimeMag());
    EXPECT_DOUBLE_EQ(state.magnificationRatio, static_cast<double>(zoom.d) / zoom.n);

    const std::string pdf = wavetest::OutputPath("wave-detail-print.pdf");
    {
        PdfDialog dlg(pdf);
        f.Command(33409);
        EXPECT_TRUE(f.h.view.IsDetailPrint());
        ASSERT_TRUE(std::filesystem::exists(pdf)) << f.engine.GetErrorText().GetString();
        EXPECT_GE(PdfPageCount(pdf), 1);
        const QImage page = Render(pdf, wavetest::OutputPath("wave-detail-print"));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(TracePixels(page), 100);
        EXPECT_GT(page.height(), page.width());
        const PageGeometry g = Measure(page);
        ASSERT_GE(g.gridTop, 0);
        EXPECT_GT(g.gridTop, page.height() / 20);
        EXPECT_LT(g.gridBottom, page.height() - page.height() / 40);
        EXPECT_GT(g.gridBottom - g.gridTop, page.height() / 2);
        EXPECT_GT(g.traceRight - g.traceLeft, page.width() * 6 / 10);
        EXPECT_NEAR(g.traceMeanY, (g.gridTop + g.gridBottom) / 2.0, page.height() / 40.0);
    }

    const std::filesystem::path emfDir = wavetest::ProcessTempDir("lm_waveprint_emf");
    std::filesystem::create_directories(emfDir);
    f.engine.SetEmfOutput((emfDir / "page").string().c_str());
    PdfDialog dlg(pdf);
    f.Command(33409);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(f.engine.GetLastEmfName().IsEmpty()) << f.engine.GetErrorText().GetString();
    EXPECT_TRUE(std::filesystem::exists(f.engine.GetLastEmfName().GetString()));
}

namespace {
// The box of the graphs (black background and coloured traces): the rows and columns that
// hold at least half as many of those pixels as the fullest.
QRect DarkBox(const QImage& img) {
    std::vector<int> rows(img.height()), cols(img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).value() < 60 || img.pixelColor(x, y).hsvSaturation() > 120) ++rows[y], ++cols[x];
    const int rMax = *std::max_element(rows.begin(), rows.end()), cMax = *std::max_element(cols.begin(), cols.end());
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rows[y] * 2 >= rMax && cols[x] * 2 >= cMax && rMax > 0) box |= QRect(x, y, 1, 1);
    return box;
}
QRect InkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).value() < 200) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

// Ctrl+P on portrait paper: the view's picture lies whole inside the application's margins and
// fills them; with "Ce&ntered" it keeps the screen's proportion (its graph is as wide against
// its height as on the screen) and is centred between them.
TEST(WavePrint, ScreenPrintOnPortraitPaperFillsTheMarginsOrKeepsTheViewsShapeCentred) {
    PrintFixture f;
    // The graphs' black background on the screen.
    CRect screen;
    for (const CRect& r : f.h.view.m_graphRects)
        if (!r.IsRectEmpty()) screen = screen.IsRectEmpty() ? r : CRect(std::min(screen.left, r.left), std::min(screen.top, r.top), std::max(screen.right, r.right), std::max(screen.bottom, r.bottom));
    ASSERT_GT(screen.Height(), 100);
    const double screenAspect = static_cast<double>(screen.Width()) / screen.Height();
    const int dpi = 50;
    const double px = dpi / 25.4;  // pixels per mm at 50 dpi
    for (int centred = 0; centred < 2; ++centred) {
        SCOPED_TRACE(centred);
        SetScreenPrintSettingsAccess([centred] {
            ScreenPrintSettings s;
            for (int& m : s.margins) m = 20;
            s.colourMode = 0;
            s.centred = centred != 0;
            return s;
        });
        const std::string name = centred ? "wave-screen-portrait-centred" : "wave-screen-portrait";
        const std::string pdf = wavetest::OutputPath((name + ".pdf").c_str());
        PdfDialog dlg(pdf, 1);
        f.Command(33411);
        SetScreenPrintSettingsAccess(nullptr);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const QImage page = Render(pdf, wavetest::OutputPath(name.c_str()));
        ASSERT_FALSE(page.isNull());
        ASSERT_GT(page.height(), page.width());
        const QRect graph = DarkBox(page), ink = InkBox(page);
        ASSERT_GT(graph.height(), 20);
        EXPECT_GE(ink.left(), 20 * px - 2);
        EXPECT_LE(ink.right(), page.width() - 20 * px + 2);
        EXPECT_GE(ink.top(), 20 * px - 2);
        EXPECT_LE(ink.bottom(), page.height() - 20 * px + 2);
        // The picture fills the width between the margins.
        EXPECT_GT(graph.width(), (page.width() - 40 * px) * 0.6);
        const double free = page.height() - 40 * px;
        if (!centred) {
            // Stretched: the graphs reach down to the bottom margin.
            EXPECT_GT(graph.bottom(), page.height() - 20 * px - free * 0.1);
            EXPECT_GT(graph.height(), free * 0.8);
        } else {
            EXPECT_NEAR(static_cast<double>(graph.width()) / graph.height(), screenAspect, screenAspect * 0.04);
            // As much room above the picture as below it.
            EXPECT_NEAR(ink.top() - 20 * px, page.height() - 20 * px - ink.bottom(), free * 0.1);
        }
    }
}

namespace {
// How much of a region text takes: its columns and rows that hold dark, unsaturated pixels
// (trace colours, scale lines and the grey background left out).
struct TextInk {
    int columns = 0, rows = 0;
};
TextInk MeasureTextInk(const QImage& img, const QRect& region) {
    const QRect r = region.intersected(img.rect());
    std::vector<char> cols(static_cast<std::size_t>(std::max(0, r.width()))),
        rows(static_cast<std::size_t>(std::max(0, r.height())));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.value() < 110 && c.hsvSaturation() < 80)
                cols[x - r.left()] = rows[y - r.top()] = 1;
        }
    return {static_cast<int>(std::count(cols.begin(), cols.end(), 1)),
            static_cast<int>(std::count(rows.begin(), rows.end(), 1))};
}
} // namespace

// Ctrl+P stretching a wide view over portrait paper: every text (title, time labels, legend,
// gauge values and the gauge's upright caption) keeps its shape at the smaller of the
// picture's two scales: it covers as many columns and rows of the page, taken back through
// that one scale, as on the screen, so that it is not stretched and, no larger than its share
// of the picture either way, runs neither into its neighbours nor out of its box.
TEST(WavePrint, ScreenPrintStretchedOverThePageKeepsItsTextsShapeWithinTheirShare) {
    PrintFixture f(780, 520);
    // The view's composed picture, whole inside the off-screen image.
    const lm::wave::LayoutResult layout = f.h.view.Layout();
    CRect client;
    f.h.view.GetClientRect(&client);
    const QImage composed = f.h.Composed();
    ASSERT_LE(client.Width(), composed.width());
    ASSERT_LE(client.Height(), composed.height());
    const QImage screen = composed.copy(0, 0, client.Width(), client.Height());
    SetScreenPrintSettingsAccess([] {
        ScreenPrintSettings s;
        for (int& m : s.margins)
            m = 15;
        return s;
    });
    const std::string pdf = wavetest::OutputPath("wave-screen-portrait-texts.pdf");
    {
        PdfDialog dlg(pdf, 1);
        f.Command(33411);
    }
    SetScreenPrintSettingsAccess(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string png = wavetest::OutputPath("wave-screen-portrait-texts");
    ASSERT_EQ(std::system(("pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + png + "'").c_str()),
              0);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    // The graphs on both, found alike, give the scales of the picture.
    const QRect gs = DarkBox(screen), gp = DarkBox(page);
    ASSERT_GT(gs.height(), 100);
    const double sx = static_cast<double>(gp.width()) / gs.width(),
                 sy = static_cast<double>(gp.height()) / gs.height();
    ASSERT_GT(sy / sx, 1.8) << "the picture is not stretched enough to tell";
    auto onPage = [&](const QRect& r) {
        return QRect(QPoint(gp.left() + static_cast<int>((r.left() - gs.left()) * sx),
                            gp.top() + static_cast<int>((r.top() - gs.top()) * sy)),
                     QPoint(gp.left() + static_cast<int>((r.right() - gs.left()) * sx),
                            gp.top() + static_cast<int>((r.bottom() - gs.top()) * sy)));
    };
    // The legend's labels: right of the colour swatches (filled with the trace colours), which
    // are drawn shapes of the picture, not text.
    CRect labels = layout.remarkRect;
    for (int y = labels.top; y < labels.bottom; ++y)
        for (int x = labels.left; x < labels.right; ++x)
            if (screen.valid(x, y) && screen.pixelColor(x, y).hsvSaturation() > 120)
                labels.left = std::max<LONG>(labels.left, x + 1);
    const struct {
        const char* name;
        CRect rect;
    } regions[] = {{"title", layout.titleRect},
                   {"time labels", layout.timeAxis},
                   {"legend", labels},
                   {"gauge", layout.gauge[0]}};
    for (const auto& region : regions) {
        SCOPED_TRACE(region.name);
        // Inside the region's frame.
        const QRect r(QPoint(region.rect.left + 3, region.rect.top + 3),
                      QPoint(region.rect.right - 4, region.rect.bottom - 4));
        const TextInk s = MeasureTextInk(screen, r), p = MeasureTextInk(page, onPage(r));
        ASSERT_GT(s.columns, 10);
        ASSERT_GT(s.rows, 5);
        const double smaller = std::min(sx, sy);
        EXPECT_NEAR(p.columns / smaller, s.columns, s.columns * 0.2);
        EXPECT_NEAR(p.rows / smaller, s.rows, s.rows * 0.2);
    }
}

// A recording cut off in its data opens with the samples it holds (the document's count),
// and its detail print draws those across the page without an error: nothing past the cut
// is read or drawn as 0.
TEST(WavePrint, CutOffRecordingPrintsTheSamplesItHolds) {
    SetProfileStore(nullptr);
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 4000;
    o.pattern = wavefix::Pattern::Sine;
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    bytes.resize(bytes.size() - wavefix::Code1RecordSize(o) * 2500 - 3);  // mid-row
    wavetest::ViewHarness h;
    ASSERT_TRUE(h.Open(wavetest::WriteFixture("cut.mem", bytes), 1000, 600));
    h.Composed();
    EXPECT_EQ(h.doc.GetHead(0).m_nSampleCount, 1499);
    FitPageEngine print(h.view);
    const std::string pdf = wavetest::OutputPath("wave-cut.pdf");
    PdfDialog dlg(pdf, 2);
    h.view.SendMessage(WM_COMMAND, 33409, 0);
    EXPECT_EQ(print.engine.GetError(), kPrintOk);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QImage page = Render(pdf, wavetest::OutputPath("wave-cut"));
    ASSERT_FALSE(page.isNull());
    const PageGeometry g = Measure(page);
    EXPECT_GT(g.traceRight - g.traceLeft, page.width() / 2);
}

// The row with the most red pixels: a constant trace's level line (the information line's
// red colour box is smaller).
int RedRow(const QImage& img) {
    int best = -1, most = 0;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.hsvSaturation() > 120 && c.value() > 100 && c.red() > 2 * c.green();
        }
        if (n > most) most = n, best = y;
    }
    return best;
}

// A code-11 recording keeps its calculation channel's singles in records of their own
// behind all main records. The detail print draws that channel from there with no error:
// the page prints with the main channels, and the calculation trace alone lies at its
// values - a constant 1 as far above the line of 0 as -1 lies below it, inside the grid.
TEST(WavePrint, CalculationChannelsOfCode11PrintFromTheirOwnRecords) {
    SetProfileStore(nullptr);
    wavefix::Code11Options o;  // analog channels 0 and 1, logic unit 0, calculation channel 256
    o.dataCount = 400;
    struct Printed {
        PageGeometry g;
        int level = -1;
        int tracePixels = 0;
    };
    auto print = [&](float value, bool calcAlone, const char* name, Printed& out) {
        wavefix::Bytes bytes = wavefix::WriteCode11File(o);
        const std::size_t calcBytes = 4u * o.dataCount;  // the last records of the file
        std::uint32_t v;
        std::memcpy(&v, &value, 4);
        for (std::uint32_t i = 0; i < o.dataCount; ++i)
            for (int k = 0; k < 4; ++k)
                bytes[bytes.size() - calcBytes + 4 * i + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
        wavetest::ViewHarness h;
        if (!h.Open(wavetest::WriteFixture(std::string(name) + ".mem", bytes), 1000, 600)) return false;
        h.Composed();
        bool calcItem = false;
        for (int i = 0; i < h.view.GetAnaItemCount(); ++i) {
            DisplayItem* it = h.view.GetItem(kAnaKind, 0, i);
            const bool calc = it->channel == 256;
            calcItem = calcItem || calc;
            if (calc) it->colour = 0x0000FF;  // red
            else if (calcAlone) it->shown = 0;
        }
        EXPECT_TRUE(calcItem);
        if (calcAlone) h.view.ShowAllChannels(false, false, false, true, false);
        FitPageEngine printing(h.view);
        const std::string pdf = wavetest::OutputPath((std::string(name) + ".pdf").c_str());
        std::vector<std::string> messages;
        {
            PdfDialog dlg(pdf, 2);
            MessageBoxHandler oldBox = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
                messages.push_back(r.text.GetString());
                return IDOK;
            });
            h.view.SendMessage(WM_COMMAND, 33409, 0);
            SetMessageBoxHandler(oldBox);
        }
        EXPECT_EQ(printing.engine.GetError(), kPrintOk) << printing.engine.GetErrorText().GetString();
        EXPECT_TRUE(messages.empty()) << messages.front();
        if (!std::filesystem::exists(pdf)) return false;
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const QImage page = Render(pdf, wavetest::OutputPath(name));
        if (page.isNull()) return false;
        out.g = Measure(page);
        out.level = RedRow(page);
        out.tracePixels = TracePixels(page);
        return true;
    };
    Printed all, up, zero, down;
    ASSERT_TRUE(print(1.0f, false, "wave-calc11-all", all));
    EXPECT_GT(all.tracePixels, 100);
    ASSERT_TRUE(print(1.0f, true, "wave-calc11-up", up));
    ASSERT_TRUE(print(0.0f, true, "wave-calc11-zero", zero));
    ASSERT_TRUE(print(-1.0f, true, "wave-calc11-down", down));
    for (const Printed* p : {&up, &zero, &down}) {
        ASSERT_GE(p->g.gridTop, 0);
        EXPECT_GT(p->g.traceRight - p->g.traceLeft, 100);  // drawn across the graph
        EXPECT_GT(p->level, p->g.gridTop);
        EXPECT_LT(p->level, p->g.gridBottom);
    }
    EXPECT_LT(up.level, zero.level - 5);
    EXPECT_GT(down.level, zero.level + 5);
    EXPECT_NEAR(zero.level - up.level, down.level - zero.level, 2);
}
