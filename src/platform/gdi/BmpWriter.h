#pragma once
// Writer of 24-bit .BMP files (bottom-up rows padded to four bytes, no compression), the
// format of the bitmap screen captures.
#include <cstdint>
#include <vector>

class QImage;

namespace BmpWriter {

std::vector<std::uint8_t> Encode24(const QImage& image);
// False when the image is empty or the file cannot be written.
bool Write24(const QImage& image, const char* path);

}  // namespace BmpWriter
