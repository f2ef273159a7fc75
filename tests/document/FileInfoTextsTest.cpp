// The open dialog's information texts, family by family, from headers laid out by hand:
// only the first 1024 bytes are read, and never past them.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/FileInfoTexts.h"

namespace {
// A 1024-byte header of blanks-free zero bytes with texts put at their offsets.
struct Head {
    // Zero bytes end every text written with At unless the text fills its field, so each case sets
    // only the fields it checks and leaves the rest empty.
    std::vector<BYTE> b = std::vector<BYTE>(1024, 0);
    Head& At(std::size_t at, const std::string& text) {
        std::memcpy(b.data() + at, text.data(), text.size());
        return *this;
    }
    // The whole 1024-byte block goes to the same builder the dialog uses. Its return value is
    // dropped, so a refused header gives the cleared panel here instead of a failure.
    FileInfoTexts Texts() const {
        FileInfoTexts t;
        BuildFileInfoTexts(b.data(), b.size(), t);
        return t;
    }
};

// The tag goes at offset 0 and the model text at offset 24. The cases below then add the fields
// each family reads.
Head Family(const char* tag, const char* model) {
    Head h;
    h.At(0, tag).At(24, model);
    return h;
}
} // namespace

// Bit 15 is number 1 and bit 0 is number 16. For example, 0x6180 sets bits 14, 13, 8 and 7, which
// gives 2, 3, 8 and 9. In these cases three or more neighbouring bits become "first-last", a pair
// stays a comma list, and a non-empty result starts with a space.
TEST(FileInfoTexts, FormatBitRanges) {
    const struct {
        unsigned mask;
        char letter;
        const char* text;
    } cases[] = {
        {0x0000, 'Z', ""},
        {0x8000, 'Z', " Z1"},
        {0xC000, 'Z', " Z1,Z2"},
        {0xF000, 'Z', " Z1-Z4"},
        {0x0001, 'W', " W16"},
        {0xA005, 'Z', " Z1,Z3,Z14,Z16"},
        {0xE007, 'Z', " Z1-Z3,Z14-Z16"},
        {0xFFFF, 'Z', " Z1-Z16"},
        {0x6180, 'Z', " Z2,Z3,Z8,Z9"},
    };
    // The mask is streamed in hex so that a failing case names itself.
    for (const auto& c : cases)
        EXPECT_STREQ(FormatBitRanges(c.mask, c.letter).GetString(), c.text) << std::hex << c.mask;
}

TEST(FileInfoTexts, EachFamilyFillsThePanel) {
    struct Case {
        const char* name;
        Head head;
        const char* machine;
        const char* line1;
        const char* line2;
        const char* line3;
    };
    std::vector<Case> cases;
    // Each '1' at offset 408 marks channel position+1 in line1, so "1010" gives " 1,3". Each '1'
    // at 468 names a letter counted from A in line3, so "0110" gives " B,C". The machine text is
    // the model plus a space.
    cases.push_back({"A", Family("HW", "5881").At(408, "1010").At(468, "0110"), "5881 ", " 1,3", "", " B,C"});
    // The '1's at positions 16 and 19 fall past the sixteenth channel, so they go to line2 as "
    // 17,20" and line1 stays empty.
    cases.push_back({"A, 20 channels", Family("HW", "4946").At(408, "00000000000000001001"), "4946 ", "", " 17,20", ""});
    // In family B the characters at 408 are more than on/off: they expand into unit and channel
    // texts such as U1, S3 and 4-1. The texts at 456 and 468 add Z entries and a letter to line3.
    cases.push_back({"B units", Family("HW", "5813").At(408, "3300SS120000000031").At(456, "8001").At(468, "01"),
                     "5813 ", " U1,S3,4-1,4-4", "", " Z4,Z13,B"});
    cases.push_back({"B single channels", Family("HW", "5847").At(408, "3S"), "5847 ", " 1-1,1-3,S1-9", "", ""});
    // Family C reads a hexadecimal mask at 492 with the numbering of FormatBitRanges, so F000
    // gives Z1-Z4.
    cases.push_back({"C F000", Family("HW", "5762").At(408, "11").At(492, "F000"), "5762 ", " 1,2", "", " Z1-Z4"});
    cases.push_back({"C C000", Family("HW", "QJ5184").At(492, "C000"), "QJ5184 ", "", "", " Z1,Z2"});
    cases.push_back({"C 8000", Family("HW", "QJ5235").At(492, "8000"), "QJ5235 ", "", "", " Z1"});
    // A mask that does not parse as hexadecimal leaves line3 empty; the header is still accepted.
    cases.push_back({"C mask not hexadecimal", Family("HW", "5541").At(492, "G000"), "5541 ", "", "", ""});
    cases.push_back({"C sub-model", Family("HW", "5762").At(180, "QJ5762-52"), "QJ5762-52 ", "", "", ""});
    cases.push_back({"C other sub-model", Family("HW", "5762").At(180, "QJ9999"), "5762 ", "", "", ""});
    // Position 0 gives LA1 and position 7 gives LB4, so each group of four flags takes its own
    // letter.
    cases.push_back({"D", Family("HW", "QJ5983").At(468, "10000001"), "QJ5983 ", "", "", " LA1,LB4"});
    // Mask 0003 at 492 sets bits 1 and 0, which gives Z15,Z16. Two spaces separate the W group
    // from the Z group in line3.
    cases.push_back({"E", Family("HW", "QJ4929").At(408, "1L0000000000000U").At(444, "8000").At(492, "0003"),
                     "QJ4929 ", " U1,L2", " U16", " W1  Z15,Z16"});
    // Flags count 15 per unit, so position p is unit p/15+1, channel p%15+1: position 20 gives
    // 2-6. The set positions 0 to 2 join as "1-1_1-3", with an underscore. The empty machine text
    // skips that check.
    cases.push_back({"F channels", Family("HF", "QJ5915").At(408, "11100000000000000000100000000000"), "",
                     " 1-1_1-3,2-6", "", ""});
    {
        // Index 30 (unit 3, channel 1) lands in line2. The indexes from 60 on are the named inputs
        // listed in line3.
        std::string flags(84, '0');
        flags[30] = '1';           // unit 3 channel 1
        flags[60] = '1';           // P1
        flags[62] = '1';           // L
        flags[64] = '1';           // L2
        flags[75] = flags[76] = '1'; // W1
        flags[78] = '1';           // W2-2
        // Three neighbouring Z flags join with an underscore as Z1_Z3.
        flags[67] = flags[68] = flags[69] = '1'; // Z1_Z3
        flags[74] = '1';           // Z8
        flags[83] = '1';           // GPS
        // In family F the model text at 536 becomes the machine text.
        cases.push_back({"F inputs", Family("HF", "5915").At(408, flags).At(536, "MR6000"), "MR6000 ", "", " 3-1",
                         " P1,L,L2,W1,W2-2,Z1_Z3,Z8,GPS"});
    }
    {
        std::string flags(84, '0');
        flags[83] = '1';
        // With GPS as the only input, line3 has no leading space, unlike every other non-empty
        // line.
        cases.push_back({"F GPS alone", Family("HF", "5915").At(408, flags), "", "", "", "GPS"});
    }
    // The HIRM tag is read like HW: "01" marks channel 2.
    cases.push_back({"index file HIRM", Family("HIRM", "5881").At(408, "01"), "5881 ", " 2", "", ""});
    for (const Case& c : cases) {
        const FileInfoTexts t = c.head.Texts();
        // An empty expected machine text means the case does not check that field.
        if (*c.machine) {
            EXPECT_STREQ(t.machine.GetString(), c.machine) << c.name;
        }
        EXPECT_STREQ(t.line1.GetString(), c.line1) << c.name;
        EXPECT_STREQ(t.line2.GetString(), c.line2) << c.name;
        EXPECT_STREQ(t.line3.GetString(), c.line3) << c.name;
    }
}

TEST(FileInfoTexts, CommonFieldsByFamily) {
    Head a = Family("HW", "5881");
    // The offsets are: title 348, function 48, shot 60, data count 72, time per division 132,
    // sampling 144. The date and time follow at 84 and 96.
    a.At(348, "My title").At(48, "MEM").At(60, "10ms").At(72, "1000").At(132, "1ms").At(144, "10us");
    a.At(84, "24-03-15").At(96, "12:34:56");
    FileInfoTexts t = a.Texts();
    EXPECT_STREQ(t.title.GetString(), " My title");
    EXPECT_STREQ(t.function.GetString(), "MEM ");
    EXPECT_STREQ(t.shot.GetString(), "10ms ");
    EXPECT_STREQ(t.dataNum.GetString(), "(1000) ");
    EXPECT_STREQ(t.timeDiv.GetString(), "1ms ");
    EXPECT_STREQ(t.sampling.GetString(), "(10us) ");
    EXPECT_STREQ(t.triggerDate.GetString(), "24-03-15 ");
    EXPECT_STREQ(t.triggerTime.GetString(), "12:34:56 ");

    // Families C, E and F take the shot, count and trigger texts as 12-byte fields: a
    // text that runs on into the next field is cut.
    Head f = Family("HF", "QJ5915");
    // The 15-character shot text is cut to its first 12 characters. The function for this family
    // comes from 644, not from the "MEM" at 48.
    f.At(60, "123456789012345").At(644, "REALTIME").At(48, "MEM");
    t = f.Texts();
    EXPECT_STREQ(t.shot.GetString(), "123456789012 ");
    EXPECT_STREQ(t.function.GetString(), "REALTIME ");

    Head g;
    // This layout uses other offsets. Its texts are trimmed of blanks and get no trailing space.
    g.At(0, "TAVRO5286").At(17, "REC").At(24, "24/03/15").At(33, "12:34:56").At(47, "  G title   ");
    g.At(75, "  2.5s  ").At(83, "   1000").At(93, "  100ms  ").At(116, "1100000000000000").At(132, "11");
    t = g.Texts();
    EXPECT_STREQ(t.title.GetString(), "G title");
    EXPECT_STREQ(t.machine.GetString(), "5286/5592 ");
    EXPECT_STREQ(t.function.GetString(), "REC");
    EXPECT_STREQ(t.shot.GetString(), "2.5s");
    EXPECT_STREQ(t.dataNum.GetString(), "(500)");
    EXPECT_STREQ(t.timeDiv.GetString(), "100ms");
    // This layout has no sampling text, so the panel shows dashes.
    EXPECT_STREQ(t.sampling.GetString(), "---");
    EXPECT_STREQ(t.triggerDate.GetString(), "24/03/15");
    EXPECT_STREQ(t.triggerTime.GetString(), "12:34:56");
    EXPECT_STREQ(t.line1.GetString(), " 1,2");
    EXPECT_STREQ(t.line3.GetString(), " A,B,C,D,E,F,G,H");
    g.At(17, "MEM");
    EXPECT_STREQ(g.Texts().dataNum.GetString(), "(1000)");
}

// A header that leaves a field empty (no sampling text, no shot, a family F file without
// its model text) shows "---" there, as the cleared panel does: never "()" or a blank.
TEST(FileInfoTexts, FieldsTheHeaderLeavesEmptyShowDashes) {
    struct Case {
        const char* name;
        Head head;
    } cases[] = {
        {"A", Family("HW", "5881").At(48, "MEM").At(72, "1000")},
        {"B", Family("HW", "5813").At(48, "MEM").At(72, "1000")},
        {"F", Family("HF", "QJ5915").At(48, "MEM").At(72, "1000")},
        {"C, blanks only", Family("HW", "5762").At(48, "MEM").At(72, "1000").At(60, "   ").At(144, "  ")},
    };
    // The "C, blanks only" case shows that a field holding only blanks counts as empty.
    for (const Case& c : cases) {
        const FileInfoTexts t = c.head.Texts();
        EXPECT_STREQ(t.sampling.GetString(), "---") << c.name;
        EXPECT_STREQ(t.shot.GetString(), "---") << c.name;
        EXPECT_STREQ(t.timeDiv.GetString(), "---") << c.name;
        EXPECT_STREQ(t.triggerDate.GetString(), "---") << c.name;
        EXPECT_STREQ(t.triggerTime.GetString(), "---") << c.name;
        // What the header holds keeps its form.
        EXPECT_STREQ(t.function.GetString(), "MEM ") << c.name;
        EXPECT_STREQ(t.dataNum.GetString(), "(1000) ") << c.name;
    }
    // Family F without a model text at 536 shows dashes as the machine text.
    EXPECT_STREQ(cases[2].head.Texts().machine.GetString(), "---");
}

TEST(FileInfoTexts, ShortUnknownAndUnreadableFilesShowTheClearedPanel) {
    // In the cleared panel the title and the three lines are empty and every other field holds
    // "---".
    auto cleared = [](const FileInfoTexts& t) {
        return t.title.IsEmpty() && t.line1.IsEmpty() && t.line2.IsEmpty() && t.line3.IsEmpty() &&
               t.machine == "---" && t.function == "---" && t.shot == "---" && t.dataNum == "---" &&
               t.timeDiv == "---" && t.sampling == "---" && t.triggerDate == "---" && t.triggerTime == "---";
    };
    Head valid = Family("HW", "5881");
    valid.At(408, "1");
    FileInfoTexts t;
    const std::string full = doctest::WriteTemp("FULL.MEM", valid.b);
    EXPECT_TRUE(ReadFileInfoTexts(full.c_str(), t));
    EXPECT_STREQ(t.line1.GetString(), " 1");
    // A file one byte short of 1024 is refused. The texts left over from the valid read are then
    // cleared.
    const std::string shortFile =
        doctest::WriteTemp("SHORT.MEM", std::vector<BYTE>(valid.b.begin(), valid.b.begin() + 1023));
    EXPECT_FALSE(ReadFileInfoTexts(shortFile.c_str(), t));
    EXPECT_TRUE(cleared(t));
    // A folder path, a missing file and an empty path are all refused.
    const std::string folder = full.substr(0, full.rfind('/'));
    EXPECT_FALSE(ReadFileInfoTexts(folder.c_str(), t));
    EXPECT_TRUE(cleared(t));
    EXPECT_FALSE(ReadFileInfoTexts((folder + "/missing.MEM").c_str(), t));
    EXPECT_FALSE(ReadFileInfoTexts("", t));
    // A known tag with an unknown model is refused, as is an unknown tag with a known model.
    EXPECT_FALSE(BuildFileInfoTexts(Family("HW", "9999").b.data(), 1024, t));
    EXPECT_TRUE(cleared(t));
    EXPECT_FALSE(BuildFileInfoTexts(Family("XX", "5881").b.data(), 1024, t));
    EXPECT_TRUE(cleared(t));
}

// A header without a single NUL: every text stops at the end of the 1024 bytes (the
// buffer is a heap block of exactly that size, so AddressSanitizer sees any overrun).
TEST(FileInfoTexts, TextsWithoutNulStayInsideTheBuffer) {
    for (const char* model : {"5881", "5813", "5762", "QJ5983", "QJ4929", "QJ5915"}) {
        // Filling with '1' leaves no NUL except the single byte written after the model.
        std::vector<BYTE> b(1024, '1');
        std::memcpy(b.data(), "HW", 2);
        std::memcpy(b.data() + 24, model, std::strlen(model));
        std::memset(b.data() + 24 + std::strlen(model), 0, 1); // the model field alone ends
        // The heap copy of exactly 1024 bytes makes any read past the end fall outside the block.
        auto* exact = new BYTE[1024];
        std::memcpy(exact, b.data(), 1024);
        FileInfoTexts t;
        EXPECT_TRUE(BuildFileInfoTexts(exact, 1024, t)) << model;
        // The title starts at 348, so it holds at most 1024-348 = 676 bytes plus its leading
        // space: 677.
        EXPECT_LE(t.title.GetLength(), 1024 - 348 + 1) << model;
        delete[] exact;
    }
    // The same check for the other layout, filled with '9'.
    std::vector<BYTE> g(1024, '9');
    std::memcpy(g.data(), "TAVRO5286", 9);
    FileInfoTexts t;
    EXPECT_TRUE(BuildFileInfoTexts(g.data(), g.size(), t));
}
