// The logging view's print through the view print protocol into a PDF: numpy (the logging
// check's arrays, wrapped into a code-1 file) recomputes every printed cell read back with
// pdftotext; the paper turn of "LoggingPortrait"; the channel list by the first display flag;
// a layout without room and a job with too many pages refused with their messages.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include "../../views/logging/LoggingTestSupport.h"
#include "TestPaths.h"
#include "EngineHost.h"
#include "UiTestSupport.h"
#include "host/AppHost.h"
#include "header/WaveHeadInfo.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrintSettings.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/LoggingPrintSetDlg.h"
#include "print/ui/PrintUi.h"
#include "print/engine/PrintSampleSource.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingView.h"
#include "views/logging/LoggingViewPrint.h"
#include "CommandOutput.h"

namespace {

using lm_test::CommandOutput;
using lm_test::PdfPageCount;

std::string Script() { return std::string(TestSourceDir()) + "/tests/print/ui/logging_print_check.py"; }

LoggingPrintSettings Settings(int portrait, int fontSize, RECT margins) {
    LoggingPrintSettings s;
    s.LoggingPortrait = portrait;
    s.LoggingLogFont = DefaultPrintFont(-8);
    std::snprintf(s.LoggingLogFont.lfFaceName, sizeof s.LoggingLogFont.lfFaceName, "DejaVu Sans");
    s.LoggingFontSize = fontSize;
    s.LoggingMargin = margins;
    return s;
}

class LoggingViewPrint : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        EnsureApplication();
        std::setlocale(LC_ALL, "C");
    }
    // The fixture document of the numpy arrays (paired: "REC").
    std::unique_ptr<CLmtrDoc> OpenFixture(int paired) {
        dir = logtest::OutDir();
        if (std::system(("/usr/bin/python3 " + Script() + " make " + dir + " " + std::to_string(paired)).c_str()) != 0)
            return nullptr;
        if (!logtest::ReadArrays(dir + "/arrays.txt", a))
            return nullptr;
        wavefix::Code1Options o;
        o.dataCount = static_cast<std::uint32_t>(a.count);
        o.usedAnalog = std::string(static_cast<size_t>(a.analog), '1') + std::string(16 - static_cast<size_t>(a.analog), '0');
        o.usedLogic = std::string(static_cast<size_t>(a.logic), '1') + std::string(4 - static_cast<size_t>(a.logic), '0');
        o.function = a.paired ? "REC" : "MEM";
        wavefix::Bytes bytes = wavefix::WriteCode1File(o);
        logtest::PlaceSamples(bytes, o, a);
        const std::string path = dir + "/numpy.MEM";
        if (!wavefix::WriteBytesToFile(path, bytes))
            return nullptr;
        auto doc = std::make_unique<CLmtrDoc>();
        if (!doc->OnOpenDocument(path.c_str()))
            return nullptr;
        CWaveHeadInfo& h = doc->GetHead();
        logtest::ApplyArrays(h, a);
        for (int ch = 0; ch < a.analog; ++ch) h.m_AnalogCh[ch].m_bShown[0] = 1;
        return doc;
    }
    // A logging view on doc (no window): every channel shown, Data Number, fixed format.
    static void SetUpView(CLoggingView& v, CLmtrDoc* doc, int step) {
        v.AttachDocument(doc);
        logging::CLoggingRowModel& m = v.Model();
        m.SetDocument(doc);
        m.analogShown.assign(16, 1);
        m.pulseShown.assign(16, 1);
        m.logicShown.assign(64, 1);
        m.timeNotation = 3;
        m.valueFormat = 2;
        m.thinFactor = step;
        m.pairedChoice = 0;
        m.UpdateRowCount();
    }
    bool PrintToPdf(CLoggingView& v, const std::string& pdf) {
        std::remove(pdf.c_str());
        CPrintInfo info;
        info.m_bDirect = TRUE;
        info.m_pd.pdfPath = pdf.c_str();
        if (!v.OnPreparePrinting(&info))
            return false;
        return RunPrintJob(&v, &info, "logging");
    }

    logtest::Host docHost;
    std::string dir;
    logtest::Arrays a;
};

} // namespace

TEST_P(LoggingViewPrint, PdfCellsAgreeWithNumpyAndThePaperTurns) {
    const int paired = GetParam();
    auto doc = OpenFixture(paired);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->HasPairedSamples(), paired != 0);
    CPrtGraph engine;
    EngineHost host(&engine);
    // Paired: landscape paper, every sample, several pages; single: portrait, 1/5, one page.
    engine.SetLoggingSettings(Settings(paired ? 0 : 1, paired ? 40 : 60, paired ? RECT{5, 60, 5, 60} : RECT{10, 10, 10, 10}));
    CLoggingView view;
    const int step = paired ? 1 : 5;
    SetUpView(view, doc.get(), step);
    const std::string pdf = dir + "/logging.pdf";
    ASSERT_TRUE(PrintToPdf(view, pdf));

    const LoggingPrintLayout& l = engine.GetLoggingLayout();
    const int columns = (a.analog + 4 * a.logic) * (paired ? 2 : 1);
    EXPECT_EQ(l.dataColumns, columns);
    EXPECT_EQ(l.rows, (a.count + step - 1) / step);
    ASSERT_EQ(l.linesPerRow, 1) << "the check reads one line per row";
    ASSERT_GT(l.rowsPerPage, 0);
    const std::int64_t pages = (l.rows + l.rowsPerPage - 1) / l.rowsPerPage;
    EXPECT_EQ(paired ? pages > 1 : pages == 1, true) << pages;
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::atoll(info.c_str() + at + 6), pages) << info;
    // A4: 595 x 842 points portrait, the other way round landscape.
    EXPECT_NE(info.find(paired ? "842 x 595 pts" : "595 x 842 pts"), std::string::npos) << info;
    EXPECT_EQ(engine.GetLoggingRotation(), 0);

    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Trigger: 2024-03-15 12:34:56"), std::string::npos) << text;
    EXPECT_NE(text.find("Point"), std::string::npos);
    if (paired) {
        EXPECT_NE(text.find(" 1/" + std::to_string(pages)), std::string::npos);
        EXPECT_NE(text.find("MAXIMUM ["), std::string::npos);
        EXPECT_NE(text.find("MINIMUM ["), std::string::npos);
    }
    std::ofstream(dir + "/logging.txt") << text;
    const std::string cmd = "/usr/bin/python3 " + Script() + " check " + dir + " " + dir + "/logging.txt " +
                            std::to_string(step);
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, LoggingViewPrint, ::testing::Values(0, 1));

TEST_F(LoggingViewPrint, ChannelsByTheFirstDisplayFlagAndRefusedJobs) {
    auto doc = OpenFixture(0);
    ASSERT_NE(doc, nullptr);
    CPrtGraph engine;
    EngineHost host(&engine);
    CLoggingView view;
    SetUpView(view, doc.get(), 1);
    // The print lists analog channels by the first display flag, whatever the second says.
    doc->GetHead().m_AnalogCh[1].m_bShown[0] = 0;
    doc->GetHead().m_AnalogCh[1].m_bShown[1] = 1;
    EXPECT_EQ(logging::CLoggingPrintSource(view, *doc, &engine).DataColumns(), 1 + 4 * a.logic);

    // A font too large for one row: the user is told, nothing is printed.
    engine.SetLoggingSettings(Settings(0, 2000, RECT{10, 10, 10, 10}));
    {
        MessageBoxRecorder boxes;
        const std::string pdf = dir + "/noroom.pdf";
        PrintToPdf(view, pdf);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "The logging list does not fit on the page. Choose a smaller font or smaller margins.");
        EXPECT_EQ(CommandOutput("pdftotext '" + pdf + "' - 2>/dev/null").find("Point"), std::string::npos);
    }

    // More pages than a job can number: refused, never a wrapped count.
    class Huge : public ILoggingPrintSource {
    public:
        std::int64_t RowCount() const override { return std::int64_t(1) << 40; }
        std::int64_t RowSample(std::int64_t r) const override { return r; }
        std::int64_t SampleCount() const override { return RowCount(); }
        int DataColumns() const override { return 2; }
        CString TimeTitle() const override { return "Point"; }
        CString ColumnTitle(int) const override { return "CH1 [V]"; }
        CString TimeText(std::int64_t) const override { return "0"; }
        CString CellText(std::int64_t, int) const override { return "0"; }
        bool TimeAtEnd() const override { return true; }
        CString TimeTemplate() const override { return "0000000000"; }
        CString HeaderText() const override { return "Trigger:"; }
        CString Title() const override { return ""; }
    } huge;
    engine.SetLoggingSettings(Settings(0, 60, RECT{10, 10, 10, 10}));
    auto dc = CPrinterDC::ForPdf((dir + "/huge.pdf").c_str());
    CPrintInfo info;
    EXPECT_FALSE(engine.BeginLoggingPrint(dc.get(), &info, &huge));
    EXPECT_EQ(info.GetMaxPage(), 0u);
    EXPECT_GT(engine.GetLoggingLayout().pageCount, 0x7FFFFFFF);
    EXPECT_EQ(engine.GetErrorText(), "The logging list has more pages than a print job can hold.");
}

// A printed list of many pages shows the "Printing" box, and events are seen between its
// pages: the box's Cancel ends the job after the page that was drawing, and the box goes with
// the job.
TEST_F(LoggingViewPrint, PrintingBoxCancelEndsAJobOfManyPages) {
    auto doc = OpenFixture(1);
    ASSERT_NE(doc, nullptr);
    CPrtGraph engine;
    EngineHost engineHost(&engine);
    CPrintJobHostUi& host = InstallPrintUi(engine);
    engine.SetLoggingSettings(Settings(0, 40, RECT{5, 60, 5, 60}));
    CLoggingView view;
    SetUpView(view, doc.get(), 1);
    int pagesSeen = 0;
    bool boxShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++pagesSeen;
        if (CWnd* box = host.GetPrintingBox()) {
            boxShown = box->IsWindowVisible() != FALSE;
            static_cast<CDialog*>(box)->ClickButton(IDCANCEL);
        }
    });
    poll.start(0);
    const std::string pdf = dir + "/cancelled.pdf";
    EXPECT_FALSE(PrintToPdf(view, pdf));
    poll.stop();
    EXPECT_GT(pagesSeen, 0) << "no events between the pages";
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(host.GetPrintingBox());
    const LoggingPrintLayout& l = engine.GetLoggingLayout();
    EXPECT_GT(l.pageCount, 1) << "the cancel comes between two pages";
    engine.SetJobHost(nullptr);
    engine.SetSettingsUi(nullptr);
    SetPrintAbortHooks(PrintAbortHooks{});
}

// The logging view's commands: print settings shows the engine's dialog for this view, its
// Print runs the view's print (the print dialog answered with a PDF), and the view going
// away leaves the dialog's Preview with nothing to do.
TEST_F(LoggingViewPrint, SettingsDialogPrintsTheViewThroughItsCommands) {
    auto doc = OpenFixture(0);
    ASSERT_NE(doc, nullptr);
    CPrtGraph engine;
    EngineHost host(&engine);
    CPrintSettingsUi& ui = InstallPrintSettingsUi(engine);
    engine.SetLoggingSettings(Settings(1, 60, RECT{10, 10, 10, 10}));
    const std::string pdf = dir + "/fromdialog.pdf";
    std::remove(pdf.c_str());
    int dialogs = 0;
    PrintDialogHandler old = SetPrintDialogHandler([&](PrintDialogRequest& r) {
        ++dialogs;
        r.info->m_pd.pdfPath = pdf.c_str();
        return true;
    });
    {
        auto view = std::make_unique<CLoggingView>();
        SetUpView(*view, doc.get(), 5);
        view->OnCmdMsg(logging::ID_LOGGING_PRINT_SETTINGS, CN_COMMAND, nullptr);
        ASSERT_TRUE(ui.Logging().IsWindow());
        ui.Logging().SendMessage(WM_COMMAND, MAKEWPARAM(CLoggingPrintSetDlg::IDC_PRINT, BN_CLICKED), 0);
        EXPECT_FALSE(ui.Logging().IsWindow());
        EXPECT_EQ(dialogs, 1);
        const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find("Trigger: 2024-03-15 12:34:56"), std::string::npos) << text;
        EXPECT_NE(text.find("Point"), std::string::npos);
    }
    // The view is gone: the dialog's buttons reach nothing.
    engine.PrintLoggingView();
    engine.PreviewLoggingView();
    EXPECT_EQ(dialogs, 1);
    SetPrintDialogHandler(old);
    engine.SetSettingsUi(nullptr);
}

// A preview page on a portrait sheet with landscape pages chosen: the table is drawn turned.
TEST_F(LoggingViewPrint, PreviewPageOnAnUnturnedSheetIsDrawnTurned) {
    auto doc = OpenFixture(1);
    ASSERT_NE(doc, nullptr);
    CPrtGraph engine;
    EngineHost host(&engine);
    engine.SetLoggingSettings(Settings(0, 60, RECT{10, 10, 10, 10}));
    CLoggingView view;
    SetUpView(view, doc.get(), 1);
    QImage image(827, 1169, QImage::Format_RGB32);
    image.fill(Qt::white);
    CPreviewDC dc(&image, 100, CRect(0, 0, 827, 1169), CSize(827, 1169));
    CPrintInfo info;
    info.m_bPreview = TRUE;
    ASSERT_TRUE(view.OnPreparePrinting(&info));
    view.OnBeginPrinting(&dc, &info);
    ASSERT_GE(info.GetMaxPage(), 1u);
    info.m_nCurPage = 1;
    view.OnPrepareDC(&dc, &info);
    view.OnPrint(&dc, &info);
    view.OnEndPrinting(&dc, &info);
    EXPECT_EQ(engine.GetLoggingRotation(), 1);
    EXPECT_GT(engine.GetPageWidth(), engine.GetPageHeight());
    int dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
    image.save((dir + "/preview-turned.png").c_str());
}

// The logging print preview with the settings of a fresh profile lays its pages out as the
// print of the same settings does, opens on page 1 with its rows drawn and is the window in
// front; nothing is said about a list that does not fit.
TEST_F(LoggingViewPrint, PreviewOfTheDefaultSettingsShowsPageOneAsPrintingLaysItOut) {
    auto doc = OpenFixture(0);
    ASSERT_NE(doc, nullptr);
    CPrtGraph engine;
    EngineHost host(&engine);
    const LoggingPrintSettings defaults;
    engine.SetLoggingSettings(defaults);
    CLoggingView view;
    SetUpView(view, doc.get(), 1);
    ASSERT_TRUE(PrintToPdf(view, dir + "/defaults.pdf"));
    const LoggingPrintLayout printed = engine.GetLoggingLayout();
    ASSERT_GT(printed.pageCount, 0);

    MessageBoxRecorder boxes;
    view.OnFilePrintPreview();
    CPreviewView* preview = CPreviewView::GetOpen();
    ASSERT_NE(preview, nullptr);
    const LoggingPrintLayout shown = engine.GetLoggingLayout();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(shown.columnsPerLine, printed.columnsPerLine);
    EXPECT_EQ(shown.linesPerRow, printed.linesPerRow);
    EXPECT_EQ(shown.rowsPerPage, printed.rowsPerPage);
    EXPECT_EQ(shown.pageCount, printed.pageCount);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(preview->GetLastPage(), static_cast<UINT>(printed.pageCount));
    const QImage* page = preview->GetPageImage(1);
    ASSERT_NE(page, nullptr);
    int dark = 0;
    for (int y = 0; y < page->height(); ++y)
        for (int x = 0; x < page->width(); ++x)
            dark += qGray(page->pixel(x, y)) < 128;
    EXPECT_GT(dark, page->width() * page->height() / 200) << "the page holds its rows";
    page->save((dir + "/preview-defaults.png").c_str());
    PumpFor(50);
    EXPECT_EQ(QApplication::activeWindow(), preview->GetWidget()) << "the preview is in front";
    preview->Close();
    PumpFor(10);
}
