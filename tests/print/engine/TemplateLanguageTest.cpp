/*
 * Checks the print engine's template reader: orientation detection, block structure rules,
 * relative frame references, line reading and item lookup. It also checks that hostile inputs
 * never crash or hang. Each check loads text through EngineFixture::Start, whose result says
 * whether the template is valid, then queries the engine's accessors. The hostile cases go
 * further: they parse, count pages and lay out every VT and X-Y block on the first pages.
 */
#include <gtest/gtest.h>

#include "print/engine/TemplateText.h"
#include "PrintTestSupport.h"

namespace {
const std::string kHeader = TemplateBlock("HEADER", {"FRAME\t2000,100,27000,600"});
std::string Vt(const std::string& frame, const std::string& extra = "") {
    std::string s = "VTGRAPH\nBEGIN\nFRAME\t" + frame + "\nGRAPH\tALL\nGRID\t1000,1000,1.0,1.0,10,10\nLOGIC\tALL\n";
    return s + extra + "END\n";
}
// Compares field by field, because the tests need equality on RECT.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(TemplateLanguage, OrientationCountsAndBlockStructure) {
    EngineFixture f;
    EXPECT_TRUE(f.Start(kHeader + Vt("2000,700,27000,10700")));
    EXPECT_FALSE(f.engine.IsTemplatePortrait());  // no ORIENTATION line
    EXPECT_TRUE(f.engine.HasHeaderBlock());
    EXPECT_TRUE(f.Start("ORIENTATION\tportrait\n" + Vt("0,0,100,100")));
    EXPECT_FALSE(f.engine.IsTemplatePortrait());  // lower case is landscape
    // Spaces instead of a tab still separate the keyword, and upper-case PORTRAIT sets portrait.
    EXPECT_TRUE(f.Start("ORIENTATION   PORTRAIT\n" + Vt("0,0,100,100")));
    EXPECT_TRUE(f.engine.IsTemplatePortrait());

    struct Case {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"only header and dummy", kHeader + TemplateBlock("DUMMY", {"FRAME 0,0,10,10"}), false},
        {"END before BEGIN", "VTGRAPH\nEND\nBEGIN\nFRAME 0,0,10,10\nEND\n", false},
        {"END missing before next opener", "VTGRAPH\nBEGIN\nFRAME 0,0,10,10\nVTGRAPH\nBEGIN\nFRAME 0,0,10,10\nEND\n", false},
        {"END missing at the end", "VTGRAPH\nBEGIN\nFRAME 0,0,10,10\n", false},
        {"blanks around the opener", " \tVTGRAPH \t\nBEGIN\nFRAME 0,0,10,10\nEND\n", true},
        {"opener with a tail", "VTGRAPH x\nBEGIN\nFRAME 0,0,10,10\nEND\n", false},
        {"right not above left", "VTGRAPH\nBEGIN\nFRAME 10,0,10,10\nEND\n", false},
        {"bottom above top", "VTGRAPH\nBEGIN\nFRAME 0,20,10,10\nEND\n", false},
        {"blanks instead of commas", "VTGRAPH\nBEGIN\nFRAME 0 0\t10  10\nEND\n", true},
        {"CR LF line ends", "VTGRAPH\r\nBEGIN\r\nFRAME\t0,0,10,10\r\nEND\r\n", true},
        {"comment lines", "a comment\nVTGRAPH\nremark\nBEGIN\nFRAME 0,0,10,10\nEND\n", true},
    };
    // The case name is streamed so a failure names the case.
    for (const Case& c : cases)
        EXPECT_EQ(f.Start(c.text), c.valid) << c.name;
}

TEST(TemplateLanguage, RelativeFramesResolve) {
    EngineFixture f;
    ASSERT_TRUE(f.Start(Vt("2000,700,27000,10700") + Vt("VTGRAPH0,X,10800,20800")));
    EXPECT_TRUE(Same(f.engine.GetTemplateFrame("VTGRAPH", 1), RECT{2000, 10800, 27000, 20800}));
    // Block 3 takes left and right from block 1 (21500, 40500) and top and bottom from block 2
    // (15200, 29200). Block 4 takes block 0's top and bottom (100, 200) with its own left 300 and
    // right 400.
    const std::string xy = TemplateBlock("XYGRAPH", {"FRAME 100,100,200,200"}) +
                           TemplateBlock("XYGRAPH", {"FRAME 21500,1000,40500,15000"}) +
                           TemplateBlock("XYGRAPH", {"FRAME 1500,15200,20500,29200"}) +
                           TemplateBlock("XYGRAPH", {"FRAME XYGRAPH1,XYGRAPH2"}) +
                           TemplateBlock("XYGRAPH", {"FRAME XYGRAPH0,Y,300,400"});
    ASSERT_TRUE(f.Start(xy));
    EXPECT_TRUE(Same(f.engine.GetTemplateFrame("XYGRAPH", 3), RECT{21500, 15200, 40500, 29200}));
    EXPECT_TRUE(Same(f.engine.GetTemplateFrame("XYGRAPH", 4), RECT{300, 100, 400, 200}));
    // The content rectangle unites every frame.
    EXPECT_TRUE(Same(f.engine.GetContentRect(), RECT{100, 100, 40500, 29200}));
    // A frame that refers to a block that does not exist is empty.
    EXPECT_FALSE(f.Start(Vt("VTGRAPH5,X,0,100")));
}

TEST(TemplateLanguage, LinesAreTrimmedCutAndCounted) {
    EngineFixture f;
    // " a\t" trims to "a" and "b\r junk" keeps only "b". The 300 x's are cut to kTemplateLineMax,
    // and "last" needs no line end. The fifth read returns "*NONE*", leaving the counter at 5.
    f.engine.SetTemplateText(" a\t\nb\r junk\n" + std::string(300, 'x') + "\nlast");
    int line = 0;
    EXPECT_EQ(f.engine.GetTemplateLine(line), "a");
    EXPECT_EQ(f.engine.GetTemplateLine(line), "b");
    EXPECT_EQ(f.engine.GetTemplateLine(line).size(), kTemplateLineMax);
    EXPECT_EQ(f.engine.GetTemplateLine(line), "last");
    EXPECT_EQ(f.engine.GetTemplateLine(line), "*NONE*");
    EXPECT_EQ(line, 5);
    f.engine.SetTemplateText("x\n");
    line = 1;
    EXPECT_EQ(f.engine.GetTemplateLine(line), "");  // the empty part after the last line end
    EXPECT_EQ(f.engine.GetTemplateLine(line), "*NONE*");
    // Items are found by prefix among the block's body lines only.
    ASSERT_TRUE(f.Start("GRID outside\n" + Vt("0,0,5000,5000", "GRIDS\tlater\n")));
    EXPECT_EQ(f.engine.GetTemplateBlockItem("VTGRAPH", 0, "GRID"), "1000,1000,1.0,1.0,10,10");
    EXPECT_EQ(f.engine.GetTemplateBlockItem("VTGRAPH", 0, "TGAUGE"), "");
    // Block index 1 does not exist, so the lookup yields an empty string.
    EXPECT_EQ(f.engine.GetTemplateBlockItem("VTGRAPH", 1, "GRID"), "");
    int count = 0;
    // The text's lines are "GRID outside", VTGRAPH, BEGIN and then FRAME at index 3. The result is
    // that first body line, and count is the five body lines FRAME, GRAPH, GRID, LOGIC and GRIDS.
    EXPECT_EQ(f.engine.FindTemplateBlock("VTGRAPH", 0, count), 3);
    EXPECT_EQ(count, 5);
}

// Hostile template files are refused with error 4 or laid out; none crashes or hangs.
TEST(TemplateLanguage, HostileTemplatesAreRefusedOrLaidOut) {
    // Block i refers to block (i + 1) % 3, so 0 points to 1, 1 to 2 and 2 back to 0.
    std::string cycle3;
    for (int i = 0; i < 3; ++i)
        cycle3 += Vt("VTGRAPH" + std::to_string((i + 1) % 3) + ",X,0,1000");
    std::string combineCycle = Vt("2000,700,27000,10700", "COMBINE\tVTGRAPH1\n") +
                               Vt("VTGRAPH0,X,10800,20800", "COMBINE\tVTGRAPH0\n");
    std::string many;
    for (int i = 0; i < 65; ++i)
        many += Vt("0," + std::to_string(i * 1000) + ",20000," + std::to_string(i * 1000 + 1000));
    std::string hundredThousand;
    for (int i = 0; i < 100000; ++i)
        hundredThousand += i % 7 ? "FRAME 0,0,1,1\n" : "VTGRAPH\n";
    std::string binary;
    // A fixed 4096-byte pattern with no line structure.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    std::string crOnly = "VTGRAPH\rBEGIN\rFRAME 0,0,10000,10000\rEND\r";
    std::string withNul = Vt("2000,700,27000,10700");
    // Offset 10 falls inside BEGIN, turning it into "BE", NUL, "GIN".
    withNul.insert(10, 1, '\0');
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"header and dummy only", kHeader + TemplateBlock("DUMMY", {"FRAME 0,0,10,10"})},
        {"END before BEGIN", "VTGRAPH\nEND\nBEGIN\nEND\n"},
        {"missing END", "VTGRAPH\nBEGIN\nFRAME 0,0,100,100\n"},
        {"frame refers to itself", Vt("VTGRAPH0,X,0,1000")},
        {"three-block frame cycle", cycle3},
        {"xy pair cycle", TemplateBlock("XYGRAPH", {"FRAME XYGRAPH1,XYGRAPH0"}) +
                              TemplateBlock("XYGRAPH", {"FRAME XYGRAPH0,XYGRAPH1"})},
        {"combine cycle", combineCycle},
        {"65 VTGRAPH blocks", many},
        {"grid zeros", Vt("0,0,20000,10000").replace(Vt("0,0,20000,10000").find("1000,1000,1.0,1.0,10,10"), 23,
                                                      "0,0,0.0,0.0,0,0")},
        {"grid negatives", "VTGRAPH\nBEGIN\nFRAME 0,0,20000,10000\nGRAPH ALL\nLOGIC ALL\nGRID -1000,-1000,-1,-1,-10,-10\nEND\n"},
        {"grid huge", "VTGRAPH\nBEGIN\nFRAME 0,0,20000,10000\nGRAPH ALL\nLOGIC ALL\nGRID 99999999999,1,1e308,1e308,2147483647,1\nEND\n"},
        {"grid smaller than the frame", "VTGRAPH\nBEGIN\nFRAME 0,0,20000,500\nGRAPH ALL\nLOGIC ALL\nGRID 1000,1000,1,1,10,10\nEND\n"},
        {"10,000-character line", "VTGRAPH\nBEGIN\nFRAME 0,0,20000,10000" + std::string(10000, '7') + "\nEND\n"},
        {"100,000 lines", hundredThousand},
        {"NUL byte", withNul},
        {"binary garbage", binary},
        {"CR-only line ends", crOnly},
        {"xy gauges garbage", TemplateBlock("XYGRAPH", {"FRAME 0,0,20000,20000", "GRID 1000,1000,1,1,10,10",
                                                         "GRAPH ALL", "XGAUGE INSIDE", "YGAUGE x"})},
    };
    for (const Case& c : cases) {
        EngineFixture f;
        // Start's result is ignored here; ParseTemplate decides whether layout runs.
        f.Start(c.text);
        const bool parsed = f.engine.ParseTemplate();
        if (!parsed)
            continue;  // error 4: the job prints nothing
        const int pages = f.engine.CountPages();
        auto vt = std::make_unique<PrintGraphBlock>();
        auto xy = std::make_unique<PrintXyGraphBlock>();
        // At most three pages are laid out, which keeps the 100,000-line case quick.
        for (int page = 1; page <= std::min(pages, 3); ++page) {
            for (int b = 0; b < f.engine.GetVtGraphCount(); ++b) {
                f.engine.InitVtBlockGauges(*vt);
                int shown = 0;
                f.engine.LayoutVtBlock(b, page, *vt, shown);
            }
            // At most 100 X-Y blocks are laid out.
            for (int b = 0; b < f.engine.GetXyGraphCount() && b < 100; ++b) {
                f.engine.InitXyBlockGauges(*xy);
                int shown = 0;
                f.engine.LayoutXyBlock(b, page, *xy, shown);
            }
        }
        // Reaching this point for a case means it neither crashed nor hung.
        SUCCEED() << c.name;
    }
    // The cycles and the oversized or degenerate grids are refused outright.
    for (const char* name : {"frame refers to itself", "three-block frame cycle", "xy pair cycle", "65 VTGRAPH blocks",
                             "empty", "header and dummy only", "END before BEGIN", "missing END"}) {
        // Finds the case by name in the table above.
        for (const Case& c : cases) {
            if (std::string(c.name) != name)
                continue;
            EngineFixture f;
            EXPECT_FALSE(f.Start(c.text)) << c.name;
        }
    }
    for (const char* name : {"combine cycle", "grid zeros", "grid negatives", "grid huge", "grid smaller than the frame"}) {
        for (const Case& c : cases) {
            if (std::string(c.name) != name)
                continue;
            EngineFixture f;
            ASSERT_TRUE(f.Start(c.text)) << c.name;
            auto vt = std::make_unique<PrintGraphBlock>();
            f.engine.InitVtBlockGauges(*vt);
            int shown = 0;
            // These templates load, but block 0 must not lay out on page 1: either no page is
            // counted or the layout fails.
            const bool counted = f.engine.CountPages() > 0;
            EXPECT_FALSE(counted && f.engine.LayoutVtBlock(0, 1, *vt, shown)) << c.name;
        }
    }
}
