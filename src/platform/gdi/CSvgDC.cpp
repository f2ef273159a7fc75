#include "platform/gdi/CSvgDC.h"

#include <cstring>

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/GdiText.h"

CSvgDC::CSvgDC(const char* path, int width, int height, const char* title)
    : m_generator(std::make_unique<QSvgGenerator>()), m_painter(std::make_unique<QPainter>()) {
    if (path) {
        m_generator->setFileName(GdiText::ToQString(path, static_cast<int>(std::strlen(path))));
    } else {
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->open(QIODevice::WriteOnly);
        m_generator->setOutputDevice(m_buffer.get());
    }
    m_generator->setSize(QSize(width, height));
    m_generator->setViewBox(QRect(0, 0, width, height));
    m_generator->setResolution(96);
    if (title) m_generator->setTitle(GdiText::ToQString(title, static_cast<int>(std::strlen(title))));
    m_painter->begin(m_generator.get());
    m_device = CDcDevice::ForPainter(m_generator.get(), m_painter.get());
    m_device->dpiX = m_device->dpiY = 96;
    m_device->sizePixels = CSize(width, height);
    AttachDevice(m_device.get());
}

CSvgDC::~CSvgDC() {
    Close();
    // The painter ends before the generator and its buffer go.
    m_painter.reset();
    m_generator.reset();
}

QByteArray CSvgDC::Bytes() const { return m_buffer && !IsOpen() ? m_buffer->data() : QByteArray(); }

bool CSvgDC::IsOpen() const { return m_painter && m_painter->isActive(); }

bool CSvgDC::Close() {
    if (!IsOpen()) return false;
    return m_painter->end();
}
