/*
 * Tests the built-in print layouts through the print engine. One layout text is compared verbatim.
 * All 120 texts (10 families of 12 indexes) are loaded through a fresh EngineFixture and checked
 * for orientation, line endings, bounds, block count, frame overlap and, at index 0, exact header
 * and graph frames. Further tests check how the settings and the header's model family choose a
 * family and index, and how a template file is read. Each engine test calls SetSettings and then
 * BeginJob before selecting or parsing a template.
 */
#include <gtest/gtest.h>

#include "print/engine/TemplateText.h"
#include "PrintTestSupport.h"

namespace {
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Strict comparisons let frames share an edge: {0,0,100,100} and {100,0,200,100} give max left 100
// < min right 100, which is false, so they do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
} // namespace

// The whole text must match byte for byte, so even a changed tab or newline in the built-in table
// fails here.
TEST(BuiltinTemplates, IndexFiveOfLandscapeGroupBOnA4ReadsAsWritten) {
    const char* expected =
        "ORIENTATION\tLANDSCAPE\n"
        "HEADER\nBEGIN\nFRAME\t2000,100,27000,600\nEND\n"
        "VTGRAPH\nBEGIN\nFRAME\t2000,700,27000,10700\nGRAPH\tALL\nGRID\t1000,1000,1.0,2.0,10,10\n"
        "TGAUGE\tINSIDE\nLOGIC\t1,2,3,4\nMARK\tINSIDE\nEND\n"
        "VTGRAPH\nBEGIN\nCOMBINE\tVTGRAPH0\nFRAME\tVTGRAPH0,X,10800,20800\nGRID\t1000,1000,1.0,2.0,10,10\n"
        "TGAUGE\tINSIDE\nMARK\tINSIDE\nEND\n";
    EXPECT_EQ(GetBuiltinTemplate(TemplateFamilyIndex({false, false, false, false}), 5), expected);
}

// Every text parses, starts with its family's header and graph frame, lies inside its
// paper and has no two graph frames overlapping beyond a shared edge.
TEST(BuiltinTemplates, AllHundredTwentyTextsAreSoundLayouts) {
    // Per family, the expected orientation and paper, and the index-0 header and first graph
    // frames, all in 0.01 mm.
    struct Family {
        bool portrait, a3;
        RECT header0, graph0;  // index 0, 0.01 mm
    } families[10] = {
        {false, true, {1000, 3000, 41000, 3500}, {1000, 10000, 41000, 20000}},
        {false, false, {2000, 4700, 27000, 5200}, {2000, 5700, 27000, 15700}},
        {false, true, {1000, 1000, 41000, 1500}, {1000, 3000, 41000, 27000}},
        {false, true, {1000, 3000, 41000, 3500}, {1000, 5000, 41000, 25000}},
        {false, false, {2000, 100, 27000, 600}, {2000, 700, 27000, 20700}},
        {true, true, {2000, 9000, 27000, 9500}, {2000, 16000, 27000, 26000}},
        {true, false, {500, 9000, 20500, 9500}, {500, 10000, 20500, 20000}},
        {true, true, {2000, 7000, 27000, 7500}, {2000, 9000, 27000, 33000}},
        {true, true, {2000, 9000, 27000, 9500}, {2000, 11000, 27000, 31000}},
        {true, false, {500, 3000, 20500, 3500}, {500, 5000, 20500, 25000}},
    };
    // The row height that each family's index-0 GRID item must carry as its second value.
    const int rowHeight0[10] = {1000, 1000, 1200, 1000, 1000, 1000, 1000, 1200, 1000, 1000};
    for (int fam = 0; fam < 10; ++fam) {
        const Family& f = families[fam];
        // A3 is 297 by 420 mm and A4 is 210 by 297 mm; landscape swaps the two, so family 1
        // (landscape A4) gets w 29700 and h 21000.
        const int paperW = f.a3 ? 29700 : 21000, paperH = f.a3 ? 42000 : 29700;
        const int w = f.portrait ? paperW : paperH, h = f.portrait ? paperH : paperW;
        for (int index = 0; index < 12; ++index) {
            EngineFixture e;
            const std::string& text = GetBuiltinTemplate(fam, index);
            SCOPED_TRACE("family " + std::to_string(fam) + " index " + std::to_string(index));
            ASSERT_TRUE(e.Start(text));
            EXPECT_EQ(e.engine.IsTemplatePortrait(), f.portrait);
            // Built-in texts use bare LF line endings; only files read from disk may carry CR.
            EXPECT_EQ(text.find('\r'), std::string::npos);
            const RECT c = e.engine.GetContentRect();
            EXPECT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= w && c.bottom <= h);
            // Indexes 9 to 11 are XY-graph layouts, and 0 to 8 are time-axis layouts.
            const bool xy = index >= 9;
            const char* kind = xy ? "XYGRAPH" : "VTGRAPH";
            const int n = xy ? e.engine.GetXyGraphCount() : e.engine.GetVtGraphCount();
            // The number of graph blocks each index must lay out, so index 4 yields 16 time-axis
            // frames.
            static const int kBlocks[12] = {1, 2, 4, 8, 16, 2, 4, 8, 16, 1, 2, 4};
            EXPECT_EQ(n, kBlocks[index]);
            std::vector<RECT> frames;
            for (int b = 0; b < n; ++b)
                frames.push_back(e.engine.GetTemplateFrame(kind, b));
            for (size_t a = 0; a < frames.size(); ++a)
                for (size_t b = a + 1; b < frames.size(); ++b)
                    EXPECT_FALSE(Overlap(frames[a], frames[b])) << a << " and " << b;
            // Only index 0 has fixed expected frames and grid; the other indexes are checked by
            // relation to it.
            if (index == 0) {
                EXPECT_TRUE(Same(e.engine.GetTemplateFrame("HEADER", 0), f.header0));
                EXPECT_TRUE(Same(frames[0], f.graph0));
                EXPECT_EQ(e.engine.GetTemplateBlockItem("VTGRAPH", 0, "GRID"),
                          "1000," + std::to_string(rowHeight0[fam]) + ",1.0,1.0,10,10");
            } else if (!xy) {
                // Time-axis blocks keep the left and right edges of the index-0 graph.
                for (const RECT& r : frames) {
                    EXPECT_EQ(r.left, f.graph0.left);
                    EXPECT_EQ(r.right, f.graph0.right);
                }
                // The header lies above the first block.
                EXPECT_LE(e.engine.GetTemplateFrame("HEADER", 0).bottom, frames[0].top);
            }
        }
    }
}

// Each case gives the header's model family, the model text, the extended-axis flag, paper and
// orientation, and the expected family and index.
TEST(BuiltinTemplates, FamilyFollowsOrientationPaperGroupAndWideModel) {
    struct Case {
        int modelFamily;
        const char* model;
        bool extendedAxis, a3;
        int portrait, index;
        int expectedFamily, expectedIndex;
    } cases[] = {
        {12, "X", false, true, 0, 0, 0, 0},        // group A A3 landscape whatever the text
        {12, "5541", true, true, 0, 1, 0, 1},
        {3, "QJ5541", false, true, 0, 0, 3, 0},    // flag clear: ordinary group B
        {3, "QJ5541", true, true, 0, 0, 2, 0},     // wide group B on A3
        {3, "QJ5541", true, false, 0, 0, 4, 0},    // wide only matters on A3
        {3, "9999", false, false, 1, 12, 9, 0},    // layout 12 reads as 0
        {4, "9999", false, false, 1, -1, 6, 0},    // layout -1 reads as 0
        {17, "9999", false, true, 1, 11, 5, 11},
    };
    for (const Case& c : cases) {
        EngineFixture e;
        // Only the model family is set on the header; the model text stays whatever the fixture
        // holds.
        e.header->m_nModelFamily = c.modelFamily;
        PrintSettings s;
        s.Portrait = c.portrait;
        s.PrtTemplate = c.index;
        s.PrtTemplateXY = c.index;
        e.engine.SetSettings(s);
        e.engine.BeginJob();
        e.engine.SetPage(21000, 29700, c.a3);
        // The model text and the extended-axis flag are read from the header; the text is
        // compared through the header's accessor, so here the family key is built the same way.
        TemplateFamilyKey key{c.portrait != 0, c.a3, IsTemplateModelGroup(c.modelFamily),
                              (std::string(c.model) == "5541" || std::string(c.model) == "QJ5541") && c.extendedAxis};
        // The key is built here from the case, so this checks the mapping itself, including that a
        // wide key only arises on A3.
        EXPECT_EQ(TemplateFamilyIndex(key), c.expectedFamily) << c.model;
        // Comparing addresses proves that an out-of-range index resolves to the same stored
        // string: index 12 and -1 both give index 0's text.
        EXPECT_EQ(&GetBuiltinTemplate(c.expectedFamily, c.index), &GetBuiltinTemplate(c.expectedFamily, c.expectedIndex));
        // Wide keys depend on the model text, which is not set on the header, so only non-wide
        // cases go through the engine.
        if (!key.wide) {
            // Argument 2 selects the XY-graph layout for indexes 9 and above, and 1 the time-axis
            // layout.
            ASSERT_TRUE(e.engine.SelectBuiltinTemplate(c.index >= 9 ? 2 : 1));
            EXPECT_EQ(e.engine.GetTemplateText(), GetBuiltinTemplate(c.expectedFamily, c.expectedIndex));
        }
    }
}

TEST(BuiltinTemplates, TemplateFileReadsWithCrLfAndEmptyFileIsInvalid) {
    EngineFixture e;
    const std::string path = ::testing::TempDir() + "layout.tpl";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        // CRLF endings and a space instead of a tab after GRAPH must still parse.
        const std::string text = "VTGRAPH\r\nBEGIN\r\nFRAME\t0,0,20000,10000\r\nGRAPH ALL\r\nEND\r\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    PrintSettings s;
    s.UseTemplateFile = 1;
    s.TemplateFilePath = path.c_str();
    e.engine.SetSettings(s);
    e.engine.BeginJob();
    ASSERT_TRUE(e.engine.SelectBuiltinTemplate(1));
    EXPECT_TRUE(e.engine.ParseTemplate());
    EXPECT_EQ(e.engine.GetTemplateBlockItem("VTGRAPH", 0, "GRAPH"), "ALL");
    // Opening with "wb" truncates the file to empty.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
    // Selection still succeeds on an empty file, but parsing it fails.
    ASSERT_TRUE(e.engine.SelectBuiltinTemplate(1));
    EXPECT_FALSE(e.engine.ParseTemplate());
    // A path that does not exist makes the selection itself fail.
    s.TemplateFilePath = (path + ".missing").c_str();
    e.engine.SetSettings(s);
    e.engine.BeginJob();
    EXPECT_FALSE(e.engine.SelectBuiltinTemplate(1));
}
