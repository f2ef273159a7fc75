#pragma once
// The Level page's conditions: one SearchCondition per analog channel (288), pulse
// channel (16) and logic bit (512), the AND/OR choice, and their keys in the profile
// section "SrchDlg". Numbers in the stored texts always use '.' (',' and '.' separate the
// fields), whatever the locale, so that a profile moves between machines.
#include <array>

#include "analysis/SearchCondition.h"
#include "platform/base/CString.h"

class CLevelConditions {
public:
    CLevelConditions();

    std::array<SearchCondition, 288> analog;
    std::array<SearchCondition, 16> pulse;
    std::array<SearchCondition, 512> logic;
    int andOr = 0;  // 0 OR, 1 AND

    // "Re&set": every condition cleared, channel numbers kept.
    void Reset();
    bool HasEnabled() const;

    void LoadProfile();
    void SaveProfile() const;

    // "%d,%d,%d,%f,%f.%f": enabled, method, filter, level, upper, lower (upper and lower
    // joined by a dot).
    static CString FormatChannelSetting(const SearchCondition& c);
    // False (c untouched) unless all six fields are read.
    static bool ParseChannelSetting(const char* text, SearchCondition& c);
    static CString FormatLogicSetting(const SearchCondition& c);
    static bool ParseLogicSetting(const char* text, SearchCondition& c);
};

namespace analysis {
// A decimal number with '.' whatever the locale, as "%f" writes it (6 decimals).
CString FormatFixed6(double v);
// Reads a decimal number with '.' at *p and moves p past it; false when there is none.
bool ReadNumber(const char*& p, double& v);
} // namespace analysis
