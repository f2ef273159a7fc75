// A channel's display settings on every sheet (analog, pulse and logic items: zoom, position,
// colour, graph and shown flag) go into the settings file and the display-condition
// template, and a view opened on them shows them again. The stored bytes are decoded here
// from the files' layout; the values expected are the ones the test set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "WaveViewHarness.h"
#include "header/WaveHeadInfo.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

// Two analog channels, both counters and two logic units of a code-14 file; the second of
// each kind is moved to sheet 1.
std::string Fixture(const std::string& name) {
    wavefix::Code14Options o;
    o.usedAnalog = "1100";  // analog channels 0 and 1
    o.dataCount = 400;
    o.pulses.resize(2);
    o.pulses[1].channel = 1;
    o.usedLogic = "11000";
    return WriteFixture(name, wavefix::WriteCode14File(o));
}

struct Change {
    int kind;  // kAnaKind, kPlsKind or kLogKind
    int sheet;
    int ch;    // analog or pulse channel; logic: the logic channel (its four bits), also its probe
    bool shown;
    COLORREF colour;
    int magIndex;      // analog and pulse
    double ratio;
    int position;      // percent (analog, pulse); logic: the row
    double offset;
    int graph;         // with two graphs
    int graphOfThree;  // the graph kept for three graphs
};

// Different in every field, so that an entry read for another channel or kind shows.
const Change kChanges[] = {
    {kAnaKind, 0, 0, false, RGB(10, 20, 30), 2, 2.0, 30, -0.4, 1, 2},
    {kAnaKind, 1, 1, true, RGB(40, 50, 60), 4, 10.0, 70, 0.4, 1, 1},
    {kPlsKind, 0, 0, true, RGB(70, 80, 90), 3, 5.0, 40, -0.2, 1, 0},
    {kPlsKind, 1, 1, false, RGB(100, 110, 120), 0, 0.5, 60, 0.2, 0, 2},
    {kLogKind, 0, 0, false, RGB(130, 140, 150), 0, 0, 1, 0, 1, 2},
    {kLogKind, 1, 4, true, RGB(160, 170, 180), 0, 0, 1, 0, 1, 1},  // the unit of channels 4 to 7
};

// The file's groups: the second channel of each kind is on sheet 1.
void Regroup(ViewHarness& h) {
    CWaveHeadInfo& head = h.doc.GetHead(0);
    head.m_AnalogCh[1].m_nGraph = 1;
    head.m_PulseCh[1].m_nGraph = 1;
    for (int l = 4; l < 8; ++l) head.m_LogicCh[l].m_nGraph = 1;
    h.view.ApplyHeaderChange(0, false, true);
}

DisplayItem* Find(CWaveView& v, int kind, int sheet, int ch) {
    for (int i = 0; i < v.GetItemCount(kind, sheet); ++i) {
        DisplayItem* it = v.GetItem(kind, sheet, i);
        if (static_cast<int>(it->channel) == ch) return it;
    }
    return nullptr;
}

// What a user sets: through the view's setters on the sheet shown, as Waveform Control and
// the channel menu do.
void Apply(CWaveView& v, const Change& c) {
    ASSERT_TRUE(v.SetCurrentSheet(c.sheet));
    if (c.kind == kLogKind) {
        v.SetLogicGraph(0, c.ch, c.graph);
        v.SetLogicPos(0, c.ch, c.position);
        const int bit = 4 * c.ch + 1;
        const int n = v.FindLogItem(0, bit);
        ASSERT_GE(n, 0);
        v.ShowChannelAt(kLogKind, n, c.shown, false);
        v.SetChannelColorAt(kLogKind, n, c.colour, false);
    } else {
        const int n = c.kind == kAnaKind ? v.FindAnaItem(0, c.ch) : v.FindPlsItem(0, c.ch);
        ASSERT_GE(n, 0);
        v.ShowChannelAt(c.kind, n, c.shown, false);
        v.SetChannelColorAt(c.kind, n, c.colour, false);
        if (c.kind == kAnaKind) {
            v.SetAnalogStyle(0, c.ch, c.ratio, false);
            v.SetAnalogStyle2(0, c.ch, c.offset, false);
            v.SetAnaItemGraphAt(n, c.graph);
        } else {
            v.SetPulseStyle(0, c.ch, c.ratio, false);
            v.SetPulseStyle2(0, c.ch, c.offset, false);
            v.SetPlsItemGraphAt(n, c.graph);
        }
        DisplayItem* it = v.GetItem(c.kind, c.sheet, n);
        it->magIndex = c.magIndex;
        it->position = c.position;
    }
    DisplayItem* first = Find(v, c.kind, c.sheet, c.kind == kLogKind ? 4 * c.ch : c.ch);
    ASSERT_NE(first, nullptr);
    // The graph the channel keeps for another graph count (as if set while it had three).
    for (int b = 0; b < (c.kind == kLogKind ? 4 : 1); ++b)
        Find(v, c.kind, c.sheet, static_cast<int>(first->channel) + b)->layoutGraphs[2] = c.graphOfThree;
}

// The view's items against what the test set, field by field.
void ExpectShown(CWaveView& v, const Change& c) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " sheet " + std::to_string(c.sheet) + " ch " +
                 std::to_string(c.ch));
    EXPECT_EQ(v.GetGraphCount(), 2);
    if (c.kind == kLogKind) {
        for (int b = 0; b < 4; ++b) {
            const DisplayItem* it = Find(v, kLogKind, c.sheet, 4 * c.ch + b);
            ASSERT_NE(it, nullptr) << b;
            EXPECT_EQ(it->graph, c.graph) << b;
            EXPECT_EQ(it->layoutGraphs[2], c.graphOfThree) << b;
            EXPECT_EQ(it->position, c.position) << b;
            if (b == 1) {
                EXPECT_EQ(it->shown != 0, c.shown);
                EXPECT_EQ(it->colour, c.colour);
            }
        }
        return;
    }
    const DisplayItem* it = Find(v, c.kind, c.sheet, c.ch);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->shown != 0, c.shown);
    EXPECT_EQ(it->colour, c.colour);
    EXPECT_EQ(it->magIndex, c.magIndex);
    EXPECT_DOUBLE_EQ(it->magnification, c.ratio);
    EXPECT_EQ(it->position, c.position);
    EXPECT_DOUBLE_EQ(it->offset, c.offset);
    EXPECT_EQ(it->graph, c.graph);
    EXPECT_EQ(it->layoutGraphs[2], c.graphOfThree);
}

// --- the file's bytes, little-endian, as the settings file lays them out -----------------

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return at + 4 > b.size() ? 0xDEADBEEFu
                             : std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                                   std::uint32_t(b[at + 3]) << 24;
}
double F64(const std::vector<unsigned char>& b, std::size_t at) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | (at + 8 <= b.size() ? b[at + static_cast<std::size_t>(i)] : 0);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// The content of the wave-view block (type 5): head 25 bytes, 48 cursors of 9, three words,
// then u32 288 and the analog entries of 83 bytes, u32 16 and the pulse entries of 74, three
// counts and the logic entries of 52.
struct ViewBlock {
    std::size_t analog = 0, pulse = 0, logic = 0;
};
ViewBlock FindViewBlock(const std::vector<unsigned char>& b, const char* id) {
    ViewBlock v;
    EXPECT_GE(b.size(), 4u);
    if (b.size() < 4 || std::memcmp(b.data(), id, 4) != 0) {
        ADD_FAILURE() << "not a " << id << " file";
        return v;
    }
    for (std::size_t at = 4; at + 10 <= b.size();) {
        const int type = b[at], rev = b[at + 1];
        const std::uint32_t length = U32(b, at + 2);
        if (type == 255 || length < 10) break;
        if (type == 5) {
            EXPECT_EQ(rev, 6);
            const std::size_t c = at + 10;
            v.analog = c + 25 + 48 * 9 + 12 + 4;
            EXPECT_EQ(U32(b, v.analog - 4), 288u);
            v.pulse = v.analog + 288 * 83 + 4;
            EXPECT_EQ(U32(b, v.pulse - 4), 16u);
            v.logic = v.pulse + 16 * 74 + 3;
            EXPECT_EQ(b[v.logic - 3], 128);
            return v;
        }
        at += length;
    }
    ADD_FAILURE() << "no wave-view block";
    return v;
}

// The entry of a change: shown flag, colour, magnification index, graph bytes, position,
// ratio and offset of analog and pulse entries; bit 1's flag and colour and the graph and
// position bytes of a logic entry.
void ExpectStored(const std::vector<unsigned char>& b, const ViewBlock& v, const Change& c) {
    SCOPED_TRACE("stored kind " + std::to_string(c.kind) + " ch " + std::to_string(c.ch));
    ASSERT_NE(v.analog, 0u);
    if (c.kind == kLogKind) {
        const std::size_t e = v.logic + 52 * static_cast<std::size_t>(c.ch);
        ASSERT_LE(e + 52, b.size());
        EXPECT_EQ(b[e + 1], c.graph);         // two graphs
        EXPECT_EQ(b[e + 2], c.graphOfThree);  // three graphs
        EXPECT_EQ(b[e + 16 + 1], c.position);
        EXPECT_EQ(b[e + 32 + 5], c.shown ? 1 : 0);
        EXPECT_EQ(U32(b, e + 32 + 5 + 1), c.colour) << "the colour alone, no mark above it";
        return;
    }
    const std::size_t e = c.kind == kAnaKind ? v.analog + 83 * static_cast<std::size_t>(c.ch)
                                             : v.pulse + 74 * static_cast<std::size_t>(c.ch);
    ASSERT_LE(e + 74, b.size());
    EXPECT_EQ(b[e], c.shown ? 1 : 0);
    EXPECT_EQ(U32(b, e + 2), c.colour) << "the colour alone, no mark above it";
    EXPECT_EQ(U32(b, e + 10), static_cast<std::uint32_t>(c.magIndex));
    EXPECT_EQ(b[e + 16 + 1], c.graph);
    EXPECT_EQ(b[e + 16 + 2], c.graphOfThree);
    EXPECT_EQ(static_cast<std::int32_t>(U32(b, e + 32)), c.position);
    EXPECT_DOUBLE_EQ(F64(b, e + 42), c.ratio);
    EXPECT_DOUBLE_EQ(F64(b, e + 50), c.offset);
}

// Entries of channels the recording does not have were never stored: every byte zero but
// the graph bytes of analog and pulse entries (16 at 16), which are the channel record's.
void ExpectEmptyEntries(const std::vector<unsigned char>& b, const ViewBlock& v) {
    ASSERT_NE(v.analog, 0u);
    const struct {
        std::size_t at;
        std::size_t size;
        bool graphBytes;
        const char* what;
    } entries[] = {
        {v.analog + 83 * 5, 83, true, "analog channel 5"},
        {v.analog + 83 * 287, 83, true, "analog entry 287"},
        {v.pulse + 74 * 7, 74, true, "pulse channel 7"},
        {v.logic + 52 * 9, 52, false, "logic channel 9"},
    };
    for (const auto& e : entries) {
        ASSERT_LE(e.at + e.size, b.size()) << e.what;
        for (std::size_t k = 0; k < e.size; ++k) {
            if (!e.graphBytes || k < 16 || k >= 32) {
                EXPECT_EQ(b[e.at + k], 0) << e.what << " byte " << k;
            }
        }
    }
}

// A view with every change made, two graphs, on a two-sheet file.
void MakeChanges(ViewHarness& a) {
    Regroup(a);
    CWaveView& v = a.view;
    v.SetGraphCount(2, true);
    ASSERT_EQ(v.GetItemCount(kAnaKind, 0), 1);
    ASSERT_EQ(v.GetItemCount(kAnaKind, 1), 1);
    ASSERT_EQ(v.GetItemCount(kPlsKind, 1), 1);
    ASSERT_EQ(v.GetItemCount(kLogKind, 1), 16);
    for (const Change& c : kChanges) Apply(v, c);
    v.SetCurrentSheet(0);
}

}  // namespace

// Closing the view stores its state into the record, which the document writes as the
// settings file; the next open reads it and shows every sheet as it was.
TEST(WaveChannelSettings, SettingsFileKeepsEveryItemOfEverySheet) {
    const std::string path = Fixture("chsettings.mem");
    std::string tps;
    {
        ViewHarness a;
        ASSERT_TRUE(a.Open(path, 900, 500));
        MakeChanges(a);
        CWaveHeadInfo& head = a.doc.GetHead(0);
        a.view.StoreSettings(&head);
        a.view.StoreCursorSettings(&head);
        tps = std::string(a.doc.GetSettingFilePath());
        ASSERT_TRUE(a.doc.SaveSettingFile(a.doc.GetSettingFilePath()));
    }
    const std::vector<unsigned char> bytes = ReadAll(tps);
    const ViewBlock block = FindViewBlock(bytes, "TPS");
    for (const Change& c : kChanges) ExpectStored(bytes, block, c);
    ExpectEmptyEntries(bytes, block);

    ViewHarness b;
    ASSERT_TRUE(b.Open(path, 900, 500));
    ASSERT_TRUE(b.doc.IsSettingLoaded());
    Regroup(b);
    for (const Change& c : kChanges) ExpectShown(b.view, c);
    b.Composed();  // and it draws
}

// Settings > Template > Save as writes the same entries into a template; Load applies them
// to a view of another file of the same channels.
TEST(WaveChannelSettings, TemplateKeepsEveryItemOfEverySheet) {
    const std::string tpt = (wavetest::ProcessTempDir("lm_waveview_test") / "chsettings.tpt").string();
    {
        ViewHarness a;
        ASSERT_TRUE(a.Open(Fixture("chtemplate_a.mem"), 900, 500));
        MakeChanges(a);
        ASSERT_TRUE(a.view.SaveTemplate(tpt.c_str()));
    }
    const std::vector<unsigned char> bytes = ReadAll(tpt);
    const ViewBlock block = FindViewBlock(bytes, "TPT");
    for (const Change& c : kChanges) ExpectStored(bytes, block, c);
    ExpectEmptyEntries(bytes, block);

    ViewHarness b;
    ASSERT_TRUE(b.Open(Fixture("chtemplate_b.mem"), 900, 500));
    ASSERT_FALSE(b.doc.IsSettingLoaded());
    Regroup(b);
    ASSERT_TRUE(b.view.LoadTemplate(tpt.c_str()));
    for (const Change& c : kChanges) ExpectShown(b.view, c);
    b.Composed();
}

// Entries of a damaged or hostile file: values outside their ranges leave the item's own,
// graphs past the graph count and logic places past the graph's rows are not taken, and the
// view draws.
TEST(WaveChannelSettings, HostileEntriesKeepTheItemsOwnValues) {
    ViewHarness a;
    ASSERT_TRUE(a.Open(Fixture("chhostile.mem"), 900, 500));
    CWaveView& v = a.view;
    v.SetGraphCount(2, true);
    CWaveHeadInfo& head = a.doc.GetHead(0);
    v.StoreSettings(&head);
    struct Scale {
        double magnification, offset;
        int position, width, magIndex, graph;
    };
    const DisplayItem* own = Find(v, kAnaKind, 0, 0);
    ASSERT_NE(own, nullptr);
    const Scale before{own->magnification, own->offset, own->position, own->width, own->magIndex, own->graph};
    const int logicGraph = Find(v, kLogKind, 0, 0)->graph;
    WaveViewChannelValues& e = head.m_pSettings->view.analog[0];
    e.values[0] = std::numeric_limits<double>::quiet_NaN();
    e.values[1] = 1e300;
    e.w1 = 0x80000000u;  // the lowest 32-bit position
    e.words[1] = 99;     // line width
    e.words[2] = 500;    // magnification index
    for (DWORD& g : head.m_AnalogCh[0].m_nGraphOfDivide) g = 40;
    WaveViewLogicValues& l = head.m_pSettings->view.logic[0];
    for (int n = 0; n < 16; ++n) l.divBytes[n] = 200, l.posBytes[n] = 250;
    v.ApplyHeaderChange(0, false, true);
    const DisplayItem* it = Find(v, kAnaKind, 0, 0);
    EXPECT_DOUBLE_EQ(it->magnification, before.magnification);
    EXPECT_DOUBLE_EQ(it->offset, before.offset);
    EXPECT_EQ(it->position, before.position);
    EXPECT_EQ(it->width, before.width);
    EXPECT_EQ(it->magIndex, before.magIndex);
    EXPECT_EQ(it->graph, before.graph);
    const DisplayItem* bit = Find(v, kLogKind, 0, 0);
    EXPECT_EQ(bit->graph, logicGraph);
    EXPECT_LT(bit->position, v.GetLogicPositionCountFor(v.GetLogicHeight(), 2));
    a.Composed();
}

namespace {

// A display-condition template laid out byte by byte as the file's layout gives it: the
// identifier, a base block of a template (two leading 1 bytes, the rest zero), the wave-view
// block of layout 6 and the end block. The view's head stores a record of one graph with
// no zoom, origin, range or search mark (all words "none").
struct TemplateBytes {
    static constexpr std::size_t kHead = 25, kCursors = 48 * 9, kViewWords = 12;
    static constexpr std::size_t kAnalog = kHead + kCursors + kViewWords + 4;  // first analog entry
    static constexpr std::size_t kPulse = kAnalog + 288 * 83 + 4;
    static constexpr std::size_t kLogic = kPulse + 16 * 74 + 3;
    static constexpr std::size_t kContent = kLogic + 128 * 52 + 1 + 16 * 54 + 4 * 116;

    std::vector<unsigned char> view = std::vector<unsigned char>(kContent, 0);

    TemplateBytes() {
        view[0] = 1;  // one graph
        view[2] = 1;  // the record was stored
        for (std::size_t at : {3u, 7u, 11u, 16u, 20u}) Put32(at, 0xFFFFFFFFu);
        Put32(kAnalog - 4, 288);
        Put32(kPulse - 4, 16);
        view[kLogic - 3] = 128;
        view[kLogic - 2] = 4;
        view[kLogic + 128 * 52] = 16;  // graphs
    }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) view[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    }
    void PutF64(std::size_t at, double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i) view[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(u >> (8 * i));
    }
    // An analog (83 bytes) or pulse (74 bytes) entry: shown flag, colour word, magnification
    // index, position, ratio, offset, upper and lower value.
    void Scale(std::size_t e, std::uint32_t colourWord, int magIndex, int position, double ratio, double offset) {
        view[e] = 1;
        Put32(e + 2, colourWord);
        Put32(e + 6, 1);  // line width
        Put32(e + 10, static_cast<std::uint32_t>(magIndex));
        Put32(e + 32, static_cast<std::uint32_t>(position));
        PutF64(e + 42, ratio);
        PutF64(e + 50, offset);
        PutF64(e + 58, 10.0);
        PutF64(e + 66, -10.0);
    }
    // A logic entry: every bit shown, bit b's colour word colourWord + b.
    void Logic(std::size_t e, std::uint32_t colourWord) {
        for (std::size_t b = 0; b < 4; ++b) {
            view[e + 32 + 5 * b] = 1;
            Put32(e + 32 + 5 * b + 1, colourWord + static_cast<std::uint32_t>(b));
        }
    }
    std::vector<unsigned char> File() const {
        std::vector<unsigned char> f = {'T', 'P', 'T', 0};
        auto head = [&f](int type, std::uint32_t length) {
            f.push_back(static_cast<unsigned char>(type));
            f.push_back(type == 5 ? 6 : 0);
            for (int i = 0; i < 4; ++i) f.push_back(static_cast<unsigned char>(length >> (8 * i)));
            for (int i = 0; i < 4; ++i) f.push_back(0);
        };
        head(1, 10 + 302);
        f.push_back(1);
        f.push_back(1);
        f.insert(f.end(), 300, 0);
        head(5, static_cast<std::uint32_t>(10 + view.size()));
        f.insert(f.end(), view.begin(), view.end());
        head(255, 10);
        return f;
    }
};

}  // namespace

// A template as the layout lays it out, read by a view: an entry's colour word is the colour
// (one an earlier version wrote with 0x01 above it is read as its colour too), and an entry
// of every byte zero holds nothing, so its channel keeps its own settings.
TEST(WaveChannelSettings, EntriesOfAFileLaidOutByteByByte) {
    const std::string recording = Fixture("chbytes.mem");
    // What the channels show without a template: the values an empty entry must leave.
    COLORREF ownPulse = 0, ownLogic4 = 0;
    double ownPulseRatio = 0;
    {
        ViewHarness plain;
        ASSERT_TRUE(plain.Open(recording, 900, 500));
        ownPulse = Find(plain.view, kPlsKind, 0, 1)->colour;
        ownPulseRatio = Find(plain.view, kPlsKind, 0, 1)->magnification;
        ownLogic4 = Find(plain.view, kLogKind, 0, 4)->colour;
    }
    TemplateBytes t;
    t.Scale(TemplateBytes::kAnalog + 83 * 0, 0x00305070u, 3, 25, 4.0, 0.5);  // as laid out
    t.Scale(TemplateBytes::kAnalog + 83 * 1, 0x01C0A080u, 2, 60, 0.5, -1.0);  // an earlier version's mark
    t.Scale(TemplateBytes::kPulse + 74 * 0, 0x00112233u, 1, 45, 2.0, 0.0);
    // pulse channel 1 and logic channel 1: every byte zero
    t.Logic(TemplateBytes::kLogic + 52 * 0, 0x01445566u);
    const std::string path = (wavetest::ProcessTempDir("lm_waveview_test") / "bytes.tpt").string();
    {
        const std::vector<unsigned char> bytes = t.File();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    ViewHarness h;
    ASSERT_TRUE(h.Open(recording, 900, 500));
    ASSERT_TRUE(h.view.LoadTemplate(path.c_str()));
    CWaveView& v = h.view;
    const DisplayItem* a0 = Find(v, kAnaKind, 0, 0);
    const DisplayItem* a1 = Find(v, kAnaKind, 0, 1);
    const DisplayItem* p0 = Find(v, kPlsKind, 0, 0);
    const DisplayItem* p1 = Find(v, kPlsKind, 0, 1);
    ASSERT_TRUE(a0 && a1 && p0 && p1);
    EXPECT_EQ(a0->colour, 0x305070u);
    EXPECT_EQ(a0->magIndex, 3);
    EXPECT_EQ(a0->position, 25);
    EXPECT_DOUBLE_EQ(a0->magnification, 4.0);
    EXPECT_DOUBLE_EQ(a0->offset, 0.5);
    EXPECT_EQ(a1->colour, 0xC0A080u);
    EXPECT_EQ(a1->position, 60);
    EXPECT_DOUBLE_EQ(a1->magnification, 0.5);
    EXPECT_EQ(p0->colour, 0x112233u);
    EXPECT_DOUBLE_EQ(p0->magnification, 2.0);
    EXPECT_EQ(p1->colour, ownPulse) << "an empty entry is not applied";
    EXPECT_DOUBLE_EQ(p1->magnification, ownPulseRatio);
    for (int b = 0; b < 4; ++b) {
        const DisplayItem* bit = Find(v, kLogKind, 0, b);
        ASSERT_NE(bit, nullptr);
        EXPECT_EQ(bit->colour, 0x445566u + static_cast<COLORREF>(b)) << b;
        EXPECT_TRUE(bit->shown) << b;
    }
    const DisplayItem* bit4 = Find(v, kLogKind, 0, 4);
    ASSERT_NE(bit4, nullptr);
    EXPECT_EQ(bit4->colour, ownLogic4) << "an empty logic entry is not applied";
    h.Composed();
}
