// Loads of the QJ series (codes 14 and 15) whose comments lie outside the plain text
// fields, the display values of code-14 pulse channels, the names the readers store for
// logic bits, and the magnification a load keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;
using wavefix::FixtureBlock;

// A load failure is reported without stopping the test, and the record is still returned.
std::unique_ptr<CWaveHeadInfo> Load(const Bytes& b) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    EXPECT_TRUE(LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "/data/QJ.MEM"));
    return rec;
}

// Writes text over the bytes at `at` (no NUL added).
void Put(Bytes& b, size_t at, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}

// The file with further header blocks after its own ones; the block count in field 1
// of the first block grows with them.
Bytes WithBlocks(const Bytes& file, const std::vector<FixtureBlock>& extra) {
    // Field 1 of the first block holds the header block count n. The extra blocks go after the
    // first n blocks, and the count is rewritten in its full 12-byte field, NUL-padded. For
    // example, 8 blocks plus 2 extra become "10".
    const int n = std::atoi(reinterpret_cast<const char*>(file.data()) + 12);
    Bytes out(file.begin(), file.begin() + 512 * n);
    for (const FixtureBlock& b : extra)
        out.insert(out.end(), b.data(), b.data() + FixtureBlock::kSize);
    out.insert(out.end(), file.begin() + 512 * n, file.end());
    char count[12] = {};
    std::snprintf(count, sizeof count, "%d", n + static_cast<int>(extra.size()));
    std::memcpy(out.data() + 12, count, sizeof count);
    return out;
}

// 16 upper-case hex digits of a double, most significant byte first.
std::string HexOf(double v) {
    // The bit pattern is formatted as a 64-bit integer, so the digits read most significant first
    // on any host. For example, 0.25 gives "3FD0000000000000".
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(bits));
    return buf;
}

// A UTF-16 little-endian text at `at` of a block (no NUL added).
void Wide(FixtureBlock& b, int at, const std::u16string& text) {
    // Each code unit is written low byte first, then high byte.
    for (size_t i = 0; i < text.size(); ++i) {
        b.U8(at + 2 * static_cast<int>(i), static_cast<std::uint8_t>(text[i] & 0xFF));
        b.U8(at + 2 * static_cast<int>(i) + 1, static_cast<std::uint8_t>(text[i] >> 8));
    }
}

// An "HOV" block of code 14 naming (p, q) at bytes 18..21.
FixtureBlock Hov(const char* tag, int p, int q) {
    FixtureBlock b(tag);
    // p and q are stored big-endian at bytes 18 and 20.
    b.BE16(18, static_cast<std::uint16_t>(p)).BE16(20, static_cast<std::uint16_t>(q));
    return b;
}
} // namespace

// Comments from a file's own HOF/HOV blocks replace the plain text fields. Channels with no own
// block of the right kind keep generated names.
TEST(Code14Comments, OwnBlocksTakePrecedenceOverThePlainFields) {
    wavefix::Code14Options o;
    o.usedAnalog = "110000000000000001"; // channels 0, 1 and 17 (unit 1, channel 2)
    o.title = "Plain title";
    FixtureBlock title("HOF5915_03");
    title.Text(16, "Speed m/s\x12");
    FixtureBlock hl("HL"); // logic channel 1 ("INTL" block number 2)
    hl.Text(12, "INTL0000002").Field(20, "Plain bit 2").Field(24, "Plain bit 3");
    const Bytes file = WithBlocks(wavefix::WriteCode14File(o),
                                  {title, hl, Hov("HOVA5915_01", 1, 2).Text(32, "Own seventeen"),
                                   Hov("HOVA5915_01", 0, 1).Text(32, "Lost one"),
                                   // Another block kind taking channel 1's slot afterwards.
                                   Hov("HOVA9999_01", 0, 1).Text(32, "Not a comment"),
                                   Hov("HOVW5915_01", 0, 1).Text(32, "Pair one two"),
                                   Hov("HOVW5915_03", 0, 2).Text(128, "Calc three"),
                                   Hov("HOVL5915_02", 1, 2).Text(32, "Own bit")});
    auto r = Load(file);
    // The trailing 0x12 byte of the title block is read back as "^2".
    EXPECT_EQ(r->m_strTitleComment, CString("Speed m/s^2"));
    EXPECT_EQ(r->m_AnalogCh[17].m_strComment, CString("Own seventeen"));
    // Channels 0 and 1 get no own comment: the "Lost one" block for channel 1 is followed by a
    // block of another kind for the same slot, and the loaded comment is "C14-1".
    EXPECT_EQ(r->m_AnalogCh[0].m_strComment, CString("C14-0"));
    EXPECT_EQ(r->m_AnalogCh[1].m_strComment, CString("C14-1"));
    EXPECT_EQ(r->m_AnalogCh[257].m_strComment, CString("Pair one two"));
    EXPECT_EQ(r->m_AnalogCh[266].m_strComment, CString("Calc three"));
    EXPECT_EQ(r->m_LogicCh[1].m_Bits[2].m_strBitComment, CString("Own bit"));
    // Bit 3 has no own block, so its plain field from the HL block is kept.
    EXPECT_EQ(r->m_LogicCh[1].m_Bits[3].m_strBitComment, CString("Plain bit 3"));
    // Bit names come from the reader and do not depend on any comment text.
    EXPECT_EQ(r->m_LogicCh[1].m_Bits[2].m_strBitName, CString("LB3"));
    EXPECT_EQ(r->m_LogicCh[5].m_Bits[0].m_strBitName, CString("L1-5"));
}

TEST(Code14Comments, TitleFieldWithoutTheTitleBlock) {
    wavefix::Code14Options o;
    o.title = "Plain title";
    auto r = Load(wavefix::WriteCode14File(o));
    EXPECT_EQ(r->m_strTitleComment, CString("Plain title"));
}

// Settings must be taken from the block naming (1, 2), not from the block naming (2, 1).
TEST(Code14Load, ChannelSettingsBlockOfUnitAndChannel) {
    // Channel 17 is unit 1, channel 2: its settings block is not the one of unit 2, channel 1.
    wavefix::Code14Options o;
    o.usedAnalog = "110000000000000001";
    FixtureBlock own = Hov("HOVA5915_01", 1, 2);
    own.U8(84, 3).U8(192, 1).BEDouble(224, 0.0).BEDouble(232, 2.0).BEDouble(240, 1.0).BEDouble(248,
                                                                                               5.0);
    FixtureBlock other = Hov("HOVA5915_01", 2, 1);
    other.U8(84, 0).U8(192, 2);
    auto r = Load(WithBlocks(wavefix::WriteCode14File(o), {own, other}));
    const AnalogChannelRecord& a = r->m_AnalogCh[17];
    // Byte 84 holding 3 loads as zoom index 4 with zoom 10, and byte 192 holding 1 as scaling mode
    // 1.
    EXPECT_EQ(a.m_nZoomIndex, 4u);
    EXPECT_DOUBLE_EQ(a.m_dZoom, 10.0);
    EXPECT_EQ(a.m_nScalingMode, 1u);
    EXPECT_DOUBLE_EQ(a.m_dScalingX2, 2.0);
    EXPECT_DOUBLE_EQ(a.m_dScalingY2, 5.0);
    // A used channel without a settings block keeps zoom 1.
    EXPECT_EQ(r->m_AnalogCh[0].m_nZoomIndex, 1u);
}

// Display values of both pulse channels are read from HJ, HJ02 and HOVP blocks. Pulse 1 is plain,
// and pulse 2 has a colour and a variable range.
TEST(Code14Load, PulseChannelsKeepTheirDisplaySettings) {
    wavefix::Code14Options o;
    Bytes file = wavefix::WriteCode14File(o);
    // Byte 12 * 39 = 468 holds the used-pulse flags.
    Put(file, 12 * 39, "11"); // both pulse channels used
    FixtureBlock p1("HJ");
    p1.Text(12, "P1").Field(5, "70").Field(25, "OFF").Field(28, "OFF").Field(33, "0.5").Field(
        35, "1.5");
    p1.Field(41, "100");
    FixtureBlock p2("HJ");
    p2.Text(12, "P2")
        .Field(5, "30")
        .Field(25, "ON")
        .Field(28, "ON")
        .Field(30, "0 128 255")
        .Field(41, "200");
    FixtureBlock p2x("HJ02");
    // HJ02 carries doubles as hex text. Here they give pulse 2 range resolution 0.25, range offset
    // −2, and variable upper 10 and lower −30.
    p2x.Text(12, "P2").Text(12 * 14, HexOf(0.25)).Text(12 * 16, HexOf(-2.0));
    p2x.Text(12 * 18, HexOf(10.0)).Text(12 * 20, HexOf(-30.0));
    // Pulse 1 is unit 0, channel 0; pulse 2 unit 0, channel 1.
    FixtureBlock hov1 = Hov("HOVP5915_01", 0, 0);
    hov1.U8(83, 4);
    FixtureBlock hov2 = Hov("HOVP5915_01", 0, 1);
    hov2.U8(83, 2);
    auto r = Load(WithBlocks(file, {p1, p2, p2x, hov1, hov2}));

    const PulseChannelRecord& a = r->m_PulseCh[0];
    EXPECT_EQ(a.m_bStored, 1);
    EXPECT_EQ(a.m_strName, CString("P1"));
    EXPECT_EQ(a.m_bColorSet, 0);
    EXPECT_EQ(a.m_crColor, 255u); // switched off: the default table's first colour
    EXPECT_EQ(a.m_bVariable, 0u);
    EXPECT_EQ(a.m_nZoomIndex, 3u);
    EXPECT_DOUBLE_EQ(a.m_dZoom, 5.0);
    EXPECT_DOUBLE_EQ(a.m_dDisplayOffset, 0.4);
    EXPECT_EQ(a.m_nZeroPositionPercent, 70u);
    EXPECT_DOUBLE_EQ(a.m_dRangeResolution, 0.5);
    EXPECT_DOUBLE_EQ(a.m_dRangeOffset, 1.5);
    EXPECT_EQ(r->m_nPulseSetting[0], 100);

    const PulseChannelRecord& b = r->m_PulseCh[1];
    EXPECT_EQ(b.m_strName, CString("P2"));
    EXPECT_EQ(b.m_bColorSet, 1);
    // The colour text "0 128 255" is packed as R + G·256 + B·65536 = 0 + 32768 + 16711680.
    EXPECT_EQ(b.m_crColor, 0u + 128u * 256u + 255u * 65536u);
    EXPECT_EQ(b.m_bVariable, 1u);
    EXPECT_DOUBLE_EQ(b.m_dVariableUpper, 10.0);
    EXPECT_DOUBLE_EQ(b.m_dVariableLower, -30.0);
    EXPECT_EQ(b.m_nZoomIndex, 5u);
    EXPECT_DOUBLE_EQ(b.m_dZoom, b.m_dVarGain);
    // The variable span is 10 − (−30) = 40, and −(10 + (−30)) / 40 gives 0.5.
    EXPECT_DOUBLE_EQ(b.m_dDisplayOffset, 0.5); // -(10 - 30) / 40
    EXPECT_EQ(b.m_nZeroPositionPercent, 50u);
    EXPECT_DOUBLE_EQ(b.m_dRangeResolution, 0.25);
    EXPECT_DOUBLE_EQ(b.m_dRangeOffset, -2.0);
    EXPECT_EQ(r->m_nPulseSetting[1], 200);
}

// The same record is analysed again under both decimal characters. Both runs must give 12.5 and
// −2.5, so the pulse decimal fields are read with '.' whatever m_cDecimalChar holds.
TEST(Code14Load, PulseDecimalFieldsDoNotDependOnTheProcessLocale) {
    wavefix::Code14Options o;
    Bytes file = wavefix::WriteCode14File(o);
    Put(file, 12 * 39, "10");
    FixtureBlock p1("HJ");
    p1.Text(12, "P1").Field(26, "12.5").Field(27, "-2.5");
    auto r = Load(WithBlocks(file, {p1}));
    for (char decimal : {'.', ','}) {
        r->m_cDecimalChar = decimal;
        ASSERT_TRUE(r->AnalyzeTextHeaderFormat14());
        EXPECT_DOUBLE_EQ(r->m_PulseCh[0].m_dVariableUpper, 12.5) << decimal;
        EXPECT_DOUBLE_EQ(r->m_PulseCh[0].m_dVariableLower, -2.5) << decimal;
    }
}

// A pulse channel not marked used keeps an empty name and zoom 1.
TEST(Code14Load, UnusedPulseChannelGetsNoDisplayValues) {
    wavefix::Code14Options o;
    auto r = Load(wavefix::WriteCode14File(o));
    EXPECT_EQ(r->m_PulseCh[0].m_bStored, 0);
    EXPECT_TRUE(r->m_PulseCh[0].m_strName.IsEmpty());
    EXPECT_DOUBLE_EQ(r->m_PulseCh[0].m_dZoom, 1.0);
}

TEST(Code14Load, PulseChannelWithoutADataSlotIsNotStored) {
    wavefix::Code14Options o;
    o.usedAnalog = "1100";  // analog data slots 0 and 1
    Bytes file = wavefix::WriteCode14File(o);
    Put(file, 12 * 39, "11");  // both pulse channels marked used
    // Data slot 2 (field 4 of "HX01"): pulse unit 0, channel 0, at word 2.
    size_t hx = 0;
    while (hx + 512 <= file.size() && std::memcmp(file.data() + hx, "HX01", 4) != 0) hx += 512;
    // Fails the test if no HX01 block is found before the field write.
    ASSERT_LT(hx + 512, file.size());
    Put(file, hx + 12 * 4, "1P0000   02");
    auto r = Load(file);
    EXPECT_EQ(r->GetChannelDataPos(0, 416, 0), 4);
    // Pulse 1 has no slot: not stored, rather than position 0 (analog channel 0's word).
    EXPECT_EQ(r->GetChannelDataPos(0, 417, 0), -1);
    EXPECT_EQ(r->GetChannelDataPos(0, 417, 1), -1);
    EXPECT_EQ(r->GetDataPosEntry(kDataPosPulseBase + 15), -1);
}

// Code-15 comments are read from UTF-16 texts in HC02, HR02 and HL02 blocks, and the title from
// UTF-16 text inside the HW00 block.
TEST(Code15Comments, WideTextsOfTheSecondBlocks) {
    wavefix::Code15Options o;
    o.usedAnalog = "11"; // channels 0 and 8
    FixtureBlock hc2("HC02");
    hc2.Text(12, "02-01");
    Wide(hc2, 36, u"Wide eight \u00e9 ");
    FixtureBlock hr2("HR02");
    hr2.Text(12, "R1");
    Wide(hr2, 36, u"Wide W1");
    FixtureBlock hl2("HL02");
    hl2.Text(12, "L1B");
    Wide(hl2, 36, u"Bit zero");
    // 48 code units fill the 96-byte slot with no NUL. Reading must stop at the slot end, so
    // section 5 holds 48 'x' and section 6 reads "Next".
    Wide(hl2, 36 + 96, std::u16string(48, u'x')); // fills its 96 bytes, no NUL
    Wide(hl2, 36 + 2 * 96, u"Next");
    Bytes file = wavefix::WriteCode15File(o);
    // UTF-16LE bytes with two trailing spaces. The expected "Wide title" shows the trailing spaces
    // are dropped.
    const std::string title = std::string("W\0i\0d\0e\0 \0t\0i\0t\0l\0e\0 \0 \0", 24);
    Put(file, 512 + 240, title); // the "HW00" block
    auto r = Load(WithBlocks(file, {hc2, hr2, hl2}));
    EXPECT_EQ(r->m_strTitleComment, CString("Wide title"));
    // é has no narrow form here and becomes "?". The trailing space is dropped as with the title.
    EXPECT_EQ(r->m_AnalogCh[8].m_strComment, CString("Wide eight ?"));
    EXPECT_EQ(r->m_AnalogCh[0].m_strComment, CString("C15-0"));
    EXPECT_EQ(r->m_AnalogCh[256].m_strComment, CString("Wide W1"));
    EXPECT_EQ(r->GetLogicCommentFromSection(4), CString("Bit zero"));
    EXPECT_EQ(r->GetLogicCommentFromSection(5), CString(std::string(48, 'x').c_str()));
    EXPECT_EQ(r->GetLogicCommentFromSection(6), CString("Next"));
    EXPECT_EQ(r->m_LogicCh[1].m_Bits[2].m_strBitName, CString("L1B3"));
}

// Wide Japanese texts must be converted to multibyte characters, not replaced by "?". The expected
// values are the narrow bytes the record holds.
TEST(Code15Comments, JapaneseTextsKeepTheirCharacters) {
    wavefix::Code15Options o;
    o.usedAnalog = "11";
    FixtureBlock hc2("HC02");
    hc2.Text(12, "02-01");
    Wide(hc2, 36, u"\u6E29\u5EA6\u30BB\u30F3\u30B5");  // "temperature sensor"
    FixtureBlock hl2("HL02");
    hl2.Text(12, "L1B");
    Wide(hl2, 36, u"\u505C\u6B62");  // "stop"; 0x7E is its last trail byte
    Bytes file = wavefix::WriteCode15File(o);
    FixtureBlock title("HW00");
    Wide(title, 0, u"\u8A66\u9A13 No.1");  // "test No.1"
    Put(file, 512 + 240, std::string(reinterpret_cast<const char*>(title.data()), 2 * 9));
    auto r = Load(WithBlocks(file, {hc2, hl2}));
    EXPECT_EQ(r->m_strTitleComment, CString("\x8E\x8E\x8C\xB1 No.1"));
    EXPECT_EQ(r->m_AnalogCh[8].m_strComment, CString("\x89\xB7\x93x\x83Z\x83\x93\x83T"));
    // The trail byte 0x7E shows as "~" in the expected bytes and must be kept as part of its
    // character.
    EXPECT_EQ(r->GetLogicCommentFromSection(4), CString("\x92\xE2\x8E~"));
}

// Logger-format logic comments are cut at 20 characters. Section 4 of the same block is empty, and
// section 17 gives nothing.
TEST(LogicComments, LoggerBitsHaveTwentyCharacters) {
    auto r = std::make_unique<CWaveHeadInfo>();
    r->m_nDataFormat = 3;
    FixtureBlock hl("HL");
    hl.Field(16, "A comment longer than twenty");
    std::memcpy(r->m_LogicBlock[1].data(), hl.data(), FixtureBlock::kSize);
    r->m_bLogicBlock[1] = 1;
    EXPECT_EQ(r->GetLogicCommentFromSection(5), CString("A comment longer tha"));
    EXPECT_TRUE(r->GetLogicCommentFromSection(4).IsEmpty());
    std::memcpy(r->m_LogicBlock[4].data(), hl.data(), FixtureBlock::kSize);
    EXPECT_TRUE(r->GetLogicCommentFromSection(17).IsEmpty()); // past bit 15
}

// The magnification text gives a factor and a divisor. A divisor of 0 in "x1/0" is loaded as 1,
// and bit names stay as generated.
TEST(Code1Load, BitNamesAndMagnificationAreKept) {
    struct Case {
        const char* text;
        int magnification, divisor;
    } cases[] = {{"x1/2", 1, 2}, {"x20", 20, 1}, {"x1/0", 1, 1}};
    for (const Case& c : cases) {
        wavefix::Code1Options o;
        Bytes file = wavefix::WriteCode1File(o);
        // Clearing the field first keeps the tail of the fixture's longer text from staying after
        // a shorter one.
        std::memset(file.data() + 12 * 13, 0, 12);
        Put(file, 12 * 13, c.text);
        auto r = Load(file);
        EXPECT_EQ(r->m_nMagnification, c.magnification) << c.text;
        EXPECT_EQ(r->m_nMagnificationDivisor, c.divisor) << c.text;
        EXPECT_EQ(r->m_LogicCh[0].m_Bits[1].m_strBitName, CString("LA2"));
    }
}
