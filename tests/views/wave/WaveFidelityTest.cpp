// Fidelity of the traces on a memory context, against the demo's generating function (not
// through our readers): zoomed out every column spans exactly the extremes of its samples
// (joined to the previous column), zoomed in every sample lies on the drawn line.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

#include <algorithm>
#include <filesystem>

#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "fixtures/DemoFolder.h"
#include "header/WaveHeadInfo.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/TracePlot.h"

using namespace lm::wave;

namespace {

constexpr COLORREF kTrace = RGB(255, 0, 0);
constexpr COLORREF kBack = RGB(0, 0, 0);

struct DemoTrace {
    CLmtrDoc doc;
    CPen pen{PS_SOLID, 1, kTrace};
    CDC dc;
    CBitmap bmp;
    AnalogChannel ch;
    TraceFrame frame;
    bool Open() {
        EnsureApplication();
        const auto dir = wavetest::ProcessTempDir("lm_waveview_fidelity");
        if (!wavefix::WriteDemoFolder(dir.string())) return false;
        if (!doc.OnOpenDocument((dir / wavefix::kDemoMainFile).string().c_str())) return false;
        const CWaveHeadInfo& head = doc.GetHead(0);
        const std::int64_t pos = 2 * head.GetChannelDataPos(0, 0, 0);  // the sine, channel 1
        ch.layout = head.GetFileCategory();
        ch.args.base = doc.GetDataBase(0, 1) + pos;
        ch.args.stride = doc.GetReader(0).GetRecordSize(0);
        ch.available = static_cast<std::int64_t>(doc.GetReader(0).GetDataSize()) - pos;
        ch.scale = YScale::ForGraph(201, 20, 10);  // hh = 100
        ch.scale.gain = 1.0 / 16000.0;
        ch.pen = &pen;
        ch.colour = kTrace;
        frame.graph = RECT{10, 20, 10 + 1001, 20 + 201};
        frame.sampleCount = wavefix::kDemoSamples;
        frame.screen = false;
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateCompatibleBitmap(&dc, 1100, 260);
        dc.SelectObject(&bmp);
        RECT all{0, 0, 1100, 260};
        dc.FillSolidRect(&all, kBack);
        return true;
    }
    int Y(std::int16_t v) const { return frame.graph.top + ValueToY(ch.scale, v); }
    bool Lit(int x, int y) { return dc.GetPixel(x, y) == kTrace; }
};

}  // namespace

TEST(Fidelity, ZoomedOutColumnsKeepEveryPeak) {
    DemoTrace t;
    ASSERT_TRUE(t.Open());
    t.frame.n = 1000;
    t.frame.d = 1;
    ASSERT_EQ(DrawAnalogTrace(&t.dc, t.frame, t.ch), TraceResult::Drawn);
    int prevTop = 0, prevBottom = 0, failures = 0;
    for (int c = 0; c < 1000 && failures < 5; ++c) {
        std::int16_t mx = INT16_MIN, mn = INT16_MAX;
        for (std::int64_t i = c * 1000LL; i < (c + 1) * 1000LL; ++i) {
            const std::int16_t v = wavefix::DemoAnalogValue(0, i);
            mx = std::max(mx, v), mn = std::min(mn, v);
        }
        const int top = t.Y(mx), bottom = t.Y(mn);
        const int x = t.frame.graph.left + c;
        const int lo = c == 0 ? top : std::min(top, prevTop), hi = c == 0 ? bottom : std::max(bottom, prevBottom);
        for (int y = 0; y < 260; ++y)
            if (t.Lit(x, y) && (y < lo || y > hi)) ++failures, ADD_FAILURE() << "column " << c << " y " << y;
        // Its own extremes are reached, to within the end pixel LineTo leaves out.
        const bool topReached = t.Lit(x, top) || t.Lit(x, top + 1) || t.Lit(x, top - 1);
        const bool bottomReached = t.Lit(x, bottom) || t.Lit(x, bottom - 1) || t.Lit(x, bottom + 1);
        if (!topReached || !bottomReached) ++failures, ADD_FAILURE() << "column " << c << " misses " << top << ".." << bottom;
        prevTop = top, prevBottom = bottom;
    }
    EXPECT_EQ(failures, 0);
}

TEST(Fidelity, ZoomedInEverySampleLiesOnTheLine) {
    DemoTrace t;
    ASSERT_TRUE(t.Open());
    t.frame.n = 1;
    t.frame.d = 10;
    t.frame.scroll = 12340;  // a stretch of the sine's rising slope and its top
    ASSERT_EQ(DrawAnalogTrace(&t.dc, t.frame, t.ch), TraceResult::Drawn);
    int misses = 0;
    for (int k = 0; k < 100; ++k) {  // the last sample on screen is LineTo's left-out end
        const int x = t.frame.graph.left + 10 * k;
        const int y = t.Y(wavefix::DemoAnalogValue(0, t.frame.scroll + k));
        if (!t.Lit(x, y)) ++misses, ADD_FAILURE() << "sample " << k << " at " << x << "," << y;
    }
    EXPECT_EQ(misses, 0);
}
