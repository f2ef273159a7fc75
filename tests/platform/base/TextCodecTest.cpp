#include <gtest/gtest.h>

#include "platform/base/TextCodec.h"

namespace {

TEST(TextCodec, ShiftJisToUnicodeAndBack) {
    struct Case {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"CH1 [V]", u"CH1 [V]"},
        {"\x83\x65\x83\x58\x83\x67", u"\u30C6\u30B9\u30C8"},  // katakana, double-byte
        {"\xB1\xB2\xB3", u"\uFF71\uFF72\uFF73"},              // half-width katakana, single byte
        {"C:\\data\\\x95\x5C.MEM", u"C:\\data\\\u8868.MEM"},   // 0x5C as a trail byte, and a backslash
        {"\x81\x8B" "C", u"\u00B0C"},                          // degree sign
    };
    for (const auto& c : cases) {
        QString text = DecodeSjis(c.bytes);
        EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.bytes;
        EXPECT_EQ(EncodeSjis(text), c.bytes);
        EXPECT_EQ(CStringToQString(CString(c.bytes)), text);
    }
}

TEST(TextCodec, BadBytesAndUnmappableCharactersNeverFail) {
    // A lead byte cut off at the end, and bytes that are no character at all.
    EXPECT_EQ(DecodeSjis("ab\x82"), QString::fromUtf16(u"ab\uFFFD"));
    EXPECT_EQ(DecodeSjis("\xFF" "x"), QString::fromUtf16(u"\uFFFDx"));
    EXPECT_EQ(DecodeSjis("\x82\x0A" "z", 3), QString::fromUtf16(u"\uFFFD\nz"));
    // Explicit lengths stop early and pass NULs through.
    EXPECT_EQ(DecodeSjis("abc", 2), QString("ab"));
    EXPECT_EQ(DecodeSjis(nullptr), QString());
    EXPECT_EQ(EncodeSjis(QString::fromUtf16(u"x\U0001F600y\u00E9")), "x?y?");
}

} // namespace
