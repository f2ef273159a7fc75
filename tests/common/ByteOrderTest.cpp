/*
 * Checks the big- and little-endian readers and writers and the raw-field string helpers against
 * hand-written byte patterns. The Get functions read from unsigned char pointers at any offset.
 * The Put and CopyBytes functions write into buffers that the tests then read back, so each case
 * is either a round trip or a comparison with a literal byte array.
 */
#include "common/ByteOrder.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "common/RawFields.h"

TEST(ByteOrder, BigEndianReads) {
    const unsigned char a[] = {0x12, 0x34}, b[] = {0xFF, 0xFE};
    EXPECT_EQ(GetBE16(a), 0x1234);
    // The same bytes 0xFFFE read as signed give -2 and read as unsigned give 65534.
    EXPECT_EQ(GetBEInt16(b), -2);
    EXPECT_EQ(GetBEUInt16(b), 65534);
    const unsigned char one[] = {0x3F, 0x80, 0x00, 0x00};
    // 0x3F800000 is the IEEE 754 single-precision pattern for 1.0, so an exact comparison is
    // valid.
    EXPECT_EQ(GetBEFloat(one), 1.0);
    const unsigned char pi[] = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
    // These eight bytes are the IEEE 754 double nearest pi, so the result must match
    // std::numbers::pi exactly.
    EXPECT_EQ(GetBEDouble(pi), std::numbers::pi);
    const unsigned char neg[] = {0xFF, 0xFF, 0xFF, 0xFE};
    // GetBE32 returns a signed value, so the same four bytes give -2 here and 0xFFFFFFFE from
    // GetBEUInt32.
    EXPECT_EQ(GetBE32(neg), -2);
    EXPECT_EQ(GetBEUInt32(neg), 0xFFFFFFFEu);
}

TEST(ByteOrder, UnalignedReadsAndNanPassThrough) {
    // Offsets 1 and 5 are not multiples of four, so the readers must not rely on alignment.
    // 0x7FC00000 is a quiet NaN in IEEE single precision.
    unsigned char buf[9] = {0, 0x7F, 0xC0, 0, 0, 0x12, 0x34, 0x56, 0x78};
    EXPECT_TRUE(std::isnan(GetBEFloat(buf + 1)));
    EXPECT_EQ(GetBEUInt32(buf + 5), 0x12345678u);
}

TEST(ByteOrder, Writes64HighHalfFirst) {
    unsigned char buf[8];
    // The first argument is the low 32 bits and the second the high 32 bits. The high half lands
    // in bytes 0 to 3.
    PutBE64(buf, 0x55667788u, 0x11223344u);
    const unsigned char expect[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(0, std::memcmp(buf, expect, 8));
    EXPECT_EQ(GetBEInt64(buf), 0x1122334455667788LL);
    PutBEInt64(buf, -5);
    EXPECT_EQ(GetBEInt64(buf), -5);
}

TEST(ByteOrder, LittleEndianRoundTrips) {
    unsigned char buf[8];
    PutLE32(buf, 0xA1B2C3D4u);
    // Little-endian order puts the least significant byte first.
    EXPECT_EQ(buf[0], 0xD4);
    EXPECT_EQ(GetLE32(buf), 0xA1B2C3D4u);
    CopyBytes8(buf, 2.5);
    EXPECT_EQ(GetLEDouble(buf), 2.5);
    CopyBytes4(buf, 1.5f);
    EXPECT_EQ(GetLEFloat(buf), 1.5);
    CopyBytes2(buf, 0x1234);
    EXPECT_EQ(GetLE16(buf), 0x1234);
    EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
}

TEST(RawFields, TruncateMbcs) {
    const char two[] = "\x82\xA0\x82\xA2"; // two double-byte characters
    struct Case {
        const char* text;
        int max;
        int expectLen;
    } cases[] = {
        {two, 3, 2}, {two, 4, 4}, {two, 0, 0}, {two, 1, 0},
        {"\xB1\xB2\xB3", 2, 2}, // half-width katakana count one byte each
        {"ab\x82", 5, 3},       // a lone lead byte at the end counts alone
        {"abc", 10, 3},
    };
    // With a max of 3 the second double-byte character would be split, so the cut stops at 2
    // bytes. A max of 1 likewise gives 0 rather than half a character.
    for (const auto& c : cases)
        EXPECT_EQ(TruncateMbcs(c.text, c.max).GetLength(), c.expectLen) << c.max;
}

TEST(RawFields, FieldCopiesStayInsideTheirLength) {
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    CopyStringToField(dst, "abc", 3);
    EXPECT_STREQ(dst, "abc");
    CopyStringToField(dst, "abc", 0);
    EXPECT_STREQ(dst, "");
    CopyStringToField(dst, "ab", 6); // n past the text is clamped
    EXPECT_STREQ(dst, "ab");
    const char field[4] = {'A', 'B', 'C', 'D'}; // not terminated
    EXPECT_EQ(MakeStringFromBytes(field, 4), "ABCD");
    // The copy stops at the first NUL inside the given length.
    EXPECT_EQ(MakeStringFromBytes("A\0B", 3), "A");
}

TEST(RawFields, Hex64AndTrim) {
    EXPECT_EQ(FormatHex64(1), "0000000000000001");
    EXPECT_EQ(FormatHex64(0x3FF0000000000000ull), "3FF0000000000000");
    EXPECT_EQ(TrimString("  a b  "), "a b");
    // A string of only blanks trims to empty.
    EXPECT_EQ(TrimString("   "), "");
}
