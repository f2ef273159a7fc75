/*
 * Builds the stock brushes, pens and fonts once, on the first call to Get, and hands out pointers
 * into that one table for the rest of the run. Each object is marked created and stock, and
 * carries its stock index and a serial that holds that index. Get maps an index to its slot, or
 * answers null.
 */
#include "platform/gdi/StockObjects.h"

#include <cstring>

namespace {

struct Table {
    CBrush brushes[6];
    CPen pens[3];
    CFont fonts[8];  // indexes 10..17
};

void SetFace(LOGFONT& lf, const char* face) {
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
}

}  // namespace

CGdiObject* CStockObjects::Get(int index) {
    // This is a function-local static, so the table is built by the first call only, even when
    // threads race to it.
    static Table* table = [] {
        auto* t = new Table;
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                  RGB(64, 64, 64), RGB(0, 0, 0)};
        // Brushes 0 to 4 are solid, from white through to black, and brush 5 draws nothing.
        for (int i = 0; i < 5; ++i) t->brushes[i].m_data = CBrushData{BS_SOLID, greys[i], 0};
        t->brushes[5].m_data = CBrushData{BS_NULL, 0, 0};
        t->pens[0].m_data.colour = RGB(255, 255, 255);
        t->pens[1].m_data.colour = RGB(0, 0, 0);
        t->pens[2].m_data.style = PS_NULL;
        for (int i = 0; i < 8; ++i) {
            LOGFONT& lf = t->fonts[i].m_data;
            const int index = 10 + i;
            switch (index) {
            case OEM_FIXED_FONT:
            case ANSI_FIXED_FONT:
            case SYSTEM_FIXED_FONT:
                lf.lfHeight = 12;
                lf.lfPitchAndFamily = 0x31;  // fixed pitch, modern
                SetFace(lf, "Courier");
                break;
            case SYSTEM_FONT:
            case DEVICE_DEFAULT_FONT:
                lf.lfHeight = 16;
                lf.lfWeight = FW_BOLD;
                SetFace(lf, "System");
                break;
            default:  // ANSI_VAR_FONT, DEFAULT_GUI_FONT and the unused 15
                lf.lfHeight = -11;
                SetFace(lf, "MS Shell Dlg");
                break;
            }
        }
        auto mark = [](CGdiObject& o, int index) {
            o.m_created = true;
            o.m_stock = true;
            o.m_stockIndex = index;
            o.m_serial = 0x80000000u | static_cast<unsigned>(index);
        };
        for (int i = 0; i < 6; ++i) mark(t->brushes[i], i);
        for (int i = 0; i < 3; ++i) mark(t->pens[i], 6 + i);
        for (int i = 0; i < 8; ++i) mark(t->fonts[i], 10 + i);
        return t;
    }();
    if (index >= 0 && index <= 5) return &table->brushes[index];
    if (index >= 6 && index <= 8) return &table->pens[index - 6];
    // Index 15 has a built font but answers null, as do 9 and anything past 17. Get(7), for
    // example, is pens[1], the black pen.
    if (index >= 10 && index <= 17 && index != 15) return &table->fonts[index - 10];
    return nullptr;
}
