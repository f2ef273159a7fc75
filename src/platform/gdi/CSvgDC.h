#pragma once
// CSvgDC: a device context that writes an SVG file (vector capture) of a given size in
// device pixels at 96 dpi. The file is complete after Close() or destruction. With a null
// path the document is kept in memory (the clipboard's vector form): Bytes() after Close().
#include <memory>

#include "platform/gdi/CDC.h"

#include <QByteArray>

class QBuffer;
class QPainter;
class QSvgGenerator;

class CSvgDC : public CDC {
public:
    CSvgDC(const char* path, int width, int height, const char* title = nullptr);
    ~CSvgDC() override;
    // False when the file could not be written.
    bool Close();
    bool IsOpen() const;
    // The document written to memory (null path), complete after Close(); empty otherwise.
    QByteArray Bytes() const;

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QSvgGenerator> m_generator;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CDcDevice> m_device;
};
