// The calculation-settings loader: each version lands at its blocks' starts, bad and short
// files change nothing and show their message.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiTestSupport.h"
#include "views/base/CalcSettingsLoader.h"

namespace {

using namespace calcsetfile;

// The fixed name in the temporary folder means each run overwrites the file of the run before.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A file of the version whose every block byte is `fill`.
std::vector<std::uint8_t> MakeFile(std::uint32_t version, std::uint8_t fill) {
    // Every byte starts as `fill`, including the bytes after the header. The header's magic and
    // version are then written over the start.
    std::vector<std::uint8_t> f(static_cast<std::size_t>(FileSize(version)), fill);
    std::memcpy(f.data(), kMagic, kMagicSize);
    // The version goes in four bytes after the magic, low byte first, so version 3 is written 03
    // 00 00 00.
    for (int i = 0; i < 4; ++i) f[kMagicSize + i] = static_cast<std::uint8_t>(version >> (8 * i));
    return f;
}

// Write errors are not reported; a failed write shows up as a load that fails.
void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}


} // namespace

TEST(CalcSettingsLoader, EachVersionLandsAtItsBlocksAndLeavesTheRest) {
    for (std::uint32_t version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        const std::string path = TempPath("vb_calc.lmc");
        Write(path, MakeFile(version, 0x11));
        // `before` keeps the defaults to compare each encoded block against after the load.
        const CalcSettings before = MakeDefaultCalcSettings();
        CalcSettings s = before;
        // The recorder collects the text of every message box shown while it lives, so an empty
        // list means the load showed none.
        MessageBoxRecorder boxes;
        ASSERT_TRUE(LoadCalcSettings(path.c_str(), s));
        EXPECT_TRUE(boxes.texts.empty());
        for (int b = 0; b < kBlockCount; ++b) {
            const auto block = static_cast<calcsetfile::Block>(b);
            const auto got = EncodeBlock(s, block);
            const auto old = EncodeBlock(before, block);
            // n is the number of bytes this version's file holds for the block. Every byte from n
            // to the end of the full block must keep its default.
            const std::size_t n = static_cast<std::size_t>(BlockSize(block, version));
            ASSERT_EQ(got.size(), static_cast<std::size_t>(FullBlockSize(block)));
            // the file's bytes at the start (reserved bytes of a record may stay as held)
            std::size_t changed = 0;
            for (std::size_t i = 0; i < n; ++i) changed += got[i] != old[i];
            // A block the version does not hold has n of zero and must be left wholly as it was.
            if (n) {
                EXPECT_GT(changed, 0u) << "block " << b;
            }
            for (std::size_t i = n; i < got.size(); ++i)
                ASSERT_EQ(got[i], old[i]) << "block " << b << " byte " << i;
        }
    }
}

TEST(CalcSettingsLoader, BadFilesChangeNothingAndSayWhy) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool create;
        const char* message;
    };
    auto v4 = MakeFile(3, 0x22);
    // The low byte of the version becomes 4, one past the highest version the loop above loads.
    v4[kMagicSize] = 4;
    auto badMagic = MakeFile(3, 0x22);
    badMagic[0] = 'X';
    auto cutInTableA = MakeFile(3, 0x22);
    // The file ends 100 bytes into the analog block.
    cutInTableA.resize(static_cast<std::size_t>(BlockOffset(kAnalog, 3) + 100));
    auto cutInLast = MakeFile(1, 0x22);
    // A version 1 file one byte short of its full size.
    cutInLast.pop_back();
    const Case cases[] = {
        {"missing", {}, false, "Cannot find the numeric calculation setting file."},
        {"version 4", v4, true, "Failed to load calculation settings file."},
        {"magic", badMagic, true, "Failed to load calculation settings file."},
        {"cut inside table A", cutInTableA, true, "Failed to load calculation settings file."},
        {"one byte short", cutInLast, true, "Failed to load calculation settings file."},
        {"empty", {}, true, "Failed to load calculation settings file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("vb_calc_bad.lmc");
        // The file is removed first, so the missing case really has no file and each case starts
        // without one.
        std::filesystem::remove(path);
        if (c.create) Write(path, c.bytes);
        CalcSettings s = MakeDefaultCalcSettings();
        MessageBoxRecorder boxes;
        EXPECT_FALSE(LoadCalcSettings(path.c_str(), s));
        // A failed load leaves the settings equal to the defaults, so it writes nothing into them,
        // not even in part.
        EXPECT_TRUE(s == MakeDefaultCalcSettings());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.message), std::string::npos) << boxes.texts[0];
    }
}

TEST(CalcSettingsLoader, WrittenVersionThreeFileRoundTrips) {
    CalcSettings s = MakeDefaultCalcSettings();
    s.items[20] = 0;
    s.logic[511].minRun = 77;
    s.pulse[15].level = 2.5;
    const std::string path = TempPath("vb_calc_v3.lmc");
    Write(path, EncodeFile(s));
    // `back` starts default-constructed rather than from MakeDefaultCalcSettings, so the equality
    // below must come from the file.
    CalcSettings back;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadCalcSettings(path.c_str(), back));
    EXPECT_TRUE(back == s);
}
