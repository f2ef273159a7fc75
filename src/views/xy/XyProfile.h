#pragma once
// The profile section "Xy": the X-Y view's settings. The keys it shares with the time-axis
// view live in the base's WaveProfile record (the base draws titles, graph names, comments
// and the remark font from it); the keys of its own live in XyOwnProfile. One reader and
// one writer walk the key list, so the two stay in step. User-interface thread.
#include "views/base/WaveProfileKeys.h"

inline constexpr const char* kXySection = "Xy";

struct XyOwnProfile {
    bool penChange = false;
    bool penChangeOffset = true;
    bool gageDualX = true;
    int gageMultiNumY = 4;
    int gageMultiNumX = 4;
    int gageTypeY = 1;
    int gageTypeX = 1;
    int gageMultiHeight = 30;
    int gageRegionHeight = 50;
};

// Every default of the section (system colours and the screen's density taken now).
void DefaultXyProfile(WaveProfile& shared, XyOwnProfile& own);
// Reads the section: an absent key takes its default; "GraphNamePos" falls back to the
// "Wave" section; the gauge regions below 10 take 68 and 50; the vertical gauge font is
// always vertical.
void ReadXyProfile(WaveProfile& shared, XyOwnProfile& own);
// Writes the section; "CsrLineType", "CsrLineStyle", "CsrLineWidth" and "TitleHeight" are
// read only and not written.
void WriteXyProfile(const WaveProfile& shared, const XyOwnProfile& own);
