// Values of the chunked family (code 9) read from the copied "LWBBWINF" information chunks
// through the bounded section walk of LwbbSections.h.
#include "header/WaveHeadInfo.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberFormat.h"
#include "header/HeaderFields.h"
#include "header/LwbbSections.h"

using namespace lm::header;

namespace {
// FindSectionInFirstBlock starts its walk this many bytes into the image, past the chunk's own
// head.
constexpr int kChunkHeadSize = 32;

struct UnitFactor {
    const char* word;
    double factor;
};
// Seconds per unit word. A month counts as 30 days (2592000) and a year as 365 days (31536000).
constexpr UnitFactor kUnitFactors[] = {
    {"sec", 1.0},         {"min", 60.0},          {"hour", 3600.0},      {"day", 86400.0},
    {"week", 604800.0},   {"month", 2592000.0},   {"year", 31536000.0},
};

// The factor of the 8-character unit word; 1 for any other word.
double UnitWordFactor(const BYTE* word) {
    // The 8 bytes are copied into a zeroed 9-byte buffer so the word ends in a NUL. Only the table
    // word's length is compared, case-insensitively, and the first match wins. Example: "HOUR    "
    // gives 3600, and "minutes " matches "min".
    char w[9] = {};
    std::memcpy(w, word, 8);
    for (const auto& u : kUnitFactors) {
        const std::size_t n = std::strlen(u.word);
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = std::tolower(static_cast<unsigned char>(w[i])) == u.word[i];
        if (same)
            return u.factor;
    }
    return 1.0;
}
} // namespace

// The stored count is clamped to the slot count. The first image whose first 8 bytes read LWBBWINF
// is returned, or null when none does.
const BYTE* CWaveHeadInfo::FirstLwbbInfo() const {
    const DWORD n = m_nLwbbInfoCount < kLwbbInfoSlots ? m_nLwbbInfoCount : kLwbbInfoSlots;
    for (DWORD i = 0; i < n; ++i)
        if (std::memcmp(m_LwbbInfo[i], "LWBBWINF", 8) == 0)
            return m_LwbbInfo[i];
    return nullptr;
}

// Scans every slot, not just the counted ones. The result is null when p lies in none of the
// images.
const BYTE* CWaveHeadInfo::LwbbInfoEnd(const BYTE* p) const {
    for (const auto& image : m_LwbbInfo)
        if (p >= image && p < image + kLwbbInfoSize)
            return image + kLwbbInfoSize;
    return nullptr;
}

const BYTE* CWaveHeadInfo::FindSection(const BYTE* first, const char* tag, int index, int subIndex) const {
    // Only our own chunk images are walked: their end bounds the walk.
    const BYTE* end = LwbbInfoEnd(first);
    return end ? FindLwbbSection(first, end, tag, index, subIndex) : nullptr;
}

const BYTE* CWaveHeadInfo::FindSectionInFirstBlock(const char* tag, int index, int subIndex) const {
    const BYTE* image = FirstLwbbInfo();
    return image ? FindSection(image + kChunkHeadSize, tag, index, subIndex) : nullptr;
}

const BYTE* CWaveHeadInfo::FindDataBlock(const BYTE* first, std::uint16_t blockId, const BYTE* areaStart,
                                         std::size_t areaSize, int startCount) const {
    return FindLwbbDataBlock(first, blockId, areaStart, areaSize, startCount);
}

// Payload bytes 2 to 12 hold a 16-bit mantissa, a signed power-of-ten byte and the 8-byte unit
// word. Example: 5, -3 and "min" give 0.005 * 60 = 0.3 s. A missing field gives 1.0.
double CWaveHeadInfo::GetRecordTimeSeconds(int i) const {
    const BYTE* s = FindSectionInFirstBlock("SXIIWFMN", i, 0);
    const BYTE* end = LwbbInfoEnd(s);
    const BYTE* p = LwbbPayloadField(s, end, 2, 11);
    if (!p)
        return 1.0;
    return GetLE16(p) * std::pow(10.0, static_cast<std::int8_t>(p[2])) * UnitWordFactor(p + 3);
}

// A ratio is computed only for code 9 outside function 1, and only when bit 0 is set in some
// channel or logic axis word.
int CWaveHeadInfo::GetRecordTimeRatio() const {
    if (m_nDataFormat != 9 || m_nFunction == 1)
        return 1;
    bool flagged = false;
    for (DWORD w : m_nLwbbChAxis)
        flagged = flagged || (w & 1);
    for (DWORD w : m_nLwbbLogicAxis)
        flagged = flagged || (w & 1);
    if (!flagged)
        return 1;
    const double base = GetRecordTimeSeconds(0);
    // Adding 0.5 before truncation rounds to the nearest integer. Example: 0.1 s and 1.0 s give
    // 10.5, so 10.
    const double r = base != 0.0 ? GetRecordTimeSeconds(1) / base + 0.5 : 0.0;
    // A zero or unusable record time gives ratio 1: callers divide by it.
    if (!std::isfinite(r) || r < 1.0 || r > 2147483647.0)
        return 1;
    return static_cast<int>(r);
}

CString CWaveHeadInfo::FormatSectionRateText(int i) const {
    const BYTE* s = FindSectionInFirstBlock("SXIIWFMN", i, 0);
    const BYTE* end = LwbbInfoEnd(s);
    // The unit word is at payload byte 5 and the mantissa and exponent at byte 13. Example: 1, -6
    // and "sec" give 1e-6 before formatting.
    const BYTE* unit = LwbbPayloadField(s, end, 5, 8);
    const BYTE* p = LwbbPayloadField(s, end, 13, 3);
    if (!p || !unit)
        return CString();
    const double v = GetLE16(p) * std::pow(10.0, static_cast<std::int8_t>(p[2])) * UnitWordFactor(unit);
    return FormatSiFixed(v, false, true, 4) + "s/S";
}

DWORD CWaveHeadInfo::GetSampleCountFromSection() const {
    const BYTE* s1 = FindSectionInFirstBlock("SXIIWFMN", 1, 0);
    const BYTE* s0 = FindSectionInFirstBlock("SXIIWFMN", 0, 0);
    const BYTE* a = LwbbPayloadField(s1, LwbbInfoEnd(s1), 117, 4);
    const BYTE* b = LwbbPayloadField(s0, LwbbInfoEnd(s0), 113, 4);
    if (!a || !b)
        return 0;
    // The end comes from section 1 and the start from section 0. Example: 1500 and 500 give 1000.
    // A zero end, or an end before the start, gives 0.
    const DWORD end = GetLE32(a), start = GetLE32(b);
    return (end == 0 || end < start) ? 0 : end - start;
}

bool CWaveHeadInfo::GetTriggerDateTime() {
    const BYTE* s = FindSectionInFirstBlock("SXIIWFMN", 0, 0);
    // Members change only after every check passes, so a false result leaves the previous trigger
    // time intact.
    if (!s || m_nFunction != 1 || GetFieldString(m_HeaderBlock0.data(), 40) != "CONT_ROUND")
        return false;
    const BYTE* p = LwbbPayloadField(s, LwbbInfoEnd(s), 73, 14);
    if (!p)
        return false;
    int v[7];
    for (int k = 0; k < 7; ++k) {
        const BYTE a = p[2 * k], b = p[2 * k + 1];
        if (!std::isdigit(a) || !std::isdigit(b))
            return false;
        v[k] = (a - '0') * 10 + (b - '0');
    }
    WaveDateTime dt;
    // The two-digit year pivots at 81: 80 becomes 2080 and 81 becomes 1981. The remaining pairs
    // are month, day, hour, minute and second; the seventh pair times 100 fills both fraction
    // fields.
    dt.year = v[0] < 81 ? 2000 + v[0] : 1900 + v[0];
    dt.month = v[1];
    dt.day = v[2];
    dt.hour = v[3];
    dt.minute = v[4];
    dt.second = v[5];
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.hour > 23 || dt.minute > 59 || dt.second > 59)
        return false;
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (dt.year % 4 == 0 && dt.year % 100 != 0) || dt.year % 400 == 0;
    // The table allows 29 days in February, and the leap test then rejects the 29th in other
    // years. 2000 passes because it is divisible by 400; 1900 fails.
    if (dt.day > kDays[dt.month - 1] || (dt.month == 2 && dt.day == 29 && !leap))
        return false;
    dt.valid = true;
    m_dtTrigger = dt;
    m_nTriggerFraction = m_nTriggerFraction2 = static_cast<DWORD>(v[6]) * 100;
    m_bTriggerTimeSet = 1;
    return true;
}

namespace {
// Children of a short parent, from byte 16, stepping by the rounded 16-bit length; at most
// `count` children, none beyond the parent.
template <typename Visit>
const BYTE* VisitChildren(const BYTE* parent, const BYTE* areaEnd, int count, Visit visit) {
    if (!parent || !areaEnd)
        return nullptr;
    const std::uint64_t extent = LwbbSectionLength(parent);
    std::uint64_t off = 16;
    for (int k = 0; k < count; ++k) {
        const BYTE* c = parent + off;
        // Each child needs 20 bytes inside both the parent's length and the image. A step of
        // 16-bit length 21 rounds up to 32, and a length of 0 ends the walk.
        if (off + 20 > extent || c + 20 > areaEnd)
            return nullptr;
        int verdict = visit(c); // 1 found, 0 go on, -1 stop
        if (verdict > 0)
            return c;
        if (verdict < 0)
            return nullptr;
        const std::uint64_t step = (static_cast<std::uint64_t>(GetLE16(c + 12)) + 15) & ~std::uint64_t{15};
        if (step == 0)
            return nullptr;
        off += step;
    }
    return nullptr;
}
} // namespace

const BYTE* CWaveHeadInfo::GetWaveSectionC(int i, int s) const {
    const BYTE* parent = FindSectionInFirstBlock("SXIIWFMN", i, 0);
    // Only the first two children are tried. The match is tag SXIIWEDT with byte 9 equal to s;
    // sections A and B then read 16-bit words at bytes 16 and 18, or 0 when no child matches.
    return VisitChildren(parent, LwbbInfoEnd(parent), 2, [s](const BYTE* c) {
        return (std::memcmp(c, "SXIIWEDT", 8) == 0 && c[9] == s) ? 1 : 0;
    });
}

int CWaveHeadInfo::GetWaveSectionA(int i, int s) const {
    const BYTE* c = GetWaveSectionC(i, s);
    return c ? GetLE16(c + 16) : 0;
}

int CWaveHeadInfo::GetWaveSectionB(int i, int s) const {
    const BYTE* c = GetWaveSectionC(i, s);
    return c ? GetLE16(c + 18) : 0;
}

const BYTE* CWaveHeadInfo::FindCalcSection(int n) const {
    const BYTE* parent = FindSectionInFirstBlock("SX__WCMN", 0, 0);
    // Up to 16 children are tried. The first child not tagged SXEEWCST stops the search, and byte
    // 8 selects calculation n.
    return VisitChildren(parent, LwbbInfoEnd(parent), 16, [n](const BYTE* c) {
        if (std::memcmp(c, "SXEEWCST", 8) != 0)
            return -1;
        return c[8] == n ? 1 : 0;
    });
}

// Calculation channels read payload 289 of their calculation section. Others read payload 49 of
// the SXACAWMN section, indexed by channel / 16 and channel % 16 (channel 37 gives 2, 5). Missing
// data gives 1.0.
double CWaveHeadInfo::GetSectionScaleA(int ch) const {
    if (ch >= 256) {
        const BYTE* s = FindCalcSection(ch - 256);
        return LwbbScaledValue(s, LwbbInfoEnd(s), 289, 1.0);
    }
    if (ch < 0)
        return 1.0;
    const BYTE* s = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
    return LwbbScaledValue(s, LwbbInfoEnd(s), 49, 1.0);
}

double CWaveHeadInfo::GetSectionScaleB(int ch) const {
    if (ch >= 256) {
        const BYTE* s = FindCalcSection(ch - 256);
        return LwbbScaledValue(s, LwbbInfoEnd(s), 294, 0.0);
    }
    if (ch < 0)
        return 0.0;
    const BYTE* s = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
    return LwbbScaledValue(s, LwbbInfoEnd(s), 54, 0.0);
}

// Calculation channels use 3200. Otherwise the section value at 265 is used when the section's
// signed length at byte 12 is at least 286, else field 41 of the channel block. A result of 0
// becomes 1600.
double CWaveHeadInfo::GetSectionCountsPerDiv(int ch) const {
    if (ch >= 256)
        return 3200.0;
    double v = 0.0;
    const BYTE* s = ch >= 0 ? FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15) : nullptr;
    if (s && static_cast<std::int16_t>(GetLE16(s + 12)) >= 286)
        v = LwbbScaledValue(s, LwbbInfoEnd(s), 265, 0.0);
    else
        v = FieldAtoi(ChBlock(ch), 41);
    return v == 0.0 ? 1600.0 : v;
}

DWORD CWaveHeadInfo::GetSectionBaseCode(int ch) const {
    if (ch >= 256 || ch < 0)
        return 32768;
    const BYTE* s = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
    // Both flag bytes 10 and 11 must be nonzero before the 16-bit base code at payload 259 is
    // read; every miss gives 32768.
    if (s && s[10] != 0 && s[11] != 0) {
        const BYTE* p = LwbbPayloadField(s, LwbbInfoEnd(s), 259, 2);
        if (p)
            return GetLE16(p);
    }
    return 32768;
}

std::int32_t CWaveHeadInfo::GetSectionChannelWord(int ch) const {
    if (ch < 0 || ch >= 256)
        return 0;
    const BYTE* s = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
    // The same length test as GetSectionCountsPerDiv guards the 32-bit word at payload 261, which
    // is reinterpreted as signed.
    if (s && static_cast<std::int16_t>(GetLE16(s + 12)) >= 286) {
        const BYTE* p = LwbbPayloadField(s, LwbbInfoEnd(s), 261, 4);
        if (p)
            return static_cast<std::int32_t>(GetLE32(p));
    }
    return 0;
}
