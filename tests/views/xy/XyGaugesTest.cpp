// The X-Y view's gauges drawn on a recording context: ticks, the zero-position triangle,
// Detail labels, the vertical font's shrink, and texts that stay inside their gauge and
// apart from each other on small and large graphs of every type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XyViewHarness.h"
#include "fixtures/BlockFamilyWriters.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CRecordingDC.h"

using namespace xytest;

namespace {

// One drawn text with the rectangle it covers, the font height it was drawn with, and whether it
// runs up the page (escapement 900).
struct TextBox {
    std::string text;
    CRect box;
    int fontHeight = 0;
    bool vertical = false;
};

// The texts a recording holds with the rectangles they cover (text up the page for a font
// of escapement 900).
std::vector<TextBox> TextBoxes(const CXyView& v, const CRecordingDC& dc) {
    std::vector<TextBox> out;
    LOGFONT lf{};
    for (const CDcCall& c : dc.Calls()) {
        if (c.op == DcOp::SelectFont) {
            // The view's gauge fonts as the recording names them (height and escapement).
            lf = c.args[2] == 900 ? v.m_style.gageVertFont : v.m_style.gageFont;
            lf.lfHeight = c.args[0];
            lf.lfWeight = c.args[1];
            lf.lfEscapement = c.args[2];
        } else if (c.op == DcOp::TextOut) {
            CRecordingDC m;
            CFont font;
            font.CreateFontIndirect(&lf);
            m.SelectObject(&font);
            const CSize s = m.GetTextExtent(c.text.c_str(), static_cast<int>(c.text.size()));
            const int x = c.args[0], y = c.args[1];
            TextBox t{c.text, CRect(), static_cast<int>(lf.lfHeight), lf.lfEscapement == 900};
            t.box = t.vertical ? CRect(x, y - s.cx, x + s.cy, y) : CRect(x, y, x + s.cx, y + s.cy);
            out.push_back(t);
        }
    }
    return out;
}

// Every side of outer grows by one pixel first, so a text overhanging its gauge by one pixel still
// counts as inside: outer (0, 0, 100, 20) accepts an inner right edge of 101 but not 102.
bool Inside(const CRect& inner, CRect outer) {
    outer.InflateRect(1, 1);
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Four graphs of two channel pairs; with one panel they all share it.
void FourGraphs(CXyView& v, int rows, int columns) {
    v.SetGraphDivision(rows, columns, false);
    for (int n = 0; n < 4; ++n) {
        v.SetGraphChannel(n, 0, 0, n % 2, 0);
        v.SetGraphChannel(n, 1, 0, 1 - n % 2, 0);
        v.SetGraphPosition(n, rows * columns > 1 ? n : 0);
        v.SetGraphChEnable(n, true);
    }
}

wavefix::Code1Options TwoSines() { return SineOptions(400); }

class XyGauges : public xytest::FreshProfileTest {};

}  // namespace

// Composed lays the panels out before the gauges are drawn on the recording context. A tick is the
// LineTo end at xGauge.left + i * pixels-per-division, 8 pixels below the gauge top for a major
// division and 5 for a minor one; division i is major when i % interval equals the phase, so
// interval 5 with phase 0 makes 0, 5 and 10 major.
TEST_F(XyGauges, TicksAtEveryDivisionAndTheZeroTriangleOnTheBaseLine) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("ticks.MEM", wavefix::WriteCode1File(TwoSines()))));
    CXyView& v = h.view;
    v.m_style.gageZeroPosY = true;
    h.Composed();
    const CXyView::Panel& p = v.GetPanel(0);
    CRecordingDC dc;
    v.DrawXGauge(&dc, 0);
    std::vector<CPoint> ends;
    for (const CDcCall& c : dc.CallsOf(DcOp::LineTo)) ends.emplace_back(c.args[0], c.args[1]);
    const int px = v.GetPixelsPerDivision();
    for (int i = 0; i <= v.GetDivisions(); ++i) {
        const bool major = i % v.GetMajorInterval() == v.GetMajorPhase();
        const CPoint tick(p.xGauge.left + i * px, p.xGauge.top + (major ? 8 : 5));
        EXPECT_NE(std::find(ends.begin(), ends.end(), tick), ends.end()) << "division " << i;
    }
    // The channel's zero lies at the graph's centre: the triangle points up at it.
    const auto polygons = dc.CallsOf(DcOp::Polygon);
    // Exactly one polygon, whose first point is the triangle's tip: centred on the graph
    // horizontally and one pixel below the X gauge's top.
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].args[0], p.graph.left + p.graph.Width() / 2);
    EXPECT_EQ(polygons[0].args[1], p.xGauge.top + 1);
    // The Y gauge's triangle points right at the base line.
    dc.ClearCalls();
    v.DrawYGauge(&dc, 0);
    ASSERT_GE(dc.CountOf(DcOp::Polygon), 1);
    // The Y gauge's tip sits one pixel inside its right edge, at the graph's vertical centre.
    EXPECT_EQ(dc.CallsOf(DcOp::Polygon)[0].args[0], p.yGauge.right - 1);
    EXPECT_EQ(dc.CallsOf(DcOp::Polygon)[0].args[1], p.graph.top + p.graph.Height() / 2);
    // With the zero position off, redrawing the X gauge must give no triangle at all.
    v.m_style.gageZeroPosY = false;
    dc.ClearCalls();
    v.DrawXGauge(&dc, 0);
    EXPECT_EQ(dc.CountOf(DcOp::Polygon), 0);
}

// Gauge type 2 on the X gauge: on a single panel every major division gets a label, divisions /
// interval + 1 of them (10 divisions at interval 2 give 6); on a 4 x 4 division the narrow panel
// drops some but keeps at least one, and in neither case may two labels overlap.
TEST_F(XyGauges, DetailLabelsThinToEvenDivisionsOnlyWhenTheyWouldMeet) {
    struct Case {
        int rows, columns;
        bool thinned;
    };
    for (const Case& c : {Case{1, 1, false}, Case{4, 4, true}}) {
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture("detail.MEM", wavefix::WriteCode1File(TwoSines()))));
        CXyView& v = h.view;
        FourGraphs(v, c.rows, c.columns);
        v.SetGaugeType(0, 2, false);
        h.Composed();
        CRecordingDC dc;
        v.DrawXGauge(&dc, 0);
        const std::vector<TextBox> labels = TextBoxes(v, dc);
        const int majors = v.GetDivisions() / v.GetMajorInterval() + 1;
        if (!c.thinned) {
            EXPECT_EQ(static_cast<int>(labels.size()), majors);
        } else {
            EXPECT_LT(static_cast<int>(labels.size()), majors);
            EXPECT_GE(labels.size(), 1u);
        }
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(labels[a].box, labels[b].box))
                    << labels[a].text << " / " << labels[b].text << " with " << c.rows << " rows";
            }
    }
}

// Each case starts the vertical gauge font at a height too large for the row and draws the Y
// gauge; last takes the height of the last escapement-900 font selected that differs from the
// start, so if the view never shrank the font it stays at the start and the magnitude check fails.
TEST_F(XyGauges, TheVerticalFontShrinksUntilTheEndValuesFitTheRow) {
    struct Case {
        int division, start;
    };
    // A 2 x 2 division's rows take a smaller font; a 4 x 4 one's a tiny one.
    for (const Case& c : {Case{2, -60}, Case{2, 60}, Case{4, -60}}) {
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture("shrink.MEM", wavefix::WriteCode1File(TwoSines()))));
        CXyView& v = h.view;
        FourGraphs(v, c.division, c.division);
        h.Composed();
        const int height = v.GetPanel(0).yGauge.Height();
        const LOGFONT kept = v.m_style.gageVertFont;  // the view writes its fonts to the profile
        v.m_style.gageVertFont.lfHeight = c.start;
        CRecordingDC dc;
        v.DrawYGauge(&dc, 0);
        int last = c.start;
        for (const CDcCall& call : dc.CallsOf(DcOp::SelectFont))
            if (call.args[2] == 900 && call.args[0] != c.start) last = call.args[0];
        // Smaller in magnitude, the sign kept, never below 1.
        EXPECT_LT(std::abs(last), std::abs(c.start));
        EXPECT_EQ(last > 0, c.start > 0);
        EXPECT_GE(std::abs(last), 1);
        // What is drawn fits the row.
        for (const TextBox& t : TextBoxes(v, dc))
            if (t.vertical) { EXPECT_LE(t.box.Height(), height) << t.text; }
        // Restored so the view writes the original font back to the profile rather than the test's
        // start height.
        v.m_style.gageVertFont = kept;
    }
}

// Eight mixes of division, gauge type and dual Y gauges; after both gauges are drawn on one
// recording, every text must lie inside its gauge with one pixel of slack, and no two texts, from
// either gauge, may overlap.
TEST_F(XyGauges, TextsStayInsideTheirGaugeAndApartOnSmallAndLargeGraphs) {
    struct Case {
        int rows, columns, type;
        bool dual;
    };
    const Case cases[] = {{1, 1, 1, false}, {1, 1, 3, true}, {2, 2, 1, true}, {2, 2, 2, false},
                          {2, 2, 3, true},  {3, 3, 1, false}, {4, 4, 3, false}, {1, 1, 2, true}};
    for (const Case& c : cases) {
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture("inside.MEM", wavefix::WriteCode1File(TwoSines()))));
        CXyView& v = h.view;
        FourGraphs(v, c.rows, c.columns);
        v.SetGaugeDual(c.dual, false);
        v.SetGaugeType(0, c.type, false);
        v.SetGaugeType(1, c.type, false);
        h.Composed();
        const CXyView::Panel& p = v.GetPanel(0);
        const std::string what = std::to_string(c.rows) + "x" + std::to_string(c.columns) + " type " +
                                 std::to_string(c.type) + (c.dual ? " dual" : "");
        CRecordingDC dc;
        v.DrawXGauge(&dc, 0);
        v.DrawYGauge(&dc, 0);
        const std::vector<TextBox> texts = TextBoxes(v, dc);
        EXPECT_FALSE(texts.empty()) << what;
        for (const TextBox& t : texts) {
            // A horizontal text belongs to the X gauge; a vertical one to the left Y gauge if it
            // fits there, otherwise it is judged against yGauge2.
            const CRect& gauge = !t.vertical ? p.xGauge : (Inside(t.box, p.yGauge) ? p.yGauge : p.yGauge2);
            EXPECT_TRUE(Inside(t.box, gauge)) << what << ": \"" << t.text << "\" " << t.box.left << "," << t.box.top
                                              << "," << t.box.right << "," << t.box.bottom << " in " << gauge.left << ","
                                              << gauge.top << "," << gauge.right << "," << gauge.bottom << " left Y "
                                              << p.yGauge.left << "," << p.yGauge.right;
        }
        for (std::size_t a = 0; a < texts.size(); ++a)
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(texts[a].box, texts[b].box))
                    << what << ": \"" << texts[a].text << "\" / \"" << texts[b].text << "\"";
            }
    }
}

// With two Y gauges and gauge type 3 with count 2 on axis 1, GetGaugeRowSlot hands out slots 0 to
// 3 in turns over the second and third arguments: (1, 0), (2, 0), (1, 1), (2, 1). After dual is
// turned off and graph 0 hidden, (1, 0) and (1, 1) take slots 1 and 2 and (2, 0) gets -1.
TEST_F(XyGauges, TwoYGaugesTakeTheRowsInTurnsLeftFirst) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("dual.MEM", wavefix::WriteCode1File(TwoSines()))));
    CXyView& v = h.view;
    FourGraphs(v, 1, 1);
    v.SetGaugeType(1, 3, false);
    v.SetGaugeCount(1, 2, false);
    v.SetGaugeDual(true, false);
    h.Composed();
    EXPECT_EQ(v.GetGaugeRowSlot(0, 1, 0), 0);
    EXPECT_EQ(v.GetGaugeRowSlot(0, 2, 0), 1);
    EXPECT_EQ(v.GetGaugeRowSlot(0, 1, 1), 2);
    EXPECT_EQ(v.GetGaugeRowSlot(0, 2, 1), 3);
    // One Y gauge: it takes the first two; a hidden graph gives its row to the next.
    v.SetGaugeDual(false, false);
    v.SetGraphChEnable(0, false);
    h.Composed();
    EXPECT_EQ(v.GetGaugeRowSlot(0, 1, 0), 1);
    EXPECT_EQ(v.GetGaugeRowSlot(0, 1, 1), 2);
    EXPECT_EQ(v.GetGaugeRowSlot(0, 2, 0), -1);
}

// For each integer channel the normalised value read at 0, last / 3 and last goes through
// PhysicalAtNorm and must match the document's physical value within a relative 1e-6 that never
// drops below 1e-6 absolute: expected 2000 allows 0.002, expected 0.5 allows 1e-6. Float readers
// are skipped.
TEST_F(XyGauges, AGaugeValueIsThePhysicalValueOfTheSamplePlottedThere) {
    struct Fixture {
        const char* name;
        wavefix::Bytes bytes;
    };
    wavefix::Code11Options c11;
    c11.dataCount = 25;
    wavefix::Code1Options c1 = TwoSines();
    c1.countsPerDiv = 3200;  // the range divisor of a code-1 file
    c1.looks = {{0, "10V", 50, ""}, {1, "2A", 50, ""}};
    const Fixture fixtures[] = {{"values1.MEM", wavefix::WriteCode1File(c1)},
                                {"values9.MEM", wavefix::WriteCode9File(wavefix::Code9Options{})},
                                {"values11.MEM", wavefix::WriteCode11File(c11)},
                                {"values14.MEM", wavefix::WriteCode14File(wavefix::Code14Options{})}};
    for (const Fixture& f : fixtures) {
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(f.name, f.bytes))) << f.name;
        CXyView& v = h.view;
        const BYTE* data = h.doc.GetDataBase(0, 1);
        int checked = 0;
        // Every channel on the X axis of a graph record of its own.
        for (int kind : {kAnaKind, kPlsKind})
            for (int n = 0; n < v.GetItemCount(kind, 0); ++n) {
                XyGraphSetting g;
                g.kind[0] = kind == kPlsKind ? 1 : 0;
                g.item[0] = n;
                // The channel number is filled in because the expected value is fetched with
                // g.channel[0] and the same setting g goes to PhysicalAtNorm.
                g.channel[0] = static_cast<int>(v.GetItem(kind, 0, n)->channel);
                lm::xy::XyChannel c;
                if (!v.MakeXyChannel(g, 0, data, &c) || c.kind == lm::xy::kReadFloat) continue;
                const std::int64_t last = std::min<std::int64_t>(lm::xy::XyLastSafeIndex(c), v.GetTotalSamples() - 1);
                for (std::int64_t i : {std::int64_t{0}, last / 3, last}) {
                    double value = 0;
                    ASSERT_TRUE(v.PhysicalAtNorm(g, 0, lm::xy::ReadValue(c, i), &value));
                    const double expected = kind == kPlsKind ? h.doc.GetPulseValue(0, g.channel[0], i, 0, 0)
                                                             : h.doc.GetValue(0, g.channel[0], i, 0, 0);
                    EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                        << f.name << " channel " << g.channel[0] << " sample " << i;
                }
                ++checked;
            }
        EXPECT_GT(checked, 0) << f.name;
    }
}

// Pictures to look at: every gauge type with both Y gauges on one graph and on a 2 x 2
// division, the zero positions and the three markers shown.
TEST_F(XyGauges, Screenshots) {
    for (int division : {1, 2}) {
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture("shots.MEM", wavefix::WriteCode1File(TwoSines()))));
        CXyView& v = h.view;
        FourGraphs(v, division, division);
        v.SetGaugeDual(true, false);
        v.m_style.gageZeroPosY = true;
        for (int command : {32968, 32969, 32970}) v.SendMessage(WM_COMMAND, command, 0);
        v.SetMarkerPos(1, 20, false);
        v.SetMarkerPos(2, 45, false);
        for (int type : {1, 2, 3}) {
            v.SetGaugeType(0, type, false);
            v.SetGaugeType(1, type, false);
            v.SetGaugeCount(0, 2, false);
            v.SetGaugeCount(1, 2, false);
            const std::string name = "xy_gauges_" + std::to_string(division) + "x" + std::to_string(division) +
                                     "_type" + std::to_string(type) + ".png";
            h.Composed().save(QString::fromStdString(OutputPath(name.c_str())));
        }
    }
}
