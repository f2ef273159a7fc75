#pragma once
// CRgn: a region made of rectangles (and approximated ellipses), in the coordinates it was
// made in; SelectClipRgn reads it as device coordinates.
#include <memory>

#include "platform/gdi/CGdiObject.h"

class QRegion;

class CRgn : public CGdiObject {
public:
    CRgn();
    ~CRgn() override;

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT* rect);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(const RECT* rect);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY of a and b into this region (which
    // must have been created); answers NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* src);
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(RECT* rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const;
    BOOL EqualRgn(const CRgn* other) const;

    UINT GetObjectType() const override { return OBJ_REGION; }
    const QRegion& Region() const;
    void SetRegion(const QRegion& region);

protected:
    void ResetData() override;

private:
    std::unique_ptr<QRegion> m_region;
};
