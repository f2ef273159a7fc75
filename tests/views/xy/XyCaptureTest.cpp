// Captures of an X-Y view (metafile file, clipboard) on recordings of many pairs: their size
// is bounded by the picture, not by the pairs, and the picture rendered back is the one the
// screen shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "XyViewHarness.h"
#include "platform/ui/ClipboardImage.h"

using namespace xytest;

namespace {

namespace fs = std::filesystem;

// One line graph of channels 0 and 1 over the whole recording.
struct Capture {
    XyHarness h;
    explicit Capture(const std::string& path) {
        EXPECT_TRUE(h.Open(path));
        h.ShowOneGraph(1, RGB(255, 255, 0));
        // The cursor lines in the trace's colour would count as trace.
        for (int axis : {0, 1})
            for (int cursor : {0, 1}) h.view.SetCursorVisible(axis, cursor, false, false);
    }
    CRect Graph() const { return h.view.GetPanel(0).graph; }
    // The metafile's bytes, and the clipboard's vector form.
    std::uintmax_t Metafile(const std::string& emf) {
        EXPECT_TRUE(h.view.CaptureAsMetafile(emf.c_str(), 0));
        std::error_code ec;
        return fs::file_size(emf, ec);
    }
    QByteArray Clipboard() {
        EXPECT_TRUE(h.view.CaptureAsMetafile("", 0));
        return GetClipboardData("image/svg+xml");
    }
};

// The trace's pixels inside the graph (widened by the 2 pixels a line may run along its
// edges) of an image in view coordinates: yellow, also the dimmer yellow where a renderer
// smooths a line over two pixels (the grey grid is no yellow however dim).
struct TracePixels {
    CRect box;
    std::vector<bool> on;
    TracePixels(const QImage& image, const CRect& graph) : box(graph) {
        box.InflateRect(2, 2);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const QRgb c = image.valid(x, y) ? image.pixel(x, y) : 0;
                on.push_back(qRed(c) > 60 && qGreen(c) > 60 && qBlue(c) < 40 && std::abs(qRed(c) - qGreen(c)) < 60);
            }
    }
    bool At(int x, int y) const {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom &&
               on[static_cast<std::size_t>((y - box.top) * box.Width() + (x - box.left))];
    }
    // Within `radius` pixels of a pixel of this trace.
    bool Near(int x, int y, int radius) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (At(x + dx, y + dy)) return true;
        return false;
    }
};

// One unit of the picture a pixel, as on the screen, its origin at `origin` (where the
// picture's first unit lies in view coordinates).
QImage RenderSvg(const QByteArray& svg, QSize size, QPointF origin = QPointF()) {
    QSvgRenderer renderer(svg);
    const QRectF box = renderer.viewBoxF();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    renderer.render(&p, QRectF(origin, box.size()));
    return image;
}

// The metafile as SVG through emf2svg-conv, which frames it by its bounds: the translation it
// applies gives where the bounds lie.
QImage RenderMetafile(const std::string& emf, const std::string& svg, QSize size) {
    fs::remove(svg);
    if (std::system(("emf2svg-conv -i '" + emf + "' -o '" + svg + "' >/dev/null 2>&1").c_str()) != 0)
        return QImage();
    std::ifstream in(svg, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    double dx = 0, dy = 0;
    const std::size_t at = text.find("translate(");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "translate(%lf, %lf)", &dx, &dy);
    return RenderSvg(QByteArray::fromStdString(text), size, QPointF(-dx, -dy));
}

struct Difference {
    int screen = 0, capture = 0, onlyScreen = 0, onlyCapture = 0;
};
// The pixels of each that lie farther than radius from every pixel of the other.
Difference Compare(const TracePixels& screen, const TracePixels& capture, int radius) {
    Difference d;
    for (int y = screen.box.top; y < screen.box.bottom; ++y)
        for (int x = screen.box.left; x < screen.box.right; ++x) {
            d.screen += screen.At(x, y);
            d.capture += capture.At(x, y);
            d.onlyScreen += screen.At(x, y) && !capture.Near(x, y, radius);
            d.onlyCapture += capture.At(x, y) && !screen.Near(x, y, radius);
        }
    return d;
}

} // namespace

// Four times the pairs of noise make no larger a capture: once the lines outnumber what the
// graph can show apart, the picture holds the graph's pixels, not the lines; and no capture
// holds more than a byte (the metafile) or two (the SVG text) for each pixel of the graph.
TEST(XyCapture, ItsSizeIsBoundedByThePictureNotByThePairs) {
    EnsureApplication();
    std::uintmax_t emf[2] = {};
    int svg[2] = {};
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t pairs = k == 0 ? 20000 : 80000;
        Capture c(PairsRecording(k == 0 ? "noise20k.MEM" : "noise80k.MEM", pairs, true));
        c.h.Composed();
        emf[k] = c.Metafile(OutputPath(k == 0 ? "noise20k.emf" : "noise80k.emf"));
        svg[k] = static_cast<int>(c.Clipboard().size());
        const std::uintmax_t pixels = static_cast<std::uintmax_t>(c.Graph().Width()) * c.Graph().Height();
        SCOPED_TRACE(pairs);
        EXPECT_GT(emf[k], 0u);
        EXPECT_GT(svg[k], 0);
        EXPECT_LT(emf[k], pixels);
        EXPECT_LT(static_cast<std::uintmax_t>(svg[k]), 2 * pixels);
    }
    EXPECT_LT(emf[1], 2 * emf[0]);
    EXPECT_LT(svg[1], 2 * svg[0]);
}

// The clipboard's picture and the metafile, rendered back, show the trace pixels the screen
// shows: a trace of more lines than the picture holds (pixels) and one of few (lines).
// Rendered lines may fall a pixel aside where the renderer rounds otherwise; whole pixels
// fall where the screen put them.
TEST(XyCapture, ThePictureRenderedBackIsTheScreens) {
    EnsureApplication();
    const struct {
        const char* name;
        std::uint32_t pairs;
        bool noise;
        int radius;        // how far a pixel may lie from its counterpart
        double tolerance;  // of the trace pixels either way
    } cases[] = {{"noise", 60000, true, 0, 0.001}, {"circle", 3000, false, 1, 0.01}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Capture c(PairsRecording((std::string(t.name) + ".MEM").c_str(), t.pairs, t.noise));
        const QImage screen = c.h.Composed();
        const CRect g = c.Graph();
        const TracePixels shown(screen, g);
        const QImage fromClipboard = RenderSvg(c.Clipboard(), screen.size());
        const std::string emf = OutputPath((std::string(t.name) + "-capture.emf").c_str());
        c.Metafile(emf);
        const QImage fromMetafile =
            RenderMetafile(emf, OutputPath((std::string(t.name) + "-capture-emf.svg").c_str()), screen.size());
        ASSERT_FALSE(fromMetafile.isNull());
        for (const QImage* captured : {&fromClipboard, &fromMetafile}) {
            SCOPED_TRACE(captured == &fromClipboard ? "clipboard" : "metafile");
            // The converter draws a rectangle a pixel wider and high, with an outline of its
            // fill around: up to two pixels more on its right and lower edges.
            const int radius = captured == &fromMetafile ? std::max(2, t.radius) : t.radius;
            const Difference d = Compare(shown, TracePixels(*captured, g), radius);
            EXPECT_GT(d.screen, 500);
            EXPECT_LE(d.onlyScreen, t.tolerance * d.screen + 2);
            EXPECT_LE(d.onlyCapture, t.tolerance * d.screen + 2);
            if (true) {
                captured->save(QString::fromStdString(OutputPath((std::string(t.name) + (captured == &fromClipboard ? "-clip" : "-emf") + "-captured.png").c_str())));
                screen.save(QString::fromStdString(OutputPath((std::string(t.name) + "-screen.png").c_str())));
            }
        }
    }
}
