/*
 * Splits and rewrites paths as byte strings with plain string_view searches, returning CString
 * copies. The file tests ask the file system through stat, glob and /proc. EndsWithBackslash and
 * the fitting loop walk Shift-JIS pairs so that a trail byte is never taken for a separator. Every
 * splitting function treats a null path as empty.
 */
#include "common/controls/PathFunctions.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A null pointer becomes an empty view, so every function below treats null as "".
std::string_view View(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}

} // namespace

CString GetDirPart(const char* path) {
    std::string_view p = View(path);
    // "/a/b.txt" gives "/a"; "/x" gives "" because its only separator is at index 0.
    size_t sep = p.rfind(kPathSeparator);
    return sep == std::string_view::npos ? CString() : CString(p.substr(0, sep));
}

CString GetFilePart(const char* path) {
    std::string_view p = View(path);
    size_t sep = p.rfind(kPathSeparator);
    return sep == std::string_view::npos ? CString() : CString(p.substr(sep + 1));
}

CString GetFileTitlePart(const char* path) {
    std::string_view p = View(path);
    size_t sep = p.rfind(kPathSeparator);
    // A dot before the start of the file name lies in a folder and is ignored, so "/d.x/f" gives
    // "f".
    size_t dot = p.rfind('.');
    size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    if (dot == std::string_view::npos || dot < start)
        return CString(p.substr(start));
    return CString(p.substr(start, dot - start));
}

CString GetExtPart(const char* path) {
    std::string_view p = View(path);
    size_t dot = p.rfind('.');
    return dot == std::string_view::npos ? CString() : CString(p.substr(dot + 1));
}

char* GetExtPart(const char* path, char* buf, std::size_t size) {
    if (!buf || size == 0)
        return buf;
    CString ext = GetExtPart(path);
    // size - 1 leaves room for the NUL; a longer extension is cut.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(ext.GetLength()), size - 1);
    std::memcpy(buf, ext.GetString(), n);
    buf[n] = '\0';
    return buf;
}

CString ChangeExtension(const char* path, const char* ext) {
    std::string_view p = View(path);
    size_t dot = p.rfind('.');
    CString out(dot == std::string_view::npos ? p : p.substr(0, dot));
    out += '.';
    out += ext;
    return out;
}

CString InsertBeforeExtension(const char* path, const char* text) {
    std::string_view p = View(path);
    size_t dot = p.rfind('.');
    if (dot == std::string_view::npos)
        return CString(p) + text;
    CString out(p.substr(0, dot));
    out += text;
    out += CString(p.substr(dot));
    return out;
}

CString RemoveInvalidFileChars(const char* name) {
    static constexpr std::string_view kInvalid = "\\/:*?\"<>|";
    std::string out;
    for (char c : View(name))
        if (kInvalid.find(c) == std::string_view::npos)
            out += c;
    return CString(std::move(out));
}

CString MakeShortFileName(const char* name) {
    static constexpr std::string_view kKept = "!#$%&'()-^{}@~_`";
    std::string out;
    // The first 8 bytes are taken before filtering, so dropped characters make the result shorter:
    // "my file.txt" gives "MYFILE".
    std::string_view n = View(name).substr(0, 8);
    for (char c : n) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u))
            out += static_cast<char>(std::toupper(u));
        else if (kKept.find(c) != std::string_view::npos)
            out += c;
    }
    return CString(std::move(out));
}

bool EndsWithBackslash(const char* text) {
    std::string_view t = View(text);
    if (t.empty() || t.back() != kPathSeparator)
        return false;
    // Walk the characters so a separator-valued trail byte of a double-byte pair is seen
    // as part of that pair.
    size_t i = 0;
    while (i < t.size()) {
        // When a pair's trail byte is the last byte, the final separator-valued byte belongs to
        // that pair, so the answer is false.
        if (IsSjisLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size()) {
            if (i + 1 == t.size() - 1)
                return false;
            i += 2;
        } else {
            ++i;
        }
    }
    return true;
}

CString AbbreviatePath(const char* path, int maxLength) {
    std::string_view p = View(path);
    const size_t n = maxLength < 0 ? 0 : static_cast<size_t>(maxLength);
    if (p.size() <= n || p.size() < 3)
        return CString(p);
    // The search starts at index 2; for "/usr/lib/x/y" the kept head is "/usr/".
    size_t first = p.find(kPathSeparator, 2);
    if (first == std::string_view::npos)
        return CString(p);
    std::string head(p.substr(0, first + 1));
    head += "...";
    std::string result;
    // Separators are tried from the left, so the first fit keeps the longest tail: "/usr/lib/x/y"
    // with maxLength 11 skips "/x/y" (12) and takes "/usr/.../y" (10).
    for (size_t sep = p.find(kPathSeparator, first + 1); sep != std::string_view::npos;
         sep = p.find(kPathSeparator, sep + 1)) {
        if (head.size() + (p.size() - sep) <= n) {
            result = head + std::string(p.substr(sep));
            break;
        }
    }
    if (result.empty())
        result = head + std::string(p.substr(p.rfind(kPathSeparator)));
    return result.size() < p.size() ? CString(std::move(result)) : CString(p);
}

int DriveLetterIndex(const char* path) {
    if (!path)
        return 26;
    char c = path[0];
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    return 26;
}

bool FileExists(const char* path) {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0;
}

bool PathExists(const char* path) {
    if (!path || !*path)
        return false;
    glob_t g{};
    // Without GLOB_NOCHECK, a name with no wildcard matches only when it exists; GLOB_NOSORT skips
    // the sorting that is not needed here.
    int rc = ::glob(path, GLOB_NOSORT, nullptr, &g);
    bool found = rc == 0 && g.gl_pathc > 0;
    ::globfree(&g);
    return found;
}

CString GetAppDirectory() {
    std::string buf(4096, '\0');
    // readlink writes no NUL, so the length it returns trims the buffer; any failure falls back to
    // the current folder.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return CString("./");
    buf.resize(static_cast<size_t>(n));
    return GetDirPart(buf.c_str()) + kPathSeparator;
}
