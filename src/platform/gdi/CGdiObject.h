#pragma once
// CGdiObject: the base of the drawing objects. An object is created empty, filled by one of
// its Create calls and emptied by DeleteObject or its destructor. A device context copies
// what it needs from an object when it is selected, so deleting a selected object never
// leaves the context drawing with freed data. Stock objects are shared and never deleted.
// User-interface thread only.
#include "platform/gdi/GdiTypes.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // OBJ_PEN, OBJ_EXTPEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP or OBJ_REGION.
    virtual UINT GetObjectType() const = 0;
    // A non-null identity while the object holds a created object.
    HGDIOBJ GetSafeHandle() const { return m_created ? const_cast<CGdiObject*>(this) : nullptr; }
    operator HGDIOBJ() const { return GetSafeHandle(); }
    bool IsCreated() const { return m_created; }
    bool IsStock() const { return m_stock; }
    // Empties the object; false for an empty object or a stock object.
    BOOL DeleteObject();
    // Changes each time the object is (re)created: lets recorders tell two objects apart
    // even when one reuses the other's address.
    unsigned GetSerial() const { return m_serial; }
    // The stock object of a given index (WHITE_PEN, NULL_BRUSH, DEFAULT_GUI_FONT, ...);
    // null for an unknown index.
    static CGdiObject* GetStockObject(int index);
    int GetStockIndex() const { return m_stockIndex; }

protected:
    // Called by the Create members once the data is in place.
    void MarkCreated();
    virtual void ResetData() = 0;

private:
    friend struct CStockObjects;
    bool m_created = false;
    bool m_stock = false;
    int m_stockIndex = -1;
    unsigned m_serial = 0;
};
