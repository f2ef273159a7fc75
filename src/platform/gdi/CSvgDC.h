#pragma once
// CSvgDC: a device context that writes an SVG file (vector capture) of a given size in
// device pixels at 96 dpi. The file is written through the write layer (CReplaceFile): it
// takes its name when Close() or the destructor finds every byte written, and a failed write
// leaves a file of that name as it was. With a null path the document is kept in memory (the
// clipboard's vector form): Bytes() after Close().
#include <memory>

#include "platform/gdi/CDC.h"

#include <QByteArray>

class CReplaceFileDevice;
class QBuffer;
class QPainter;
class QSvgGenerator;

class CSvgDC : public CDC {
public:
    CSvgDC(const char* path, int width, int height, const char* title = nullptr);
    ~CSvgDC() override;
    // False when the file could not be written (or was closed already).
    bool Close();
    bool IsOpen() const;
    // The document written to memory (null path), complete after Close(); empty otherwise.
    QByteArray Bytes() const;

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<CReplaceFileDevice> m_file;
    std::unique_ptr<QSvgGenerator> m_generator;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CDcDevice> m_device;
};
