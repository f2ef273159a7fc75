// The 120 built-in layout templates, generated from one table per family: the index-0
// layout, the time-axis layouts 1 to 8 (two index rows share one geometry row) and the X-Y
// layouts 9 to 11. Lengths in the tables are mm; the texts write 0.01 mm.
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "print/engine/TemplateText.h"

namespace {

// One geometry row shared by two time-axis indices: the header frame in mm, the top of the first
// graph block, each block's height and the gap below it (all mm, as doubles so half millimetres
// fit), and a grid text copied into every block unconverted.
struct VtRow {
    const char* header;
    double firstTop, height, gap;
    const char* grid;
};

// One X-Y layout: a header frame, its graph blocks and an optional dummy frame; only frames and
// gauge lengths are converted to 0.01 mm, and the grid parts go out as written.
struct XyRow {
    const char* header;
    const char* blocks;  // "frame; grid; xgauge; ygauge" per block, blocks separated by " / "
    const char* dummy;   // "-" for none
};

// Everything the twelve layouts of one family need. graph0 also gives the left and right edges of
// the first time-axis block of indices 1 to 8, and rowHeight0 becomes the second field of the
// index-0 grid.
struct Family {
    bool portrait;
    const char* header0;
    const char* graph0;
    int rowHeight0;  // mm
    int placement;   // 0: OUT,OUT,IN  1: OUT,IN,IN  2: IN,IN,IN (indices 0 / 1-6 / 7-8)
    VtRow vt[4];     // indices 1+5, 2+6, 3+7, 4+8
    XyRow xy[3];     // indices 9, 10, 11
};

// Indexed by the family argument of GetBuiltinTemplate, in the order of the comments below; Build
// reads each entry for all twelve of its indices.
const Family kFamilies[10] = {
    // landscape, A3, group A
    {false, "10,30,410,35", "10,100,410,200", 10, 0,
     {{"10,30,410,35", 50, 100, 10, "1000,1000,1.0,1.0,10,10"},
      {"10,25,410,30", 40, 50, 10, "1000,500,1.0,1.0,10,5"},
      {"10,20,410,25", 35, 25, 5, "1000,250,1.0,1.0,10,2"},
      {"10,12,410,17", 27, 14, 2, "1000,700,1.0,5.0,10,5"}},
     {{"110,10,300,15", "110,50,300,240; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "110,290,300,295"},
      {"15,10,405,15",
       "15,50,205,240; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6 / XYGRAPH0,Y,215,405; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6",
       "15,290,405,295"},
      {"15,3,405,8",
       "15,10,205,150; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4 / XYGRAPH0,Y,215,405; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4 / "
       "XYGRAPH0,X,152,292; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4 / XYGRAPH1,XYGRAPH2; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4",
       "-"}}},
    // landscape, other paper, group A
    {false, "20,47,270,52", "20,57,270,157", 10, 1,
     {{"20,1,270,6", 7, 100, 1, "1000,1000,1.0,1.0,10,10"},
      {"20,0.5,270,5.5", 6, 50, 1, "1000,500,1.0,1.0,10,5"},
      {"20,0.4,270,5.4", 5.5, 25, 0.5, "1000,250,1.0,1.0,10,2"},
      {"20,2,270,7", 7.5, 12, 0.5, "1000,600,1.0,5.0,10,5"}},
     {{"53,4,243,9", "53,10,243,200; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "-"},
      {"6,5,291,10",
       "6,15,146,205; 1000,1000,1.0,1.0,10,10; 2,86 mm; 2,36 mm / XYGRAPH0,Y,151,291; 1000,1000,1.0,1.0,10,10; 2,86 mm; "
       "2,36 mm",
       "-"},
      {"6,1,291,6",
       "6,7,146,107; 1000,1000,1.0,1.0,10,10; 2,INSIDE; 2,36 mm / XYGRAPH0,Y,151,291; 1000,1000,1.0,1.0,10,10; 2,INSIDE; "
       "2,36 mm / XYGRAPH0,X,108,208; 1000,1000,1.0,1.0,10,10; 2,INSIDE; 2,36 mm / XYGRAPH1,XYGRAPH2; "
       "1000,1000,1.0,1.0,10,10; 2,INSIDE; 2,36 mm",
       "-"}}},
    // landscape, A3, group B, wide
    {false, "10,10,410,15", "10,30,410,270", 12, 0,
     {{"10,10,410,15", 30, 120, 10, "1000,1200,1.0,2.0,10,10"},
      {"10,10,410,15", 25, 60, 5, "1000,600,1.0,2.0,10,5"},
      {"10,20,410,25", 35, 25, 5, "1000,250,1.0,2.0,10,2"},
      {"10,12,410,17", 27, 14, 2, "1000,700,1.0,10.0,10,5"}},
     {{"40,3,370,8", "40,10,370,290; 1200,1200,1.0,1.0,10,10; 6,76 mm; 6", "-"},
      {"15,10,405,15",
       "15,50,205,240; 1200,1200,2.0,2.0,10,10; 6,86 mm; 6 / XYGRAPH0,Y,215,405; 1200,1200,2.0,2.0,10,10; 6,86 mm; 6",
       "15,290,405,295"},
      {"15,3,405,8",
       "15,10,205,150; 1200,1200,2.0,2.0,10,10; 4,36 mm; 4 / XYGRAPH0,Y,215,405; 1200,1200,2.0,2.0,10,10; 4,36 mm; 4 / "
       "XYGRAPH0,X,152,292; 1200,1200,2.0,2.0,10,10; 4,36 mm; 4 / XYGRAPH1,XYGRAPH2; 1200,1200,2.0,2.0,10,10; 4,36 mm; 4",
       "-"}}},
    // landscape, A3, group B, not wide
    {false, "10,30,410,35", "10,50,410,250", 10, 0,
     {{"10,30,410,35", 50, 100, 10, "1000,1000,1.0,2.0,10,10"},
      {"10,25,410,30", 40, 50, 10, "1000,500,1.0,2.0,10,5"},
      {"10,20,410,25", 35, 25, 5, "1000,250,1.0,2.0,10,2"},
      {"10,12,410,17", 27, 14, 2, "1000,700,1.0,10.0,10,5"}},
     {{"60,3,350,8", "60,10,350,290; 1000,1000,1.0,1.0,10,10; 6,76 mm; 6", "-"},
      {"15,10,405,15",
       "15,50,205,240; 1000,1000,2.0,2.0,10,10; 6,86 mm; 6 / XYGRAPH0,Y,215,405; 1000,1000,2.0,2.0,10,10; 6,86 mm; 6",
       "15,290,405,295"},
      {"15,3,405,8",
       "15,10,205,150; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4 / XYGRAPH0,Y,215,405; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4 / "
       "XYGRAPH0,X,152,292; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4 / XYGRAPH1,XYGRAPH2; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4",
       "-"}}},
    // landscape, other paper, group B
    {false, "20,1,270,6", "20,7,270,207", 10, 2,
     {{"20,1,270,6", 7, 100, 1, "1000,1000,1.0,2.0,10,10"},
      {"20,0.5,270,5.5", 6, 50, 1, "1000,500,1.0,2.0,10,5"},
      {"20,0.4,270,5.4", 5.5, 25, 0.5, "1000,250,1.0,2.0,10,2"},
      {"20,2,270,7", 7.5, 12, 0.5, "1000,600,1.0,10.0,10,5"}},
     {{"3,1.5,293,6.5", "3,7,293,207; 1000,1000,1.0,1.0,10,10; 6,INSIDE; 6", "-"},
      {"6,5,291,10",
       "6,15,146,205; 1000,1000,2.0,2.0,10,10; 2,86 mm; 2,36 mm / XYGRAPH0,Y,151,291; 1000,1000,2.0,2.0,10,10; 2,86 mm; "
       "2,36 mm",
       "-"},
      {"6,1,291,6",
       "6,7,146,107; 1000,1000,2.0,2.0,10,10; 2,INSIDE; 2,36 mm / XYGRAPH0,Y,151,291; 1000,1000,2.0,2.0,10,10; 2,INSIDE; "
       "2,36 mm / XYGRAPH0,X,108,208; 1000,1000,2.0,2.0,10,10; 2,INSIDE; 2,36 mm / XYGRAPH1,XYGRAPH2; "
       "1000,1000,2.0,2.0,10,10; 2,INSIDE; 2,36 mm",
       "-"}}},
    // portrait, A3, group A
    {true, "20,90,270,95", "20,160,270,260", 10, 1,
     {{"20,30,270,35", 105, 100, 10, "1000,1000,1.0,1.0,10,10"},
      {"20,6,270,11", 12, 100, 2, "1000,1000,1.0,1.0,10,10"},
      {"20,5.8,270,10.8", 11, 50, 1, "1000,500,1.0,1.0,10,5"},
      {"20,9,270,14", 15, 24, 1, "1000,600,1.0,2.5,10,5"}},
     {{"53,20,243,25", "53,115,243,305; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "53,405,243,410"},
      {"53,4,243,9",
       "53,20,243,210; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6 / XYGRAPH0,X,215,405; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "-"},
      {"7.5,20,289.5,25",
       "7.5,65,147.5,205; 1000,1000,1.0,1.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH0,Y,149.5,289.5; 1000,1000,1.0,1.0,10,10; "
       "2,36 mm; 2,36 mm / XYGRAPH0,X,215,355; 1000,1000,1.0,1.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH1,XYGRAPH2; "
       "1000,1000,1.0,1.0,10,10; 2,36 mm; 2,36 mm",
       "7.5,405,289.5,410"}}},
    // portrait, other paper, group A
    {true, "5,90,205,95", "5,100,205,200", 10, 0,
     {{"5,30,205,35", 50, 100, 10, "1000,1000,1.0,1.0,10,10"},
      {"5,25,205,30", 40, 50, 10, "1000,500,1.0,1.0,10,5"},
      {"5,20,205,25", 35, 25, 5, "1000,250,1.0,1.0,10,2"},
      {"5,12,205,17", 27, 14, 2, "1000,700,1.0,5.0,10,5"}},
     {{"10,10,200,15", "10,50,200,240; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "10,290,200,295"},
      {"10,3,200,8",
       "10,10,200,150; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4 / XYGRAPH0,X,152,292; 1000,1000,1.0,1.0,10,10; 4,36 mm; 4", "-"},
      {"9,10,201,15",
       "9,45,104,140; 500,500,1.0,1.0,5,5; 3,41 mm; 3,41 mm / XYGRAPH0,Y,106,201; 500,500,1.0,1.0,5,5; 3,41 mm; 3,41 mm / "
       "XYGRAPH0,X,150,245; 500,500,1.0,1.0,5,5; 3,41 mm; 3,41 mm / XYGRAPH1,XYGRAPH2; 500,500,1.0,1.0,5,5; 3,41 mm; "
       "3,41 mm",
       "9,290,201,295"}}},
    // portrait, A3, group B, wide
    {true, "20,70,270,75", "20,90,270,330", 12, 1,
     {{"20,7,270,12", 14, 200, 2, "1000,1000,1.0,1.0,10,10"},
      {"20,6,270,11", 12, 100, 2, "1000,1000,1.0,2.0,10,10"},
      {"20,5.8,270,10.8", 11, 50, 1, "1000,500,1.0,2.0,10,5"},
      {"20,9,270,14", 15, 24, 1, "1000,600,1.0,5.0,10,5"}},
     {{"3,20,293,25", "3,65,293,355; 1200,1200,1.0,1.0,10,10; 6,86 mm; 6", "3,405,293,410"},
      {"3,4,293,9",
       "3,10,293,210; 1000,1000,1.0,1.0,10,10; 6,INSIDE; 6 / XYGRAPH0,X,215,415; 1000,1000,1.0,1.0,10,10; 6,INSIDE; 6",
       "-"},
      {"7.5,20,289.5,25",
       "7.5,65,147.5,205; 1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH0,Y,149.5,289.5; 1000,1000,2.0,2.0,10,10; "
       "2,36 mm; 2,36 mm / XYGRAPH0,X,215,355; 1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH1,XYGRAPH2; "
       "1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm",
       "7.5,405,289.5,410"}}},
    // portrait, A3, group B, not wide
    {true, "20,90,270,95", "20,110,270,310", 10, 1,
     {{"20,7,270,12", 14, 200, 2, "1000,1000,1.0,1.0,10,10"},
      {"20,6,270,11", 12, 100, 2, "1000,1000,1.0,2.0,10,10"},
      {"20,5.8,270,10.8", 11, 50, 1, "1000,500,1.0,2.0,10,5"},
      {"20,9,270,14", 15, 24, 1, "1000,600,1.0,5.0,10,5"}},
     {{"3,20,293,25", "3,65,293,355; 1000,1000,1.0,1.0,10,10; 6,86 mm; 6", "3,405,293,410"},
      {"3,4,293,9",
       "3,10,293,210; 1000,1000,1.0,1.0,10,10; 6,INSIDE; 6 / XYGRAPH0,X,215,415; 1000,1000,1.0,1.0,10,10; 6,INSIDE; 6",
       "-"},
      {"7.5,20,289.5,25",
       "7.5,65,147.5,205; 1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH0,Y,149.5,289.5; 1000,1000,2.0,2.0,10,10; "
       "2,36 mm; 2,36 mm / XYGRAPH0,X,215,355; 1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm / XYGRAPH1,XYGRAPH2; "
       "1000,1000,2.0,2.0,10,10; 2,36 mm; 2,36 mm",
       "7.5,405,289.5,410"}}},
    // portrait, other paper, group B
    {true, "5,30,205,35", "5,50,205,250", 10, 0,
     {{"5,30,205,35", 50, 100, 10, "1000,1000,1.0,2.0,10,10"},
      {"5,25,205,30", 40, 50, 10, "1000,500,1.0,2.0,10,5"},
      {"5,20,205,25", 35, 25, 5, "1000,250,1.0,2.0,10,2"},
      {"5,12,205,17", 27, 14, 2, "1000,700,1.0,10.0,10,5"}},
     {{"10,10,200,15", "10,50,200,240; 1000,1000,2.0,2.0,10,10; 6,86 mm; 6", "10,290,200,295"},
      {"10,3,200,8",
       "10,10,200,150; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4 / XYGRAPH0,X,152,292; 1000,1000,2.0,2.0,10,10; 4,36 mm; 4", "-"},
      {"9,10,201,15",
       "9,45,104,140; 500,500,2.0,2.0,5,5; 3,41 mm; 3,41 mm / XYGRAPH0,Y,106,201; 500,500,2.0,2.0,5,5; 3,41 mm; 3,41 mm / "
       "XYGRAPH0,X,150,245; 500,500,2.0,2.0,5,5; 3,41 mm; 3,41 mm / XYGRAPH1,XYGRAPH2; 500,500,2.0,2.0,5,5; 3,41 mm; "
       "3,41 mm",
       "9,290,201,295"}}},
};

// Millimetres to a whole count of 0.01 mm, rounded half away from zero: 0.5 gives "50", 5.8 gives
// "580", 410 gives "41000".
std::string Units(double mm) { return std::to_string(std::llround(mm * 100)); }

// Splits at every occurrence of sep and trims blanks from each piece. A string with no separator
// gives one piece, and an empty string or a trailing separator gives an empty piece, so callers
// that index the result depend on the tables being well formed.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(TrimBlanks(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos)
            return out;
        start = at + sep.size();
    }
}

// "10,30,410,35" in mm to 0.01 mm; names and letters of relative frames stay as written.
std::string FrameText(const std::string& mm) {
    std::string out;
    for (const std::string& part : Split(mm, ",")) {
        if (!out.empty())
            out += ",";
        // A part counts as a length when it starts with a digit or a point: "XYGRAPH0,Y,215,405"
        // becomes "XYGRAPH0,Y,21500,40500".
        const bool number = !part.empty() && (std::isdigit(static_cast<unsigned char>(part[0])) || part[0] == '.');
        out += number ? Units(std::stod(part)) : part;
    }
    return out;
}

// "6,86 mm" -> "6,8600"; "2,INSIDE" and "6" stay.
std::string GaugeText(const std::string& g) {
    // Only a gauge containing " mm" has a length, which sits after its first comma: "2,36 mm"
    // gives "2," plus Units(36), that is "2,3600".
    const auto mm = g.find(" mm");
    if (mm == std::string::npos)
        return g;
    const auto comma = g.find(',');
    return g.substr(0, comma + 1) + Units(std::stod(g.substr(comma + 1, mm - comma - 1)));
}

// Writes the opener, then BEGIN, one tab-separated key and value per line in the order given, then
// END.
void Block(std::ostringstream& t, const char* opener, const std::vector<std::pair<std::string, std::string>>& items) {
    t << opener << "\nBEGIN\n";
    for (const auto& [key, value] : items)
        t << key << '\t' << value << '\n';
    t << "END\n";
}

// Picks the placement word by the family's row in the table and by the index's column: 0 for index
// 0, 1 for indices 1 to 6, 2 for 7 and up. A family with placement 1 gets "OUTSIDE" at index 0 and
// "INSIDE" at index 7.
const char* Placement(const Family& f, int index) {
    static const char* const kTable[3][3] = {{"OUTSIDE", "OUTSIDE", "INSIDE"},
                                             {"OUTSIDE", "INSIDE", "INSIDE"},
                                             {"INSIDE", "INSIDE", "INSIDE"}};
    const int column = index == 0 ? 0 : index <= 6 ? 1 : 2;
    return kTable[f.placement][column];
}

// Writes one template text: the orientation line, a HEADER block, then the graph blocks the index
// calls for. place is computed for every index, but only the time-axis branches write it.
std::string Build(const Family& f, int index) {
    std::ostringstream t;
    t << "ORIENTATION\t" << (f.portrait ? "PORTRAIT" : "LANDSCAPE") << '\n';
    const char* place = Placement(f, index);
    // Index 0 writes one block over graph0 that shows all graphs and all logic; a rowHeight0 of 10
    // gives the grid "1000,1000,1.0,1.0,10,10".
    if (index == 0) {
        Block(t, "HEADER", {{"FRAME", FrameText(f.header0)}});
        const std::string grid = "1000," + std::to_string(f.rowHeight0 * 100) + ",1.0,1.0,10,10";
        Block(t, "VTGRAPH",
              {{"FRAME", FrameText(f.graph0)}, {"GRAPH", "ALL"}, {"GRID", grid}, {"TGAUGE", place},
               {"LOGIC", "ALL"}, {"MARK", place}});
        return t.str();
    }
    // Indices 1 to 8 share geometry in pairs: (index - 1) % 4 picks both the row and the block
    // count, so indices 2 and 6 each get row 1 and four blocks, and indices 4 and 8 get sixteen
    // blocks.
    if (index <= 8) {
        const VtRow& row = f.vt[(index - 1) % 4];
        static const int kBlocks[4] = {2, 4, 8, 16};
        const int n = kBlocks[(index - 1) % 4];
        const std::vector<std::string> g0 = Split(f.graph0, ",");
        // Only the first block is placed absolutely, between the left and right edges of graph0;
        // every later block is placed relative to VTGRAPH0 by its own top and bottom.
        const std::string left = Units(std::stod(g0[0])), right = Units(std::stod(g0[2]));
        Block(t, "HEADER", {{"FRAME", FrameText(row.header)}});
        // The logic channels listed in block k. Index 1 gives "1,2,3,4" and then "5,6,7,8"; index
        // 2 gives pairs, so block 3 gets "7,8"; indices 3 and 4 give one channel per block. For
        // indices 5 to 8 only block 0 asks, and gets four, two or one channel.
        auto logicList = [&](int k) {
            if (index == 1)
                return std::string(k == 0 ? "1,2,3,4" : "5,6,7,8");
            if (index == 2)
                return std::to_string(2 * k + 1) + "," + std::to_string(2 * k + 2);
            if (index <= 4)
                return std::to_string(k + 1);
            return std::string(index == 5 ? "1,2,3,4" : index == 6 ? "1,2" : "1");
        };
        for (int k = 0; k < n; ++k) {
            // Blocks stack at a fixed pitch. Family 0 at index 2 has firstTop 40, height 50 and
            // gap 10, so block 1 spans 100 to 150 mm and is written "VTGRAPH0,X,10000,15000".
            const double top = row.firstTop + k * (row.height + row.gap);
            const std::string frame = k == 0 ? left + "," + Units(top) + "," + right + "," + Units(top + row.height)
                                             : "VTGRAPH0,X," + Units(top) + "," + Units(top + row.height);
            std::vector<std::pair<std::string, std::string>> items;
            // Indices 1 to 4 give each block its own graph. The first block carries the logic list
            // and the mark, the last the time gauge; n is at least 2, so these never fall on one
            // block.
            if (index <= 4) {
                items = {{"FRAME", frame}, {"GRAPH", std::to_string(k + 1)}, {"GRID", row.grid}};
                if (k == 0) {
                    items.push_back({"LOGIC", logicList(k)});
                    items.push_back({"MARK", place});
                } else {
                    if (k == n - 1)
                        items.push_back({"TGAUGE", place});
                    items.push_back({"LOGIC", logicList(k)});
                }
            } else if (k == 0) {
                items = {{"FRAME", frame}, {"GRAPH", "ALL"}, {"GRID", row.grid}, {"TGAUGE", place},
                         {"LOGIC", logicList(k)}, {"MARK", place}};
            } else {
                items = {{"COMBINE", "VTGRAPH" + std::to_string(k - 1)}, {"FRAME", frame}, {"GRID", row.grid},
                         {"TGAUGE", place}, {"MARK", place}};
            }
            Block(t, "VTGRAPH", items);
        }
        return t.str();
    }
    // Indices 9 to 11. Each " / "-separated block must have four ";" parts (frame, grid, X gauge,
    // Y gauge). Index 9's blocks show all graphs; the other indices number their blocks from 1.
    const XyRow& row = f.xy[index - 9];
    Block(t, "HEADER", {{"FRAME", FrameText(row.header)}});
    const std::vector<std::string> blocks = Split(row.blocks, " / ");
    for (size_t k = 0; k < blocks.size(); ++k) {
        const std::vector<std::string> p = Split(blocks[k], ";");
        Block(t, "XYGRAPH",
              {{"FRAME", FrameText(p[0])}, {"GRAPH", index == 9 ? "ALL" : std::to_string(k + 1)}, {"GRID", p[1]},
               {"XGAUGE", GaugeText(p[2])}, {"YGAUGE", GaugeText(p[3])}});
    }
    // The DUMMY block, when there is one, goes last, after every graph block.
    if (std::string(row.dummy) != "-")
        Block(t, "DUMMY", {{"FRAME", FrameText(row.dummy)}});
    return t.str();
}

} // namespace

// All 120 texts (10 families by 12 indices, index 0 included) are built once, on the first call,
// in a function-local static that C++ initialises only once even across threads. The returned
// reference stays valid for the rest of the program.
const std::string& GetBuiltinTemplate(int family, int index) {
    static const std::array<std::array<std::string, 12>, 10> texts = [] {
        std::array<std::array<std::string, 12>, 10> all;
        for (int f = 0; f < 10; ++f)
            for (int i = 0; i < 12; ++i)
                all[f][i] = Build(kFamilies[f], i);
        return all;
    }();
    // Out-of-range input falls back rather than failing: a family outside 0 to 9 reads as family
    // 0, and any index outside 1 to 11 (0 included) gives the index-0 layout.
    if (family < 0 || family > 9)
        family = 0;
    if (index < 1 || index > 11)
        index = 0;
    return texts[family][index];
}
