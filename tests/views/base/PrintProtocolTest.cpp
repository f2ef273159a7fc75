// The views' print and preview protocol on the test view: the print dialog through its
// hook, the chosen pages on a PDF printer, open-ended jobs, and the preview that renders a
// page only when it is shown.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "TestWaveView.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/ViewPrinting.h"

namespace fs = std::filesystem;

namespace {

// The test view as a job of `pages` pages (0xFFFF: open-ended, ended by `lastPage`),
// recording the protocol's calls.
class PagedView : public TestWaveView {
public:
    UINT pages = 1;
    UINT lastPage = 0; // an open-ended job continues up to this page
    int begins = 0, ends = 0, previewEnds = 0;
    std::vector<UINT> printed;
    CRect rectDraw;
    int horzRes = 0, vertRes = 0;

    BOOL OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begins; }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        TestWaveView::OnPrepareDC(dc, info);
        if (info && info->IsOpenEnded() && info->m_nCurPage <= lastPage) info->m_bContinuePrinting = TRUE;
    }
    UINT breakOff = 0; // this page's drawing is broken off (as on Esc)
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        printed.push_back(info->m_nCurPage);
        if (info->m_nCurPage == breakOff) {
            info->m_bContinuePrinting = FALSE;
            return;
        }
        rectDraw = info->m_rectDraw;
        horzRes = dc->GetDeviceCaps(HORZRES);
        vertRes = dc->GetDeviceCaps(VERTRES);
        PrintView(dc, info);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ends; }
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override {
        ++previewEnds;
        TestWaveView::OnEndPrintPreview(dc, info, point, view);
    }
};

// Installs a print dialog answer for a scope.
class PrintAnswer {
public:
    explicit PrintAnswer(PrintDialogHandler fn) : m_old(SetPrintDialogHandler(std::move(fn))) {}
    ~PrintAnswer() { SetPrintDialogHandler(m_old); }

private:
    PrintDialogHandler m_old;
};

// The page count as pdfinfo reads it; -1 when it cannot.
int PdfPages(const fs::path& pdf) {
    int pages = -1;
    if (FILE* p = popen(("pdfinfo " + pdf.string() + " 2>/dev/null").c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            if (std::sscanf(buf, "Pages: %d", &pages) == 1) break;
        pclose(p);
    }
    return pages;
}

fs::path Out(const char* name) { return fs::path(TestOutputDir()) / name; }

} // namespace

TEST(PrintProtocol, TheDialogChoosesPrinterAndPagesOfTheJob) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(480, 320));
    v.Layout(4);
    v.pages = 5;
    const fs::path pdf = Out("print_protocol.pdf");
    fs::remove(pdf);
    int asked = 0;
    {
        PrintAnswer cancel([&asked](PrintDialogRequest&) { return ++asked, false; });
        v.OnFilePrint();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(v.begins, 0); // a cancelled dialog starts nothing
    {
        PrintAnswer ok([&](PrintDialogRequest& r) {
            ++asked;
            EXPECT_EQ(r.owner, &v);
            EXPECT_EQ(r.info->GetMaxPage(), 5u);
            r.info->m_pd.pdfPath = pdf.c_str();
            r.info->m_strPdfReplaceAsked = r.info->m_pd.pdfPath; // these jobs print over each other
            r.info->m_pd.orientation = 2;
            r.info->SetFromToPages(2, 3);
            return true;
        });
        v.OnFilePrint();
    }
    EXPECT_EQ(v.printed, (std::vector<UINT>{2, 3}));
    EXPECT_EQ(v.begins, 1);
    EXPECT_EQ(v.ends, 1);
    EXPECT_EQ(v.rectDraw, CRect(0, 0, v.horzRes, v.vertRes));
    EXPECT_GT(v.horzRes, v.vertRes); // landscape
    EXPECT_EQ(PdfPages(pdf), 2);

    // a range beyond the job is brought back into it
    v.printed.clear();
    {
        PrintAnswer wide([&](PrintDialogRequest& r) {
            r.info->m_pd.pdfPath = pdf.c_str();
            r.info->m_strPdfReplaceAsked = r.info->m_pd.pdfPath; // these jobs print over each other
            r.info->SetFromToPages(4, 99);
            return true;
        });
        v.OnFilePrint();
    }
    EXPECT_EQ(v.printed, (std::vector<UINT>{4, 5}));
    v.DestroyWindow();
}

TEST(PrintProtocol, AnOpenEndedJobPrintsWhatTheViewContinues) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    v.Layout(1);
    v.pages = 0xFFFF;
    const fs::path pdf = Out("print_protocol_open.pdf");
    PrintAnswer ok([&](PrintDialogRequest& r) {
        r.info->m_pd.pdfPath = pdf.c_str();
        r.info->m_strPdfReplaceAsked = r.info->m_pd.pdfPath; // these jobs print over each other
        return true;
    });
    v.OnFilePrint();
    EXPECT_EQ(v.printed, (std::vector<UINT>{1})); // nothing said: one page
    v.printed.clear();
    v.lastPage = 3;
    v.OnFilePrint();
    EXPECT_EQ(v.printed, (std::vector<UINT>{1, 2, 3}));
    // the job's abort procedure stops it after the page it answers false for
    v.printed.clear();
    CPrintInfo info;
    info.SetMaxPage(0xFFFF);
    info.m_pd.pdfPath = pdf.c_str();
    info.m_strPdfReplaceAsked = info.m_pd.pdfPath;
    int asked = 0;
    info.m_continueJob = [&asked] { return ++asked < 2; };
    const int endsBefore = v.ends;
    EXPECT_FALSE(RunPrintJob(&v, &info, "aborted"));
    EXPECT_EQ(v.printed, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(v.ends, endsBefore + 1);
    v.DestroyWindow();
}

// A PDF job over a file of its name: the file is replaced only by a job that ends whole. A
// job its abort procedure stops (after the first page, after the second) leaves the earlier
// file byte for byte and no temporary beside it.
TEST(PrintProtocol, APdfTakesItsNameOnlyWhenTheJobEnds) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    v.Layout(1);
    v.pages = 3;
    const fs::path dir = Out("print_protocol_keep");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pdf = dir / "job.pdf";
    const std::string earlier = "an earlier PDF of this name";
    auto names = [&dir] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        return out;
    };
    auto read = [&pdf] {
        std::ifstream in(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The pages the abort procedure lets through (3: all of them).
    for (int through : {1, 2, 3}) {
        SCOPED_TRACE(through);
        std::ofstream(pdf, std::ios::binary) << earlier;
        CPrintInfo info;
        info.SetMaxPage(3);
        info.m_pd.pdfPath = pdf.c_str();
        info.m_strPdfReplaceAsked = info.m_pd.pdfPath;
        int asked = 0;
        info.m_continueJob = [&asked, through] { return ++asked < through || through == 3; };
        EXPECT_EQ(RunPrintJob(&v, &info, "keep"), through == 3);
        EXPECT_EQ(names(), std::vector<std::string>{"job.pdf"});
        if (through < 3) {
            EXPECT_EQ(read(), earlier);
        } else {
            EXPECT_EQ(read().rfind("%PDF", 0), 0u);
            EXPECT_EQ(PdfPages(pdf), 3);
        }
    }
    v.DestroyWindow();
}

TEST(PrintProtocol, PreviewRendersOnlyThePageShown) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(480, 320));
    v.Layout(4);
    v.SetCaptionText("S1");
    v.m_keepAspect = true;
    v.pages = 10000;
    int asked = 0;
    PrintAnswer never([&asked](PrintDialogRequest&) { return ++asked, false; });
    v.OnFilePrintPreview();
    CPreviewView* p = CPreviewView::GetOpen();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(asked, 0); // a preview takes the printer as it stands
    EXPECT_EQ(v.begins, 1);
    EXPECT_EQ(p->GetRenderCount(), 1);
    EXPECT_EQ(p->GetCurrentPage(), 1u);
    EXPECT_TRUE(p->GetPrintInfo()->m_bPreview);
    p->NextPage();
    p->NextPage();
    EXPECT_EQ(p->GetCurrentPage(), 3u);
    EXPECT_EQ(p->GetRenderCount(), 3);
    EXPECT_EQ(p->GetKeptPageCount(), 1);
    p->PrevPage();
    EXPECT_EQ(p->GetRenderCount(), 4); // not kept: drawn again
    p->ZoomIn();
    EXPECT_EQ(p->GetZoom(), 1);
    EXPECT_EQ(p->GetRenderCount(), 4);
    p->ZoomOut();
    // a page broken off is kept while shown and drawn afresh when turned to again
    v.breakOff = 5;
    p->SetCurrentPage(5);
    const int renders = p->GetRenderCount();
    EXPECT_NE(p->GetPageImage(5), nullptr);
    EXPECT_EQ(p->GetRenderCount(), renders);
    v.breakOff = 0;
    p->SetCurrentPage(5);
    EXPECT_EQ(p->GetRenderCount(), renders + 1);
    p->SetCurrentPage(20000);
    EXPECT_EQ(p->GetCurrentPage(), 10000u);
    // the page as a printout: the black graphs kept in proportion, centred on white paper
    const QImage* page = p->GetPageImage(p->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qGray(page->pixel(page->width() / 2, page->height() / 8)), 255);
    EXPECT_EQ(qGray(page->pixel(page->width() / 2, page->height() * 7 / 8)), 255);
    EXPECT_LT(qGray(page->pixel(page->width() / 4, page->height() * 45 / 100)), 40);
    p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(20);
    ASSERT_TRUE(p->GetWidget()->grab().toImage().save(QString::fromStdString(Out("preview_page.png").string())));
    p->Close();
    EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
    EXPECT_EQ(v.previewEnds, 1);
    EXPECT_EQ(v.ends, 1);
    PumpFor(10);
    v.DestroyWindow();
}

// The preview is a window of its own with a title bar on the screen; a zoomed page larger
// than the window gets scroll bars that move it, the whole page none.
TEST(PrintProtocol, PreviewIsATitledWindowThatScrollsAZoomedPage) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(480, 320));
    v.Layout(4);
    v.pages = 2;
    v.OnFilePrintPreview();
    CPreviewView* p = CPreviewView::GetOpen();
    ASSERT_NE(p, nullptr);
    QWidget* w = p->GetWidget();
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    // A title for the bar even without a document or a main window.
    EXPECT_FALSE(w->windowTitle().trimmed().isEmpty());
    // Placed by its frame: the title bar's corner lies inside the screen's free area.
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry().topLeft()));
    auto bars = [w] {
        std::vector<QScrollBar*> shown;
        for (QScrollBar* b : w->findChildren<QScrollBar*>())
            if (b->isVisible()) shown.push_back(b);
        return shown;
    };
    EXPECT_TRUE(bars().empty());
    p->ZoomIn();
    p->ZoomIn();
    const std::vector<QScrollBar*> zoomed = bars();
    ASSERT_FALSE(zoomed.empty());
    QScrollBar* vertical = nullptr;
    for (QScrollBar* b : zoomed) {
        EXPECT_GT(b->maximum(), 0);
        if (b->orientation() == Qt::Vertical) vertical = b;
    }
    ASSERT_NE(vertical, nullptr);
    // The bar moves the page, and the keys move the bar.
    const QImage before = w->grab().toImage();
    vertical->setValue(vertical->maximum() / 2);
    p->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(20);
    EXPECT_NE(w->grab().toImage(), before);
    const int at = vertical->value();
    p->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(vertical->value(), at + 40);
    p->ZoomOut();
    p->ZoomOut();
    EXPECT_TRUE(bars().empty());
    p->Close();
    PumpFor(10);
    v.DestroyWindow();
}

TEST(PrintProtocol, PreviewOfAnOpenEndedJobStopsAtItsEndAndPrintLeavesIt) {
    EnsureApplication();
    PagedView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    v.Layout(2);
    v.pages = 0xFFFF;
    v.lastPage = 3;
    v.OnFilePrintPreview();
    CPreviewView* p = CPreviewView::GetOpen();
    ASSERT_NE(p, nullptr);
    p->SetCurrentPage(5);
    EXPECT_EQ(p->GetCurrentPage(), 3u);
    EXPECT_EQ(p->GetLastPage(), 3u);
    p->NextPage();
    EXPECT_EQ(p->GetCurrentPage(), 3u);
    const fs::path pdf = Out("print_from_preview.pdf");
    fs::remove(pdf);
    PrintAnswer ok([&](PrintDialogRequest& r) {
        r.info->m_pd.pdfPath = pdf.c_str();
        r.info->m_strPdfReplaceAsked = r.info->m_pd.pdfPath; // these jobs print over each other
        return true;
    });
    v.printed.clear();
    p->Print();
    EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
    EXPECT_EQ(v.printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_TRUE(fs::exists(pdf));
    PumpFor(10);
    v.DestroyWindow();
}

TEST(PrintProtocol, AViewThatGoesAwayEndsItsPreview) {
    EnsureApplication();
    {
        PagedView v;
        ASSERT_TRUE(v.CreateShown(320, 200));
        v.Layout(1);
        v.OnFilePrintPreview();
        ASSERT_NE(CPreviewView::GetOpen(), nullptr);
        v.DestroyWindow(); // the view still whole: its preview end runs
        EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
        EXPECT_EQ(v.previewEnds, 1);
    }
    {
        auto v = std::make_unique<PagedView>();
        ASSERT_TRUE(v->CreateShown(320, 200));
        v->Layout(1);
        v->OnFilePrintPreview();
        ASSERT_NE(CPreviewView::GetOpen(), nullptr);
        v.reset(); // destroyed without its window closed first: the view is not called
        EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
    }
    PumpFor(10);
}

// A preview closed as the run ends (File > Exit with it open) is deleted with the run's
// remaining windows, not by a queued call that no loop will run any more (the sanitiser
// build's leak check fails this test without it).
TEST(PrintProtocol, APreviewClosedAsTheRunEndsGoesWithIt) {
    EnsureApplication();
    const QWidgetList before = QApplication::topLevelWidgets();
    auto v = std::make_unique<PagedView>();
    ASSERT_TRUE(v->CreateShown(320, 200));
    v->Layout(1);
    v->OnFilePrintPreview();
    ASSERT_NE(CPreviewView::GetOpen(), nullptr);
    v->DestroyWindow();
    EXPECT_EQ(CPreviewView::GetOpen(), nullptr);
    v.reset();
    AfxDestroyRemainingWindows();
    // As the application object ends: what was posted and not yet delivered goes unrun.
    QCoreApplication::removePostedEvents(nullptr);
    // The run goes on for the next test: the widgets whose deletion was posted go now.
    std::vector<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && !w->parentWidget())
            left.emplace_back(w);
    for (const QPointer<QWidget>& w : left)
        delete w.data();
}
