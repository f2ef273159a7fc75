#pragma once
// CStockObjects: the shared stock pens, brushes and fonts, made once on first use, and
// the default selection of a new device context.
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

struct CStockObjects {
    // Null for an index that names no stock object.
    static CGdiObject* Get(int index);
    static CPen* Pen(int index) { return static_cast<CPen*>(Get(index)); }
    static CBrush* Brush(int index) { return static_cast<CBrush*>(Get(index)); }
    static CFont* Font(int index) { return static_cast<CFont*>(Get(index)); }
};
