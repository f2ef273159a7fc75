#pragma once
// CIcon: a small colour image with transparency (usually 16x16), drawn with DrawIcon and
// DrawIconEx; HICON points to one. Icons are made from images by the resource layer or
// taken from an image list.
#include <QImage>

class CIcon {
public:
    CIcon() = default;
    explicit CIcon(const QImage& image) : m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}
    const QImage& Image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool IsNull() const { return m_image.isNull(); }

private:
    QImage m_image;
};
