/*
 * Checks the text side of CWaveHeadInfo on records from NewHeadRecord(code): channel, logic, bit
 * and pulse names; comment lengths per code and model family; unit texts; and the limits offered
 * for editing. Names depend on the code, the channel number and a style argument, and the same
 * label can sit at a different channel number from one code to another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoNames, AnalogChannelNames) {
    struct Case { int code; int ch; int style; const char* name; };
    // Style 1 adds CH for code 9 but removes it for code 1. Channels from 256 are numbered Z from
    // 1, so code 1 channel 300 gives Z45. Code 14 shows GPS names, an empty slot at 253 and W
    // names from 257.
    const Case cases[] = {
        {9, 17, 0, "2-2"}, {9, 17, 1, "CH2-2"}, {9, 256, 0, "Z1"},
        {1, 0, 0, "CH1"},  {1, 0, 1, "1"},      {1, 300, 0, "Z45"},
        {14, 246, 0, "PDOP"}, {14, 253, 0, ""}, {14, 257, 0, "W1-2"}, {14, 16, 1, "CH2-2"},
        {14, 16, 2, "2-2"}, {15, 9, 0, "2-2"}, {15, 260, 0, "W5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewHeadRecord(c.code)->GetChannelName(0, c.ch, c.style), c.name) << c.code << "/" << c.ch;
    auto p = NewHeadRecord(2);
    // The function value changes the name scheme: channel 4 of code 2 becomes I1.
    p->m_nFunction = 7;
    EXPECT_EQ(p->GetChannelName(0, 4, 0), "I1");
}

TEST(WaveHeadInfoNames, LogicAndPulseNames) {
    auto h = NewHeadRecord(15);
    EXPECT_EQ(h->GetLogicChannelName(0, 5, 0), "L2B");
    EXPECT_EQ(h->GetLogicBitName(0, 5, 6, 0), "L2B3");
    auto q = NewHeadRecord(14);
    EXPECT_EQ(q->GetLogicChannelName(0, 2, 0), "LC");
    EXPECT_EQ(q->GetLogicBitName(0, 5, 1, 0), "L1-6");
    EXPECT_EQ(q->GetPulseChannelName(0, 1, 0), "P2");
    EXPECT_EQ(NewHeadRecord(1)->GetPulseChannelName(0, 1, 0), "");
    auto e = NewHeadRecord(11);
    EXPECT_EQ(e->GetLogicChannelName(0, 1, 0), "LB");
    // With style 1, code 11 bit names start with the logic channel's unit number instead of L.
    e->m_LogicCh[1].m_nUnitNo = 3;
    EXPECT_EQ(e->GetLogicBitName(0, 1, 0, 1), "3B1");
    EXPECT_EQ(NewHeadRecord(3)->GetLogicBitName(0, 0, 17, 0), "ALM2");
}

TEST(WaveHeadInfoNames, CommentsAreCutAtTheFamilyLimit) {
    const std::string thirty(30, 'a');
    // Code 8 cuts a 30-byte comment to 20, while code 9 keeps all 30.
    auto e = NewHeadRecord(8);
    e->SetChannelComment(0, 0, thirty.c_str());
    EXPECT_EQ(e->GetChannelComment(0, 0, false).GetLength(), 20);
    auto n = NewHeadRecord(9);
    n->SetChannelComment(0, 0, thirty.c_str());
    EXPECT_EQ(n->GetChannelComment(0, 0, false).GetLength(), 30);

    // Model family 3, code 1: limit 40 bytes, never splitting a double-byte character.
    auto h = NewHeadRecord(1);
    h->m_nModelFamily = 3;
    std::string sjis;
    // Twenty-one two-byte characters make 42 bytes, which are cut back to 40, exactly 20
    // characters.
    for (int i = 0; i < 21; ++i)
        sjis += "\x82\xa0";
    h->SetChannelComment(0, 1, sjis.c_str());
    EXPECT_EQ(h->GetChannelComment(0, 1, false).GetLength(), 40);
    // 39 single bytes plus a two-byte character would end at byte 41, so the whole pair is dropped
    // and 39 remain.
    std::string mixed(39, 'b');
    mixed += "\x82\xa0";
    h->SetChannelComment(0, 2, mixed.c_str());
    EXPECT_EQ(h->GetChannelComment(0, 2, false).GetLength(), 39);
    h->SetLogicBitComment(0, 0, 1, std::string(50, 'c').c_str());
    EXPECT_EQ(h->GetLogicBitComment(0, 0, 1).GetLength(), 40);
    EXPECT_EQ(h->GetLogicBitComment(0, 0, 7), ""); // only four bits exist

    // The second name stands in for an empty comment when asked.
    h->m_AnalogCh[3].m_strComment2 = "CH1+CH2";
    EXPECT_EQ(h->GetChannelComment(0, 3, true), "CH1+CH2");
    EXPECT_EQ(h->GetChannelComment(0, 3, false), "");
}

TEST(WaveHeadInfoNames, Units) {
    auto h = NewHeadRecord(1);
    EXPECT_EQ(h->GetChannelUnit(0, 0), "V");
    // The stored unit text only shows once the channel's scaling mode is 1. With scaling off the
    // default V is returned.
    h->SetChannelUnitText(0, 0, "kPa");
    EXPECT_EQ(h->GetChannelUnit(0, 0), "V"); // scaling off
    h->SetScalingMode(0, 0, 1);
    EXPECT_EQ(h->GetChannelUnit(0, 0), "kPa");
    h->m_PulseCh[0].m_nPulseMode = 1;
    // In pulse mode 1, unit index 0 gives r/s and index 1 gives c.
    EXPECT_EQ(h->GetPulseUnit(0, 0), "r/s");
    EXPECT_EQ(h->GetPulseUnit(0, 1), "c");

    // Code-14 GPS units come from field 22 with the escapes turned into words.
    auto q = NewHeadRecord(14);
    CHeaderBlockBuilder::Tagged("HC").Field(22, "~um").PlaceIn(q->m_ChBlock[242], q->m_bChStored[242]);
    EXPECT_EQ(q->GetChannelUnit(0, 242), "um");
    // A GPS channel without a stored block gives an empty unit.
    EXPECT_EQ(q->GetChannelUnit(0, 247), "");
}

TEST(WaveHeadInfoNames, UnitTextTransforms) {
    auto h = NewHeadRecord(1);
    // SplitUnitSuffix returns what follows the number, and GetLeadingDigits returns the number
    // only when text follows it.
    EXPECT_EQ(h->SplitUnitSuffix("500mV"), "mV");
    EXPECT_EQ(h->SplitUnitSuffix("1.5"), "");
    EXPECT_EQ(h->GetLeadingDigits("20Hz"), "20");
    EXPECT_EQ(h->GetLeadingDigits("20"), "");
    // Tilde escapes become letters, for example ~cC becomes C and both ~u~e and ~E become uE. Code
    // 13 leaves them as they are.
    EXPECT_EQ(h->ReplaceUnitCodes("~u~e ~E ~cC ~uA"), "uE uE C uA");
    // ExpandUnitSymbols turns control bytes into ^2 or into tilde escapes. Code 9 leaves the bytes
    // untouched.
    EXPECT_EQ(h->ExpandUnitSymbols(CString("m\x12")), "m^2");
    EXPECT_EQ(h->ExpandUnitSymbols(CString("\x14V\x0c""C")), "~uV~cC");
    EXPECT_EQ(NewHeadRecord(13)->ReplaceUnitCodes("~uA"), "~uA");
    EXPECT_EQ(NewHeadRecord(9)->ExpandUnitSymbols(CString("m\x12")), "m\x12");
}

TEST(WaveHeadInfoNames, EditLimits) {
    struct Case { int code; DWORD family; int ch, all, unit; };
    // Code 15 allows 80-byte channel comments but only 40 elsewhere, and code 9 allows 14-byte
    // units.
    for (Case c : {Case{1, 1, 24, 24, 7}, Case{8, 3, 20, 20, 7}, Case{9, 3, 80, 80, 14},
                   Case{15, 3, 80, 40, 7}, Case{14, 3, 40, 40, 7}}) {
        auto h = NewHeadRecord(c.code);
        h->m_nModelFamily = c.family;
        EXPECT_EQ(h->GetMaxChCommentLen(), c.ch) << c.code;
        EXPECT_EQ(h->GetMaxCommentLen(), c.all) << c.code;
        EXPECT_EQ(h->GetMaxUnitLen(), c.unit) << c.code;
    }
}

} // namespace
