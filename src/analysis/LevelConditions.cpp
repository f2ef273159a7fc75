/*
 * Reads and writes the Level page's conditions in the profile section through one text per
 * channel. When that text is missing or unreadable, it falls back to older entries that hold one
 * field per key. Numbers go through to_chars and from_chars, so they use '.' regardless of locale.
 * Parsing reads every field into locals first and only then fills the condition, so a failed parse
 * leaves it as it was for the fallback.
 */
#include "analysis/LevelConditions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Profile.h"

namespace {
constexpr const char* kSection = "SrchDlg";

// Skips spaces and reads a decimal integer; on failure p stays put.
bool ReadInt(const char*& p, long long& v) {
    while (*p == ' ') ++p;
    const char* end = p + std::strlen(p);
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc())
        return false;
    p = r.ptr;
    return true;
}
bool Expect(const char*& p, char c) {
    if (*p != c)
        return false;
    ++p;
    return true;
}
CString Key(const char* fmt, int n) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, n);
    return b;
}
// The older keys kept their numbers as texts read with atof: '.' here too.
double TextNumber(const CString& s) {
    const char* p = s.GetString();
    double v = 0;
    return analysis::ReadNumber(p, v) ? v : 0.0;
}
} // namespace

namespace analysis {
CString FormatFixed6(double v) {
    char b[512];
    // The last byte is kept out of the output range so the terminating zero always fits.
    const auto r = std::to_chars(b, b + sizeof b - 1, v, std::chars_format::fixed, 6);
    *r.ptr = 0;
    return b;
}
bool ReadNumber(const char*& p, double& v) {
    while (*p == ' ') ++p;
    const char* q = p;
    // from_chars accepts a '-' but not a '+', so a leading '+' is stepped over here.
    if (*q == '+')
        ++q;
    const char* end = q + std::strlen(q);
    const auto r = std::from_chars(q, end, v);
    if (r.ec != std::errc())
        return false;
    p = r.ptr;
    return true;
}
} // namespace analysis

CLevelConditions::CLevelConditions() { Reset(); }

void CLevelConditions::Reset() {
    auto clear = [](auto& arr) {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            // Each record goes back to its defaults; channel becomes the index and pattern becomes
            // 0, not the struct's default of 1.
            arr[i] = SearchCondition{};
            arr[i].channel = static_cast<std::uint32_t>(i);
            arr[i].pattern = 0;
        }
    };
    clear(analog);
    clear(pulse);
    clear(logic);
}

bool CLevelConditions::HasEnabled() const {
    for (const auto& c : analog) if (c.enabled) return true;
    for (const auto& c : pulse) if (c.enabled) return true;
    for (const auto& c : logic) if (c.enabled) return true;
    return false;
}

CString CLevelConditions::FormatChannelSetting(const SearchCondition& c) {
    char b[64];
    // Example: enabled, method 2, filter 100, level 1.5, upper 2 and lower -1 give
    // 1,2,100,1.500000,2.000000.-1.000000. Upper always carries its own decimal point, so the
    // number reader stops at the second dot, which the parser then takes as the separator.
    std::snprintf(b, sizeof b, "%d,%d,%u,", c.enabled ? 1 : 0, c.method, c.filter);
    CString s = b;
    s += analysis::FormatFixed6(c.level);
    s += ',';
    s += analysis::FormatFixed6(c.upper);
    s += '.';
    s += analysis::FormatFixed6(c.lower);
    return s;
}

bool CLevelConditions::ParseChannelSetting(const char* text, SearchCondition& c) {
    if (!text)
        return false;
    const char* p = text;
    long long en = 0, method = 0, filter = 0;
    double level = 0, upper = 0, lower = 0;
    if (!ReadInt(p, en) || !Expect(p, ',') || !ReadInt(p, method) || !Expect(p, ',') || !ReadInt(p, filter) ||
        !Expect(p, ',') || !analysis::ReadNumber(p, level) || !Expect(p, ',') || !analysis::ReadNumber(p, upper) ||
        !Expect(p, '.') || !analysis::ReadNumber(p, lower))
        return false;
    c.enabled = en != 0;
    c.method = static_cast<int>(method);
    // The filter is clamped to 0..2^32-1, so -5 reads as 0.
    c.filter = filter < 0 ? 0u : filter > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(filter);
    c.level = level;
    c.upper = upper;
    c.lower = lower;
    return true;
}

CString CLevelConditions::FormatLogicSetting(const SearchCondition& c) {
    char b[32];
    std::snprintf(b, sizeof b, "%d,%d", c.enabled ? 1 : 0, c.pattern);
    return b;
}

bool CLevelConditions::ParseLogicSetting(const char* text, SearchCondition& c) {
    if (!text)
        return false;
    const char* p = text;
    long long en = 0, pattern = 0;
    if (!ReadInt(p, en) || !Expect(p, ',') || !ReadInt(p, pattern))
        return false;
    c.enabled = en != 0;
    // The pattern is kept as read, with no check for 0 or 1.
    c.pattern = static_cast<int>(pattern);
    return true;
}

void CLevelConditions::LoadProfile() {
    andOr = static_cast<int>(GetProfileInt(kSection, "LevelAndOr", 0));
    auto loadChannels = [](auto& arr, const char* newKey, const char* old) {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            SearchCondition& c = arr[i];
            const int n = static_cast<int>(i);
            // New keys are numbered from 1, so index 0 reads AnalogSetting1. An absent key gives
            // an empty text, which fails the parse and falls through to the older keys.
            const CString text = GetProfileString(kSection, Key(newKey, n + 1), "");
            if (ParseChannelSetting(text, c))
                continue;
            const CString o = old;
            // Older keys are numbered from 0 (Ana plus Enable0 for index 0) and hold one field
            // each.
            c.enabled = GetProfileInt(kSection, Key((o + "Enable%d").GetString(), n), 0) != 0;
            c.method = static_cast<int>(GetProfileInt(kSection, Key((o + "Method%d").GetString(), n), 0));
            c.filter = GetProfileInt(kSection, Key((o + "Filter%d").GetString(), n), 0);
            c.level = TextNumber(GetProfileString(kSection, Key((o + "Level%d").GetString(), n), "0"));
            c.upper = TextNumber(GetProfileString(kSection, Key((o + "Upper%d").GetString(), n), "0"));
            c.lower = TextNumber(GetProfileString(kSection, Key((o + "Lower%d").GetString(), n), "0"));
        }
    };
    loadChannels(analog, "AnalogSetting%d", "Ana");
    loadChannels(pulse, "PulseSetting%d", "Pls");
    for (std::size_t i = 0; i < logic.size(); ++i) {
        SearchCondition& c = logic[i];
        const int n = static_cast<int>(i);
        // Logic conditions have no filter field, so it is reset on every load.
        c.filter = 0;  // not stored
        if (ParseLogicSetting(GetProfileString(kSection, Key("LogicSetting%d", n + 1), ""), c))
            continue;
        c.enabled = GetProfileInt(kSection, Key("LogEnable%d", n), 0) != 0;
        c.pattern = static_cast<int>(GetProfileInt(kSection, Key("LogPattern%d", n), 0));
    }
}

void CLevelConditions::SaveProfile() const {
    // Only the new single-text keys are written; once present they are parsed first on load, so
    // the older keys are no longer consulted.
    WriteProfileInt(kSection, "LevelAndOr", andOr);
    for (std::size_t i = 0; i < analog.size(); ++i)
        WriteProfileString(kSection, Key("AnalogSetting%d", static_cast<int>(i) + 1), FormatChannelSetting(analog[i]));
    for (std::size_t i = 0; i < pulse.size(); ++i)
        WriteProfileString(kSection, Key("PulseSetting%d", static_cast<int>(i) + 1), FormatChannelSetting(pulse[i]));
    for (std::size_t i = 0; i < logic.size(); ++i)
        WriteProfileString(kSection, Key("LogicSetting%d", static_cast<int>(i) + 1), FormatLogicSetting(logic[i]));
}
