#pragma once
// CEmfWriter: turns the calls of a device context into enhanced-metafile records
// (little-endian, the public record layout): header with bounds and a frame in 0.01 mm,
// object creation, selection and deletion, state records, lines, shapes, wide-character
// text, clipping, paths, bitmaps as device-independent bits, and the end-of-file record.
// Objects are recorded when selected and deleted when replaced, so the handle table stays
// small and every handle in the file is valid where it is used.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gdi/CDcSink.h"

class CEmfWriter : public CDcSink {
public:
    // frame: the picture frame in 0.01 mm, or null to take it from what was drawn.
    explicit CEmfWriter(const RECT* frame = nullptr);
    // The reference device of the header (a 96-dpi 1920 x 1080 screen unless set): a
    // printer's pixels when the metafile is drawn at its resolution.
    void SetReferenceDevice(int widthPixels, int heightPixels, int dpi);

    void OnCall(const CDC& dc, const CDcCall& call) override;
    // Adds the end-of-file record and fills in the header; the file's bytes.
    std::vector<std::uint8_t> Finish();

private:
    class Record;
    void Begin(std::uint32_t type);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void Rect(long l, long t, long r, long b);
    void End();
    void Simple(std::uint32_t type, std::initializer_list<long> values);

    std::uint32_t NewHandle();
    void FreeHandle(std::uint32_t h);
    void SelectPenOf(const CDC& dc);
    void SelectBrushOf(const CDC& dc);
    void SelectFontOf(const CDC& dc);
    void FillWithTempBrush(const CDC& dc, long l, long t, long r, long b, std::uint32_t style,
                           std::uint32_t colour, std::uint32_t hatch);
    void Grow(const CDC& dc, long x, long y);
    void GrowRect(const CDC& dc, long l, long t, long r, long b);
    void Text(const CDC& dc, const CDcCall& call);
    void Bits(const CDC& dc, const CDcCall& call);

    std::vector<std::uint8_t> m_buf;
    std::size_t m_recordStart = 0;
    std::uint32_t m_records = 0;
    std::vector<bool> m_handles{true};  // index 0 is the metafile itself
    std::uint32_t m_pen = 0, m_brush = 0, m_font = 0;  // current non-stock handles (0: stock)
    std::uint32_t m_penSel = 0x80000007u, m_brushSel = 0x80000000u;  // current selections
    int m_saveDepth = 0;
    bool m_hasFrame = false;
    RECT m_frame{};
    int m_refW = 1920, m_refH = 1080, m_refDpi = 96;
    long m_refMicronsW = 508000, m_refMicronsH = 286000;
    bool m_hasBounds = false;
    RECT m_bounds{};  // device pixels, inclusive
};
