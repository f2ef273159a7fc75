#pragma once
// Field encodings of the header rewriters: texts cut to a width and padded, the
// exponent texts of numbers ("5.0000E-01"), the scaling-mode names and big-endian
// IEEE numbers of the byte-coded blocks. Every writer stays inside the area it is given.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace rewritefields {

enum class Pad { Spaces, Nuls };

// Clears `areaSize` bytes, writes the text cut to `width` bytes (never splitting a
// Shift-JIS pair) and pads it to the width with spaces or NULs. Everything after the
// width stays cleared, so the byte after it is the text's NUL when the area has room
// for one (an area exactly as wide as the text gets none).
void PutText(BYTE* area, int areaSize, const CString& text, int width, Pad pad);

// "d.ddddE+xx": four decimals, an upper-case E, the exponent's sign and at least two
// digits, a minus sign only for negative values; independent of the locale.
CString ExpText(double value);
// The exponent text and its NUL into a 12-byte field (cleared first). A value that is
// not finite keeps the field's old bytes: false.
bool PutExpField(BYTE* field, double value);

// "OFF", "ON(SCI)" or "ON(ENG)"; other modes give "OFF".
const char* ScalingModeName(DWORD mode);
// A short text (at most 11 characters) and NUL into a cleared 12-byte field.
void PutShortField(BYTE* field, const char* text);

// Big-endian IEEE single and double. A value that is not finite keeps the old bytes.
bool PutBESingle(BYTE* p, double value);
bool PutBEDouble(BYTE* p, double value);

// The 12-byte field k of a 512-byte block.
inline BYTE* FieldPtr(BYTE* block, int k) { return block + 12 * k; }

} // namespace rewritefields
