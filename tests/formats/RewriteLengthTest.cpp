// Rewrites of a file that is no longer the one loaded: cut or grown since it was opened,
// or (code 9) ending inside the head of its last section. Every such rewrite fails and
// leaves the file byte-for-byte as it was; an untouched file is still rewritten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;
namespace fs = std::filesystem;

std::string TempPath(const std::string& name) {
    return (fs::temp_directory_path() / ("lm_rwlen_" + std::to_string(::getpid()) + "_" + name)).string();
}
Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
std::size_t FindLast(const Bytes& b, const char* text) {
    const std::size_t n = std::strlen(text);
    for (std::size_t i = b.size() - n + 1; i-- > 0;)
        if (std::memcmp(b.data() + i, text, n) == 0) return i;
    return std::string::npos;
}

struct Family {
    const char* name;
    Bytes bytes;
    int ch;  // a stored channel to edit
};

std::vector<Family> Families() {
    std::vector<Family> v;
    wavefix::Code1Options o1;
    o1.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    v.push_back({"code1", wavefix::WriteCode1File(o1), 2});
    wavefix::Code2Options o2;
    o2.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    v.push_back({"code2", wavefix::WriteCode2File(o2), 2});
    wavefix::Code8Options o8;
    o8.channels = {{0, "Volts", "V"}, {3, "Amps", "A"}};
    v.push_back({"code8", wavefix::WriteCode8File(o8), 3});
    wavefix::Code9Options o9;
    o9.comments = {{0, "First"}};
    v.push_back({"code9", wavefix::WriteCode9File(o9), 0});
    wavefix::Code11Options o11;
    o11.channels = {{0, "Temp", "C"}, {1, "Hum", "%"}};
    v.push_back({"code11", wavefix::WriteCode11File(o11), 1});
    wavefix::Code13Options o13;
    o13.channels = {{0, "Force", "N"}, {1, "Travel", "mm"}};
    v.push_back({"code13", wavefix::WriteCode13File(o13), 1});
    wavefix::Code14Options o14;
    o14.usedAnalog = "1100";
    v.push_back({"code14", wavefix::WriteCode14File(o14), 1});
    return v;
}

std::unique_ptr<CWaveHeadInfo> LoadEdited(const std::string& path, int ch) {
    auto r = std::make_unique<CWaveHeadInfo>();
    EXPECT_TRUE(LoadWaveHeaderFromPath(*r, path.c_str())) << path;
    r->m_strTitleComment = "Edited title";
    r->SetChannelComment(0, ch, "Edited comment");
    r->SetScalingGain(0, ch, 2.0);
    return r;
}
} // namespace

TEST(RewriteLength, AFileCutOrGrownSinceLoadingIsLeftAsItIs) {
    struct Change {
        const char* name;
        long delta;  // bytes added to (or, negative, cut from) the end of the file
    };
    const Change changes[] = {{"unchanged", 0}, {"cut by one byte", -1}, {"cut by 16 bytes", -16}, {"grown by a block", 512}};
    for (const Family& f : Families()) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.name);
            const std::string path = TempPath(f.name);
            wavefix::WriteBytesToFile(path, f.bytes);
            auto rec = LoadEdited(path, f.ch);
            Bytes changed = f.bytes;
            if (c.delta < 0) {
                // The cut lies in the samples, past every header region a rewriter reads.
                changed.resize(changed.size() + c.delta);
            } else {
                changed.insert(changed.end(), static_cast<std::size_t>(c.delta), 0x5A);
            }
            wavefix::WriteBytesToFile(path, changed);
            EXPECT_EQ(rec->RewriteWaveFileHeader(path.c_str(), 0), c.delta == 0);
            if (c.delta == 0) {
                EXPECT_NE(ReadAll(path), f.bytes);
            } else {
                EXPECT_EQ(ReadAll(path), changed);
            }
            fs::remove(path);
        }
    }
}

TEST(RewriteLength, ChunkedFileEndingInsideItsLastSectionHeadIsLeftAsItIs) {
    // The information chunk's last section is a channel's; the data chunk follows it.
    wavefix::Code9Options o;
    o.usedAnalog = "11";
    const Bytes whole = wavefix::WriteCode9File(o);
    const std::size_t last = FindLast(whole, "SXACAWMN");
    ASSERT_NE(last, std::string::npos);
    const std::size_t info = FindLast(whole, "LWBBWINF");
    const int lastCh = whole[last + 8] * 16 + whole[last + 9];
    const std::size_t cut = last + 10;  // inside the 16-byte head

    struct Case {
        const char* name;
        std::function<Bytes()> make;  // the file as it is on disk when rewritten
        bool reload;                  // loaded from the cut file (its length is the loaded one)
    };
    const std::vector<Case> cases = {
        // Cut after loading, the length check aside: the chunk runs past the file's end.
        {"cut after loading", [&] { return Bytes(whole.begin(), whole.begin() + cut); }, false},
        // A chunk whose own length ends inside the head of its last section.
        {"chunk length ends in a head", [&] {
             wavefix::Code9Options s = o;
             s.infoChunkLength = static_cast<std::uint32_t>(cut - info);
             return wavefix::WriteCode9File(s);
         }, true},
        // The last section's length runs past the chunk's end.
        {"section runs past the chunk", [&] {
             Bytes b = whole;
             b[last + 12] = 0xF0;
             b[last + 13] = 0x7F;
             return b;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("chunked.bin");
        const Bytes disk = c.make();
        wavefix::WriteBytesToFile(path, c.reload ? disk : whole);
        auto rec = LoadEdited(path, lastCh);
        ASSERT_TRUE(rec->m_bLoaded);
        wavefix::WriteBytesToFile(path, disk);
        rec->m_nFileSize = static_cast<DWORD>(disk.size());  // as if loaded at this length
        EXPECT_FALSE(rec->RewriteWaveFileHeader(path.c_str(), 0));
        EXPECT_EQ(ReadAll(path), disk);
        fs::remove(path);
    }
}
