/*
 * Tracks whether a drawing object holds data. Stock objects refuse deletion, and each creation
 * takes a new serial from a shared atomic counter.
 */
#include "platform/gdi/CGdiObject.h"

#include <atomic>

#include "platform/gdi/StockObjects.h"

namespace {
std::atomic<unsigned> g_nextSerial{1};
}

BOOL CGdiObject::DeleteObject() {
    if (!m_created || m_stock) return FALSE;
    ResetData();
    m_created = false;
    return TRUE;
}

CGdiObject* CGdiObject::GetStockObject(int index) { return CStockObjects::Get(index); }

void CGdiObject::MarkCreated() {
    m_created = true;
    // The mask keeps serials within 31 bits.
    m_serial = g_nextSerial.fetch_add(1) & 0x7FFFFFFFu;
}
