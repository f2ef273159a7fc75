// The "Wave" key table: order and stored types of the 96 keys, defaults, and a round trip
// through the profile store.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProfileValues.h"
#include "platform/base/Profile.h"
#include "platform/gdi/SysColor.h"
#include "views/base/WaveProfileKeys.h"
#include "platform/ui/UiTestSupport.h"

namespace {

// Installs the store that SetProfileStore makes of nullptr for one test and restores the store it
// returned when the test ends. Keys written inside the scope therefore do not remain in the store
// that was active before. The test with absent keys relies on the replacement having no Wave
// values.
struct ProfileScope {
    ProfileScope() { old = SetProfileStore(nullptr); }
    ~ProfileScope() { SetProfileStore(std::move(old)); }
    std::unique_ptr<CProfileStore> old;
};

// 37 integer keys, followed by 23 boolean, 28 colour and 8 font keys: 96 in all, in the order the
// table must hold them.
const char* const kInts[] = {
    "TimeHeight", "TimeMag", "TimeType", "TimeNotation", "TimeNotationBackup", "ChMarkerType",
    "ChMarkerRegionWidth", "VoltMag", "GridType", "GridAuxLineType", "Remark",
    "RemarkRegionWidth", "RemarkType", "GageType", "GageDrawInfo", "GageMultiNum",
    "GageMultiWidth", "GageNumStyle", "GageRegionWidth", "CommentStyle", "CommentFormat",
    "CommentDrawKind", "CommentDrawLineWidth", "CommentEllipseFill", "CommentRectFill",
    "CommentRectCorner", "CommentArrowDir", "CommentArrowSide", "CommentStarVertex",
    "CommentStarDeflate", "CommentHexRotate", "CommentCrossDeflate", "GraphNamePos",
    "TitleHeight", "CsrLineStyle", "CsrLineWidth", "CsrLineType"};
const char* const kBools[] = {
    "Time", "TimeMilliSec", "ChMarker", "ChMarkerAnalog", "ChMarkerPulse", "ChMarkerLogic",
    "Title", "TitleBorder", "TitleTransparent", "TitleAddSub", "WaveStatus",
    "ShowTimeScrollBar", "ZoomMode", "ShowSubTitle", "GraphName", "GraphNameBorder",
    "GraphNameTransparent", "GageZeroPosY", "GageNumUnit", "EnableWaveToolTip", "TrigMarker",
    "SaveMarker", "EventMark"};
const char* const kColours[] = {
    "WaveBkgColor", "WndBkgColor", "TimeTextColor", "GridAuxLineColor", "GridEmpLineColor",
    "GridDotColor", "RemarkTextColor", "ABCsrLineColor", "ReferLineColor", "TitleTextColor",
    "TitleBkgColor", "TitleBorderColor1", "TitleBorderColor2", "GageTextColor",
    "GageLineColor", "CommentTextColor", "CommentBkgColor", "CommentBorderColor1",
    "CommentBorderColor2", "CommentDrawColor", "ChMarkerTextColor", "ChMarkerBorderColor",
    "CsrRangeColor", "SaveRangeColor", "GraphNameTextColor", "GraphNameBkgColor",
    "GraphNameBorderColor1", "GraphNameBorderColor2"};
const char* const kFonts[] = {"TimeFont",  "ChMarkerFont", "GageFont",    "GageVertFont",
                              "TitleFont", "RemarkFont",   "CommentFont", "GraphNameFont"};

} // namespace

TEST(WaveProfileKeys, NinetySixKeysInWritingOrderAndType) {
    std::vector<std::pair<std::string, WaveKeyType>> expected;
    // Expected order: every integer key first, then the booleans, colours and fonts, each group in
    // array order.
    for (auto k : kInts) expected.emplace_back(k, WaveKeyType::Int);
    for (auto k : kBools) expected.emplace_back(k, WaveKeyType::Bool);
    for (auto k : kColours) expected.emplace_back(k, WaveKeyType::Colour);
    for (auto k : kFonts) expected.emplace_back(k, WaveKeyType::Font);
    const auto& table = WaveProfileKeys();
    ASSERT_EQ(table.size(), 96u);
    // Guards the arrays above as well: a key added or dropped here fails before the
    // element-by-element comparison.
    ASSERT_EQ(expected.size(), 96u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].key, expected[i].first) << i;
        EXPECT_EQ(table[i].type, expected[i].second) << table[i].key;
    }
}

TEST(WaveProfileKeys, DefaultsOfTheTable) {
    EnsureApplication(); // the font heights come from the desktop's density
    const WaveProfile d = DefaultWaveProfile();
    EXPECT_EQ(d.commentFormat, 0x825);
    EXPECT_EQ(d.timeNotationBackup, -1);
    EXPECT_EQ(d.commentStarDeflate, 60);
    EXPECT_EQ(d.wndBkgColor, GetSysColor(15));
    EXPECT_EQ(d.titleBorderColor2, GetSysColor(21));
    EXPECT_EQ(d.abCsrLineColor, RGB(255, 255, 0));
    EXPECT_TRUE(d.graphNameTransparent);
    EXPECT_FALSE(d.titleAddSub);
    // LOGFONT escapement is in tenths of a degree, so 900 turns the vertical gage font's text by
    // 90 degrees.
    EXPECT_EQ(d.gageVertFont.lfEscapement, 900);
    EXPECT_EQ(d.titleFont.lfWeight, FW_BOLD);
    EXPECT_LT(d.titleFont.lfHeight, d.remarkFont.lfHeight); // 11 pt is taller than 9 pt
}

TEST(WaveProfileKeys, WrittenValuesReadBackAndFontsAreSixtyBytes) {
    // Everything written below goes to the scope's store, and the previous store comes back when
    // the test ends.
    ProfileScope scope;
    WaveProfile v = DefaultWaveProfile();
    v.titleHeight = 33;
    v.graphNameBorder = false;
    v.commentDrawColor = RGB(1, 2, 3);
    std::strcpy(v.commentFont.lfFaceName, "Courier");
    v.commentFont.lfHeight = -17;
    // Writes every key of the table; the raw reads below check how three of them are stored.
    WriteWaveProfile(v);

    std::vector<BYTE> raw;
    ASSERT_TRUE(GetProfileBinary("Wave", "CommentFont", raw));
    // Fonts are stored as 60-byte binary values, colours as strings of three decimal channels, and
    // booleans as integers.
    EXPECT_EQ(raw.size(), 60u);
    EXPECT_EQ(GetProfileString("Wave", "CommentDrawColor"), "1 2 3");
    // The default 7 would show through if the key were missing; 0 means false was stored.
    EXPECT_EQ(GetProfileInt("Wave", "GraphNameBorder", 7), 0u);

    WaveProfile back;
    ReadWaveProfile(back);
    EXPECT_EQ(back.titleHeight, 33);
    EXPECT_FALSE(back.graphNameBorder);
    EXPECT_EQ(back.commentDrawColor, RGB(1, 2, 3));
    EXPECT_STREQ(back.commentFont.lfFaceName, "Courier");
    EXPECT_EQ(back.commentFont.lfHeight, -17);
    // A font the test did not touch must come back byte for byte.
    EXPECT_EQ(std::memcmp(&back.gageVertFont, &v.gageVertFont, sizeof(LOGFONT)), 0);
}

TEST(WaveProfileKeys, AbsentOrOddValuesTakeTheDefaults) {
    ProfileScope scope;
    // An unparsable colour and a 5-byte font record are both rejected in favour of the defaults.
    WriteProfileString("Wave", "TitleTextColor", "not a colour");
    WriteProfileBinary("Wave", "TitleFont", "short", 5);
    LOGFONT huge = DefaultWaveProfile().commentFont;
    huge.lfHeight = -2000000000;
    WriteProfileBinary("Wave", "CommentFont", &huge, sizeof huge);
    WaveProfile back;
    // Preset so that the check below proves an absent key overwrites the field with its default,
    // 24, rather than leaving it as it was.
    back.titleHeight = 999;
    ReadWaveProfile(back);
    const WaveProfile d = DefaultWaveProfile();
    EXPECT_EQ(back.titleHeight, 24);
    EXPECT_EQ(back.titleTextColor, d.titleTextColor);
    EXPECT_EQ(std::memcmp(&back.titleFont, &d.titleFont, sizeof(LOGFONT)), 0);
    EXPECT_EQ(back.commentFont.lfHeight, d.commentFont.lfHeight); // a billion pixels: the default
    // FindWaveProfileKey returns the table entry for a known key and nullptr for an unknown one.
    ASSERT_NE(FindWaveProfileKey("GraphNamePos"), nullptr);
    EXPECT_EQ(FindWaveProfileKey("NoSuchKey"), nullptr);
}
