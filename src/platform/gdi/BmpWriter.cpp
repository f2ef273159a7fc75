#include "platform/gdi/BmpWriter.h"

#include <algorithm>

#include <QImage>

#include "platform/base/ReplaceFile.h"

namespace BmpWriter {
namespace {
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RowFromImage(const QImage& img, int y, std::uint8_t* out) {
    const auto* p = reinterpret_cast<const quint32*>(img.constScanLine(y));
    for (int x = 0, w = img.width(); x < w; ++x) {
        *out++ = static_cast<std::uint8_t>(p[x] & 0xFF);
        *out++ = static_cast<std::uint8_t>((p[x] >> 8) & 0xFF);
        *out++ = static_cast<std::uint8_t>((p[x] >> 16) & 0xFF);
    }
}
}  // namespace

std::vector<std::uint8_t> Header24(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b;
    b.reserve(54);
    b.push_back('B');
    b.push_back('M');
    Put(b, 54 + RowBytes(w) * h, 4);
    Put(b, 0, 4);   // two reserved words
    Put(b, 54, 4);  // offset of the rows
    Put(b, 40, 4);
    Put(b, w, 4);
    Put(b, h, 4);   // positive: rows bottom-up
    Put(b, 1, 2);
    Put(b, 24, 2);
    Put(b, 0, 4);   // no compression
    Put(b, 0, 4);   // image size, resolution and colour counts left 0
    Put(b, 0, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);
    Put(b, 0, 4);
    return b;
}

std::vector<std::uint8_t> Encode24(const QImage& source) {
    if (source.isNull()) return {};
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const auto w = static_cast<std::uint32_t>(img.width()), h = static_cast<std::uint32_t>(img.height());
    const std::uint32_t row = RowBytes(w);
    std::vector<std::uint8_t> b = Header24(w, h);
    b.resize(54 + static_cast<std::size_t>(row) * h, 0);
    for (std::uint32_t i = 0; i < h; ++i) RowFromImage(img, static_cast<int>(h - 1 - i), b.data() + 54 + i * row);
    return b;
}

bool WriteRows24(const char* path, std::uint32_t width, std::uint32_t height,
                 const std::function<void(int y, std::uint8_t* row)>& fillRow) {
    if (!path || width == 0 || height == 0) return false;
    const std::size_t rowBytes = RowBytes(width);
    // Rows are filled straight into a block of about a megabyte that goes out in one write:
    // a write per row, or a copy through the stream's buffer, would cost more than the pixels.
    const std::size_t rowsPerBlock = std::max<std::size_t>(1, (std::size_t(1) << 20) / rowBytes);
    std::vector<std::uint8_t> block(rowsPerBlock * rowBytes);
    // A capture cut short must not look like a picture: the file takes its name when whole.
    CReplaceFile f;
    if (!f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    try {
        const std::vector<std::uint8_t> header = Header24(width, height);
        f.Write(header.data(), static_cast<UINT>(header.size()));
        int y = static_cast<int>(height) - 1;
        while (y >= 0) {
            std::size_t rows = 0;
            for (; rows < rowsPerBlock && y >= 0; ++rows, --y) {
                std::uint8_t* row = block.data() + rows * rowBytes;
                std::fill(row, row + rowBytes, std::uint8_t(0));
                fillRow(y, row);
            }
            f.Write(block.data(), static_cast<UINT>(rows * rowBytes));
        }
        f.Close();
    } catch (const CFileException&) {
        f.Abort();
        return false;
    }
    return true;
}

bool Write24(const QImage& image, const char* path) {
    if (image.isNull()) return false;
    const QImage img = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    return WriteRows24(path, static_cast<std::uint32_t>(img.width()), static_cast<std::uint32_t>(img.height()),
                       [&img](int y, std::uint8_t* row) { RowFromImage(img, y, row); });
}

}  // namespace BmpWriter
