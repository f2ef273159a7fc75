#include "platform/gdi/BmpWriter.h"

#include <cstdio>

#include <QImage>

namespace BmpWriter {
namespace {
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> Encode24(const QImage& source) {
    if (source.isNull()) return {};
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const auto w = static_cast<std::uint32_t>(img.width()), h = static_cast<std::uint32_t>(img.height());
    const std::uint32_t row = (w * 3 + 3) / 4 * 4;
    const std::uint32_t bits = row * h;
    std::vector<std::uint8_t> b;
    b.reserve(54 + bits);
    b.push_back('B');
    b.push_back('M');
    Put(b, 54 + bits, 4);
    Put(b, 0, 4);
    Put(b, 54, 4);
    Put(b, 40, 4);
    Put(b, w, 4);
    Put(b, h, 4);
    Put(b, 1, 2);
    Put(b, 24, 2);
    Put(b, 0, 4);
    Put(b, bits, 4);
    Put(b, 3780, 4);  // 96 dpi
    Put(b, 3780, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);
    for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
        const auto* p = reinterpret_cast<const quint32*>(img.constScanLine(y));
        for (std::uint32_t x = 0; x < w; ++x) {
            b.push_back(static_cast<std::uint8_t>(p[x] & 0xFF));
            b.push_back(static_cast<std::uint8_t>((p[x] >> 8) & 0xFF));
            b.push_back(static_cast<std::uint8_t>((p[x] >> 16) & 0xFF));
        }
        for (std::uint32_t k = w * 3; k < row; ++k) b.push_back(0);
    }
    return b;
}

bool Write24(const QImage& image, const char* path) {
    if (!path) return false;
    const std::vector<std::uint8_t> b = Encode24(image);
    if (b.empty()) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace BmpWriter
