#pragma once
// The value types the profile does not have, stored in one agreed form: colours as
// "%d %d %d", placements, rectangles and points as integers in a text, integer lists as
// "%d " per entry, fonts as the 60-byte LOGFONT record, booleans as 0 or 1. Section and key
// names are the caller's. Odd stored values never crash a reader: it keeps the default
// (or leaves the output untouched) and says so by its result.
#include <functional>

#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"
#include "platform/base/LogFont.h"
#include "platform/base/Types.h"
#include "platform/base/WindowPlacement.h"

class CWnd;

// The stored colour, or the default when the key is absent or does not hold three numbers.
// Components are clamped to 0..255.
COLORREF ReadProfileColor(const char* section, const char* key, COLORREF defaultColour);
void WriteProfileColor(const char* section, const char* key, COLORREF colour);

// The colour picker, started on `colour`; on OK the choice is written back and the result
// is true. Non-zero flags replace the picker's own. customColours: 16 entries or null.
bool ChooseColorDlg(COLORREF& colour, DWORD flags, CWnd* parent, COLORREF* customColours);
// The font picker on `font`; true on OK with the choice in `font`.
bool ChooseFontDlg(LOGFONT& font, CWnd* parent, DWORD flags);

// True only when all ten numbers scan; the record is untouched otherwise.
bool ReadProfilePlacement(const char* section, const char* key, WINDOWPLACEMENT& placement);
void WriteProfilePlacement(const char* section, const char* key, const WINDOWPLACEMENT& placement);

// False when the key is absent or empty or fewer than four numbers scan (rect untouched).
bool ReadProfileRect(const char* section, const char* key, RECT& rect);
void WriteProfileRect(const char* section, const char* key, const RECT& rect);
// Reads the rectangle and tells whether it is still usable on this desktop: at least a
// caption high and wide, and overlapping the work area shrunk by a margin. A usable one
// whose title bar (its top, a caption high) lies off the work area comes back onto the area
// with its size kept; any other is left as stored.
bool RestoreProfileRect(const char* section, const char* key, RECT& rect);

bool ReadProfilePoint(const char* section, const char* key, POINT& point);
void WriteProfilePoint(const char* section, const char* key, const POINT& point);

// `count` integers from a text of blank-separated entries; entries the text does not reach
// get 0. An absent or empty key sets every entry to the default and gives false.
bool ReadProfileColumnWidths(const char* section, const char* key, int* values, int count, int defaultValue);
bool ReadProfileIntList(const char* section, const char* key, int* values, int count, int defaultValue);
// The widths of a list control's first `count` columns, asked through columnWidth(i).
void WriteProfileColumnWidths(const char* section, const char* key, const std::function<int(int)>& columnWidth,
                              int count);
void WriteProfileIntList(const char* section, const char* key, const int* values, int count);

// True with the record filled only when the stored value is exactly one 60-byte record;
// otherwise the record keeps what it held.
bool ReadProfileLogFont(const char* section, const char* key, LOGFONT& font);
void WriteProfileLogFont(const char* section, const char* key, const LOGFONT& font);

bool ReadProfileBool(const char* section, const char* key, bool defaultValue);
void WriteProfileBool(const char* section, const char* key, bool value);

// Height 14, weight 400, Shift-JIS character set, "Times New Roman".
LOGFONT DefaultLogFont();
