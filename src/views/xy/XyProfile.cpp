/*
 * Reads, writes and defaults the "Xy" profile section by walking fixed key tables. A shared key is
 * looked up with FindWaveProfileKey, which gives the WaveProfile member it fills. An own key
 * carries its XyOwnProfile member in its table entry. ReadXyProfile starts from DefaultXyProfile,
 * so an absent key keeps its default, and WriteXyProfile walks the same tables except the
 * read-only ints. In both directions a key that FindWaveProfileKey does not know is skipped.
 */
#include "views/xy/XyProfile.h"

#include <cstring>

#include "common/FontColorFunctions.h"
#include "common/ProfileValues.h"
#include "platform/base/Profile.h"
#include "common/controls/WindowFunctions.h"

namespace {

// The keys of "Xy" that the base's record holds, by type; the order is the writer's.
const char* const kSharedInts[] = {"GridType", "GridAuxLineType", "RemarkRegionWidth", "RemarkType", "GageRegionWidth",
                                   "GageNumStyle", "GageDrawInfo", "GageMultiWidth", "CommentStyle", "CommentFormat",
                                   "CommentDrawKind", "CommentDrawLineWidth", "CommentEllipseFill", "CommentRectFill",
                                   "CommentRectCorner", "CommentArrowDir", "CommentArrowSide", "CommentStarVertex",
                                   "CommentStarDeflate", "CommentHexRotate", "CommentCrossDeflate", "GraphNamePos",
                                   "Remark"};
// Only ReadXyProfile walks this table; no loop in WriteXyProfile does, so these keys are read but
// never stored back.
const char* const kReadOnlyInts[] = {"CsrLineType", "CsrLineStyle", "CsrLineWidth", "TitleHeight"};
const char* const kSharedBools[] = {"Title", "TitleBorder", "TitleTransparent", "TitleAddSub", "GraphName",
                                    "GraphNameBorder", "GraphNameTransparent", "GageZeroPosY", "GageNumUnit"};
const char* const kSharedColours[] = {
    "WaveBkgColor", "WndBkgColor", "GridAuxLineColor", "GridEmpLineColor", "GridDotColor", "RemarkTextColor",
    "ABCsrLineColor", "TitleTextColor", "TitleBkgColor", "TitleBorderColor1", "TitleBorderColor2", "GageTextColor",
    "GageLineColor", "CommentTextColor", "CommentBkgColor", "CommentBorderColor1", "CommentBorderColor2",
    "CommentDrawColor", "GraphNameTextColor", "GraphNameBkgColor", "GraphNameBorderColor1", "GraphNameBorderColor2"};
const char* const kSharedFonts[] = {"GageFont", "GageVertFont", "TitleFont", "RemarkFont", "CommentFont",
                                    "GraphNameFont"};

struct OwnInt {
    const char* key;
    int XyOwnProfile::* member;
};
struct OwnBool {
    const char* key;
    bool XyOwnProfile::* member;
};
// Each entry pairs a key with the XyOwnProfile member it fills, so reader and writer loop over one
// list and cannot drift apart.
const OwnInt kOwnInts[] = {{"GageMultiNumY", &XyOwnProfile::gageMultiNumY}, {"GageMultiNumX", &XyOwnProfile::gageMultiNumX},
                           {"GageTypeY", &XyOwnProfile::gageTypeY},         {"GageTypeX", &XyOwnProfile::gageTypeX},
                           {"GageMultiHeight", &XyOwnProfile::gageMultiHeight}, {"GageRegionHeight", &XyOwnProfile::gageRegionHeight}};
const OwnBool kOwnBools[] = {{"GageDualX", &XyOwnProfile::gageDualX},
                             {"PenChange", &XyOwnProfile::penChange},
                             {"PenChangeOffset", &XyOwnProfile::penChangeOffset}};

constexpr int kCommentFontPoints = 9;  // the X-Y view's comments are smaller than the time axis's

}  // namespace

void DefaultXyProfile(WaveProfile& shared, XyOwnProfile& own) {
    shared = DefaultWaveProfile();
    // Only the comment font differs from the shared defaults: bold, with its pixel height taken
    // from points through the desktop's device caps, so the result depends on the screen density
    // at the time of the call.
    InitLogFont(&shared.commentFont, PointsToPixels(kCommentFontPoints, GetDesktopDeviceCaps()), FW_BOLD);
    own = XyOwnProfile{};
}

void ReadXyProfile(WaveProfile& shared, XyOwnProfile& own) {
    WaveProfile def;
    // own gets its defaults here too; each GetProfileInt and ReadProfileBool below passes the
    // member's current value as the default, so an absent key leaves it unchanged.
    DefaultXyProfile(def, own);
    shared = def;
    // Each read falls back to the default record's value, not the one already in shared.
    auto readInt = [&](const char* key) {
        if (const WaveProfileKey* k = FindWaveProfileKey(key))
            shared.*k->intMember = static_cast<int>(GetProfileInt(kXySection, key, def.*k->intMember));
    };
    for (const char* key : kSharedInts) readInt(key);
    for (const char* key : kReadOnlyInts) readInt(key);
    // Stored by this view under "Xy"; before it ever wrote one, the time-axis view's value.
    const int wavePos = static_cast<int>(GetProfileInt(kWaveSection, "GraphNamePos", def.graphNamePos));
    // "GraphNamePos" is also in kSharedInts, so this overrides what readInt stored. With no Xy key
    // and a Wave value of 2 the result is 2; with neither, def.graphNamePos.
    shared.graphNamePos = static_cast<int>(GetProfileInt(kXySection, "GraphNamePos", wavePos));
    for (const char* key : kSharedBools)
        if (const WaveProfileKey* k = FindWaveProfileKey(key))
            shared.*k->boolMember = ReadProfileBool(kXySection, key, def.*k->boolMember);
    for (const char* key : kSharedColours)
        if (const WaveProfileKey* k = FindWaveProfileKey(key))
            shared.*k->colourMember = ReadProfileColor(kXySection, key, def.*k->colourMember);
    for (const char* key : kSharedFonts) {
        const WaveProfileKey* k = FindWaveProfileKey(key);
        if (!k) continue;
        LOGFONT font = def.*k->fontMember;
        ReadProfileLogFont(kXySection, key, font);
        // A stored height outside plus or minus kMaxProfileFontHeight, or a width that is negative
        // or above it, throws away the whole stored font for the default, not just the bad field.
        if (font.lfHeight < -kMaxProfileFontHeight || font.lfHeight > kMaxProfileFontHeight || font.lfWidth < 0 ||
            font.lfWidth > kMaxProfileFontHeight)
            font = def.*k->fontMember;
        // Forces a terminator so a stored face name that fills every LF_FACESIZE character still
        // ends inside the array.
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        shared.*k->fontMember = font;
    }
    // 900 tenths of a degree is 90 degrees; it is set after reading, so any stored escapement is
    // overridden.
    shared.gageVertFont.lfEscapement = 900;
    for (const OwnInt& k : kOwnInts) own.*k.member = static_cast<int>(GetProfileInt(kXySection, k.key, own.*k.member));
    for (const OwnBool& k : kOwnBools) own.*k.member = ReadProfileBool(kXySection, k.key, own.*k.member);
    // Repairs apply after reading: a stored width of 5 becomes 68, while 10 is kept.
    if (shared.gageRegionWidth < 10) shared.gageRegionWidth = 68;
    if (own.gageRegionHeight < 10) own.gageRegionHeight = 50;
}

// Writes shared ints, own ints, shared bools, own bools, colours, then fonts; kReadOnlyInts is
// never written.
void WriteXyProfile(const WaveProfile& shared, const XyOwnProfile& own) {
    for (const char* key : kSharedInts)
        if (const WaveProfileKey* k = FindWaveProfileKey(key)) WriteProfileInt(kXySection, key, shared.*k->intMember);
    for (const OwnInt& k : kOwnInts) WriteProfileInt(kXySection, k.key, own.*k.member);
    for (const char* key : kSharedBools)
        if (const WaveProfileKey* k = FindWaveProfileKey(key)) WriteProfileBool(kXySection, key, shared.*k->boolMember);
    for (const OwnBool& k : kOwnBools) WriteProfileBool(kXySection, k.key, own.*k.member);
    for (const char* key : kSharedColours)
        if (const WaveProfileKey* k = FindWaveProfileKey(key))
            WriteProfileColor(kXySection, key, shared.*k->colourMember);
    for (const char* key : kSharedFonts)
        if (const WaveProfileKey* k = FindWaveProfileKey(key))
            WriteProfileLogFont(kXySection, key, shared.*k->fontMember);
}
