/*
 * Checks how CWaveHeadInfo derives model identity from header texts. It covers the data format
 * code from the model code text, the model family from that code and the model number, and the
 * machine name. It also covers ROM version and function code, and unit types and unit model texts
 * per channel. Most cases build a tagged block with CHeaderBlockBuilder, copy it into one of the
 * record's blocks and then set m_nDataFormat, so each getter reads both the block and that field.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "header/WaveHeadInfo.h"

namespace {

// Returns a fresh record whose first header block holds the built fields, with every other member
// left as constructed.
std::unique_ptr<CWaveHeadInfo> WithFirstBlock(const CHeaderBlockBuilder& b) {
    auto h = std::make_unique<CWaveHeadInfo>();
    b.CopyTo(h->m_HeaderBlock0);
    return h;
}

TEST(WaveHeadInfoModel, FamilyAndFormatFromModelTexts) {
    struct Case {
        const char* code;   // field 9
        const char* number; // field 2
        int format;
        int family;
    };
    // Unknown or empty texts fall back to format 1 with family 0. A code of QJ4930 still yields
    // family 19 through its number text QJ5184T.
    const Case cases[] = {
        {"58810002", "5881", 1, 15},    {"52520001", "5252", 0, 0},
        {"57790001", "5779", 2, 6},     {"49460001", "4946", 3, 0}, // no model number text
        {"58130001", "5813-50", 9, 14}, {"55410001", "QJ5541", 11, 16},
        {"QJ598301", "QJ5983", 13, 17}, {"QJ591501", "5915", 14, 18},
        {"QJ4929XX", "QJ4929-01", 15, 19}, {"QJ4930", "QJ5184T", 1, 19},
        {"99990001", "9999", 1, 0},     {"", "", 1, 0},
    };
    for (const Case& c : cases) {
        auto h = WithFirstBlock(CHeaderBlockBuilder::Tagged("HW").Field(9, c.code).Field(2, c.number));
        EXPECT_EQ(h->GetModelFamilyByName(), c.format) << c.code;
        // The expected format is stored before the family is asked for, so the family check does
        // not depend on the name lookup above.
        h->m_nDataFormat = c.format;
        EXPECT_EQ(h->GetModelFamily(), c.family) << c.number;
    }
}

// With m_bAppFile set, the code text and format are fixed at 5881 and 1, while the model number
// comes from field 4 of the application block.
TEST(WaveHeadInfoModel, CombinedFileIsAlwaysTheOldestGroup) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_bAppFile = 1;
    CHeaderBlockBuilder::Tagged("TPW").Field(4, "5269").CopyTo(h->m_AppBlock0);
    EXPECT_EQ(h->GetModelCodeText(), "5881");
    EXPECT_EQ(h->GetModelFamilyByName(), 1);
    EXPECT_EQ(h->GetModelNumber(), "5269");
}

// Format 8 reads unit slots from the 2048-byte header, 28 bytes apart from offset 134. With no
// slot filled, both models are named and the family is 0.
TEST(WaveHeadInfoModel, Code8ModelFromTheFirstFilledUnitSlot) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 8;
    EXPECT_EQ(h->GetModelNumber(), "5286/5592");
    EXPECT_EQ(h->GetModelFamily(), 0);
    CHeaderBlockBuilder img(2048);
    img.Text(134 + 28 * 2, "6221");
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_EQ(h->GetModelNumber(), "5592");
    EXPECT_EQ(h->GetModelFamily(), 10);
    // Filling slot 1 after slot 2 switches the answer to 5286, so the lowest filled slot decides.
    img.Text(134 + 28 * 1, "6102");
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_EQ(h->GetModelNumber(), "5286");
    EXPECT_EQ(h->GetUnitType(1), 32);
    EXPECT_EQ(h->GetUnitType(2), 37);
    EXPECT_EQ(h->GetUnitType(20), 128); // only 16 unit slots
    EXPECT_EQ(h->GetUnitModelText(20), "-");
}

TEST(WaveHeadInfoModel, MachineText) {
    struct Case {
        int format;
        const char* number;
        const char* field15;
        const char* expected;
    };
    // Format 11 takes field 15 for number 5762 whatever it holds, but for 5541 only when it reads
    // QJ5541. Format 1 ignores field 15.
    const Case cases[] = {
        {11, "5762", "QJ5762-52", "QJ5762-52"},
        {11, "5762", "QJ5235", "QJ5235"},
        {11, "5541", "QJ5541", "QJ5541"},
        {11, "5541", "QJ5762-52", "5541"},
        {1, "5269", "QJ5235", "5269"},
        {5, "", "", "4946"},
        {3, "4946", "", ""},
    };
    for (const Case& c : cases) {
        auto h = WithFirstBlock(
            CHeaderBlockBuilder::Tagged("HW").Field(2, c.number).Field(15, c.field15));
        h->m_nDataFormat = c.format;
        EXPECT_EQ(h->GetModelName(false), c.expected) << c.number << " " << c.field15;
    }
    auto q = WithFirstBlock(CHeaderBlockBuilder::Tagged("HW").Field(2, "5881").Field(9, "58810002"));
    // Family 15 puts QJ in front of the bare number.
    q->m_nModelFamily = 15;
    EXPECT_EQ(q->GetModelName(false), "QJ5881");
    auto w = std::make_unique<CWaveHeadInfo>();
    w->m_nDataFormat = 14;
    // Format 14 reads the W header block, and passing true appends field 20 as "(No.…)".
    CHeaderBlockBuilder::Tagged("HW-001").Field(2, "QJ5915-02").Field(20, "A123").CopyTo(w->m_HeaderBlockW0);
    EXPECT_EQ(w->GetModelName(true), "QJ5915-02(No.A123)");
}

TEST(WaveHeadInfoModel, RomVersionAndFunction) {
    // Field 3 gives the ROM version after its prefix, and field 4 names the function, which is
    // mapped per model.
    auto h = WithFirstBlock(CHeaderBlockBuilder::Tagged("HW").Field(3, "Ver 1.05").Field(4, "RMS_REC")
                                .Field(2, "5881"));
    EXPECT_DOUBLE_EQ(h->GetRomVersionNumber(), 1.05);
    EXPECT_EQ(h->GetFunctionCode(), 2); // RMS_REC of the 5881 is RMS
    h->m_cDecimalChar = ',';
    EXPECT_DOUBLE_EQ(h->GetRomVersionNumber(), 1.05);
    CHeaderBlockBuilder::Tagged("HW").Field(3, "none").Field(4, "MEM_RMS").CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetRomVersionNumber(), 0.0);
    EXPECT_EQ(h->GetFunctionCode(), 10);

    struct Case {
        const char* f4;
        const char* f15;
        int expected;
    };
    // Under format 13, REALTIME means 1 only with ENVELOPE in field 15, and any unmatched text
    // gives 0.
    const Case code13[] = {{"HISPEED", "", 0}, {"REALTIME", "ENVELOPE", 1}, {"REALTIME", "", 0},
                           {"XYC", "", 3}, {"BOGUS", "", 0}};
    for (const Case& c : code13) {
        CHeaderBlockBuilder::Tagged("HW").Field(4, c.f4).Field(15, c.f15).CopyTo(h->m_HeaderBlock0);
        h->m_nDataFormat = 13;
        EXPECT_EQ(h->GetFunctionCode(), c.expected) << c.f4;
    }
}

TEST(WaveHeadInfoModel, UnitTypeIgnoresCaseExceptTheSeriesModel) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 1;
    // The model digits match in any case (u7173 gives 47), but the QJ prefix only in upper case.
    // An empty text and out-of-range channels give 128.
    const std::pair<const char*, int> cases[] = {
        {"6289 ANALOG", 0}, {"u7173", 47}, {"QJ7241", 43}, {"qj7241", 128}, {"", 128}};
    for (const auto& [text, type] : cases) {
        CHeaderBlockBuilder::Tagged("HC").Field(2, text).PlaceIn(h->m_ChBlock[3], h->m_bChStored[3]);
        EXPECT_EQ(h->GetUnitType(3), type) << text;
    }
    h->m_nDataFormat = 3;
    CHeaderBlockBuilder::Tagged("HC").Field(2, "rtd").CopyTo(h->m_ChBlock[0]);
    EXPECT_EQ(h->GetUnitType(0), 2);
    EXPECT_EQ(h->GetUnitType(-5), 128);
    EXPECT_EQ(h->GetUnitType(100000), 128);
}

TEST(WaveHeadInfoModel, UnitModelTextOfCalculationChannels) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 15;
    CHeaderBlockBuilder::Tagged("HC").Field(2, "U7037").CopyTo(h->m_ChBlock[4]);
    EXPECT_EQ(h->GetUnitModelText(4), "U7037");
    // Format 15 names calculation channels 260 and 280 RCALC and WCALC, where format 14 uses CALC
    // for 266.
    EXPECT_EQ(h->GetUnitModelText(260), "RCALC");
    EXPECT_EQ(h->GetUnitModelText(280), "WCALC");
    h->m_nDataFormat = 14;
    EXPECT_EQ(h->GetUnitModelText(266), "CALC");
    h->m_nDataFormat = 4; // never produced
    EXPECT_EQ(h->GetUnitModelText(4), "-");
}

} // namespace
