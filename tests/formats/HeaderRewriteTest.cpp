// Header rewrites of every family with a rewriter: the edits made through the record
// come back on reload, and the file differs from the original only inside the fields the
// rewriter owns. A rewrite that cannot be completed leaves the file byte-for-byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"

namespace {
using wavefix::Bytes;
namespace fs = std::filesystem;

// Half-open span of file offsets in which a rewrite may change bytes. CheckDiffInside tests each
// differing byte against every span in its list.
struct Range {
    std::size_t from, to;  // file offsets [from, to)
};

// Owns a file in the system temp directory holding the given bytes for one test scope. The process
// id in the name keeps parallel test processes apart, and the name argument keeps one process's
// files apart.
class TempFile {
public:
    TempFile(const std::string& name, const Bytes& bytes)
        : m_path((fs::temp_directory_path() / ("lm_rewrite_" + std::to_string(::getpid()) + "_" + name)).string()) {
        wavefix::WriteBytesToFile(m_path, bytes);
    }
    // The owner's permissions are added back before removal because one test replaces them with
    // read-only. The error_code overloads report failure through ec instead of throwing out of the
    // destructor.
    ~TempFile() {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty result, because
// the iterator over a failed stream starts at end.
Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A failed load is recorded as a non-fatal failure naming the path, and the record is still
// returned. Callers then check m_bLoaded or the fields they need.
std::unique_ptr<CWaveHeadInfo> LoadPath(const std::string& path) {
    auto r = std::make_unique<CWaveHeadInfo>();
    EXPECT_TRUE(LoadWaveHeaderFromPath(*r, path.c_str())) << path;
    return r;
}

// Offsets of the 512-byte header blocks whose tag passes `pred`.
std::vector<std::size_t> Blocks(const Bytes& b, std::size_t headerEnd, const std::function<bool(const char*)>& pred) {
    std::vector<std::size_t> out;
    // Walks whole 512-byte blocks from offset 0 and stops at the first block that would cross
    // headerEnd or the file end. With headerEnd 4096, only blocks 0, 512, …, 3584 are offered to
    // pred. Tag compares with strcmp, so a block's tag only matches when it ends in a NUL.
    for (std::size_t at = 0; at + 512 <= headerEnd && at + 512 <= b.size(); at += 512)
        if (pred(reinterpret_cast<const char*>(b.data() + at))) out.push_back(at);
    return out;
}
bool Tag(const char* t, const char* want) { return std::strcmp(t, want) == 0; }
// Tag needs an exact match, so "HW" does not match "HW00". Prefix only needs the start to match.
bool Prefix(const char* t, const char* p) { return std::strncmp(t, p, std::strlen(p)) == 0; }
// Turns a block-relative field span into file offsets for each found block. For example, a block
// at 1024 with 348..396 allows [1372, 1420).
void AddIn(std::vector<Range>& r, const std::vector<std::size_t>& blocks, std::size_t from, std::size_t to) {
    for (std::size_t at : blocks) r.push_back({at + from, at + to});
}

// Every differing byte lies inside one of the ranges; answers how many bytes differ.
int CheckDiffInside(const Bytes& before, const Bytes& after, const std::vector<Range>& allowed) {
    EXPECT_EQ(before.size(), after.size());
    int n = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        ++n;
        bool inside = false;
        for (const Range& r : allowed) inside = inside || (i >= r.from && i < r.to);
        EXPECT_TRUE(inside) << "byte " << i << " changed outside the rewritten fields";
        if (!inside) break;
    }
    return n;
}

// ch and logic pick what EditRecord changes for this family. allowed is computed from the original
// bytes, whose offsets still hold after a rewrite because the size must not change.
struct FamilyCase {
    const char* name;
    Bytes bytes;
    int ch;          // an edited stored channel
    int logic;       // an edited logic channel, -1 none
    bool scalingReadBack;  // the family's parser reads the scaling fields the rewriter writes
    std::function<std::vector<Range>(const Bytes&)> allowed;
};

// Text spans that are allowed to change in blocks tagged HW, HC/HU and HL/HG. headerEnd limits the
// search, and two families pass 512 * 8 so that only their first eight blocks are scanned.
std::vector<Range> BlockTextRanges(const Bytes& b, std::size_t headerEnd) {
    std::vector<Range> r;
    AddIn(r, Blocks(b, headerEnd, [](const char* t) { return Tag(t, "HW"); }), 348, 396);
    AddIn(r, Blocks(b, headerEnd, [](const char* t) { return Tag(t, "HC") || Tag(t, "HU"); }), 204, 300);
    AddIn(r, Blocks(b, headerEnd, [](const char* t) { return Tag(t, "HL") || Tag(t, "HG"); }), 144, 336);
    return r;
}

// One case per family with a rewriter, each built by its fixture writer. The code9 and code14
// cases edit no logic bit (-1) and do not check scaling on reload.
std::vector<FamilyCase> Families() {
    std::vector<FamilyCase> v;
    {
        wavefix::Code1Options o;
        o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
        o.logic = {{0, {"Valve", "Pump", "", "Alarm"}}};
        // Besides the shared text spans, bytes 96..360 may change in blocks whose tag starts with
        // HPV5575 and has '2' at index 8.
        v.push_back({"code1", wavefix::WriteCode1File(o), 2, 0, true, [](const Bytes& b) {
                         auto r = BlockTextRanges(b, b.size());
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Prefix(t, "HPV5575") && t[8] == '2'; }), 96, 360);
                         return r;
                     }});
    }
    {
        wavefix::Code2Options o;
        o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
        o.logic = {{0, {"Valve", "Pump", "", "Alarm"}}};
        v.push_back({"code2", wavefix::WriteCode2File(o), 2, 0, true, [](const Bytes& b) {
                         auto r = BlockTextRanges(b, b.size());
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Prefix(t, "HPV") && t[8] == '3'; }), 280, 480);
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Prefix(t, "HPV") && t[8] == '4'; }), 16, 80);
                         return r;
                     }});
    }
    {
        wavefix::Code8Options o;
        o.channels = {{0, "Volts", "V"}, {3, "Amps", "A"}};
        o.logicComments = {"Door"};
        // Unlike the other cases, the allowed spans here are fixed file offsets and are not found
        // by block tag.
        v.push_back({"code8", wavefix::WriteCode8File(o), 3, 0, true, [](const Bytes&) {
                         return std::vector<Range>{{47, 67}, {890, 1146}, {1147, 1488}, {1712, 1792}};
                     }});
    }
    {
        wavefix::Code9Options o;
        o.usedAnalog = "10";
        o.comments = {{0, "First"}};
        Bytes b = wavefix::WriteCode9File(o);
        // The lambda's own b shadows the outer one. It scans each 16-byte boundary for the
        // LWBBWINF chunk tag and allows everything from 32 bytes past it to the end of the file.
        v.push_back({"code9", b, 0, -1, false, [](const Bytes& b) {
                         auto r = BlockTextRanges(b, 512 * 8);
                         // The sections of the information chunk.
                         for (std::size_t at = 0; at + 8 <= b.size(); at += 16)
                             if (std::memcmp(b.data() + at, "LWBBWINF", 8) == 0) r.push_back({at + 32, b.size()});
                         return r;
                     }});
    }
    {
        wavefix::Code11Options o;
        o.channels = {{0, "Temp", "C"}, {1, "Hum", "%"}, {256, "Sum", ""}};
        o.logic = {{0, {"Run", "", "", ""}}};
        o.calcUnits = {"kWh"};
        v.push_back({"code11", wavefix::WriteCode11File(o), 1, 0, true, [](const Bytes& b) {
                         auto r = BlockTextRanges(b, b.size());
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Tag(t, "HPF5762_34"); }), 412, 444);
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Prefix(t, "HPV") && t[8] == '3'; }), 48, 312);
                         return r;
                     }});
    }
    {
        wavefix::Code13Options o;
        o.channels = {{0, "Force", "N"}, {1, "Travel", "mm"}};
        o.logic = {{0, {"Lock", "", "", ""}}};
        v.push_back({"code13", wavefix::WriteCode13File(o), 1, 0, true, [](const Bytes& b) {
                         auto r = BlockTextRanges(b, b.size());
                         AddIn(r, Blocks(b, b.size(), [](const char* t) { return Prefix(t, "HPV") && t[9] == '3'; }), 83, 315);
                         return r;
                     }});
    }
    {
        wavefix::Code14Options o;
        o.usedAnalog = "1100";
        // Only the shared text spans within the first eight blocks may change.
        v.push_back({"code14", wavefix::WriteCode14File(o), 1, -1, false, [](const Bytes& b) {
                         return BlockTextRanges(b, 512 * 8);
                     }});
    }
    return v;
}

// The same edits are applied to every family. The two scaling points (0, 5) and (10, 25) agree
// with gain 2 and offset 5: (25 − 5) / (10 − 0) = 2, and 5 at x = 0.
void EditRecord(CWaveHeadInfo& r, int ch, int logic) {
    r.m_strTitleComment = "Edited title";
    r.SetChannelComment(0, ch, "Edited comment");
    r.SetChannelUnitText(0, ch, "mV");
    r.SetScalingMode(0, ch, 1);
    r.SetScalingX1(0, ch, 0.0);
    r.SetScalingX2(0, ch, 10.0);
    r.SetScalingY1(0, ch, 5.0);
    r.SetScalingY2(0, ch, 25.0);
    r.SetScalingGain(0, ch, 2.0);
    r.SetScalingOffset(0, ch, 5.0);
    if (logic >= 0) r.SetLogicBitComment(0, logic, 0, "Edited bit");
}
} // namespace

// Each family is loaded, edited, rewritten, checked for byte changes only inside its spans,
// reloaded and compared, and then rewritten a second time from the reloaded record.
TEST(HeaderRewrite, EveryFamilyWritesItsEditsAndNothingElse) {
    for (const FamilyCase& c : Families()) {
        SCOPED_TRACE(c.name);
        TempFile file(std::string(c.name) + ".bin", c.bytes);
        auto rec = LoadPath(file.path());
        ASSERT_TRUE(rec->m_bLoaded);
        // Captured before editing, so that when the edited channel is not 0 the reload can show
        // channel 0's comment was left alone.
        const CString otherComment = rec->m_AnalogCh[0].m_strComment;
        EditRecord(*rec, c.ch, c.logic);
        ASSERT_TRUE(rec->RewriteWaveFileHeader(file.path().c_str(), 0));

        const Bytes after = ReadAll(file.path());
        EXPECT_GT(CheckDiffInside(c.bytes, after, c.allowed(c.bytes)), 0);

        auto back = LoadPath(file.path());
        EXPECT_EQ(back->m_strTitleComment, CString("Edited title"));
        EXPECT_EQ(back->m_AnalogCh[c.ch].m_strComment, CString("Edited comment"));
        // The chunked fixture keeps its units in sections only read while scaling is on.
        if (std::strcmp(c.name, "code9") != 0) {
            EXPECT_EQ(back->m_AnalogCh[c.ch].m_strScalingUnit, CString("mV"));
        }
        // Skipped when channel 0 is the edited one, because its comment then legitimately changed.
        if (c.ch != 0) {
            EXPECT_EQ(back->m_AnalogCh[0].m_strComment, otherComment);
        }
        if (c.scalingReadBack) {
            EXPECT_NE(back->m_AnalogCh[c.ch].m_nScalingMode, 0u);
            EXPECT_DOUBLE_EQ(back->m_AnalogCh[c.ch].m_dScalingGain, 2.0);
            EXPECT_DOUBLE_EQ(back->m_AnalogCh[c.ch].m_dScalingOffset, 5.0);
        }
        if (c.logic >= 0) {
            EXPECT_EQ(back->m_LogicCh[c.logic].m_Bits[0].m_strBitComment, CString("Edited bit"));
        }

        // A second rewrite of the rewritten file (its title changed on disk) still works.
        back->m_strTitleComment = "Again";
        // The second rewrite starts from a record loaded from the file the first rewrite produced.
        EXPECT_TRUE(back->RewriteWaveFileHeader(file.path().c_str(), 0));
        EXPECT_EQ(LoadPath(file.path())->m_strTitleComment, CString("Again"));
    }
}

// For each family, a rewrite against a file altered after loading must fail and write nothing.
TEST(HeaderRewrite, FailuresLeaveTheFileAsItWas) {
    for (const FamilyCase& c : Families()) {
        SCOPED_TRACE(c.name);
        // Truncated after loading: the header can no longer be read whole.
        {
            TempFile file(std::string(c.name) + "_cut.bin", c.bytes);
            auto rec = LoadPath(file.path());
            EditRecord(*rec, c.ch, c.logic);
            const std::size_t cut = rec->m_nDataFormat == 8 ? 1500 : 700;
            // The file is cut after loading, so the record still holds a full header while the
            // file no longer does.
            fs::resize_file(file.path(), cut);
            const Bytes before = ReadAll(file.path());
            EXPECT_FALSE(rec->RewriteWaveFileHeader(file.path().c_str(), 1));
            // before is read after the cut, so equality shows the failed rewrite neither wrote
            // into nor extended the file.
            EXPECT_EQ(ReadAll(file.path()), before);
        }
        // Changed on disk since loading: a byte of the identifying header differs.
        {
            TempFile file(std::string(c.name) + "_changed.bin", c.bytes);
            auto rec = LoadPath(file.path());
            EditRecord(*rec, c.ch, c.logic);
            Bytes changed = c.bytes;
            // Flips the low bit of one byte. For formats other than 8 this is byte 12 * 34 = 408.
            changed[rec->m_nDataFormat == 8 ? 116 : 12 * 34] ^= 1;  // the stored-channel flags
            wavefix::WriteBytesToFile(file.path(), changed);
            EXPECT_FALSE(rec->RewriteWaveFileHeader(file.path().c_str(), 0));
            // The comparison is against the altered bytes, not the original fixture.
            EXPECT_EQ(ReadAll(file.path()), changed);
        }
    }
}

// Opening a nonexistent path, and then a read-only file, must each fail with one message box and
// no change to the file.
TEST(HeaderRewrite, UnopenableFileShowsTheMessageAndIsLeft) {
    wavefix::Code2Options o;
    const Bytes bytes = wavefix::WriteCode2File(o);
    TempFile file("ro.bin", bytes);
    auto rec = LoadPath(file.path());
    std::vector<CString> boxes;
    // The handler records each message text and answers IDOK, so no box blocks the test. The
    // previous handler is put back at the end.
    auto old = SetMessageBoxHandler([&](const MessageBoxRequest& q) {
        boxes.push_back(q.text);
        return IDOK;
    });
    const std::string missing = file.path() + ".gone";
    EXPECT_FALSE(rec->RewriteWaveFileHeader(missing.c_str(), 0));
    ASSERT_EQ(boxes.size(), 1u);
    // The message is the fixed text, two newlines, then the path exactly as passed.
    EXPECT_EQ(boxes[0], CString(("Failed to open the file.\n\n" + missing).c_str()));
    if (::geteuid() != 0) {  // the super-user may write a read-only file
        // Replaces all permissions with read-only for owner and group. The TempFile destructor
        // adds the owner's permissions back.
        fs::permissions(file.path(), fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
        EXPECT_FALSE(rec->RewriteWaveFileHeader(file.path().c_str(), 0));
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_EQ(ReadAll(file.path()), bytes);
    }
    SetMessageBoxHandler(old);
}

namespace {
// A file whose second write fails, as a full disk would.
class CFailingFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override {
        if (++m_writes == 2) throw CFileException(CFileException::diskFull, 28, "x");
        CFile::Write(buffer, count);
    }
    int m_writes = 0;
};
} // namespace

// Rewrites through an already open file whose second write fails. The file must end up byte-equal
// to the original.
TEST(HeaderRewrite, AWriteErrorRollsBackWhatWasWritten) {
    wavefix::Code2Options o;
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    const Bytes bytes = wavefix::WriteCode2File(o);
    TempFile file("ioerr.bin", bytes);
    auto rec = LoadPath(file.path());
    EditRecord(*rec, 2, 0);
    CFailingFile f;
    ASSERT_TRUE(f.Open(file.path().c_str(), CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary));
    EXPECT_FALSE(rec->RewriteOpenFile(f));
    // At least two writes show the failing one was reached, so the byte comparison proves the
    // earlier write was undone, not merely never made.
    EXPECT_GE(f.m_writes, 2);
    f.Close();
    EXPECT_EQ(ReadAll(file.path()), bytes);
}

// Clearing m_bStored after editing channel 0 must keep that block's bytes. The channel-2 comment
// and the title set afterwards must still reach the file.
TEST(HeaderRewrite, ChannelBlocksTheRecordDoesNotHoldAreSkipped) {
    // Channel 0 is edited but its record is marked not stored: its block keeps its bytes,
    // and the blocks after it (channel 2, the unit rows) are still rewritten.
    wavefix::Code2Options o;
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/min"}};
    const Bytes bytes = wavefix::WriteCode2File(o);
    TempFile file("skip.bin", bytes);
    auto rec = LoadPath(file.path());
    EditRecord(*rec, 0, -1);
    rec->m_AnalogCh[0].m_bStored = 0;
    rec->SetChannelComment(0, 2, "Later block");
    ASSERT_TRUE(rec->RewriteWaveFileHeader(file.path().c_str(), 0));
    auto back = LoadPath(file.path());
    // Reloading gives the fixture's own comment for channel 0, so its block was not written.
    EXPECT_EQ(back->m_AnalogCh[0].m_strComment, CString("Pressure"));
    EXPECT_EQ(back->m_AnalogCh[2].m_strComment, CString("Later block"));
    EXPECT_EQ(back->m_strTitleComment, CString("Edited title"));
}

// Checks that variable settings are written with raw values derived through scaling, that a gain
// of 0 leaves raw bytes untouched, that the flag is cleared for a family without the settings, and
// that code 15 refuses to rewrite.
TEST(HeaderRewrite, VariableSettingsOnlyForTheirFamiliesAndNeverInfinite) {
    wavefix::Code11Options o;
    o.channels = {{0, "Temp", "C"}, {1, "Hum", "%"}};
    o.usedCalc = "0000";
    const Bytes bytes = wavefix::WriteCode11File(o);
    TempFile file("var.bin", bytes);
    auto rec = LoadPath(file.path());
    AnalogChannelRecord& c = rec->m_AnalogCh[1];
    // Channel 1 is variable from −3 to 5 with scaling gain 2 and offset 1.
    c.m_bVariable = 1;
    c.m_dVariableUpper = 5.0;
    c.m_dVariableLower = -3.0;
    c.m_nScalingMode = 1;
    c.m_dScalingGain = 2.0;
    c.m_dScalingOffset = 1.0;
    rec->m_AnalogCh[0].m_nScalingMode = 1;
    rec->m_AnalogCh[0].m_dScalingGain = 0.0;  // no raw value can be computed
    // Called with 1 here. For code 2 below, m_bRewriteVariable reads 0 after the same kind of
    // call.
    ASSERT_TRUE(rec->RewriteWaveFileHeader(file.path().c_str(), 1));
    const Bytes after = ReadAll(file.path());
    // Takes the second block tagged HC in file order. Its texts at +300 and +312 are expected to
    // show "ON" and the upper value 5.
    const std::size_t hc = Blocks(after, after.size(), [](const char* t) { return Tag(t, "HC"); })[1];
    EXPECT_STREQ(reinterpret_cast<const char*>(after.data() + hc + 300), "ON");
    EXPECT_STREQ(reinterpret_cast<const char*>(after.data() + hc + 312), "5.0000E+00");
    const std::size_t k2 = Blocks(after, after.size(), [](const char* t) { return Tag(t, "HPV5762_21"); })[0];
    // Reads four bytes most-significant first as a 32-bit pattern and copies it into a float. The
    // memcpy avoids reinterpreting the integer's storage.
    auto single = [&](std::size_t at) {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u = (u << 8) | after[at + i];
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    };
    EXPECT_FLOAT_EQ(single(k2 + 336 + 4), 5.0f);
    // Raw value is (scaled − offset) / gain, so the upper 5 gives (5 − 1) / 2 = 2.
    EXPECT_FLOAT_EQ(single(k2 + 400 + 4), 2.0f);  // (5 - 1) / 2 in raw units
    // Channel 0 with gain 0: its raw values keep the file's bytes.
    EXPECT_EQ(std::memcmp(after.data() + k2 + 400, bytes.data() + k2 + 400, 4), 0);
    // Channel 0's gain of 0 would divide by zero, so both of its raw values must keep the original
    // bytes.
    EXPECT_EQ(std::memcmp(after.data() + k2 + 432, bytes.data() + k2 + 432, 4), 0);

    // The flag is cleared for a family without variable settings, and code 15 has no rewriter.
    wavefix::Code2Options o2;
    TempFile f2("var2.bin", wavefix::WriteCode2File(o2));
    auto r2 = LoadPath(f2.path());
    EXPECT_TRUE(r2->RewriteWaveFileHeader(f2.path().c_str(), 1));
    EXPECT_EQ(r2->m_bRewriteVariable, 0);
    wavefix::Code15Options o15;
    const Bytes b15 = wavefix::WriteCode15File(o15);
    TempFile f15("c15.bin", b15);
    auto r15 = LoadPath(f15.path());
    // Code 15 has no rewriter, so the call fails and the file keeps every byte.
    EXPECT_FALSE(r15->RewriteWaveFileHeader(f15.path().c_str(), 0));
    EXPECT_EQ(ReadAll(f15.path()), b15);
}
