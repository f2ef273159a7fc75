// Every layout family the X-Y readers cover: the view's reads equal the document's readers
// at the range's ends (both parities), and each family's fixture plots its X-Y graph.
#include <gtest/gtest.h>

#include <cmath>

#include "XyViewHarness.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

using namespace xytest;
using namespace lm::xy;

namespace {

// A fixture name paired with the file bytes written for it; the name is both the file name
// WriteFixture writes and the SCOPED_TRACE label that tells which family a failure came from.
struct Family {
    const char* name;
    wavefix::Bytes bytes;
};

// Builds one fixture per layout family in a fixed order; options stay at their defaults except
// where a sample count, the function or the wide channel list is set, and code 1 is written twice,
// the second time with 60 samples and function "REC".
std::vector<Family> Families() {
    std::vector<Family> f;
    f.push_back({"code1.MEM", wavefix::WriteCode1File(SineOptions(101))});
    wavefix::Code1Options rec = SineOptions(60);
    rec.function = "REC";
    f.push_back({"code1rec.REC", wavefix::WriteCode1File(rec)});
    wavefix::Code2Options c2;
    c2.dataCount = 33;
    f.push_back({"code2.MEM", wavefix::WriteCode2File(c2)});
    f.push_back({"code8.MEM", wavefix::WriteCode8File(wavefix::Code8Options{})});
    f.push_back({"code9.MEM", wavefix::WriteCode9File(wavefix::Code9Options{})});
    wavefix::Code11Options c11;
    c11.dataCount = 25;  // an odd count: the last index is even, its 32-bit partner missing
    f.push_back({"code11.MEM", wavefix::WriteCode11File(c11)});
    f.push_back({"code13.MEM", wavefix::WriteCode13File(wavefix::Code13Options{})});
    wavefix::Code14Options c14;
    c14.wideChannels = {3, 256, 264};
    f.push_back({"code14.MEM", wavefix::WriteCode14File(c14)});
    wavefix::Code15Options c15;
    c15.wideChannels = {2, 256};
    f.push_back({"code15.MEM", wavefix::WriteCode15File(c15)});
    return f;
}

// The document's value of the same sample, in the reader's own type.
bool SameAsDocument(const CLmtrDoc& doc, const XyChannel& c, bool pulse, int ch, std::int64_t i) {
    switch (c.kind) {
    case kReadA16:
        // The document's raw analog value is cut to int16 before the compare, so both sides are
        // compared as 16-bit values.
        return ReadA16(c, i) == static_cast<std::int16_t>(doc.GetAnalogRaw(0, ch, i, 0, 0, true, false));
    case kReadB16BE:
        // The same big-endian 16-bit read is checked against the pulse accessor for pulse items
        // and against the analog one otherwise.
        return pulse ? GetBE16(c.base + i * c.stride) == doc.GetPulseRaw(0, ch, i, 0, 0)
                     : GetBE16(c.base + i * c.stride) == doc.GetAnalogRaw(0, ch, i, 0, 0, true, false);
    case kReadB16LE: return GetLE16(c.base + i * c.stride) == doc.GetAnalogRaw(0, ch, i, 0, 0, true, false);
    case kReadB32:
        // Mask first, then shift: with mask32 0x00FFFF00 and shift 8, the word 0x12345678 gives
        // 0x00345600 and then 0x3456.
        return ((GetBEUInt32(c.base + i * c.stride) & c.mask32) >> c.shift) == doc.GetRaw32(0, ch, i, 0, 0);
    case kReadB32Split: return ReadSplit32(c, i) == doc.GetRaw32(0, ch, i, 0, 0);
    case kReadFloat: {
        const double a = GetBEFloat(c.base + i * c.stride), b = doc.GetFloatRaw(0, ch, i, 0, 0);
        // NaN never equals itself, so two NaNs count as the same sample.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    default: return false;
    }
}

}  // namespace

TEST(XyFamilies, EveryReadEqualsTheDocumentsReaderAndEveryFamilyPlots) {
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        XyHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(f.name, f.bytes)));
        const BYTE* data = h.doc.GetDataBase(0, 1);
        const std::int64_t total = h.view.GetTotalSamples();
        ASSERT_GT(total, 1);
        int checked = 0;
        for (int kind : {kAnaKind, kPlsKind})
            for (int n = 0; n < h.view.GetItemCount(kind, 0); ++n) {
                const DisplayItem* it = h.view.GetItem(kind, 0, n);
                XyGraphSetting g;
                g.kind[0] = kind == kPlsKind ? 1 : 0;
                g.item[0] = n;
                XyChannel c;
                // Items the view makes no channel for are skipped and not counted, but each family
                // must still check at least one item.
                if (!h.view.MakeXyChannel(g, 0, data, &c)) continue;
                // The last index checked is the smaller of the final sample and XyLastSafeIndex,
                // so no read runs past the data; with 101 samples and a larger safe index, indexes
                // 0, 1, 99 and 100 are read, both parities at each end.
                const std::int64_t last = std::min(total - 1, XyLastSafeIndex(c));
                ASSERT_GE(last, 1);
                for (std::int64_t i : {std::int64_t{0}, std::int64_t{1}, last - 1, last}) {
                    SCOPED_TRACE(testing::Message() << "channel " << it->channel << " kind " << c.kind << " index " << i);
                    EXPECT_TRUE(SameAsDocument(h.doc, c, kind == kPlsKind, static_cast<int>(it->channel), i));
                }
                ++checked;
            }
        EXPECT_GT(checked, 0);
        // Families with no X-Y graph skip plotting; for the rest every graph is shown, the
        // composed image is saved for inspection, and m_pairsRead above zero shows the drawing
        // read sample pairs.
        if (h.view.GetXyGraphCount() == 0) continue;
        h.view.ShowAllGraphs(true, false);
        const QImage img = h.Composed();
        img.save(QString::fromStdString(OutputPath((std::string("xy_family_") + f.name + ".png").c_str())));
        EXPECT_GT(h.view.m_pairsRead, 0);
    }
}
