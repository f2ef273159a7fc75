#pragma once
// CRecordingDC: a device context that draws nothing and keeps the sequence of calls made
// on it with their arguments (the outer calls only: DrawText, not the ExtTextOut it makes).
// Tests of traces, markers and page layouts assert what was drawn through it. Its device
// is a 96-dpi display of a given size unless a test makes it a printer.
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CDcSink.h"

class CRecordingDC : public CDC, private CDcSink {
public:
    explicit CRecordingDC(int width = 1024, int height = 768);
    ~CRecordingDC() override;

    const std::vector<CDcCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Every recorded call as text, one a line ("LineTo(10,20)").
    std::string Dump() const;
    // The recorded calls of one kind.
    std::vector<CDcCall> CallsOf(DcOp op) const;
    int CountOf(DcOp op) const;

    // Makes the context answer as a printer of the given resolution and page size (device
    // pixels), with the attribute context the same as the output context.
    void SetPrinter(int dpi, int width, int height, int offsetX = 0, int offsetY = 0);
    // Removes the attribute context, as a metafile context has none.
    void SetNoAttribDC() { m_hAttribDC = nullptr; }

private:
    void OnCall(const CDC& dc, const CDcCall& call) override;

    std::unique_ptr<CDcDevice> m_device;
    std::vector<CDcCall> m_calls;
};
