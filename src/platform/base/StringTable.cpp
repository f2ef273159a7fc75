/*
 * Parses the compiled-in table text into an id-to-text map on the first lookup. The map lives for
 * the rest of the process, and every later load or format reads from it.
 */
#include "platform/base/StringTable.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

// Generated at configure time from resources/strings.tsv.
extern const char kStringTableText[];

namespace {

// A backslash followed by n, t or r gives that control character. A backslash before any other
// character gives that character, so two backslashes become one. A lone backslash at the end is
// kept as it is.
CString Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += s[i];
        }
    }
    return CString(std::move(out));
}

const std::unordered_map<UINT, CString>& Table() {
    // Never destroyed: static objects look texts up as they end.
    static const std::unordered_map<UINT, CString>& table = *new std::unordered_map<UINT, CString>([] {
        std::unordered_map<UINT, CString> t;
        std::string_view all(kStringTableText);
        while (!all.empty()) {
            size_t eol = all.find('\n');
            std::string_view line = all.substr(0, eol);
            // A last line without a newline is still read.
            all = eol == std::string_view::npos ? std::string_view() : all.substr(eol + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty() || line[0] == '#')
                continue;
            size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                continue;
            // A non-numeric id parses as 0. Where an id appears twice, the later line's text wins.
            UINT id = static_cast<UINT>(std::strtoul(std::string(line.substr(0, tab)).c_str(), nullptr, 10));
            t[id] = Unescape(line.substr(tab + 1));
        }
        return t;
    }());
    return table;
}

} // namespace

CString LoadStringResource(UINT id) {
    const auto& t = Table();
    auto it = t.find(id);
    return it == t.end() ? CString() : it->second;
}

CString FormatStringResource(UINT id, const char* s1, const char* s2) {
    CString text = LoadStringResource(id);
    // Only %1 and %2 are replaced; a null insert becomes empty text.
    text.Replace("%1", s1 ? s1 : "");
    text.Replace("%2", s2 ? s2 : "");
    return text;
}
