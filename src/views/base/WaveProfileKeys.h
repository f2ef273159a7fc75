#pragma once
// The profile section "Wave": every value the time-axis view keeps there, in one record, and
// the one table of keys, stored types and defaults that both the writer (after every style
// change) and the reader (when a view is built) walk. The table's order is the order of
// writing: integers, then booleans, then colours, then fonts. The base view's annotation,
// colour and cursor members live in this record too, so one write stores all of them.
// Pure data and profile calls; user-interface thread (the profile store locks itself).
#include <vector>

#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"

inline constexpr const char* kWaveSection = "Wave";

struct WaveProfile {
    // integers
    int timeHeight = 30;
    int timeMag = 0;
    int timeType = 1;
    int timeNotation = 2;
    int timeNotationBackup = -1;
    int chMarkerType = 0;
    int chMarkerRegionWidth = 49;
    int voltMag = 6;
    int gridType = 15;
    int gridAuxLineType = 0;
    int remark = 1;
    int remarkRegionWidth = 120;
    int remarkType = 0;
    int gageType = 1;
    int gageDrawInfo = 15;
    int gageMultiNum = 4;
    int gageMultiWidth = 30;
    int gageNumStyle = 0;
    int gageRegionWidth = 68;
    int commentStyle = 12;
    int commentFormat = 0x825;
    int commentDrawKind = 0;
    int commentDrawLineWidth = 1;
    int commentEllipseFill = 0;
    int commentRectFill = 0;
    int commentRectCorner = 0;
    int commentArrowDir = 0;
    int commentArrowSide = 0;
    int commentStarVertex = 5;
    int commentStarDeflate = 60;
    int commentHexRotate = 0;
    int commentCrossDeflate = 50;
    int graphNamePos = 0;
    int titleHeight = 24;
    int csrLineStyle = 0;
    int csrLineWidth = 1;
    int csrLineType = 1;
    // booleans (stored as 0/1)
    bool time = true;
    bool timeMilliSec = false;
    bool chMarker = true;
    bool chMarkerAnalog = true;
    bool chMarkerPulse = true;
    bool chMarkerLogic = true;
    bool title = true;
    bool titleBorder = true;
    bool titleTransparent = true;
    bool titleAddSub = false;
    bool waveStatus = true;
    bool showTimeScrollBar = true;
    bool zoomMode = false;
    bool showSubTitle = true;
    bool graphName = true;
    bool graphNameBorder = true;
    bool graphNameTransparent = true;
    bool gageZeroPosY = false;
    bool gageNumUnit = false;
    bool enableWaveToolTip = false;
    bool trigMarker = true;
    bool saveMarker = true;
    bool eventMark = true;
    // colours
    COLORREF waveBkgColor = 0;
    COLORREF wndBkgColor = 0;
    COLORREF timeTextColor = 0;
    COLORREF gridAuxLineColor = 0;
    COLORREF gridEmpLineColor = 0;
    COLORREF gridDotColor = 0;
    COLORREF remarkTextColor = 0;
    COLORREF abCsrLineColor = 0;
    COLORREF referLineColor = 0;
    COLORREF titleTextColor = 0;
    COLORREF titleBkgColor = 0;
    COLORREF titleBorderColor1 = 0;
    COLORREF titleBorderColor2 = 0;
    COLORREF gageTextColor = 0;
    COLORREF gageLineColor = 0;
    COLORREF commentTextColor = 0;
    COLORREF commentBkgColor = 0;
    COLORREF commentBorderColor1 = 0;
    COLORREF commentBorderColor2 = 0;
    COLORREF commentDrawColor = 0;
    COLORREF chMarkerTextColor = 0;
    COLORREF chMarkerBorderColor = 0;
    COLORREF csrRangeColor = 0;
    COLORREF saveRangeColor = 0;
    COLORREF graphNameTextColor = 0;
    COLORREF graphNameBkgColor = 0;
    COLORREF graphNameBorderColor1 = 0;
    COLORREF graphNameBorderColor2 = 0;
    // fonts (60-byte records)
    LOGFONT timeFont;
    LOGFONT chMarkerFont;
    LOGFONT gageFont;
    LOGFONT gageVertFont;
    LOGFONT titleFont;
    LOGFONT remarkFont;
    LOGFONT commentFont;
    LOGFONT graphNameFont;
};

enum class WaveKeyType { Int, Bool, Colour, Font };

// One key of the section. A colour default is either a fixed colour or, with sysColour >= 0,
// the system colour of that index when the defaults are made; a font default is a point
// size, weight 700, with an escapement.
struct WaveProfileKey {
    const char* key;
    WaveKeyType type;
    int WaveProfile::* intMember = nullptr;
    bool WaveProfile::* boolMember = nullptr;
    COLORREF WaveProfile::* colourMember = nullptr;
    LOGFONT WaveProfile::* fontMember = nullptr;
    int defaultInt = 0;         // Int and Bool
    COLORREF defaultColour = 0; // Colour, when sysColour < 0
    int sysColour = -1;
    int fontPoints = 0;         // Font
    int fontEscapement = 0;
};

// The 96 keys in the order of writing. Keep in step with the members of WaveProfile.
const std::vector<WaveProfileKey>& WaveProfileKeys();
// Looks a key up by name; null when the section has no such key.
const WaveProfileKey* FindWaveProfileKey(const char* key);

// The record with every default of the table (system colours and the desktop's density
// taken now).
WaveProfile DefaultWaveProfile();
// Writes all 96 values, in table order: integers as integers, booleans as 0/1, colours as
// "%d %d %d", fonts as their 60 bytes.
void WriteWaveProfile(const WaveProfile& values);
// Reads every key into the record; an absent or unreadable key takes the table's default.
// The values are taken as stored: the view applies its own corrections afterwards.
void ReadWaveProfile(WaveProfile& values);
// The largest font height or width (pixels, either sign) the reader takes; a font beyond
// it takes its default.
inline constexpr int kMaxProfileFontHeight = 1000;
