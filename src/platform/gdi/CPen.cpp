/*
 * Builds pen data from either the simple or the extended creation form and reports it back as a
 * LOGPEN. Each creation call fails while the pen already holds data, so a pen is filled once until
 * it is reset; both forms start from a default CPenData and end with MarkCreated.
 */
#include "platform/gdi/CPen.h"

#include <cstring>

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    if (IsCreated()) return FALSE;
    m_data = CPenData{};
    m_data.style = style & PS_STYLE_MASK;
    // Negative widths clamp to 0, the one-device-pixel width.
    m_data.width = width < 0 ? 0 : width;
    // Only the low 24 colour bits are kept, dropping the top byte of the COLORREF.
    m_data.colour = colour & 0xFFFFFF;
    // The simple form makes a geometric pen for widths above one (dash styles then draw solid).
    if (m_data.width > 1) m_data.style |= PS_GEOMETRIC;
    // User and alternate dash styles are taken only by the extended form; here they become
    // PS_SOLID.
    if (m_data.DashStyle() == PS_USERSTYLE || m_data.DashStyle() == PS_ALTERNATE) m_data.style = PS_SOLID;
    MarkCreated();
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    if (IsCreated() || !brush) return FALSE;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A cosmetic pen is always one pixel wide.
    if (!geometric && width != 1) return FALSE;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
        // A user style needs between 1 and 16 dash/gap lengths and a non-null array.
        if (styleCount <= 0 || styleCount > 16 || !styles) return FALSE;
    } else if (styleCount != 0) {
        return FALSE;
    }
    m_data = CPenData{};
    m_data.style = style;
    m_data.width = geometric ? (width < 0 ? 0 : width) : 1;
    m_data.colour = brush->lbStyle == BS_NULL ? 0 : (brush->lbColor & 0xFFFFFF);
    m_data.extended = true;
    // A hollow brush makes the pen PS_NULL while keeping the type and other flag bits of style.
    if (brush->lbStyle == BS_NULL) m_data.style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (styles) m_data.userStyle.assign(styles, styles + styleCount);
    MarkCreated();
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return FALSE;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

BOOL CPen::GetLogPen(LOGPEN* pen) const {
    if (!IsCreated() || !pen) return FALSE;
    // Only the dash style is reported; the geometric and other flag bits are dropped.
    pen->lopnStyle = static_cast<UINT>(m_data.style & PS_STYLE_MASK);
    pen->lopnWidth = POINT{m_data.width, 0};
    pen->lopnColor = m_data.colour;
    return TRUE;
}

int CPen::GetObject(int size, void* out) const {
    if (!IsCreated()) return 0;
    // A null buffer asks for the size a LOGPEN needs.
    if (!out) return static_cast<int>(sizeof(LOGPEN));
    if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
    LOGPEN lp;
    GetLogPen(&lp);
    std::memcpy(out, &lp, sizeof lp);
    return static_cast<int>(sizeof lp);
}
