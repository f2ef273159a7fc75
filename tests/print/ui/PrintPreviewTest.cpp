// Jobs on the window layer: a preview page rendered into a page image, the aborts of a
// preview, a print and a metafile export, an X-Y view's print, preview and metafiles, and
// screenshots of a preview page and of the detail print dialog.
#include <QWindow>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "fixtures/HeadRecord.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/PrintDialogs.h"
#include "print/ui/PrintUi.h"

namespace fs = std::filesystem;

namespace {

struct View : IPrintView {
    PrintViewState state;
    const PrintViewState* GetActivePrintView() const override { return &state; }
};

// A document of `n` rows of two words (a sine and a ramp), viewed by a time-axis view or by
// an X-Y view showing graph 1 as channel 1 against channel 2.
struct Doc {
    std::unique_ptr<CWaveHeadInfo> header = NewHeadRecord(15);
    std::vector<std::uint8_t> data;
    View view;
    CPrtGraph engine;
    explicit Doc(bool xy, int n = 20000) {
        EnsureApplication();
        SetProfileStore(nullptr);
        header->m_nSampleCount = n;
        data.resize(static_cast<size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::int16_t>(300 * std::sin(i * 0.002));
            const auto b = static_cast<std::int16_t>(300 * std::cos(i * 0.003));
            data[static_cast<size_t>(i) * 4] = static_cast<std::uint8_t>(a >> 8);
            data[static_cast<size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(a);
            data[static_cast<size_t>(i) * 4 + 2] = static_cast<std::uint8_t>(b >> 8);
            data[static_cast<size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(b);
        }
        PrintViewState& s = view.state;
        s.kind = xy ? PrintViewState::Xy : PrintViewState::TimeAxis;
        s.dataEnd = s.lastVisible = n - 1;
        s.rowStrides = {4, 4, 4, 4};
        for (int ch = 0; ch < 2; ++ch) {
            PrintDisplayItem item;
            item.channel = ch, item.shown = true, item.order = 2 - ch, item.dataOffset = ch;
            item.colour = ch ? RGB(0, 0, 200) : RGB(200, 0, 0);
            s.analog.push_back(item);
        }
        s.xyGraphs[0].on = true;
        s.xyGraphs[0].xChannel = 0, s.xyGraphs[0].yChannel = 1;
        s.xyGraphs[0].colour = RGB(0, 120, 0);
        s.xyStart = 0, s.xyEnd = n - 1;
        engine.SetViewSource(&view);
        engine.SetDataSize(static_cast<std::int64_t>(data.size()));
        PrintSettings ps;
        ps.PrtSection = 1;
        ps.Portrait = 0;
        engine.SetSettings(ps);
    }
    int Kind() const { return view.state.kind == PrintViewState::Xy ? 2 : 1; }
};

// A preview page at 100 dpi on A4 landscape, as the view base's preview renders it.
struct PreviewPage {
    QImage image{1169, 827, QImage::Format_RGB32};
    std::unique_ptr<CPreviewDC> dc;
    PreviewPage() {
        image.fill(Qt::white);
        dc = std::make_unique<CPreviewDC>(&image, 100, CRect(0, 0, 1169, 827), CSize(1169, 827));
    }
};

int g_escapeAfter = -1;
bool EscapePressed() { return g_escapeAfter >= 0 && g_escapeAfter-- == 0; }
bool PrinterCancelled() { return false; }

} // namespace

// A preview page renders into its image; Esc during it stops the page without a message.
TEST(PrintPreview, PageRendersAndEscapeStopsItSilently) {
    Doc d(false);
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_pd.orientation = 2;
    PreviewPage page;
    ASSERT_TRUE(d.engine.BeginPrint(page.dc.get(), &info, d.header.get(), 1));
    EXPECT_GT(info.GetMaxPage(), 1u);
    ASSERT_TRUE(d.engine.PrintGraph(page.dc.get(), &info, d.data.data(), nullptr));
    page.image.save(QString(TestOutputDir()) + "/print-preview-page.png");
    int dark = 0;
    for (int y = 0; y < page.image.height(); y += 3)
        for (int x = 0; x < page.image.width(); x += 3)
            dark += qGray(page.image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);

    PrintAbortHooks hooks;
    hooks.previewEscape = &EscapePressed;
    SetPrintAbortHooks(hooks);
    g_escapeAfter = 0;
    PreviewPage again;
    EXPECT_FALSE(d.engine.PrintGraph(again.dc.get(), &info, d.data.data(), nullptr));
    EXPECT_EQ(d.engine.GetError(), kPrintInterrupted);
    EXPECT_TRUE(d.engine.GetErrorText().IsEmpty());
    SetPrintAbortHooks(PrintAbortHooks{});
}

// Cancel in the printing box stops the page with "Print processing has been interrupted.".
TEST(PrintPreview, PrinterCancelInterruptsWithItsMessage) {
    Doc d(false);
    const std::string pdf = std::string(TestOutputDir()) + "/print-cancelled.pdf";
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    CPrintInfo info;
    ASSERT_GT(dc->StartDoc("cancel"), 0);
    ASSERT_TRUE(d.engine.BeginPrint(dc.get(), &info, d.header.get(), 1));
    PrintAbortHooks hooks;
    hooks.printerContinue = &PrinterCancelled;
    SetPrintAbortHooks(hooks);
    ASSERT_GT(dc->StartPage(), 0);
    EXPECT_FALSE(d.engine.PrintGraph(dc.get(), &info, d.data.data(), nullptr));
    EXPECT_STREQ(d.engine.GetErrorText().GetString(), "Print processing has been interrupted.");
    SetPrintAbortHooks(PrintAbortHooks{});
    dc->EndPage();
    dc->AbortDoc();
}

namespace {
int g_pumps = 0;
// The progress box's Cancel, pressed while page 2 is drawn.
struct CancellingHost : IPrintJobHost {
    int page = 0;
    void ShowEmfProgress(int p) override { page = p; }
};
CancellingHost* g_host = nullptr;
bool PumpAndCancelOnPage2() {
    ++g_pumps;
    if (g_host && g_host->page == 2)
        GetPrintSampleSource().cancelRequested = 1;
    return true;
}
} // namespace

// Cancel in the metafile box ends the export at the page being written.
TEST(PrintPreview, MetafileCancelStopsTheExport) {
    const fs::path dir = fs::path(TestOutputDir()) / "emf-cancel";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Doc d(false);
    CancellingHost host;
    g_host = &host;
    d.engine.SetJobHost(&host);
    PrintAbortHooks hooks;
    hooks.pumpMessages = &PumpAndCancelOnPage2;
    SetPrintAbortHooks(hooks);
    PreviewPage ref;
    CPrintInfo info;
    info.m_pd.orientation = 2;
    d.engine.SetEmfOutput((dir / "wave.emf").string().c_str());
    EXPECT_FALSE(d.engine.ExportEmfPages(ref.dc.get(), &info, d.header.get(), d.data.data(), 1));
    EXPECT_EQ(d.engine.GetError(), kPrintInterrupted);
    EXPECT_TRUE(fs::exists(dir / "wave(1).emf"));
    EXPECT_FALSE(fs::exists(dir / "wave(3).emf"));
    EXPECT_GT(g_pumps, 0);
    SetPrintAbortHooks(PrintAbortHooks{});
    g_host = nullptr;
}

// The end of the run (a signal) while the application's metafile export draws a page: the
// export ends at that page, and until it has ended a nested loop is open (the end of the
// run waits for it before it closes the windows and documents the export reads).
TEST(PrintUi, TheEndOfTheRunEndsAMetafileExportAtItsPage) {
    const fs::path dir = fs::path(TestOutputDir()) / "emf-ending";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Doc d(false);
    InstallPrintUi(d.engine);
    bool waitedFor = false;
    QTimer::singleShot(0, [&waitedFor] {
        AfxSetEnding(true);
        waitedFor = CNestedLoop::AnyOpen();
    });
    PreviewPage ref;
    CPrintInfo info;
    info.m_pd.orientation = 2;
    d.engine.SetEmfOutput((dir / "wave.emf").string().c_str());
    const bool whole = d.engine.ExportEmfPages(ref.dc.get(), &info, d.header.get(), d.data.data(), 1);
    AfxSetEnding(false);
    EXPECT_FALSE(whole);
    EXPECT_EQ(d.engine.GetError(), kPrintInterrupted);
    EXPECT_TRUE(waitedFor);
    EXPECT_FALSE(CNestedLoop::AnyOpen());
    EXPECT_FALSE(fs::exists(dir / "wave(2).emf"));
    d.engine.SetJobHost(nullptr);
    SetPrintAbortHooks(PrintAbortHooks{});
}

// An X-Y view prints (one page of the built-in layout), previews and writes its metafile.
TEST(PrintPreview, XyViewPrintsPreviewsAndWritesMetafiles) {
    Doc d(true);
    const std::string pdf = std::string(TestOutputDir()) + "/print-xy.pdf";
    {
        auto dc = CPrinterDC::ForPdf(pdf.c_str());
        dc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
        dc->ResetDC();
        CPrintInfo info;
        info.m_pd.orientation = 2;
        ASSERT_GT(dc->StartDoc("xy"), 0);
        ASSERT_TRUE(d.engine.BeginPrint(dc.get(), &info, d.header.get(), d.Kind()));
        EXPECT_EQ(info.GetMaxPage(), 1u);
        ASSERT_GT(dc->StartPage(), 0);
        EXPECT_TRUE(d.engine.PrintGraph(dc.get(), &info, d.data.data(), nullptr)) << d.engine.GetErrorText().GetString();
        dc->EndPage();
        d.engine.OnAfterPrint();
        ASSERT_GT(dc->EndDoc(), 0);
    }
    std::string info;
    if (FILE* p = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            info.append(buf, n);
        pclose(p);
    }
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1);
    {
        CPrintInfo pv;
        pv.m_bPreview = TRUE;
        pv.m_pd.orientation = 2;
        PreviewPage page;
        ASSERT_TRUE(d.engine.BeginPrint(page.dc.get(), &pv, d.header.get(), d.Kind()));
        EXPECT_TRUE(d.engine.PrintGraph(page.dc.get(), &pv, d.data.data(), nullptr));
        page.image.save(QString(TestOutputDir()) + "/print-preview-xy.png");
        d.engine.OnAfterPrint();
    }
    const fs::path dir = fs::path(TestOutputDir()) / "emf-xy";
    fs::remove_all(dir);
    fs::create_directories(dir);
    PreviewPage ref;
    CPrintInfo em;
    em.m_pd.orientation = 2;
    d.engine.SetEmfOutput((dir / "xy.emf").string().c_str());
    EXPECT_TRUE(d.engine.ExportEmfPages(ref.dc.get(), &em, d.header.get(), d.data.data(), d.Kind()));
    EXPECT_TRUE(fs::exists(dir / "xy.emf"));  // built-in X-Y layouts are one page: no number
}

// The detail print dialog as shown, for the eye.
TEST(PrintPreview, DetailPrintDialogScreenshot) {
    EnsureApplication();
    CPrtGraph engine;
    CPrintInfo info;
    info.SetMaxPage(12);
    CDetailPrintDlg dlg(engine, info);
    dlg.m_choice.noView = false;
    dlg.m_choice.cursorAPos = 100, dlg.m_choice.cursorBPos = 900;
    ModalAnswer answer([&](CDialog& d) {
        QWidget* w = d.GetWidget();
        w->adjustSize();
        w->grab().save(QString(TestOutputDir()) + "/print-detail-dialog.png");
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

namespace {
struct KeyCounter : QWidget {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};
} // namespace

// The application's ties: a print job shows the "Printing" box, whose Cancel (Esc typed into
// it while a page draws) interrupts the page with its message; while a printed page draws (its abort procedure pumps events) input
// is held off; a preview page dispatches nothing and sees the Esc sent to the program.
TEST(PrintUi, PrintingBoxCancelAndInputHeldOffWhileDrawing) {
    Doc d(false);
    CPrintJobHostUi& host = InstallPrintUi(d.engine);
    const std::string pdf = std::string(TestOutputDir()) + "/print-box.pdf";
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    CPrintInfo info;
    ASSERT_GT(dc->StartDoc("box"), 0);
    ASSERT_TRUE(d.engine.BeginPrint(dc.get(), &info, d.header.get(), 1));
    CWnd* box = host.GetPrintingBox();
    ASSERT_TRUE(box);
    // Esc typed into the box while a page draws: input reaches a window's platform window
    // before its widgets, and the box takes it.
    box->GetWidget()->activateWindow();
    PumpFor(10);
    host.OnPageDrawing(true, false);
    QKeyEvent cancel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_TRUE(box->GetWidget()->windowHandle());
    QCoreApplication::sendEvent(box->GetWidget()->windowHandle(), &cancel);
    host.OnPageDrawing(false, false);
    EXPECT_TRUE(host.PrintingCancelled());
    ASSERT_GT(dc->StartPage(), 0);
    EXPECT_FALSE(d.engine.PrintGraph(dc.get(), &info, d.data.data(), nullptr));
    EXPECT_STREQ(d.engine.GetErrorText().GetString(), "Print processing has been interrupted.");
    dc->EndPage();
    d.engine.OnAfterPrint();
    EXPECT_FALSE(host.GetPrintingBox());
    dc->AbortDoc();

    KeyCounter other;
    other.show();
    host.OnPageDrawing(true, false);
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    GetPrintAbortHooks().pumpMessages();
    EXPECT_EQ(other.keys, 0);
    host.OnPageDrawing(false, false);

    int queued = 0;
    host.OnPageDrawing(true, true);
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QTimer::singleShot(0, [&queued] { ++queued; });
    EXPECT_FALSE(GetPrintAbortHooks().previewEscape());
    EXPECT_EQ(queued, 0) << "the preview's poll ran the event loop";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &esc);
    EXPECT_TRUE(GetPrintAbortHooks().previewEscape());
    host.OnPageDrawing(false, true);
    PumpFor(10);
    EXPECT_EQ(other.keys, 1); // the key typed during the preview page, after it; Esc never
    EXPECT_EQ(queued, 1);
    d.engine.SetJobHost(nullptr);
    SetPrintAbortHooks(PrintAbortHooks{});
}

namespace {
struct CommandCounter : CDialog {
    int commands = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == 40001) {
            ++commands;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};
} // namespace

// A command queued while a page draws (a close, say) waits until the page has ended.
TEST(PrintUi, QueuedCommandWaitsForThePage) {
    Doc d(false);
    CPrintJobHostUi& host = InstallPrintUi(d.engine);
    CommandCounter target;
    ASSERT_TRUE(target.Create(CEmfProgressDlg::IDD, nullptr));
    host.OnPageDrawing(true, false);
    target.PostMessage(WM_COMMAND, 40001, 0);
    GetPrintAbortHooks().pumpMessages();
    EXPECT_EQ(target.commands, 0);
    host.OnPageDrawing(false, false);
    PumpFor(10);
    EXPECT_EQ(target.commands, 1);
    target.DestroyWindow();
    d.engine.SetJobHost(nullptr);
    SetPrintAbortHooks(PrintAbortHooks{});
}
