#pragma once
// The clipboard's picture formats: a bitmap capture as an image, a vector capture as SVG
// ("image/svg+xml") together with its PNG rendering, which office programs paste. This
// clipboard is never "busy": a put fails only without a clipboard (no application).
// User-interface thread only.
#include <vector>

#include "platform/base/CString.h"

class QByteArray;
class QImage;

bool SetClipboardImage(const QImage& image);
bool SetClipboardSvg(const QByteArray& svg, const QImage& rendering);
// The formats (MIME types) the clipboard holds now.
std::vector<CString> GetClipboardFormats();
// The clipboard's image, or a null image.
QImage GetClipboardImage();
// The clipboard's data of a MIME type; empty when absent.
QByteArray GetClipboardData(const char* mimeType);
