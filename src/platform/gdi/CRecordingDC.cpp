/*
 * Records drawing calls by installing itself as the sink of its own context, so each call made on
 * the CDC arrives in OnCall. Only depth-0 calls are stored, which keeps the calls that other calls
 * make internally out of the record.
 */
#include "platform/gdi/CRecordingDC.h"

#include "platform/gdi/CDcDevice.h"

CRecordingDC::CRecordingDC(int width, int height) : m_device(CDcDevice::Null()) {
    m_device->sizePixels = CSize(width, height);
    AttachDevice(m_device.get());
    SetSink(this);
}

CRecordingDC::~CRecordingDC() { SetSink(nullptr); }

void CRecordingDC::OnCall(const CDC& /*dc*/, const CDcCall& call) {
    if (call.depth != 0) return;
    m_calls.push_back(call);
    // A stored call thus holds no pointer to image pixels.
    m_calls.back().image = nullptr;  // the pixels are not kept
}

std::string CRecordingDC::Dump() const {
    std::string s;
    for (const CDcCall& c : m_calls) {
        s += c.ToString();
        s += '\n';
    }
    return s;
}

std::vector<CDcCall> CRecordingDC::CallsOf(DcOp op) const {
    std::vector<CDcCall> out;
    for (const CDcCall& c : m_calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

int CRecordingDC::CountOf(DcOp op) const { return static_cast<int>(CallsOf(op).size()); }

void CRecordingDC::SetPrinter(int dpi, int width, int height, int offsetX, int offsetY) {
    m_device->dpiX = m_device->dpiY = dpi;
    m_device->sizePixels = CSize(width, height);
    // The sheet is the page plus the offset on both sides: a 4800x6600 page with offsets 100 gives
    // a 5000x6800 sheet.
    m_device->physicalSize = CSize(width + 2 * offsetX, height + 2 * offsetY);
    m_device->physicalOffset = CPoint(offsetX, offsetY);
    m_device->technology = DT_RASPRINTER;
    m_bPrinting = TRUE;
    m_hAttribDC = m_hDC;
}
