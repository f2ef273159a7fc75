/*
 * Parses decimal, integer and SI-suffixed number texts over one shared scanner. ScanNumber
 * rewrites a number in the locale's form into the '.'-point form that std::from_chars reads, and
 * both ParseDouble and ParseSiValue go through it. ParseInt and ParseInt64 share ParseInteger,
 * which calls from_chars directly. The saturating helpers clamp to an end of the int or 64-bit
 * range instead of overflowing. No function keeps state; the locale decimal character is asked for
 * again on each parse.
 */
#include "common/NumberParse.h"

#include <climits>
#include <cstdint>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "common/LocaleFormats.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the longest number at p (sign, digits, decimal character, exponent) into `out`
// with '.' as the point and returns the characters taken; `out` is empty when none.
const char* ScanNumber(const char* p, char point, std::string& out) {
    out.clear();
    const char* q = p;
    bool negative = false;
    // A '+' is dropped and a '-' is kept to be put back in front at the end, because from_chars
    // refuses a leading '+'.
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    const char* digitsStart = q;
    while (IsDigit(*q))
        ++q;
    bool intDigits = q > digitsStart;
    std::string mantissa(digitsStart, q);
    bool fracDigits = false;
    // The decimal character counts only with a digit on one side: "5," gives "5." and ",5" gives
    // ".5", while a lone "," is no number and p is returned. With ',' as the point, "-1,5e-3"
    // becomes "-1.5e-3".
    if (*q == point && (intDigits || IsDigit(q[1]))) {
        ++q;
        mantissa += '.';
        const char* f = q;
        while (IsDigit(*q))
            mantissa += *q++;
        fracDigits = q > f;
    }
    if (!intDigits && !fracDigits)
        return p;
    // An exponent is taken only with a digit after its optional sign; otherwise q stays on the
    // 'e', so "2e" scans as "2" and leaves "e" unread. A '+' exponent sign is not copied.
    if ((*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDigit(*e)) {
            mantissa += 'e';
            if (q[1] == '-')
                mantissa += '-';
            q = e;
            while (IsDigit(*q))
                mantissa += *q++;
        }
    }
    out = negative ? "-" + mantissa : mantissa;
    return q;
}

template <typename T> bool ParseInteger(const char* text, T& value) {
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    const char* p = text;
    if (*p == '+')
        ++p; // from_chars takes '-' but not '+'
    // A '-' is accepted only as the very first character after the blanks, so "+-5" is refused;
    // from_chars reads the '-' itself.
    if (!IsDigit(*p) && !(*p == '-' && p == text && IsDigit(p[1])))
        return false;
    const char* end = p + std::strlen(p);
    T v{};
    auto [ptr, ec] = std::from_chars(p, end, v);
    // ptr != end refuses trailing characters such as "12 " or "12x", and an out-of-range value
    // reports an error code, so value is left untouched in both cases.
    if (ec != std::errc() || ptr != end || ptr == p)
        return false;
    value = v;
    return true;
}

} // namespace

bool ParseDouble(const char* text, double& value) {
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    std::string number;
    const char* end = ScanNumber(text, GetLocaleDecimalChar(), number);
    if (number.empty() || *end != '\0')
        return false;
    // A trailing 'e' without digits was left unread by the scanner and fails above.
    double v = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || ptr != number.data() + number.size())
        return false;
    value = v;
    return true;
}

bool ParseInt(const char* text, int& value) { return ParseInteger(text, value); }
bool ParseInt64(const char* text, std::int64_t& value) { return ParseInteger(text, value); }

std::int64_t AddSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum can overflow only when both operands share a sign, so b's sign tells which end:
    // INT64_MAX + 1 gives INT64_MAX.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

std::int64_t SubtractSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // a - b can pass the top only when b is negative, so b < 0 picks INT64_MAX and b > 0 picks
    // INT64_MIN.
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
}

int TruncateToIntSaturating(double v) {
    // NaN is the only value not equal to itself; the infinities are caught by the two comparisons
    // below. Truncation is toward zero, so -2.7 gives -2.
    if (!(v == v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

bool ParseInt64Saturating(const char* text, std::int64_t& value) {
    if (!text)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!IsDigit(*p))
        return false;
    // Accumulated towards the sign's end so that INT64_MIN itself is reachable.
    std::int64_t v = 0;
    for (; IsDigit(*p); ++p) {
        const int d = *p - '0';
        // The bound is tested before multiplying, and a clamped value stays clamped for every
        // later digit. For "-9223372036854775808", v is -922337203685477580 before the last digit
        // 8, equal to (INT64_MIN + 8) / 10, so v * 10 - 8 lands exactly on INT64_MIN.
        if (negative)
            v = v < (INT64_MIN + d) / 10 ? INT64_MIN : v * 10 - d;
        else
            v = v > (INT64_MAX - d) / 10 ? INT64_MAX : v * 10 + d;
    }
    value = v;
    return true;
}

bool IsNumericText(const char* text) {
    if (!text || !*text)
        return false;
    // No blanks are skipped and a leading decimal character does not count, so " 5" and ".5" give
    // false.
    if (IsDigit(text[0]))
        return true;
    return (text[0] == '+' || text[0] == '-') && IsDigit(text[1]);
}

double ParseSiValue(const char* text) {
    if (!text)
        return 0.0;
    const char point = GetLocaleDecimalChar();
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    std::string number;
    ScanNumber(p, point, number);
    double v = 0.0;
    if (!number.empty()) {
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
        if (ec != std::errc())
            v = 0.0;
    }
    // The suffix search starts at the text's first character and skips everything that can be part
    // of a number; the first other character decides. An unknown character returns the value
    // unscaled, so "1.5mV" gives 0.0015 but "1.5Vm" gives 1.5. The letters are case-sensitive: 'M'
    // is 1e6 and 'm' is 1e-3.
    for (const char* q = text; *q; ++q) {
        char c = *q;
        if (IsDigit(c) || c == '+' || c == '-' || c == ' ' || c == 'e' || c == 'E' || c == point)
            continue;
        switch (c) {
        case 'G': return v * 1e9;
        case 'M': return v * 1e6;
        case 'k': return v * 1e3;
        case 'm': return v * 1e-3;
        case 'u': return v * 1e-6;
        default: return v;
        }
    }
    return v;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // A non-hex character gives the same 0 as '0', so a caller cannot tell the two apart.
    return 0;
}

void SplitLong(std::int32_t value, std::int16_t& high, std::int16_t& low) {
    // Each half keeps its bit pattern as a signed 16-bit value: 0x0001FFFF gives high 1 and low
    // -1.
    high = static_cast<std::int16_t>(value >> 16);
    low = static_cast<std::int16_t>(value & 0xFFFF);
}
