// The demo recording that `make run` opens, read back through the document as the program
// reads it: every logic bit draws the shape that its name says, the square reads as
// recorded (10 V a division, no scaling of its own), and the current and the temperature
// show their units.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "fixtures/DemoFolder.h"
#include "header/WaveHeadInfo.h"

namespace {
constexpr std::int64_t kHalf = wavefix::kDemoSamples / 2;

std::string DemoPath(const char* file = wavefix::kDemoMainFile) {
    const std::string folder = doctest::OutPath("demo");
    EXPECT_TRUE(wavefix::WriteDemoFolder(folder));
    return folder + "/" + file;
}
} // namespace

TEST(DemoRecording, EachLogicNameDrawsItsShapeAndTheUnitsAndValuesAreAsShown) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(DemoPath().c_str()));
    const CWaveHeadInfo& h = doc.GetHead(0);

    // The shape of each name: a clock of 20 samples, halved and quartered; a gate open for
    // 100 of 250 samples; a counter stepping every 125 samples; the step in the middle.
    const std::map<std::string, std::function<int(std::int64_t)>> shapes = {
        {"CLK", [](std::int64_t i) { return static_cast<int>(i / 10 % 2); }},
        {"CLK/2", [](std::int64_t i) { return static_cast<int>(i / 20 % 2); }},
        {"CLK/4", [](std::int64_t i) { return static_cast<int>(i / 40 % 2); }},
        {"GATE", [](std::int64_t i) { return i % 250 < 100 ? 1 : 0; }},
        {"CNT0", [](std::int64_t i) { return static_cast<int>(i / 125 % 2); }},
        {"CNT1", [](std::int64_t i) { return static_cast<int>(i / 250 % 2); }},
        {"CNT2", [](std::int64_t i) { return static_cast<int>(i / 500 % 2); }},
        {"STEP", [](std::int64_t i) { return i >= kHalf ? 1 : 0; }},
    };
    std::set<std::string> seen;
    for (int ch = 0; ch < 2; ++ch) {
        for (int bit = 0; bit < 4; ++bit) {
            const std::string name = h.GetLogicBitComment(0, ch, bit).GetString();
            SCOPED_TRACE(name);
            const auto shape = shapes.find(name);
            ASSERT_NE(shape, shapes.end());
            seen.insert(name);
            int wrong = 0;
            for (const std::int64_t from : {std::int64_t{0}, kHalf - 1000})
                for (std::int64_t i = from; i < from + 2000; ++i)
                    wrong += doc.GetLogicBit(0, ch, bit, i, 0, 0) != shape->second(i) ? 1 : 0;
            EXPECT_EQ(wrong, 0);
        }
    }
    EXPECT_EQ(seen.size(), shapes.size());

    // 10 V a division of 3200 counts, as recorded: the square swings between +-37.5 V.
    EXPECT_EQ(h.GetScalingMode(0, 1), 0u);
    for (const std::int64_t i : {0, 99, 100, 199, 200, 12345})
        EXPECT_DOUBLE_EQ(doc.GetValue(0, 1, i, 0, 0), wavefix::DemoAnalogValue(1, i) * 10.0 / 3200)
            << i;
    EXPECT_DOUBLE_EQ(doc.GetValue(0, 1, 0, 0, 0), 37.5);
    EXPECT_DOUBLE_EQ(doc.GetValue(0, 1, 100, 0, 0), -37.5);

    const char* const units[8] = {"V", "V", "A", "V", "V", "V", "degC", "V"};
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_STREQ(h.GetChannelUnit(0, ch).GetString(), units[ch]) << ch;
}

// The short recording beside it counts on its four bits, CNT0 the fastest, one step every
// 25 samples.
TEST(DemoRecording, TheShortRecordingCountsOnItsBitsInNameOrder) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(DemoPath("DEMO_SHORT.MEM").c_str()));
    for (int bit = 0; bit < 4; ++bit) {
        EXPECT_STREQ(doc.GetHead(0).GetLogicBitComment(0, 0, bit).GetString(),
                     ("CNT" + std::to_string(bit)).c_str());
        int wrong = 0;
        for (std::int64_t i = 0; i < 2000; ++i)
            wrong += doc.GetLogicBit(0, 0, bit, i, 0, 0) != ((i / 25) >> bit) % 2 ? 1 : 0;
        EXPECT_EQ(wrong, 0) << bit;
    }
}

// The demo's recordings of the main family are consistent with themselves, as an
// instrument writes them (a scaled channel's block names its scaling, texts are padded as
// the instrument pads them): an Overwrite with no edit writes back the bytes the file
// already holds.
TEST(DemoRecording, AnOverwriteWithNoEditChangesNoByte) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    for (const wavefix::DemoFile& f : wavefix::BuildDemoFiles()) {
        if (f.name != wavefix::kDemoMainFile && f.name != "DEMO_SHORT.MEM")
            continue;
        SCOPED_TRACE(f.name);
        const std::string path = doctest::WriteTemp("overwrite_" + f.name, f.bytes);
        {
            CLmtrDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
            doctest::MessageRecorder messages;
            EXPECT_TRUE(OverwriteWaveHeader(doc, 0, false));
            EXPECT_TRUE(messages.texts.empty());
        }
        const wavefix::Bytes after = doctest::ReadAll(path);
        ASSERT_EQ(after.size(), f.bytes.size());
        size_t changed = 0, first = after.size();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != f.bytes[i]) {
                ++changed;
                first = std::min(first, i);
            }
        EXPECT_EQ(changed, 0u) << "first at byte " << first;
    }
}

// DEMO_SHORT.MEM was recorded later on the day of DEMO.MEM, as the README says.
TEST(DemoRecording, TheShortRecordingWasRecordedLaterTheSameDay) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    CLmtrDoc whole, shorter;
    ASSERT_TRUE(whole.OnOpenDocument(DemoPath().c_str()));
    ASSERT_TRUE(shorter.OnOpenDocument(DemoPath("DEMO_SHORT.MEM").c_str()));
    const WaveDateTime& a = whole.GetHead(0).m_dtTrigger;
    const WaveDateTime& b = shorter.GetHead(0).m_dtTrigger;
    ASSERT_TRUE(a.valid && b.valid);
    EXPECT_EQ(b.year, a.year);
    EXPECT_EQ(b.month, a.month);
    EXPECT_EQ(b.day, a.day);
    EXPECT_GT(b.hour * 3600 + b.minute * 60 + b.second, a.hour * 3600 + a.minute * 60 + a.second);
}
