#pragma once
// The system's multibyte texts (byte strings in code page 932: ASCII, single-byte katakana
// and Shift-JIS pairs) to and from the UTF-16 little-endian texts that the newest
// instrument families store. Built on the C library's converter and free of Qt, so the
// header, format and document layers call it directly; the UI boundary has TextCodec.
// Nothing here fails: a character without a form in the target set becomes '?'. Any
// thread may call these.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

// The UTF-16LE text in the `byteCount` bytes at `bytes`, read up to its first NUL unit or
// the end of the bytes (an odd last byte is no unit and is ignored), as at most `maxBytes`
// bytes of whole characters: a double-byte character that would not fit ends the text.
// Characters without a code-932 form, and surrogates that do not pair, become '?'.
CString Utf16LeToMbcs(const BYTE* bytes, std::size_t byteCount, int maxBytes);

// The text's characters as UTF-16 code units, no NUL added. Bytes that are no code-932
// character (a lead byte cut off at the end, say) become '?'.
std::vector<std::uint16_t> MbcsToUtf16(const CString& text);
