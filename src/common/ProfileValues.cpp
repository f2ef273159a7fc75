/*
 * Stores colours, window placements, rectangles, points, integer lists, fonts and booleans as
 * profile values, and wraps the platform colour and font pickers. Each reader fetches the key's
 * text or bytes through the profile and scans numbers as long long, so oversized entries cannot
 * overflow. Each value is then clamped to its field's range, and most readers write their output
 * only once the whole value has been read. Each writer emits the form its reader scans.
 * RestoreProfileRect builds on ReadProfileRect and the desktop metrics to decide whether a stored
 * window rectangle is still usable and to pull its title bar back into reach.
 */
#include "common/ProfileValues.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Desktop.h"
#include "platform/base/Profile.h"

namespace {

// Scans up to n integers separated by white space; returns how many scanned. Values past
// the int range are clamped rather than left to the C library's undefined overflow.
int ScanInts(const char* text, long long* out, int n) {
    int got = 0;
    const char* p = text;
    // strtoll skips leading white space and stops at the first character that cannot continue a
    // number, so "10,20,30" scans only 10. A count below what the caller asked for makes each
    // caller refuse the value.
    while (got < n && p && *p) {
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(p, &end, 10);
        if (end == p)
            break;
        // The upper bound is UINT_MAX rather than INT_MAX, so the unsigned placement fields
        // written with "%u" read back whole; signed fields are narrowed further by ToInt.
        out[got++] = std::clamp<long long>(v, INT_MIN, UINT_MAX);
        p = end;
    }
    return got;
}

int ToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

bool ReadIntList(const char* section, const char* key, int* values, int count, int defaultValue) {
    if (!values || count <= 0)
        return false;
    CString text = GetProfileString(section, key, "");
    if (text.IsEmpty()) {
        std::fill(values, values + count, defaultValue);
        return false;
    }
    const char* p = text.GetString();
    // Entries are split at each single blank, so two blanks in a row make an empty entry. Every
    // entry that is empty, non-numeric or past the end of the text gives 0: "10 20 " with count 3
    // gives 10, 20, 0. An entry such as "12px" gives 12, because strtoll stops at the letter.
    for (int i = 0; i < count; ++i) {
        const char* blank = std::strchr(p, ' ');
        size_t len = blank ? static_cast<size_t>(blank - p) : std::strlen(p);
        std::string entry(p, len);
        errno = 0;
        long long v = std::strtoll(entry.c_str(), nullptr, 10);
        values[i] = ToInt(v);
        p += len;
        if (*p == ' ')
            ++p;
    }
    // True whenever the key held any text, even when no entry was a number.
    return true;
}

} // namespace

COLORREF ReadProfileColor(const char* section, const char* key, COLORREF defaultColour) {
    // The default is built in the stored form, so an absent key scans back to defaultColour
    // itself.
    CString def = CString::Formatted("%d %d %d", GetRValue(defaultColour), GetGValue(defaultColour),
                                     GetBValue(defaultColour));
    CString text = GetProfileString(section, key, def);
    long long c[3];
    if (ScanInts(text, c, 3) != 3)
        return defaultColour;
    // Each component is clamped on its own: "300 -5 128" gives RGB(255, 0, 128).
    auto component = [](long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 255)); };
    return RGB(component(c[0]), component(c[1]), component(c[2]));
}

void WriteProfileColor(const char* section, const char* key, COLORREF colour) {
    WriteProfileString(section, key,
                       CString::Formatted("%d %d %d", GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

bool ChooseColorDlg(COLORREF& colour, DWORD flags, CWnd* parent, COLORREF* customColours) {
    ColorDialogRequest request;
    request.colour = colour;
    // Zero keeps the flags the request starts with.
    if (flags != 0)
        request.flags = flags;
    request.customColours = customColours;
    request.parent = parent;
    if (!RunColorDialog(request))
        return false;
    // The colour changes only on OK; a cancelled picker leaves it as it was.
    colour = request.colour;
    return true;
}

bool ChooseFontDlg(LOGFONT& font, CWnd* parent, DWORD flags) {
    FontDialogRequest request;
    request.font = font;
    request.flags = flags;
    request.parent = parent;
    if (!RunFontDialog(request))
        return false;
    font = request.font;
    return true;
}

bool ReadProfilePlacement(const char* section, const char* key, WINDOWPLACEMENT& placement) {
    CString text = GetProfileString(section, key, "");
    long long v[10];
    if (text.IsEmpty() || ScanInts(text, v, 10) != 10)
        return false;
    // Fields are assigned only after all ten numbers scanned, so a refused text leaves the record
    // as it was.
    placement.length = 44;
    // The long long is converted modulo 2^32, so a stored -1 becomes UINT_MAX; the eight
    // coordinates are clamped to the int range by ToInt instead.
    placement.flags = static_cast<UINT>(v[0]);
    placement.showCmd = static_cast<UINT>(v[1]);
    placement.ptMinPosition = {ToInt(v[2]), ToInt(v[3])};
    placement.ptMaxPosition = {ToInt(v[4]), ToInt(v[5])};
    placement.rcNormalPosition = {ToInt(v[6]), ToInt(v[7]), ToInt(v[8]), ToInt(v[9])};
    return true;
}

// The ten numbers are written in the order ReadProfilePlacement assigns them.
void WriteProfilePlacement(const char* section, const char* key, const WINDOWPLACEMENT& p) {
    WriteProfileString(section, key,
                       CString::Formatted("%u %u %d %d %d %d %d %d %d %d", p.flags, p.showCmd, p.ptMinPosition.x,
                                          p.ptMinPosition.y, p.ptMaxPosition.x, p.ptMaxPosition.y,
                                          p.rcNormalPosition.left, p.rcNormalPosition.top,
                                          p.rcNormalPosition.right, p.rcNormalPosition.bottom));
}

bool ReadProfileRect(const char* section, const char* key, RECT& rect) {
    CString text = GetProfileString(section, key, "");
    long long v[4];
    if (text.IsEmpty() || ScanInts(text, v, 4) != 4)
        return false;
    rect = {ToInt(v[0]), ToInt(v[1]), ToInt(v[2]), ToInt(v[3])};
    return true;
}

void WriteProfileRect(const char* section, const char* key, const RECT& r) {
    WriteProfileString(section, key, CString::Formatted("%d %d %d %d", r.left, r.top, r.right, r.bottom));
}

bool RestoreProfileRect(const char* section, const char* key, RECT& rect) {
    if (!ReadProfileRect(section, key, rect))
        return false;
    const DesktopMetrics m = GetDesktopMetrics();
    const CRect stored(rect);
    // Width and height are taken in long long so that a rectangle spanning the whole int range
    // cannot overflow the subtraction.
    const long long width = static_cast<long long>(stored.right) - stored.left;
    const long long height = static_cast<long long>(stored.bottom) - stored.top;
    // When false is returned here or below, rect already holds the stored values.
    if (width < m.captionHeight || height < m.captionHeight)
        return false;
    const int margin = std::max(m.captionHeight, 20);
    // Without a work area the whole screen is used, with its right and bottom on the last pixel
    // column and row.
    const CRect work = m.hasWorkArea ? m.workArea : CRect(0, 0, m.screenSize.cx - 1, m.screenSize.cy - 1);
    CRect area = work;
    // The area is shrunk by the margin at the left and top and by twice the margin at the right
    // and bottom, so a rectangle must reach that far into the work area to count as usable.
    area.DeflateRect(margin, margin, 2 * margin, 2 * margin);
    CRect overlap;
    if (!overlap.IntersectRect(stored, area))
        return false;
    // A title bar off the work area cannot be taken to move the window back: the rectangle
    // comes onto the area with its size kept, as far as the area allows.
    const long long across = std::min<long long>(stored.right, work.right) - std::max<long long>(stored.left, work.left);
    // The title bar is reachable when the top lies inside the work area with a whole caption
    // height below it, and the horizontal overlap with the work area is at least the margin, or
    // the whole width for a narrower window.
    const bool reachable = stored.top >= work.top && static_cast<long long>(stored.top) + m.captionHeight <= work.bottom &&
                           across >= std::min<long long>(width, margin);
    if (!reachable) {
        // onto moves a start into [low, high - size], so the rectangle fits when it can and is
        // pinned to the low edge when it is larger than the area. With work area (0, 0, 1919,
        // 1079), caption 23 and stored (100, -50, 900, 550), the top lies above the area: left
        // stays clamp(100, 0, 1119) = 100 and top becomes clamp(-50, 0, 479) = 0, giving (100, 0,
        // 900, 600).
        const auto onto = [](long long at, long long size, long long low, long long high) {
            return static_cast<int>(std::clamp(at, low, std::max(low, high - size)));
        };
        const int left = onto(stored.left, width, work.left, work.right);
        const int top = onto(stored.top, height, work.top, work.bottom);
        // The far edges are capped at the int maximum so that start plus size cannot overflow.
        const auto end = [](long long at, long long size) {
            return static_cast<int>(std::min<long long>(at + size, std::numeric_limits<int>::max()));
        };
        rect = CRect(left, top, end(left, width), end(top, height));
    }
    return true;
}

bool ReadProfilePoint(const char* section, const char* key, POINT& point) {
    CString text = GetProfileString(section, key, "");
    long long v[2];
    if (text.IsEmpty() || ScanInts(text, v, 2) != 2)
        return false;
    point = {ToInt(v[0]), ToInt(v[1])};
    return true;
}

void WriteProfilePoint(const char* section, const char* key, const POINT& p) {
    WriteProfileString(section, key, CString::Formatted("%d %d", p.x, p.y));
}

bool ReadProfileColumnWidths(const char* section, const char* key, int* values, int count, int defaultValue) {
    return ReadIntList(section, key, values, count, defaultValue);
}

bool ReadProfileIntList(const char* section, const char* key, int* values, int count, int defaultValue) {
    return ReadIntList(section, key, values, count, defaultValue);
}

void WriteProfileColumnWidths(const char* section, const char* key, const std::function<int(int)>& columnWidth,
                              int count) {
    CString text;
    // A null columnWidth writes an empty text, which ReadIntList answers by setting every entry to
    // the default.
    for (int i = 0; i < count && columnWidth; ++i)
        text.AppendFormat("%d ", columnWidth(i));
    WriteProfileString(section, key, text);
}

void WriteProfileIntList(const char* section, const char* key, const int* values, int count) {
    CString text;
    for (int i = 0; values && i < count; ++i)
        text.AppendFormat("%d ", values[i]);
    WriteProfileString(section, key, text);
}

bool ReadProfileLogFont(const char* section, const char* key, LOGFONT& font) {
    std::vector<BYTE> data;
    // Anything but exactly one record's worth of bytes is refused. The record is built in f, so a
    // refusal leaves font as it was.
    if (!GetProfileBinary(section, key, data) || data.size() != sizeof(LOGFONT))
        return false;
    LOGFONT f;
    std::memcpy(&f, data.data(), sizeof f);
    // A face name must end inside its field, whatever the stored bytes say.
    f.lfFaceName[LF_FACESIZE - 1] = '\0';
    font = f;
    return true;
}

void WriteProfileLogFont(const char* section, const char* key, const LOGFONT& font) {
    WriteProfileBinary(section, key, &font, sizeof font);
}

bool ReadProfileBool(const char* section, const char* key, bool defaultValue) {
    // Any non-zero stored number reads as true.
    return GetProfileInt(section, key, defaultValue ? 1 : 0) != 0;
}

void WriteProfileBool(const char* section, const char* key, bool value) {
    WriteProfileInt(section, key, value ? 1 : 0);
}

LOGFONT DefaultLogFont() {
    // Every field is set explicitly. The face name field is zeroed before the copy so its bytes
    // past the name are zero, which matters because WriteProfileLogFont stores the record byte for
    // byte.
    LOGFONT f;
    f.lfHeight = 14;
    f.lfWidth = 0;
    f.lfEscapement = 0;
    f.lfOrientation = 0;
    f.lfWeight = FW_NORMAL;
    f.lfItalic = 0;
    f.lfUnderline = 0;
    f.lfStrikeOut = 0;
    f.lfCharSet = SHIFTJIS_CHARSET;
    f.lfOutPrecision = 2;
    f.lfClipPrecision = 1;
    f.lfQuality = 0;
    f.lfPitchAndFamily = 1;
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    std::strcpy(f.lfFaceName, "Times New Roman");
    return f;
}
