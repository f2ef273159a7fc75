/*
 * Fills in a brush's style, colour and hatch, refusing to do so once the brush exists, and reports
 * them back as a LOGBRUSH.
 */
#include "platform/gdi/CBrush.h"

#include <cstring>

#include "platform/gdi/SysColor.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (IsCreated()) return FALSE;
    // Only the low 24 bits of the colour are kept, so anything in the top byte of a COLORREF is
    // dropped.
    m_data = CBrushData{BS_SOLID, colour & 0xFFFFFF, 0};
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour) {
    if (IsCreated() || hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
    m_data = CBrushData{BS_HATCHED, colour & 0xFFFFFF, hatch};
    MarkCreated();
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return FALSE;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    // A null brush has no creator of its own, so it is made here with colour and hatch of zero.
    case BS_NULL:
        if (IsCreated()) return FALSE;
        m_data = CBrushData{BS_NULL, 0, 0};
        MarkCreated();
        return TRUE;
    default: return FALSE;
    }
}

BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

BOOL CBrush::GetLogBrush(LOGBRUSH* brush) const {
    if (!IsCreated() || !brush) return FALSE;
    *brush = LOGBRUSH{m_data.style, m_data.colour, m_data.hatch};
    return TRUE;
}

int CBrush::GetObject(int size, void* out) const {
    if (!IsCreated()) return 0;
    // A null buffer asks for the size needed; a buffer smaller than a LOGBRUSH gets 0.
    if (!out) return static_cast<int>(sizeof(LOGBRUSH));
    if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH lb;
    GetLogBrush(&lb);
    std::memcpy(out, &lb, sizeof lb);
    return static_cast<int>(sizeof lb);
}
