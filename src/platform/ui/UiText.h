#pragma once
// Text conversion at the window boundary: CString bytes (single-byte or Shift-JIS) to the
// QString a widget shows, and back. Every window text passes through these two.
#include <QString>

class QFont;

#include "platform/base/CString.h"

QString ToQString(const char* text);
inline QString ToQString(const CString& text) { return ToQString(text.GetString()); }
CString FromQString(const QString& text);
// File paths are bytes of the file system's encoding, not window texts: these two keep a
// non-ASCII name openable on its way through a widget, a drop or the command line.
QString PathToQString(const CString& path);
CString PathFromQString(const QString& path);
// The pixels that text takes in font, rounded up: Qt lays text out at fractional advances,
// and a box sized by the rounded-down width elides or clips the text's last pixel.
int TextPixelWidth(const QFont& font, const QString& text);
