// A fixture of every family opens in the time-axis view at its family's zoom and draws its
// channels; hostile layout values in the display items are drawn or skipped, never read
// outside the mapping (the rendering tests also run under AddressSanitizer).
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "WaveViewHarness.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

namespace {

using wavetest::OutputPath;
using wavetest::ViewHarness;
using wavetest::WriteFixture;

struct FamilyCase {
    const char* name;
    std::function<wavefix::Bytes()> write;
};

std::vector<FamilyCase> Families() {
    return {
        {"fam_code1.mem", [] { wavefix::Code1Options o; o.dataCount = 5000; o.pattern = wavefix::Pattern::Sine; return wavefix::WriteCode1File(o); }},
        {"fam_code2.mem", [] { wavefix::Code2Options o; o.dataCount = 5000; return wavefix::WriteCode2File(o); }},
        {"fam_code8.mem", [] { wavefix::Code8Options o; o.dataCount = 5000; return wavefix::WriteCode8File(o); }},
        {"fam_code9.mem", [] { wavefix::Code9Options o; o.dataCount = 5000; return wavefix::WriteCode9File(o); }},
        {"fam_code11.mem", [] { wavefix::Code11Options o; o.dataCount = 5000; return wavefix::WriteCode11File(o); }},
        {"fam_code13.mem", [] { wavefix::Code13Options o; o.dataCount = 5000; return wavefix::WriteCode13File(o); }},
        {"fam_code14.mem", [] { wavefix::Code14Options o; o.dataCount = 5000; return wavefix::WriteCode14File(o); }},
        {"fam_code15.mem", [] { wavefix::Code15Options o; o.dataCount = 5000; return wavefix::WriteCode15File(o); }},
        {"fam_tpw.tpw", [] { wavefix::CombinedOptions o; return wavefix::WriteCombinedFile(o); }},
    };
}

// Pixels inside the graphs that are neither background nor grid.
int TracePixels(const QImage& img, const CWaveView& v) {
    int n = 0;
    for (int g = 0; g < v.GetGraphCount(); ++g) {
        const CRect r = v.Layout().graph[static_cast<std::size_t>(g)];
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) {
                const QRgb p = img.pixel(x, y) & 0xFFFFFF;
                n += p != 0x000000 && p != 0xC0C0C0;
            }
    }
    return n;
}

}  // namespace

TEST(WaveFamilies, EveryFamilyOpensAtItsZoomAndDraws) {
    for (const FamilyCase& c : Families()) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(c.name, c.write()), 800, 500));
        EXPECT_GT(h.view.GetSampleCount(), 0);
        EXPECT_GT(h.view.GetAnaItemCount() + h.view.GetPlsItemCount() + h.view.GetLogItemCount(), 0);
        // The zoom the header's display ratio gives, else the family's default.
        const CWaveHeadInfo& head = h.doc.GetHead(0);
        std::int64_t samples = 0, pixels = 0;
        head.GetDisplayRatio(samples, pixels);
        EXPECT_EQ(h.view.GetTimeMag(),
                  lm::wave::InitialTimeMag(head.GetModelFamily(), samples, pixels, h.view.GetZoomTable()));
        const QImage img = h.Composed();
        EXPECT_GT(TracePixels(img, h.view), 0);
        img.save(QString::fromStdString(OutputPath((std::string("family_") + c.name + ".png").c_str())));
    }
}

// Positions, strides and bit fields that point past the mapping: nothing is read outside it.
TEST(WaveFamilies, HostileLayoutValuesStayInsideTheMapping) {
    for (const FamilyCase& c : Families()) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(c.name, c.write()), 800, 500));
        CWaveView& v = h.view;
        const int values[] = {INT_MAX, INT_MIN, -1, 1 << 30, 4999 * 2, 1};
        for (int value : values) {
            for (int kind : {kAnaKind, kPlsKind, kLogKind})
                for (int i = 0; i < v.GetItemCount(kind, 0); ++i) {
                    DisplayItem* it = v.GetItem(kind, 0, i);
                    it->samplePos = value;
                    it->secondPos = value / 2;
                    it->blockNumber = value;
                    it->bitShift = static_cast<UINT>(value);
                    it->sampleType = value & 7;
                    it->graph = 0;  // drawn, so the guards are what stops the reads
                }
            for (int mag : {v.GetZoomTable().lower, v.GetZoomTable().upper}) {
                v.SetTimeZoom(mag, -1, false);
                h.Composed();
            }
        }
    }
}
