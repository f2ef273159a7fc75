/*
 * Splits template text into trimmed lines, reads fields from a line by a pattern of one-letter
 * codes, and maps the facts of a page to a built-in family index. SplitTemplateLines cuts each
 * line to kTemplateLineMax and then trims it with TrimBlanks. ScanTemplateFields moves one read
 * pointer along the text, and each letter of the pattern moves it further.
 */
#include "print/engine/TemplateText.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>

namespace {
// Only space and tab count as blank, so a "\r" or "\n" left in a line stays as content for
// TrimBlanks and for 's' fields.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

// For example, "  a b\t" gives "a b", and a text of blanks only gives "".
std::string TrimBlanks(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::vector<std::string> SplitTemplateLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string line;
        // The last piece has no "\n" after it, so any "\r" in it is kept.
        if (nl == std::string::npos) {
            line = text.substr(start);
        } else {
            line = text.substr(start, nl - start);
            const size_t cr = line.find('\r');
            if (cr != std::string::npos)
                line.resize(cr);
        }
        // The cut comes before trimming, so leading blanks count toward the 256 characters.
        if (line.size() > kTemplateLineMax)
            line.resize(kTemplateLineMax);
        // An empty text gives one empty line, and "a\n" gives "a" followed by "".
        lines.push_back(TrimBlanks(line));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// Fields are read until the pattern ends or one fails; every letter other than 's' and 'd' reads a
// double.
int ScanTemplateFields(const std::string& text, const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const char* p = text.c_str();
    int read = 0;
    for (const char* f = pattern; *f; ++f) {
        // All whitespace is skipped here, newlines included, but an 's' field ends only at a blank
        // or tab.
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        if (*f == 's') {
            std::string* out = va_arg(args, std::string*);
            const char* s = p;
            while (*p && !IsBlank(*p))
                ++p;
            if (p == s)
                break;
            out->assign(s, p);
        } else if (*f == 'd') {
            long* out = va_arg(args, long*);
            const char* s = p;
            if (*p == '+' || *p == '-')
                ++p;
            // A sign with no digit after it fails the field.
            if (*p < '0' || *p > '9')
                break;
            while (*p >= '0' && *p <= '9')
                ++p;
            errno = 0;
            const long long v = std::strtoll(std::string(s, p).c_str(), nullptr, 10);
            // A value beyond the 32-bit range, such as "3000000000", fails the field and the count
            // stops there.
            if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
                break;
            *out = static_cast<long>(v);
        } else {
            double* out = va_arg(args, double*);
            const char* s = p;
            if (*p == '+' || *p == '-')
                ++p;
            bool digits = false;
            while (*p >= '0' && *p <= '9')
                ++p, digits = true;
            if (*p == '.') {
                ++p;
                while (*p >= '0' && *p <= '9')
                    ++p, digits = true;
            }
            // A lone "." or sign has no digits and fails the field.
            if (!digits)
                break;
            // The exponent is taken only when a digit follows, so "2e" reads 2 and leaves the 'e'
            // for the next field.
            if (*p == 'e' || *p == 'E') {
                const char* e = p + 1;
                if (*e == '+' || *e == '-')
                    ++e;
                if (*e >= '0' && *e <= '9') {
                    while (*e >= '0' && *e <= '9')
                        ++e;
                    p = e;
                }
            }
            // The number is rebuilt in the C form, so the process locale plays no part.
            *out = std::strtod(std::string(s, p).c_str(), nullptr);
        }
        ++read;
    }
    va_end(args);
    return read;
}

bool IsTemplateModelGroup(int f) { return f == 0 || f == 1 || f == 4 || f == 12 || f == 15 || f == 17; }

// Landscape pages give 0..4 and portrait pages 5..9. For example, portrait, group B, A3 and wide
// gives 7; landscape, group A and not A3 gives 1.
int TemplateFamilyIndex(const TemplateFamilyKey& k) {
    if (!k.portrait) {
        if (k.groupA)
            return k.a3 ? 0 : 1;
        if (k.a3)
            return k.wide ? 2 : 3;
        return 4;
    }
    if (k.groupA)
        return k.a3 ? 5 : 6;
    if (k.a3)
        return k.wide ? 7 : 8;
    return 9;
}
