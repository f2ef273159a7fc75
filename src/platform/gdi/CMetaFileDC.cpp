#include "platform/gdi/CMetaFileDC.h"

#include <algorithm>

#include "platform/base/ReplaceFile.h"
#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/EmfWriter.h"

CMetaFileDC::CMetaFileDC() = default;

CMetaFileDC::~CMetaFileDC() { SetSink(nullptr); }

BOOL CMetaFileDC::CreateEnhanced(CDC* refDC, const char* fileName, const RECT* frame, const char* /*description*/) {
    if (m_writer) return FALSE;
    m_device = CDcDevice::Null();
    m_device->sizePixels = CSize(1920, 1080);
    // A printer as the reference: the metafile's device units are its pixels, so that what
    // is drawn in device units for the printer lands where it does on paper.
    const int dpi = refDC && refDC->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER
                        ? std::max(1, refDC->GetDeviceCaps(LOGPIXELSX)) : 96;
    m_device->dpiX = m_device->dpiY = dpi;
    if (frame) {
        const double k = dpi / 2540.0;
        m_device->sizePixels = CSize(std::max(1, static_cast<int>((frame->right - frame->left) * k)),
                                     std::max(1, static_cast<int>((frame->bottom - frame->top) * k)));
    }
    AttachDevice(m_device.get());
    m_hAttribDC = nullptr;
    m_writer = std::make_unique<CEmfWriter>(frame);
    if (dpi != 96) m_writer->SetReferenceDevice(m_device->sizePixels.cx, m_device->sizePixels.cy, dpi);
    m_fileName = fileName ? fileName : "";
    SetSink(m_writer.get());
    return TRUE;
}

void CMetaFileDC::AbortEnhanced() {
    if (!m_writer) return;
    SetSink(nullptr);
    m_writer.reset();
    m_hDC = nullptr;
}

std::vector<std::uint8_t> CMetaFileDC::CloseEnhanced() {
    if (!m_writer) return {};
    SetSink(nullptr);
    std::vector<std::uint8_t> bytes = m_writer->Finish();
    m_writer.reset();
    m_hDC = nullptr;
    // The file takes its name only when whole: a failed write leaves a file of that name as
    // it was.
    if (!m_fileName.empty() && !ReplaceFileContents(m_fileName.c_str(), bytes.data(), bytes.size())) return {};
    return bytes;
}
