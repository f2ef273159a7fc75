#pragma once
// Text helpers of the drawing layer: the program's byte strings to Qt text, and the
// QFont that stands for a logical-font record at a given device pixel height.
#include <QFont>
#include <QString>

#include "platform/base/LogFont.h"

namespace GdiText {

// Valid UTF-8 is read as UTF-8 (plain ASCII included); anything else as Shift-JIS when
// that decodes cleanly, else byte by byte as Latin-1. Never reads past count bytes.
QString ToQString(const char* text, int count);

// The device pixel size of the em of a font whose logical height is lfHeight, with
// scale = device pixels per logical unit vertically. Height 0 means the default size.
int EmPixels(const LOGFONT& font, double scale);

// The Qt font for a record at the given em size in device pixels. A face that this
// machine lacks falls back through its pitch and family to a sans, serif or monospace face.
QFont MakeFont(const LOGFONT& font, int emPixels);

}  // namespace GdiText
