#pragma once
// The text codec at the UI boundary: the system's byte texts (ASCII, single-byte katakana
// and Shift-JIS pairs, in the Windows code page 932 variant that the instruments' texts
// use) to Qt's Unicode strings and back. Only UI code converts; everything below it keeps
// bytes. Invalid bytes become U+FFFD, characters without a Shift-JIS form become '?', and
// neither ever fails. Any thread may call these.
#include <QString>

#include "platform/base/CString.h"

// length < 0: up to the first NUL.
QString DecodeSjis(const char* bytes, int length = -1);
inline QString CStringToQString(const CString& text) { return DecodeSjis(text.GetString(), text.GetLength()); }
CString EncodeSjis(const QString& text);
inline CString QStringToCString(const QString& text) { return EncodeSjis(text); }
