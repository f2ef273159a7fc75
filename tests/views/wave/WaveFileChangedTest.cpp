// A recording rewritten in place while a view shows it (same file, another recording's bytes,
// of the same size or another): once the change is seen, the view draws no trace from the
// file (its bands are those of a view with every channel hidden), the readers answer 0, the
// summaries are gone, and nothing is read past the file's new end.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QImage>

#include "WaveViewHarness.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MappedFile.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

// The graph bands of `img`, with the two rows above and below that traces may reach.
bool BandsEqual(const QImage& a, const QImage& b, const CWaveView& v) {
    for (int g = 0; g < v.GetGraphCount(); ++g) {
        const CRect r = v.Layout().graph[static_cast<std::size_t>(g)];
        for (int y = r.top - 2; y < r.bottom + 2; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
    return true;
}

wavefix::Code1Options Recording(wavefix::Pattern pattern, std::uint32_t count) {
    wavefix::Code1Options o;
    o.usedAnalog = "1110000000000000";
    o.usedLogic = "1100";
    o.dataCount = count;
    o.pattern = pattern;
    return o;
}

}  // namespace

TEST(WaveFileChanged, AViewOfARecordingRewrittenInPlaceDrawsNoTraceFromIt) {
    const wavefix::Bytes opened = wavefix::WriteCode1File(Recording(wavefix::Pattern::Ramp, 4000));
    const struct {
        const char* name;
        wavefix::Bytes bytes;
    } rewrites[] = {
        {"same size", wavefix::WriteCode1File(Recording(wavefix::Pattern::Sine, 4000))},
        {"shorter", wavefix::WriteCode1File(Recording(wavefix::Pattern::Sine, 900))},
        {"longer", wavefix::WriteCode1File(Recording(wavefix::Pattern::Sine, 9000))},
    };
    ASSERT_EQ(rewrites[0].bytes.size(), opened.size());
    ASSERT_NE(rewrites[0].bytes, opened);
    for (const auto& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.name);
        const std::string path = WriteFixture("changed_in_place.mem", opened);
        const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        ViewHarness h;
        ASSERT_TRUE(h.Open(path, 1000, 600));
        CWaveView& v = h.view;
        v.ShowAllChannels(false, true, true, true, false);
        const QImage empty = h.Composed();
        v.ShowAllChannels(true, true, true, true, false);
        const QImage drawn = h.Composed();
        ASSERT_FALSE(BandsEqual(drawn, empty, v)) << "the recording's traces were drawn";
        const WORD first = static_cast<WORD>(wavefix::PatternValue(wavefix::Pattern::Ramp, 0, 5));
        ASSERT_NE(first, 0);
        ASSERT_EQ(h.doc.GetAnalogRaw(0, 0, 5, 0, 0, false, false), first);

        // Another program rewrites the file in place (the same inode) through its own descriptor.
        ASSERT_TRUE(wavefix::WriteBytesToFile(path, rewrite.bytes));
        TakeMappingCutNotice();
        ASSERT_TRUE(h.doc.SeeFileChanged());
        // The document's redraw, then a full composition and a paint of the window.
        EXPECT_TRUE(BandsEqual(v.GetOffscreenDC()->GetRasterImage()->copy(), empty, v));
        const QImage after = h.Composed();
        EXPECT_TRUE(BandsEqual(after, empty, v));
        h.Grab();
        EXPECT_EQ(h.doc.GetAnalogRaw(0, 0, 5, 0, 0, false, false), 0);
        EXPECT_EQ(h.doc.GetAnalogRaw(0, 1, 3000, 0, 0, false, false), 0);
        EXPECT_EQ(h.doc.GetChannelValue(0, 5, 0), 0.0);
        EXPECT_EQ(h.doc.GetLogicChannelBit(0, 7, 0), 0);
        EXPECT_EQ(h.doc.GetDataBase(0), nullptr);
        EXPECT_TRUE(h.doc.GetScanSummaries().IsEmpty());
        EXPECT_FALSE(TakeMappingCutNotice()) << "a read went to the file past its new end";
        EXPECT_EQ(h.doc.GetHead(0).m_nSampleCount, 4000) << "the header stays as it was read";
        if (std::string(rewrite.name) == "same size")
            after.save(QString::fromStdString(wavetest::OutputPath("wave_file_changed.png")));
    }
}
