#pragma once
// Writer of 24-bit .BMP files (bottom-up rows padded to four bytes, no compression), the
// format of the bitmap screen captures. The header is the captures' own: a 40-byte
// information header whose image size and resolution fields are 0.
#include <cstdint>
#include <functional>
#include <vector>

class QImage;

namespace BmpWriter {

// Bytes of one stored row of a width: three per pixel, padded to a multiple of four.
inline std::uint32_t RowBytes(std::uint32_t width) { return (width * 3 + 3) / 4 * 4; }
// The 54 bytes of file and information header.
std::vector<std::uint8_t> Header24(std::uint32_t width, std::uint32_t height);

std::vector<std::uint8_t> Encode24(const QImage& image);
// Streams the file: the header, then for y = height-1 down to 0 one row that fillRow fills
// (RowBytes(width) bytes, zeroed before the call; blue, green, red per pixel). The file takes
// its name only when whole: a failed write gives false and leaves a file of that name as it
// was.
bool WriteRows24(const char* path, std::uint32_t width, std::uint32_t height,
                 const std::function<void(int y, std::uint8_t* row)>& fillRow);
// The image, a scanline at a time through WriteRows24. False when the image is empty or the
// file cannot be written completely (a file of that name then stays as it was).
bool Write24(const QImage& image, const char* path);

}  // namespace BmpWriter
