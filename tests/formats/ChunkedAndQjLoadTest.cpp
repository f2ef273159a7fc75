// Whole loads of the chunked family (code 9) and the QJ series (codes 14 and 15), with
// their damaged variants.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;

// The record is returned even when the load fails, so tests can still read m_nLoadErrorId and
// other fields the loader filled before it gave up. The path is only a name; the bytes come from
// memory.
std::unique_ptr<CWaveHeadInfo> LoadBytes(const Bytes& b, bool* ok) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    *ok = LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "/data/X.MEM");
    return rec;
}

// Linear search that returns the first match at or after `from`, or npos. The bound i + n <= size
// keeps memcmp inside the buffer, and a text longer than the buffer finds nothing.
size_t FindText(const Bytes& b, const char* text, size_t from = 0) {
    const size_t n = std::strlen(text);
    for (size_t i = from; i + n <= b.size(); ++i)
        if (std::memcmp(b.data() + i, text, n) == 0) return i;
    return std::string::npos;
}
} // namespace

TEST(ChunkedLoad, SectionsGiveTitleCommentsAndLayout) {
    wavefix::Code9Options o;
    o.usedAnalog = "10";
    o.comments = {{0, "Chunked comment"}};
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode9File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 9);
    EXPECT_EQ(r->m_nModelFamily, 14u);
    EXPECT_EQ(r->m_nLwbbInfoCount, 1u);
    EXPECT_EQ(r->m_strTitleComment, CString("Chunked title"));
    EXPECT_EQ(r->GetAnalogCommentFromSection(0), CString("Chunked comment"));
    EXPECT_EQ(r->m_bLwbbAxisData[0], 1);
    // The samples start right after the data chunk's head and its 64-byte sub-head.
    EXPECT_EQ(static_cast<std::int64_t>(r->GetHeaderSize()), r->m_nLwbbDataPos + 32 + 64);
    // The first stored channel takes the first slot of the sample record.
    EXPECT_EQ(r->m_nDataPos[0][0], 0);
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_nTriggerFraction, 7800u);
}

// With 300 marks the numbering runs past what one index alone can hold, so mark 257 checks that
// its text is found through index and sub-index together.
TEST(ChunkedLoad, EventMarksNumberChildrenByIndexAndSubIndex) {
    wavefix::Code9Options o;
    o.eventMarks = 300;
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode9File(o), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(r->GetEventMarkCount(), 300);
    // The writer puts mark k at sample 3 * k, so mark 299 sits at 897.
    EXPECT_EQ(r->m_EventMarks[299]->m_nPosition, 3u * 299);
    EXPECT_EQ(r->m_EventMarks[299]->m_nValue, 299u);
    EXPECT_EQ(r->m_EventMarks[257]->GetText(), CString("M257"));
}

TEST(ChunkedLoad, EventMarkTextsKeepJapanese) {
    wavefix::Code9Options o;
    o.eventMarks = 3;
    Bytes b = wavefix::WriteCode9File(o);
    // Each mark child is 48 bytes with its UTF-16 text from byte 32 to the child's end.
    auto putWide = [&](size_t child, const std::u16string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            b[child + 32 + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
            b[child + 33 + 2 * i] = static_cast<std::uint8_t>(text[i] >> 8);
        }
    };
    const size_t first = FindText(b, "SXEEEVTI");
    ASSERT_NE(first, std::string::npos);
    // The explicit length 5 keeps the trailing NUL in the string, so the loader must stop at it
    // and not read on into the child's remaining bytes.
    putWide(first, std::u16string(u"\u6E2C\u5B9A\u70B91\0", 5));  // "measuring point 1"
    // Eight units fill the 16 text bytes from 32 to 48 exactly, so the text has to end at the
    // child's end.
    putWide(first + 48, u"\u8B66\u5831\u8B66\u5831\u8B66\u5831\u8B66\u5831");  // no NUL: ends with the child
    bool ok = false;
    auto r = LoadBytes(b, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(r->GetEventMarkCount(), 3);
    EXPECT_EQ(r->m_EventMarks[0]->GetText(), CString("\x91\xAA\x92\xE8\x93_1"));
    EXPECT_EQ(r->m_EventMarks[1]->GetText(), CString("\x8Cx\x95\xF1\x8Cx\x95\xF1\x8Cx\x95\xF1\x8Cx\x95\xF1"));
    // The third child is left as written and keeps its own text.
    EXPECT_EQ(r->m_EventMarks[2]->GetText(), CString("M2"));
}

TEST(ChunkedLoad, DamagedChunksAreRefused) {
    struct Case {
        const char* name;
        wavefix::Code9Options o;
    };
    Case noData{"no data chunk", {}};
    noData.o.withDataChunk = false;
    Case zero{"information chunk of length 0", {}};
    zero.o.infoChunkLength = 0xFFFFFFFF;  // patched below to 0
    Case past{"information chunk past the end", {}};
    past.o.infoChunkLength = 0x40000;
    for (Case* c : {&noData, &zero, &past}) {
        Bytes b = wavefix::WriteCode9File(c->o);
        // Only the zero-length case is patched after writing; the other two cases are refused as
        // the writer made them.
        if (c == &zero) {
            const size_t at = FindText(b, "LWBBWINF", 1024);
            ASSERT_NE(at, std::string::npos);
            // Offset 12 of the information chunk holds its length as a big-endian 32-bit value;
            // zero would leave the chunk walk unable to move forward.
            PutBE32(b.data() + at + 12, 0);
        }
        // Starting at true proves the loader itself reported the failure.
        bool ok = true;
        auto r = LoadBytes(b, &ok);
        EXPECT_FALSE(ok) << c->name;
        EXPECT_EQ(r->m_nLoadErrorId, kIdsNotWaveFile) << c->name;
    }
}

TEST(ChunkedLoad, LayoutItemsStayInsideTheirSection) {
    wavefix::Code9Options o;
    o.usedAnalog = "S0";  // eight channels of unit 0
    Bytes b = wavefix::WriteCode9File(o);
    // The item count of the axis descriptor claims far more items than the section holds.
    const size_t at = FindText(b, "SXIIWEDT", 1024);
    ASSERT_NE(at, std::string::npos);
    // Bytes 18 and 19 hold the item count little-endian: 0x7FFF.
    b[at + 18] = 0xFF;
    b[at + 19] = 0x7F;
    bool ok = false;
    auto r = LoadBytes(b, &ok);
    ASSERT_TRUE(ok);
    // The claimed count is kept as read, but positions are laid out only for the items the section
    // really holds.
    EXPECT_EQ(r->m_nLwbbAxisItems[0], 0x7FFF);
    // Two bytes per channel: channel 7 starts at 7 * 2 = 14, and channel 8, past the eight real
    // items, gets no slot.
    EXPECT_EQ(r->m_nDataPos[7][0], 14);
    EXPECT_EQ(r->m_nDataPos[8][0], -1);
}

TEST(ChunkedLoad, StartTimeReadsTwoCharactersPerPart) {
    struct Case {
        // Each field is 12 bytes, so field 7 starts at byte 84 and field 8 at byte 96.
        const char* date;  // field 7 of the first header block
        const char* time;  // field 8; 12 characters run on into field 9
        int year, month, day, hour, minute, second;
        DWORD fraction;
    } cases[] = {
        {"24/03/15", "12:34:56.78", 2024, 3, 15, 12, 34, 56, 7800},
        {"80/03/15", "12:34:56.78", 2080, 3, 15, 12, 34, 56, 7800},
        {"81/03/15", "12:34:56.78", 1981, 3, 15, 12, 34, 56, 7800},
        {"24/03/1512", "01:02:03.04", 2024, 3, 15, 1, 2, 3, 400},
        {"24/03/15", "12:34:56.789", 2024, 3, 15, 12, 34, 56, 7800},
    };
    for (const Case& c : cases) {
        Bytes b = wavefix::WriteCode9File(wavefix::Code9Options{});
        const size_t date = FindText(b, "24/03/15");
        // This checks that the writer's date sits at field 7 before the fields are overwritten.
        ASSERT_EQ(date, 12u * 7);
        // This clears fields 7 and 8 together, so nothing the writer left behind follows a shorter
        // text.
        std::memset(b.data() + 12 * 7, 0, 24);
        std::memcpy(b.data() + 12 * 7, c.date, std::strlen(c.date));
        std::memcpy(b.data() + 12 * 8, c.time, std::strlen(c.time));
        bool ok = false;
        auto r = LoadBytes(b, &ok);
        ASSERT_TRUE(ok) << c.date;
        EXPECT_EQ(r->m_dtTrigger.year, c.year) << c.date << ' ' << c.time;
        EXPECT_EQ(r->m_dtTrigger.month, c.month) << c.date;
        EXPECT_EQ(r->m_dtTrigger.day, c.day) << c.date;
        EXPECT_EQ(r->m_dtTrigger.hour, c.hour) << c.time;
        EXPECT_EQ(r->m_dtTrigger.minute, c.minute) << c.time;
        EXPECT_EQ(r->m_dtTrigger.second, c.second) << c.time;
        EXPECT_EQ(r->m_nTriggerFraction, c.fraction) << c.time;
        // The second trigger time must come out the same as the first.
        EXPECT_EQ(r->m_nTriggerFraction2, c.fraction) << c.time;
        EXPECT_EQ(r->m_dtTrigger2.day, c.day) << c.date;
    }
}

TEST(ChunkedLoad, DisplaySheetOfTheRecordingFunction) {
    // The title section is turned into the display sheet of function `sheet`: graphs of
    // screens 0, 1, 3 and 2 at payload 18 to 21.
    struct Case {
        const char* function;
        int sheet;
        bool found;
    } cases[] = {{"MEM", 0, true}, {"FFT", 6, true}, {"FFT", 4, false}, {"POW", 7, true}};
    for (const Case& c : cases) {
        wavefix::Code9Options o;
        o.function = c.function;
        Bytes b = wavefix::WriteCode9File(o);
        const size_t at = FindText(b, "SX__SYS ", 1024);
        ASSERT_NE(at, std::string::npos);
        // The system section is renamed into a sheet section. Byte 8 takes the sheet number.
        std::memcpy(b.data() + at, "SXFSSHET", 8);
        b[at + 8] = static_cast<std::uint8_t>(c.sheet);
        // Byte 14 of the section holds its head length, so the payload starts that many bytes
        // after the tag.
        const size_t payload = at + b[at + 14];
        // Payload 18 is the graph of screen 0 and payload 20 the graph of screen 3, matching the
        // two divide numbers checked below.
        b[payload + 18] = 3;
        b[payload + 20] = 2;
        bool ok = false;
        auto r = LoadBytes(b, &ok);
        ASSERT_TRUE(ok) << c.function;
        EXPECT_EQ(r->m_nScreenDivideNum[0] == 3 && r->m_nScreenDivideNum[3] == 2, c.found)
            << c.function << ' ' << c.sheet;
    }
}

TEST(Code14Load, NormalisedHeader) {
    wavefix::Code14Options o;
    o.eventMarks = {3, 9};
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode14File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 14);
    EXPECT_EQ(r->m_nModelFamily, 18u);
    EXPECT_EQ(r->m_nGpsCount, 16u);
    EXPECT_EQ(r->m_nPulseCount, 2u);
    EXPECT_EQ(r->m_nScreenDivideNum[0], 2u);  // "TY2"
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_dtTrigger.month, 3);
    EXPECT_EQ(r->m_dtTrigger.day, 15);
    EXPECT_EQ(r->m_dtTrigger.hour, 12);
    EXPECT_EQ(r->m_dtTrigger.minute, 34);
    EXPECT_EQ(r->m_nTriggerFraction, 7890u);
    EXPECT_EQ(r->m_nHeaderValue8, 3);
    EXPECT_EQ(r->m_nHeaderNumber, 7);
    EXPECT_EQ(r->m_nTriggerSample, 10);
    ASSERT_EQ(r->GetEventMarkCount(), 2);
    EXPECT_EQ(r->m_EventMarks[0]->m_nPosition, 3u);
    EXPECT_EQ(r->m_EventMarks[1]->m_nPosition, 9u);
    // Data slots: channels 0 and 1 at words 0 and 1.
    EXPECT_EQ(r->m_nDataPos[0][0], 0);
    EXPECT_EQ(r->m_nDataPos[1][0], 2);
    EXPECT_EQ(r->m_nStreamOrderCount, 2);
    // Packed GPS items are hidden without the hack mode.
    EXPECT_EQ(r->m_AnalogCh[246].m_bShown[0], 0);
    EXPECT_EQ(r->m_AnalogCh[250].m_bShown[2], 1);
    // The mask covers bits 10 to 19. With the shift of 10, a packed item is read as (raw &
    // 0xFFC00) >> 10, a 10-bit value.
    EXPECT_EQ(r->m_AnalogCh[246].m_nGpsMask, 0x000FFC00);
    EXPECT_EQ(r->m_AnalogCh[246].m_nGpsShift, 10u);
}

TEST(Code14Load, MarkCountsAreBoundedByTheBlock) {
    struct Case {
        int count;
        int want;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {30000, (512 - 24) / 8}};
    for (const Case& c : cases) {
        wavefix::Code14Options o;
        o.eventMarks = {1, 2};
        o.eventCount = c.count;
        bool ok = false;
        auto r = LoadBytes(wavefix::WriteCode14File(o), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(r->GetEventMarkCount(), c.want) << c.count;
    }
}

TEST(Code15Load, NormalisedHeader) {
    wavefix::Code15Options o;
    o.eventMarks = {4, 11, 20};
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode15File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->m_nDataFormat, 15);
    EXPECT_EQ(r->m_nModelFamily, 19u);
    EXPECT_EQ(r->m_nScreenDivideNum[0], 4u);  // "TY4"
    EXPECT_EQ(r->m_nLogicWidth, 2u);          // "WIDE"
    EXPECT_EQ(r->m_dtTrigger.year, 2024);
    EXPECT_EQ(r->m_dtTrigger.second, 56);
    EXPECT_EQ(r->m_nTriggerFraction, 7890u);
    EXPECT_EQ(r->m_nTriggerSample, 10);
    EXPECT_EQ(r->m_nHeaderValue8, 9);
    ASSERT_EQ(r->GetEventMarkCount(), 3);
    EXPECT_EQ(r->m_EventMarks[2]->m_nPosition, 20u);
    // A QJ mark carries no text of its own.
    EXPECT_TRUE(r->m_EventMarks[2]->GetText().IsEmpty());
    // Data slots hold byte positions; channel 8 is the second slot.
    EXPECT_EQ(r->m_nDataPos[0][0], 0);
    EXPECT_EQ(r->m_nDataPos[8][0], 2);
    EXPECT_TRUE(r->m_bXBlock[0]);
}

// A chunked file keeps no channel blocks: each analog channel and logic bit takes the colour
// its own section states, not one red for all.
TEST(ChunkedLoad, ColoursComeFromTheSections) {
    wavefix::Code9Options o;
    o.usedAnalog = "11";
    o.usedLogic = "1";
    // The first value is the analog channel number; the triple is its red, green and blue.
    o.colours = {{0, {255, 96, 96}}, {1, {96, 224, 96}}};
    bool ok = false;
    auto r = LoadBytes(wavefix::WriteCode9File(o), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->GetChannelColor(0), RGB(255, 96, 96));
    EXPECT_EQ(r->GetChannelColor(1), RGB(96, 224, 96));
    // The writer's four bits: red, green, blue and yellow.
    const COLORREF bits[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // Each logic bit keeps the colour of its own section, in bit order.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(r->GetLogicColor(b), bits[b]) << b;
}
