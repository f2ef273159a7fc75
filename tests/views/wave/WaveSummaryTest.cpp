// Zoomed-out pictures drawn through the document's block summaries are the pictures that
// reading every sample draws: for a recording of every family, at every min/max zoom of
// at least a block per column and at origins that are no multiple of a block, the image
// with the summaries off (a budget of 0), while they are being made, and once they are
// made is the same to the pixel. The summaries stay within their budget, go with the
// document and put nothing beside the recording.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "WaveViewHarness.h"
#include "fixtures/BlockFamilyWriters.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

struct FamilyCase {
    const char* name;
    std::function<wavefix::Bytes()> write;
};

constexpr std::uint32_t kCount = 160000;

// Wide channels (32-bit integers and floats) hold what the sample bytes are overwritten with.
// The code-9 file holds one channel: it needs more samples before its summary, a few hundred
// bytes, fits into 1/1024 of it.
std::vector<FamilyCase> Families() {
    return {
        {"sum_code1.mem", [] { wavefix::Code1Options o; o.dataCount = kCount; o.usedAnalog = "1101"; return wavefix::WriteCode1File(o); }},
        {"sum_code1_rec.mem", [] { wavefix::Code1Options o; o.dataCount = kCount; o.function = "REC"; return wavefix::WriteCode1File(o); }},
        {"sum_code1_rt.mem", [] { wavefix::Code1Options o; o.dataCount = kCount; o.realMem = true; return wavefix::WriteCode1File(o); }},
        {"sum_code2.mem", [] { wavefix::Code2Options o; o.dataCount = kCount; return wavefix::WriteCode2File(o); }},
        {"sum_code8.mem", [] { wavefix::Code8Options o; o.dataCount = kCount; return wavefix::WriteCode8File(o); }},
        {"sum_code9.mem", [] { wavefix::Code9Options o; o.dataCount = 4 * kCount; o.usedLogic = "1"; return wavefix::WriteCode9File(o); }},
        {"sum_code11.mem", [] { wavefix::Code11Options o; o.dataCount = kCount; return wavefix::WriteCode11File(o); }},
        {"sum_code13.mem", [] { wavefix::Code13Options o; o.dataCount = kCount; return wavefix::WriteCode13File(o); }},
        {"sum_code14.mem", [] {
             wavefix::Code14Options o;
             o.dataCount = kCount;
             o.wideChannels = {3, 257, 265};
             o.pulses = {wavefix::Code14Options::Pulse{}};
             return wavefix::WriteCode14File(o);
         }},
        // Rows of 16-bit words only (4 and 2 channels), read once for all channels of a row;
        // enough samples that every channel's summary fits.
        {"sum_code1_rows.mem", [] {
             wavefix::Code1Options o;
             o.model = "5422";
             o.dataCount = 2 * kCount;
             o.usedAnalog = "1111000000000000";
             o.usedLogic = "0000";
             return wavefix::WriteCode1File(o);
         }},
        {"sum_code14_rows.mem", [] { wavefix::Code14Options o; o.dataCount = 4 * kCount; return wavefix::WriteCode14File(o); }},
        {"sum_code15.mem", [] {
             wavefix::Code15Options o;
             o.dataCount = kCount;
             o.wideChannels = {5, 260};
             o.function = 1;  // pairs
             return wavefix::WriteCode15File(o);
         }},
    };
}

// Sample bytes whose extremes change from block to block in every bit: runs of a held
// byte of irregular length, with now and then a byte of its own (floats meet NaNs and
// infinities too).
void ScrambleSamples(const std::string& path, std::uint64_t from) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(f.tellg());
    if (from >= size) return;
    std::vector<char> bytes(size - from);
    std::uint32_t h = 2166136261u, held = 0;
    std::uint64_t runEnd = 0;
    for (std::uint64_t p = 0; p < bytes.size(); ++p) {
        h = (h ^ static_cast<std::uint32_t>(p)) * 16777619u;
        if (p >= runEnd) {
            held = h >> 8;
            runEnd = p + 500 + (h % 9000);
        }
        bytes[p] = static_cast<char>((h & 0x3FF) < 3 ? h >> 16 : held >> (8 * (p % 3)));
    }
    f.seekp(static_cast<std::streamoff>(from));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool SameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes())) == 0;
}

}  // namespace

TEST(WaveSummary, PicturesThroughTheSummaryAreThoseOfTheSamples) {
    for (const FamilyCase& c : Families()) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFixture(c.name, c.write());
        {
            CLmtrDoc probe;
            ASSERT_TRUE(probe.OnOpenDocument(path.c_str()));
            const std::uint64_t data = probe.GetDataOffset(0);
            probe.OnCloseDocument();
            ScrambleSamples(path, data);
        }
        ViewHarness h;
        ASSERT_TRUE(h.Open(path, 900, 500));
        CWaveView& v = h.view;
        CScanSummaryStore& store = h.doc.GetScanSummaries();
        const std::uint64_t budget = store.GetBudget();
        ASSERT_GT(budget, 0u);
        int compared = 0;
        const auto& z = v.GetZoomTable();
        for (int k = z.lower; k <= z.upper; ++k) {
            const lm::wave::ZoomStep step = z.At(k);
            if (step.d != 1 || step.n < 2500 || step.n > v.GetSampleCount() / 8) continue;
            // Starts that are no multiple of any block, then the origin scrolled on by a
            // screen.
            for (const std::int64_t start : {std::int64_t{0}, std::int64_t{1}, std::int64_t{2499}, std::int64_t{7351}}) {
                SCOPED_TRACE(testing::Message() << "n " << step.n << " start " << start);
                v.SetDisplayRange(start, v.GetSampleCount() - 1, true, false);
                v.SetTimeZoom(k, -1, false);
                for (const int screens : {0, 1}) {
                    v.SetTimeScrollPos(screens * v.ScreenWidthInSamples(), -1, 0);
                    store.Clear();
                    store.SetBudget(0);
                    const QImage direct = h.Composed();
                    store.SetBudget(budget);
                    const QImage making = h.Composed();
                    EXPECT_GT(store.GetUsedBytes(), 0u) << "budget " << budget << " count " << v.GetSampleCount();
                    const QImage made = h.Composed();
                    EXPECT_TRUE(SameImage(direct, making));
                    EXPECT_TRUE(SameImage(direct, made));
                    if (compared++ == 0)
                        made.save(QString::fromStdString(wavetest::OutputPath((std::string("summary_") + c.name + ".png").c_str())));
                }
            }
        }
        EXPECT_GT(compared, 0);
        EXPECT_LE(store.GetUsedBytes(), h.doc.GetMappedSize() / 1024);
    }
}

TEST(WaveSummary, SummariesGoWithTheDocumentAndNothingLiesBesideTheRecording) {
    const std::string path = WriteFixture("sum_release.mem", [] {
        wavefix::Code1Options o;
        o.dataCount = kCount;
        return wavefix::WriteCode1File(o);
    }());
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::set<std::filesystem::path> before;
    for (const auto& e : std::filesystem::directory_iterator(dir)) before.insert(e.path());
    {
        ViewHarness h;
        ASSERT_TRUE(h.Open(path, 900, 500));
        CWaveView& v = h.view;
        v.SetTimeZoom(v.GetZoomTable().lower, -1, false);
        h.Composed();
        CScanSummaryStore& store = h.doc.GetScanSummaries();
        EXPECT_GT(store.GetUsedBytes(), 0u);
        EXPECT_LE(store.GetUsedBytes(), h.doc.GetMappedSize() / 1024);
        h.doc.UnmappingWaveFile(0);
        EXPECT_TRUE(store.IsEmpty());
        EXPECT_EQ(store.GetUsedBytes(), 0u);
    }
    std::set<std::filesystem::path> after;
    for (const auto& e : std::filesystem::directory_iterator(dir)) after.insert(e.path());
    EXPECT_EQ(before, after);
}
