// The screen print of the demo's short recording rendered onto a preview page: fitted to a
// portrait or a landscape page the picture is stretched more one way than the other, and its
// texts and the trigger marker keep the shape they have on the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WaveViewHarness.h"
#include "fixtures/DemoFolder.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"

namespace {

std::string ShortRecording() {
    for (const wavefix::DemoFile& f : wavefix::BuildDemoFiles())
        if (f.name == "DEMO_SHORT.MEM")
            return wavetest::WriteFixture(f.name, f.bytes);
    return {};
}

// The rows and columns of the graphs' black background: those that hold at least half as many
// black pixels as the fullest.
QRect GraphBox(const QImage& img) {
    std::vector<int> rows(img.height()), cols(img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).value() < 60)
                ++rows[y], ++cols[x];
    const int rMax = *std::max_element(rows.begin(), rows.end()),
              cMax = *std::max_element(cols.begin(), cols.end());
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rMax > 0 && rows[y] * 2 >= rMax && cols[x] * 2 >= cMax)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of the pixels in a region that pass a test.
template <typename Fn>
QRect BoxOf(const QImage& img, const QRect& region, Fn pass, int* count = nullptr) {
    QRect box;
    int n = 0;
    const QRect r = region.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pass(img.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1), ++n;
    if (count)
        *count = n;
    return box;
}

bool TextInk(const QColor& c) {
    return c.value() < 110 && c.hsvSaturation() < 80;
}

// The view reads and writes its settings in a profile of the test's own, given back after
// the view's destructor has written to it.
struct OwnProfile {
    std::unique_ptr<CProfileStore> old = SetProfileStore(std::make_unique<CMemoryProfileStore>());
    ~OwnProfile() { SetProfileStore(std::move(old)); }
};

// A page of the preview: the printable area of an A4 sheet at 100 dpi.
struct Page {
    static constexpr int kDpi = 100;
    QImage image;
    CRect printable;
    CSize sheet;
    explicit Page(bool portrait) {
        const int w = 827, h = 1169, edge = 25; // 210 x 297 mm, 6.35 mm unprintable
        sheet = portrait ? CSize(w, h) : CSize(h, w);
        printable = CRect(edge, edge, sheet.cx - edge, sheet.cy - edge);
        image = QImage(printable.Width(), printable.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
};

// The screen print protocol of the framework on one preview page.
void PrintOnto(CWaveView& view, Page& page) {
    CPrintInfo info;
    CPreviewDC dc(&page.image, Page::kDpi, page.printable, page.sheet);
    view.OnBeginPrinting(&dc, &info);
    view.OnPrepareDC(&dc, &info);
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    view.OnPrint(&dc, &info);
    view.OnEndPrinting(&dc, &info);
}

} // namespace

// Ctrl+V of DEMO_SHORT.MEM: on either page the title keeps its shape (as wide against its
// height as on the screen, at the smaller of the picture's two scales), and the trigger
// marker is its flag, 10 by 13 of the screen's pixels at that scale, in yellow with a white
// T in colour and in the grey of yellow (30 % red, 59 % green, 11 % blue) with the grey
// setting.
TEST(WaveScreenPrint, TextsAndTheTriggerMarkerKeepTheirShapeOnThePage) {
    const OwnProfile profile;
    wavetest::ViewHarness h;
    ASSERT_TRUE(h.Open(ShortRecording(), 900, 520));
    ASSERT_GE(h.doc.GetHead(0).m_nTriggerSample, 0);
    // Without traces the graphs are black boxes on both pictures, which give the scales.
    h.view.ShowAllChannels(false, true, true, true, false);
    CPrtGraph engine;
    wavetest::WavePrintSource source;
    source.view = &h.view;
    engine.SetViewSource(&source);
    CWaveView::SetPrintEngine(&engine);
    // The engine and the screen print settings are let go however the test ends.
    struct PrintHooks {
        ~PrintHooks() {
            SetScreenPrintSettingsAccess(nullptr);
            CWaveView::SetPrintEngine(nullptr);
        }
    } hooks;

    const QImage screen = h.Composed();
    const lm::wave::LayoutResult layout = h.view.Layout();
    const CRect& t = layout.titleRect;
    const QRect titleInside(QPoint(t.left + 3, t.top + 3), QPoint(t.right - 4, t.bottom - 4));
    const QRect screenTitle = BoxOf(screen, titleInside, TextInk);
    const QRect screenGraphs = GraphBox(screen.copy(0, 0, layout.image.right, layout.image.bottom));
    ASSERT_GT(screenTitle.width(), 20);
    ASSERT_GT(screenGraphs.height(), 100);
    const double titleAspect = static_cast<double>(screenTitle.width()) / screenTitle.height();

    const int grey = static_cast<int>(0.30 * 255 + 0.59 * 255 + 0.11 * 0);
    struct Case {
        bool portrait;
        int colourMode;
        const char* name;
    } cases[] = {{true, 0, "portrait, colour"},
                 {true, 1, "portrait, grey"},
                 {false, 0, "landscape, colour"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreenPrintSettingsAccess([&c] {
            ScreenPrintSettings s;
            for (int& m : s.margins)
                m = 10;
            s.colourMode = c.colourMode;
            return s;
        });
        Page page(c.portrait);
        PrintOnto(h.view, page);
        page.image.save(QString::fromStdString(
            wavetest::OutputPath(c.portrait ? (c.colourMode ? "wave-screen-shapes-portrait-grey.png"
                                                            : "wave-screen-shapes-portrait.png")
                                            : "wave-screen-shapes-landscape.png")));

        // The picture's two scales, from where its graphs land.
        const QRect graphs = GraphBox(page.image);
        ASSERT_GT(graphs.height(), 100);
        const double sx = static_cast<double>(graphs.width()) / screenGraphs.width();
        const double sy = static_cast<double>(graphs.height()) / screenGraphs.height();
        const double smaller = std::min(sx, sy);
        auto onPage = [&](const QRect& r) {
            return QRect(
                QPoint(graphs.left() +
                           static_cast<int>(std::floor((r.left() - screenGraphs.left()) * sx)),
                       graphs.top() +
                           static_cast<int>(std::floor((r.top() - screenGraphs.top()) * sy))),
                QPoint(graphs.left() +
                           static_cast<int>(std::ceil((r.right() - screenGraphs.left()) * sx)),
                       graphs.top() +
                           static_cast<int>(std::ceil((r.bottom() - screenGraphs.top()) * sy))));
        };
        if (c.portrait) {
            ASSERT_GT(sy / sx, 1.5) << "the page does not stretch the picture enough to tell";
        }

        const QRect title = BoxOf(page.image, onPage(titleInside), TextInk);
        ASSERT_GT(title.height(), 3);
        EXPECT_NEAR(static_cast<double>(title.width()) / title.height(), titleAspect,
                    titleAspect * 0.15);
        EXPECT_NEAR(title.height(), screenTitle.height() * smaller,
                    screenTitle.height() * smaller * 0.25 + 1);

        // The trigger marker stands on the upper marker strip's bottom at the first graph's
        // left edge (the first sample); look in the strip around it.
        const CRect& strip = layout.upperMarkers;
        const QRect around =
            onPage(QRect(QPoint(strip.left, strip.top - 4), QPoint(strip.left + 40, strip.bottom)));
        auto fill = [&](const QColor& p) {
            if (c.colourMode == 0)
                return p.red() > 220 && p.green() > 220 && p.blue() < 60;
            return std::abs(p.red() - grey) <= 2 && std::abs(p.green() - grey) <= 2 &&
                   std::abs(p.blue() - grey) <= 2;
        };
        int filled = 0;
        const QRect flag = BoxOf(page.image, around, fill, &filled);
        ASSERT_GT(filled, 10) << "no trigger marker in its colour";
        EXPECT_NEAR(static_cast<double>(flag.width()) / flag.height(), 10.0 / 13.0, 0.15);
        EXPECT_NEAR(flag.height(), 13 * smaller, 13 * smaller * 0.25 + 1);
        int white = 0;
        BoxOf(
            page.image, flag,
            [](const QColor& p) { return p.red() > 245 && p.green() > 245 && p.blue() > 245; },
            &white);
        EXPECT_GT(white, 3) << "no T on the flag";
    }
}
