/*
 * Turns texts that hold unit escapes into the codes the headers store, and splits a number into a
 * decimal mantissa and exponent. ConvertUnitToWide looks for escapes in UTF-16 units.
 * EncodeUnitChars looks for them in the raw multibyte characters, and its output depends on the
 * record's family code. Both look escapes up through FindUnitEscape, one pair of characters at a
 * time.
 */
#include "formats/UnitTextEncoding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "header/UnitEscapes.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MbcsText.h"

using lm::header::FindUnitEscape;
using lm::header::UnitEscape;

namespace {
// The escape that starts at text[i], or null (also for an escape character at the end).
const UnitEscape* EscapeAt(const CString& text, int i) {
    // An escape needs a second character; for example, with a length of 3, i = 2 gives null.
    if (i + 1 >= text.GetLength()) return nullptr;
    return FindUnitEscape(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
}
} // namespace

namespace unittext {

std::vector<std::uint16_t> ConvertUnitToWide(const CString& text, std::size_t maxUnits) {
    // Decode first: '^' and '~' are also trail bytes of double-byte characters.
    std::vector<std::uint16_t> wide = MbcsToUtf16(text);
    if (wide.size() > maxUnits) wide.resize(maxUnits);
    const std::size_t n = wide.size();
    std::vector<std::uint16_t> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Escapes are turned only when the cut text is shorter than 260 units.
        const UnitEscape* e = n < 260 && i + 1 < n ? FindUnitEscape(wide[i], wide[i + 1]) : nullptr;
        if (e) {
            out.push_back(e->wide);
            ++i;
            continue;
        }
        out.push_back(wide[i]);
    }
    return out;
}

bool SplitDecimalExponent(double value, int digits, std::int32_t& mantissa, int& exponent) {
    if (!std::isfinite(value) || digits < 1 || digits > 9) return false;
    char buf[64];
    // Scientific notation with digits - 1 fractional digits: 1200 with 3 digits gives "1.20e+03".
    // The byte kept back from the buffer holds the NUL written next.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, digits - 1);
    *res.ptr = 0;
    std::int64_t m = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = 10 * m + (*p - '0');
    const int e10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // Continuing the example, the mantissa is 120 and the exponent is 3 - 2 = 1; the loop then
    // strips the zero, leaving 12 and 2.
    int e = e10 - (digits - 1);
    if (m != 0)
        while (m % 10 == 0) {
            m /= 10;
            ++e;
        }
    if (e < -128 || e > 127) return false;
    mantissa = static_cast<std::int32_t>(value < 0 ? -m : m);
    exponent = e;
    return true;
}

} // namespace unittext

void CWaveHeadInfo::EncodeUnitChars(const CString& text, BYTE* out, int size) const {
    if (!out || size <= 0) return;
    const int n = text.GetLength();
    // A text as long as the buffer or longer is stored as an empty text rather than a cut one.
    if (n >= size) {
        out[0] = 0;
        return;
    }
    int w = 0;
    for (int i = 0; i < n && w < size; ++i) {
        const UnitEscape* e = EscapeAt(text, i);
        if (e && e->code >= 0) {
            // An escape whose mark is 'u' writes 20 in family 14 and its table code otherwise.
            // Escapes with a negative code fall through and are copied as plain characters.
            out[w++] = static_cast<BYTE>(e->mark == 'u' && m_nDataFormat == 14 ? 20 : e->code);
            ++i;
            continue;
        }
        out[w++] = static_cast<BYTE>(text[i]);
    }
}
