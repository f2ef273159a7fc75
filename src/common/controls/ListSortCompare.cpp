/*
 * Compares two list-cell texts for the column sort, either as text or as the number at their
 * start, optionally scaled by an SI prefix. NumberLength finds the extent of a leading number.
 * ReadLeadingNumber and GetSiMultiplier both rely on it, so the value and the prefix letter are
 * read from the same place. CompareNoCaseMbcs handles the text kind. CompareListCells chooses the
 * comparer and sets the direction from the column's flag.
 */
#include "common/controls/ListSortCompare.h"

#include <charconv>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number at text[start]: [sign] digits [dec digits] [e [sign] digits];
// 0 when no digit is there.
size_t NumberLength(const std::string& t, size_t start, char dec) {
    size_t i = start;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == dec) {
        size_t j = i + 1;
        size_t frac = 0;
        while (j < t.size() && IsDigit(t[j]))
            ++j, ++frac;
        // A decimal character with no digit on either side is not part of the number, so "." or
        // "-." reads as nothing.
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    // An exponent is only looked for after a digit, so "e5" is not a number.
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        // The exponent counts only with at least one digit, so "5e" or "5e+x" ends before the 'e'
        // and reads as 5.
        if (j < t.size() && IsDigit(t[j])) {
            while (j < t.size() && IsDigit(t[j]))
                ++j;
            i = j;
        }
    }
    return i - start;
}

size_t SkipBlanks(const std::string& t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    return i;
}

} // namespace

double ReadLeadingNumber(const char* text, char decimalChar) {
    std::string t = text ? text : "";
    size_t start = SkipBlanks(t);
    size_t len = NumberLength(t, start, decimalChar);
    if (len == 0)
        return 0.0;
    // from_chars accepts no leading '+' and only '.' as the point, so both are rewritten first; "
    // +3,5e2" with ',' becomes "3.5e2", which is 350.
    std::string num = t.substr(start, len);
    if (num[0] == '+')
        num.erase(0, 1);
    for (char& c : num)
        if (c == decimalChar)
            c = '.';
    double v = 0.0;
    // On a parse error from_chars leaves v unchanged, so an out-of-range number reads as 0.
    std::from_chars(num.data(), num.data() + num.size(), v);
    return v;
}

double GetSiMultiplier(const char* text, char decimalChar) {
    static constexpr struct {
        char letter;
        double factor;
    } kPrefixes[] = {{'E', 1e18}, {'P', 1e15},  {'T', 1e12},  {'G', 1e9},
                     {'M', 1e6},  {'k', 1e3},   {'m', 1e-3},  {'u', 1e-6},
                     {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15}, {'a', 1e-18}};
    std::string t = text ? text : "";
    size_t start = SkipBlanks(t);
    size_t len = NumberLength(t, start, decimalChar);
    // The letter must directly follow the number: "4.7k" gives 1e3, "4.7 k" gives 1, and a text
    // that ends with its number has no letter to read.
    if (len == 0 || start + len >= t.size())
        return 1.0;
    char next = t[start + len];
    for (const auto& p : kPrefixes)
        if (p.letter == next)
            return p.factor;
    return 1.0;
}

int CompareNoCaseMbcs(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    auto fold = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    };
    for (;;) {
        unsigned char ca = *pa, cb = *pb;
        // A lead byte followed by the terminator is compared as a single byte, so the scan never
        // steps past the end.
        bool leadA = IsSjisLeadByte(ca) && pa[1] != 0;
        bool leadB = IsSjisLeadByte(cb) && pb[1] != 0;
        if (leadA || leadB) {
            // A double-byte character compares as one unit, trail byte unfolded.
            unsigned wa = leadA ? (ca << 8) | pa[1] : fold(ca);
            unsigned wb = leadB ? (cb << 8) | pb[1] : fold(cb);
            if (wa != wb)
                return wa < wb ? -1 : 1;
            pa += leadA ? 2 : 1;
            pb += leadB ? 2 : 1;
            continue;
        }
        ca = fold(ca);
        cb = fold(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so reaching the terminator on one side means both texts ended
        // together.
        if (ca == 0)
            return 0;
        ++pa;
        ++pb;
    }
}

int CompareListCells(ListSortKind kind, const char* a, const char* b, int sortFlag,
                     char decimalChar) {
    if (kind == ListSortKind::Text) {
        int r = CompareNoCaseMbcs(a, b);
        // Text is the only kind that is reversed while the flag is 0; numbers are reversed while
        // it is nonzero.
        return sortFlag == 0 ? -r : r;
    }
    bool emptyA = !a || !*a, emptyB = !b || !*b;
    int r;
    if (emptyA || emptyB) {
        // Emptiness is decided before any number is read, so "" sorts before "0" and before
        // negative values.
        r = emptyA && emptyB ? 0 : emptyA ? -1 : 1;
    } else {
        double va = ReadLeadingNumber(a, decimalChar), vb = ReadLeadingNumber(b, decimalChar);
        if (kind == ListSortKind::SiValue) {
            va *= GetSiMultiplier(a, decimalChar);
            vb *= GetSiMultiplier(b, decimalChar);
        }
        // A text with no leading number reads as 0 and ties with a real 0; with SiValue, "1.5k"
        // (1500) sorts after "900".
        r = va < vb ? -1 : va > vb ? 1 : 0;
    }
    return sortFlag != 0 ? -r : r;
}
