#pragma once
// CFont: a font made from the 60-byte logical-font record. The height is in logical units of
// the context the font is used in (negative: character height; positive: cell height).
#include "platform/base/LogFont.h"
#include "platform/gdi/CGdiObject.h"

class CDC;

class CFont : public CGdiObject {
public:
    CFont() = default;

    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                    const char* faceName);
    // pointSize in tenths of a point; the height is converted with the vertical resolution
    // of dc (96 dpi without one).
    BOOL CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    BOOL GetLogFont(LOGFONT* font) const;
    int GetObject(int size, void* out) const;

    UINT GetObjectType() const override { return OBJ_FONT; }
    const LOGFONT& Data() const { return m_data; }

protected:
    void ResetData() override { m_data = LOGFONT{}; }

private:
    friend struct CStockObjects;
    LOGFONT m_data;
};
