/*
 * Turns the drawing calls made on this context into an SVG document through a QSvgGenerator,
 * written either to a file at the given path or to an in-memory buffer. With a path, the output
 * goes through a CReplaceFileDevice; the painter starts only if that device opened. Close() ends
 * the painter, then commits the file if painting ended cleanly and aborts it otherwise. The
 * destructor closes first and then releases the painter before the generator and the file. Bytes()
 * returns the buffer's contents only once the painter is no longer active.
 */
#include "platform/gdi/CSvgDC.h"

#include <cstring>

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/ReplaceFileDevice.h"

CSvgDC::CSvgDC(const char* path, int width, int height, const char* title)
    : m_generator(std::make_unique<QSvgGenerator>()), m_painter(std::make_unique<QPainter>()) {
    bool open = true;
    if (path) {
        // The generator's own file would hide its write errors; the layer's device shows them.
        m_file = std::make_unique<CReplaceFileDevice>();
        open = m_file->Open(path);
        if (open) m_generator->setOutputDevice(m_file.get());
    } else {
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->open(QIODevice::WriteOnly);
        m_generator->setOutputDevice(m_buffer.get());
    }
    m_generator->setSize(QSize(width, height));
    m_generator->setViewBox(QRect(0, 0, width, height));
    m_generator->setResolution(96);
    if (title) m_generator->setTitle(GdiText::ToQString(title, static_cast<int>(std::strlen(title))));
    // If the file could not be opened the painter never begins, so IsOpen() stays false and a
    // later Close() reports failure.
    if (open) m_painter->begin(m_generator.get());
    // The device wraps the same generator and painter, so all drawing on this context reaches the
    // SVG at a fixed 96 dpi.
    m_device = CDcDevice::ForPainter(m_generator.get(), m_painter.get());
    m_device->dpiX = m_device->dpiY = 96;
    m_device->sizePixels = CSize(width, height);
    AttachDevice(m_device.get());
}

CSvgDC::~CSvgDC() {
    Close();
    // The painter ends before the generator and its buffer or file go.
    m_painter.reset();
    m_generator.reset();
    m_file.reset();
}

QByteArray CSvgDC::Bytes() const { return m_buffer && !IsOpen() ? m_buffer->data() : QByteArray(); }

bool CSvgDC::IsOpen() const { return m_painter && m_painter->isActive(); }

bool CSvgDC::Close() {
    if (!IsOpen()) return false;
    const bool ended = m_painter->end();
    // A buffer has no commit step, so the painter's own result decides.
    if (!m_file) return ended;
    if (ended) return m_file->Commit();
    m_file->Abort();
    return false;
}
