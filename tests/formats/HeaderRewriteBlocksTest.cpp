// Block-level rules of the chunked (code 9) and QJ5915 (code 14) rewriters on crafted
// headers: sections that are cut or have no length, fields that would leave their
// section, channel blocks without a channel, wide units and a scaling gain of zero.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;
namespace fs = std::filesystem;

std::string TempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("lm_rwblk_" + std::to_string(::getpid()) + "_" + name)).string();
}
Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
std::size_t Find(const Bytes& b, const char* text, std::size_t from = 0) {
    const std::size_t n = std::strlen(text);
    for (std::size_t i = from; i + n <= b.size(); ++i)
        if (std::memcmp(b.data() + i, text, n) == 0) return i;
    return std::string::npos;
}

// The chunked fixture with its (last) channel section's length changed before loading.
struct Chunked {
    std::string path;
    Bytes bytes;
    std::unique_ptr<CWaveHeadInfo> rec;
    std::size_t section = 0;
    explicit Chunked(const std::string& name) : path(TempPath(name)) {
        wavefix::Code9Options o;
        o.usedAnalog = "10";
        o.comments = {{0, "First"}};
        bytes = wavefix::WriteCode9File(o);
        section = Find(bytes, "SXACAWMN", Find(bytes, "LWBBWINF"));
        wavefix::WriteBytesToFile(path, bytes);
        rec = std::make_unique<CWaveHeadInfo>();
        EXPECT_TRUE(LoadWaveHeaderFromPath(*rec, path.c_str()));
        rec->m_strTitleComment = "New title";
        rec->SetChannelComment(0, 0, "Second");
        rec->SetScalingGain(0, 0, 0.0025);
    }
    ~Chunked() { fs::remove(path); }
    void SetSectionLength(std::uint16_t n) {
        bytes[section + 12] = static_cast<std::uint8_t>(n);
        bytes[section + 13] = static_cast<std::uint8_t>(n >> 8);
        wavefix::WriteBytesToFile(path, bytes);
    }
};
} // namespace

TEST(HeaderRewriteBlocks, ChunkedSectionsAreWrittenOnlyInsideThemselves) {
    {
        Chunked c("whole.bin");
        ASSERT_NE(c.section, std::string::npos);
        ASSERT_TRUE(c.rec->RewriteWaveFileHeader(c.path.c_str(), 0));
        const Bytes after = ReadAll(c.path);
        const std::size_t payload = c.section + 16;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + payload + 107)), "Second");
        // 0.0025 as mantissa 25 and power -4, little-endian.
        EXPECT_EQ(after[payload + 61], 25);
        EXPECT_EQ(static_cast<std::int8_t>(after[payload + 65]), -4);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + Find(after, "SX__SYS ") + 16 + 23)), "New title");
    }
    {
        // The section now ends before its comment field: that edit cannot be written, so
        // nothing is (the gain inside the section included) and the rewrite fails.
        Chunked c("cut.bin");
        c.SetSectionLength(120);
        EXPECT_FALSE(c.rec->RewriteWaveFileHeader(c.path.c_str(), 0));
        EXPECT_EQ(ReadAll(c.path), c.bytes);
    }
    {
        // A section length of zero would never advance: the rewrite fails, nothing written.
        Chunked c("zero.bin");
        c.SetSectionLength(0);
        EXPECT_FALSE(c.rec->RewriteWaveFileHeader(c.path.c_str(), 0));
        EXPECT_EQ(ReadAll(c.path), c.bytes);
    }
}

TEST(HeaderRewriteBlocks, Code14BlocksAfterAnUnnumberedChannelAreStillWritten) {
    wavefix::Code14Options o;
    o.usedAnalog = "110";
    const Bytes original = wavefix::WriteCode14File(o);
    const std::string path = TempPath("qj.bin");
    wavefix::WriteBytesToFile(path, original);
    CWaveHeadInfo rec;
    ASSERT_TRUE(LoadWaveHeaderFromPath(rec, path.c_str()));
    const int n = rec.GetHeaderBlockCount();

    // Four more blocks after the loaded header: a GPS channel block (no channel number),
    // the second block and the byte-coded block of channel 1, and one of channel 2, which
    // is not stored. The header's block count grows with them, on disk and in the record.
    Bytes header(original.begin(), original.begin() + 512 * n);
    wavefix::FixtureBlock gps("HC"), hc02("HC02"), hova("HOVA5915_01"), other("HOVA5915_01");
    gps.Field(1, "GPS8").Field(17, "gps comment");
    hc02.Field(1, 2);
    for (int i = 0; i < 24; ++i) hc02.U8(408 + i, 'X');
    hova.BE16(18, 0).BE16(20, 1);
    for (int i = 0; i < 8; ++i) hova.U8(208 + i, 0x11);
    other.BE16(18, 0).BE16(20, 2).U8(192, 0x55);
    for (const auto* b : {&gps, &hc02, &hova, &other}) header.insert(header.end(), b->data(), b->data() + 512);
    const std::string count = std::to_string(n + 4);
    std::memset(header.data() + 12, 0, 12);
    std::memcpy(header.data() + 12, count.data(), count.size());
    Bytes file = header;
    file.insert(file.end(), original.begin() + 512 * n, original.end());
    wavefix::WriteBytesToFile(path, file);
    std::memcpy(rec.m_HeaderBlock0.data(), header.data(), 512);
    rec.m_nFileSize = static_cast<DWORD>(file.size());

    rec.m_strTitleComment = "QJ title 2";
    rec.SetChannelUnitText(0, 1, "m/s^2 with a long text.");  // 23 characters
    rec.SetChannelComment(0, 1, "Axis");
    rec.SetScalingGain(0, 1, 0.0);
    rec.SetScalingOffset(0, 1, 1.5);
    ASSERT_TRUE(rec.RewriteWaveFileHeader(path.c_str(), 0));
    const Bytes after = ReadAll(path);
    ASSERT_EQ(after.size(), file.size());
    const std::size_t g = 512 * static_cast<std::size_t>(n), c2 = g + 512, ov = g + 1024, ot = g + 1536;
    EXPECT_EQ(std::memcmp(after.data() + g, file.data() + g, 512), 0);    // GPS block skipped
    EXPECT_EQ(std::memcmp(after.data() + ot, file.data() + ot, 512), 0);  // channel 2 not stored
    // "HC02": the 23-character unit clears all 24 bytes it uses; gain and offset in hex.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + c2 + 408)), "m/s^2 with a long text.");
    EXPECT_EQ(after[c2 + 431], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + c2 + 12 * 24)), "3FF8000000000000");
    // "HOVA": encoded unit cut to 7, gain 0 written, its reciprocal keeps the old bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + ov + 304)), std::string("m/s\x12 wi"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + ov + 32)), "Axis");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(after[ov + 200 + i], 0) << i;
        EXPECT_EQ(after[ov + 208 + i], 0x11) << i;
    }
    CWaveHeadInfo back;
    ASSERT_TRUE(LoadWaveHeaderFromPath(back, path.c_str()));
    EXPECT_EQ(back.m_strTitleComment, CString("QJ title 2"));
    fs::remove(path);
}
