#pragma once
// CPen: a cosmetic or geometric pen. Width 0 (or 1 for a cosmetic pen) always draws one
// device pixel whatever the mapping mode; a geometric width is in logical units.
#include <vector>

#include "platform/gdi/CGdiObject.h"

struct CPenData {
    int style = PS_SOLID;   // full style word, PS_STYLE_MASK gives the dash style
    int width = 0;          // logical units; 0 = one device pixel
    COLORREF colour = 0;
    bool extended = false;  // made by the brush form of CreatePen (ExtCreatePen)
    std::vector<DWORD> userStyle;  // PS_USERSTYLE dash/gap lengths

    int DashStyle() const { return style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
    bool IsNull() const { return DashStyle() == PS_NULL; }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    // The extended form: a cosmetic or geometric pen with a solid brush colour and, for
    // PS_USERSTYLE, styleCount dash/gap lengths.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
                   const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    // Colour and width of the pen; false for an empty pen.
    BOOL GetLogPen(LOGPEN* pen) const;
    int GetObject(int size, void* out) const;

    UINT GetObjectType() const override { return m_data.extended ? OBJ_EXTPEN : OBJ_PEN; }
    const CPenData& Data() const { return m_data; }

protected:
    void ResetData() override { m_data = CPenData{}; }

private:
    friend struct CStockObjects;
    CPenData m_data;
};
