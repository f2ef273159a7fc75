/*
 * Builds, once, the table that ties each key of the "Wave" profile section to a WaveProfile member
 * through a member pointer, with its stored type and default. The same table then drives the three
 * whole-record operations: making the defaults, writing and reading. Each key sets only the member
 * pointer of its own type, and every walk switches on that type before dereferencing, so the other
 * pointers, left null, are never touched. System-colour and font defaults are worked out at each
 * call, not when the table is built.
 */
#include "views/base/WaveProfileKeys.h"

#include <cstring>

#include "common/FontColorFunctions.h"
#include "common/ProfileValues.h"
#include "common/controls/WindowFunctions.h"
#include "platform/base/Profile.h"
#include "platform/gdi/SysColor.h"

namespace {

// Each helper fills only the fields its type uses; the rest keep the initialisers of
// WaveProfileKey.
WaveProfileKey IntKey(const char* key, int WaveProfile::* member, int def) {
    WaveProfileKey k{key, WaveKeyType::Int};
    k.intMember = member;
    k.defaultInt = def;
    return k;
}

WaveProfileKey BoolKey(const char* key, bool WaveProfile::* member, bool def) {
    WaveProfileKey k{key, WaveKeyType::Bool};
    k.boolMember = member;
    k.defaultInt = def ? 1 : 0;
    return k;
}

WaveProfileKey ColourKey(const char* key, COLORREF WaveProfile::* member, COLORREF def) {
    WaveProfileKey k{key, WaveKeyType::Colour};
    k.colourMember = member;
    k.defaultColour = def;
    return k;
}

// defaultColour stays 0 and goes unused, because a sysColour of 0 or more makes DefaultColour ask
// the system instead.
WaveProfileKey SysColourKey(const char* key, COLORREF WaveProfile::* member, int sysIndex) {
    WaveProfileKey k{key, WaveKeyType::Colour};
    k.colourMember = member;
    k.sysColour = sysIndex;
    return k;
}

// Escapement is in tenths of a degree, as LOGFONT takes it, so GageVertFont's 900 turns its text
// by 90 degrees.
WaveProfileKey FontKey(const char* key, LOGFONT WaveProfile::* member, int points,
                       int escapement = 0) {
    WaveProfileKey k{key, WaveKeyType::Font};
    k.fontMember = member;
    k.fontPoints = points;
    k.fontEscapement = escapement;
    return k;
}

// System colour indexes the defaults refer to.
constexpr int kWindow = 5;
constexpr int kWindowText = 8;
constexpr int kBtnFace = 15;
constexpr int kBtnShadow = 16;
constexpr int kHilight3D = 20;
constexpr int kDkShadow3D = 21;

// The table holds 96 entries: 37 integers, 23 booleans, 28 colours and 8 fonts, in the order of
// writing. Each integer and boolean default here matches the initialiser of its WaveProfile
// member.
std::vector<WaveProfileKey> BuildTable() {
    using W = WaveProfile;
    return {
        // integers
        IntKey("TimeHeight", &W::timeHeight, 30),
        IntKey("TimeMag", &W::timeMag, 0), // written only; every view starts at its own zoom
        IntKey("TimeType", &W::timeType, 1),
        IntKey("TimeNotation", &W::timeNotation, 2),
        IntKey("TimeNotationBackup", &W::timeNotationBackup, -1),
        IntKey("ChMarkerType", &W::chMarkerType, 0),
        IntKey("ChMarkerRegionWidth", &W::chMarkerRegionWidth, 49),
        IntKey("VoltMag", &W::voltMag, 6), // written only, like TimeMag
        IntKey("GridType", &W::gridType, 15),
        IntKey("GridAuxLineType", &W::gridAuxLineType, 0),
        IntKey("Remark", &W::remark, 1),
        IntKey("RemarkRegionWidth", &W::remarkRegionWidth, 120),
        IntKey("RemarkType", &W::remarkType, 0),
        IntKey("GageType", &W::gageType, 1),
        IntKey("GageDrawInfo", &W::gageDrawInfo, 15),
        IntKey("GageMultiNum", &W::gageMultiNum, 4),
        IntKey("GageMultiWidth", &W::gageMultiWidth, 30),
        IntKey("GageNumStyle", &W::gageNumStyle, 0),
        IntKey("GageRegionWidth", &W::gageRegionWidth, 68),
        IntKey("CommentStyle", &W::commentStyle, 12),
        IntKey("CommentFormat", &W::commentFormat, 0x825),
        IntKey("CommentDrawKind", &W::commentDrawKind, 0),
        IntKey("CommentDrawLineWidth", &W::commentDrawLineWidth, 1),
        IntKey("CommentEllipseFill", &W::commentEllipseFill, 0),
        IntKey("CommentRectFill", &W::commentRectFill, 0),
        IntKey("CommentRectCorner", &W::commentRectCorner, 0),
        IntKey("CommentArrowDir", &W::commentArrowDir, 0),
        IntKey("CommentArrowSide", &W::commentArrowSide, 0),
        IntKey("CommentStarVertex", &W::commentStarVertex, 5),
        IntKey("CommentStarDeflate", &W::commentStarDeflate, 60),
        IntKey("CommentHexRotate", &W::commentHexRotate, 0),
        IntKey("CommentCrossDeflate", &W::commentCrossDeflate, 50),
        IntKey("GraphNamePos", &W::graphNamePos, 0),
        IntKey("TitleHeight", &W::titleHeight, 24),
        IntKey("CsrLineStyle", &W::csrLineStyle, 0),
        IntKey("CsrLineWidth", &W::csrLineWidth, 1),
        IntKey("CsrLineType", &W::csrLineType, 1),
        // booleans
        BoolKey("Time", &W::time, true),
        BoolKey("TimeMilliSec", &W::timeMilliSec, false),
        BoolKey("ChMarker", &W::chMarker, true),
        BoolKey("ChMarkerAnalog", &W::chMarkerAnalog, true),
        BoolKey("ChMarkerPulse", &W::chMarkerPulse, true),
        BoolKey("ChMarkerLogic", &W::chMarkerLogic, true),
        BoolKey("Title", &W::title, true),
        BoolKey("TitleBorder", &W::titleBorder, true),
        BoolKey("TitleTransparent", &W::titleTransparent, true),
        BoolKey("TitleAddSub", &W::titleAddSub, false),
        BoolKey("WaveStatus", &W::waveStatus, true),
        BoolKey("ShowTimeScrollBar", &W::showTimeScrollBar, true),
        BoolKey("ZoomMode", &W::zoomMode, false),
        BoolKey("ShowSubTitle", &W::showSubTitle, true),
        BoolKey("GraphName", &W::graphName, true),
        BoolKey("GraphNameBorder", &W::graphNameBorder, true),
        BoolKey("GraphNameTransparent", &W::graphNameTransparent, true),
        BoolKey("GageZeroPosY", &W::gageZeroPosY, false),
        BoolKey("GageNumUnit", &W::gageNumUnit, false),
        BoolKey("EnableWaveToolTip", &W::enableWaveToolTip, false),
        BoolKey("TrigMarker", &W::trigMarker, true),
        BoolKey("SaveMarker", &W::saveMarker, true),
        BoolKey("EventMark", &W::eventMark, true),
        // colours
        ColourKey("WaveBkgColor", &W::waveBkgColor, RGB(0, 0, 0)),
        SysColourKey("WndBkgColor", &W::wndBkgColor, kBtnFace),
        SysColourKey("TimeTextColor", &W::timeTextColor, kWindowText),
        ColourKey("GridAuxLineColor", &W::gridAuxLineColor, RGB(192, 192, 192)),
        ColourKey("GridEmpLineColor", &W::gridEmpLineColor, RGB(192, 192, 192)),
        ColourKey("GridDotColor", &W::gridDotColor, RGB(192, 192, 192)),
        SysColourKey("RemarkTextColor", &W::remarkTextColor, kWindowText),
        ColourKey("ABCsrLineColor", &W::abCsrLineColor, RGB(255, 255, 0)),
        ColourKey("ReferLineColor", &W::referLineColor, RGB(255, 255, 0)),
        SysColourKey("TitleTextColor", &W::titleTextColor, kWindowText),
        SysColourKey("TitleBkgColor", &W::titleBkgColor, kWindow),
        SysColourKey("TitleBorderColor1", &W::titleBorderColor1, kHilight3D),
        SysColourKey("TitleBorderColor2", &W::titleBorderColor2, kDkShadow3D),
        SysColourKey("GageTextColor", &W::gageTextColor, kWindowText),
        SysColourKey("GageLineColor", &W::gageLineColor, kWindowText),
        SysColourKey("CommentTextColor", &W::commentTextColor, kWindowText),
        SysColourKey("CommentBkgColor", &W::commentBkgColor, kWindow),
        SysColourKey("CommentBorderColor1", &W::commentBorderColor1, kBtnShadow),
        SysColourKey("CommentBorderColor2", &W::commentBorderColor2, kHilight3D),
        SysColourKey("CommentDrawColor", &W::commentDrawColor, kWindow),
        SysColourKey("ChMarkerTextColor", &W::chMarkerTextColor, kWindowText),
        SysColourKey("ChMarkerBorderColor", &W::chMarkerBorderColor, kWindowText),
        ColourKey("CsrRangeColor", &W::csrRangeColor, RGB(0, 255, 0)),
        ColourKey("SaveRangeColor", &W::saveRangeColor, RGB(0, 0, 255)),
        ColourKey("GraphNameTextColor", &W::graphNameTextColor, RGB(255, 255, 255)),
        ColourKey("GraphNameBkgColor", &W::graphNameBkgColor, RGB(0, 0, 0)),
        SysColourKey("GraphNameBorderColor1", &W::graphNameBorderColor1, kHilight3D),
        SysColourKey("GraphNameBorderColor2", &W::graphNameBorderColor2, kHilight3D),
        // fonts
        FontKey("TimeFont", &W::timeFont, 10),
        FontKey("ChMarkerFont", &W::chMarkerFont, 9),
        FontKey("GageFont", &W::gageFont, 9),
        FontKey("GageVertFont", &W::gageVertFont, 11, 900),
        FontKey("TitleFont", &W::titleFont, 11),
        FontKey("RemarkFont", &W::remarkFont, 9),
        FontKey("CommentFont", &W::commentFont, 11),
        FontKey("GraphNameFont", &W::graphNameFont, 9),
    };
}

COLORREF DefaultColour(const WaveProfileKey& k) {
    // A negative sysColour means a fixed default; otherwise the colour is looked up at this
    // moment, so defaults made or read later follow the current system colours.
    return k.sysColour >= 0 ? GetSysColor(k.sysColour) : k.defaultColour;
}

LOGFONT DefaultFont(const WaveProfileKey& k, int dpi) {
    LOGFONT font;
    // The font is bold, with the key's point size turned into pixels for the given density; the
    // escapement is the only field set after InitLogFont.
    InitLogFont(&font, PointsToPixels(k.fontPoints, dpi), FW_BOLD);
    font.lfEscapement = k.fontEscapement;
    return font;
}

} // namespace

const std::vector<WaveProfileKey>& WaveProfileKeys() {
    // The table is built on first use, and the language makes that happen only once even with
    // concurrent callers. The vector is never changed afterwards, so pointers into it stay valid
    // for the program's life.
    static const std::vector<WaveProfileKey> table = BuildTable();
    return table;
}

const WaveProfileKey* FindWaveProfileKey(const char* key) {
    // A linear, case-sensitive walk over the table in which the first match wins; key must be a
    // NUL-terminated string.
    for (const WaveProfileKey& k : WaveProfileKeys())
        if (std::strcmp(k.key, key) == 0) return &k;
    return nullptr;
}

WaveProfile DefaultWaveProfile() {
    // The table's values replace the in-class initialisers, and only the table gives the font
    // members a value.
    WaveProfile values;
    // The density is read once and shared by all eight font defaults.
    const int dpi = GetDesktopDeviceCaps();
    for (const WaveProfileKey& k : WaveProfileKeys()) {
        switch (k.type) {
        case WaveKeyType::Int: values.*k.intMember = k.defaultInt; break;
        case WaveKeyType::Bool: values.*k.boolMember = k.defaultInt != 0; break;
        case WaveKeyType::Colour: values.*k.colourMember = DefaultColour(k); break;
        case WaveKeyType::Font: values.*k.fontMember = DefaultFont(k, dpi); break;
        }
    }
    return values;
}

void WriteWaveProfile(const WaveProfile& values) {
    for (const WaveProfileKey& k : WaveProfileKeys()) {
        switch (k.type) {
        // Every value is written under its key in table order, whatever its state.
        case WaveKeyType::Int: WriteProfileInt(kWaveSection, k.key, values.*k.intMember); break;
        case WaveKeyType::Bool: WriteProfileBool(kWaveSection, k.key, values.*k.boolMember); break;
        case WaveKeyType::Colour:
            WriteProfileColor(kWaveSection, k.key, values.*k.colourMember);
            break;
        case WaveKeyType::Font:
            WriteProfileLogFont(kWaveSection, k.key, values.*k.fontMember);
            break;
        }
    }
}

// Every member is overwritten: a key absent from the profile takes the table default as computed
// during this call.
void ReadWaveProfile(WaveProfile& values) {
    const int dpi = GetDesktopDeviceCaps();
    for (const WaveProfileKey& k : WaveProfileKeys()) {
        switch (k.type) {
        case WaveKeyType::Int:
            values.*k.intMember = static_cast<int>(GetProfileInt(kWaveSection, k.key, k.defaultInt));
            break;
        case WaveKeyType::Bool:
            values.*k.boolMember = ReadProfileBool(kWaveSection, k.key, k.defaultInt != 0);
            break;
        case WaveKeyType::Colour:
            values.*k.colourMember = ReadProfileColor(kWaveSection, k.key, DefaultColour(k));
            break;
        case WaveKeyType::Font: {
            // The record starts as the default, and the member keeps that unless
            // ReadProfileLogFont replaces it.
            LOGFONT font = DefaultFont(k, dpi);
            ReadProfileLogFont(kWaveSection, k.key, font);
            // A size no font dialog makes (a damaged profile) would stall every text drawn.
            if (font.lfHeight < -kMaxProfileFontHeight || font.lfHeight > kMaxProfileFontHeight ||
                font.lfWidth < 0 || font.lfWidth > kMaxProfileFontHeight)
                font = DefaultFont(k, dpi);
            // Terminating the face name keeps later string use of a damaged record inside the
            // array.
            font.lfFaceName[LF_FACESIZE - 1] = '\0';
            values.*k.fontMember = font;
            break;
        }
        }
    }
}
