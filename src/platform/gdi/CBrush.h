/*
 * Holds a brush's style, colour and hatch in CBrushData, which a drawing context copies when the
 * brush is selected. CBrush creates that data once, and CStockObjects may fill it directly as a
 * friend.
 */
#pragma once
// CBrush: a solid, hatched or hollow (null) brush.
#include "platform/gdi/CGdiObject.h"

struct CBrushData {
    UINT style = BS_SOLID;
    COLORREF colour = RGB(255, 255, 255);
    int hatch = 0;
    bool IsNull() const { return style == BS_NULL; }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // These constructors return no result, so a failed creation, such as a hatch index out of
    // range, is seen only through IsCreated.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    // A brush of a system colour (COLOR_BTNFACE, ...).
    BOOL CreateSysColorBrush(int index);
    BOOL GetLogBrush(LOGBRUSH* brush) const;
    int GetObject(int size, void* out) const;

    UINT GetObjectType() const override { return OBJ_BRUSH; }
    const CBrushData& Data() const { return m_data; }

protected:
    void ResetData() override { m_data = CBrushData{}; }

private:
    friend struct CStockObjects;
    CBrushData m_data;
};
