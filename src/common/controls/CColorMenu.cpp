/*
 * Builds and owner-draws a popup colour menu. The constructor copies at most kMaxColors colours
 * and appends one owner-drawn item per colour, then a separator, then a text command. MeasureItem
 * sizes each owner-drawn item from the menu font, and DrawItem turns the item id back into a
 * colour index to paint its swatch.
 */
#include "common/controls/CColorMenu.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include "platform/base/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/OwnerDraw.h"

CColorMenu::CColorMenu(UINT firstId, const COLORREF* colours, int count)
    : m_firstId(firstId), m_count(std::clamp(colours ? count : 0, 0, kMaxColors)) {
    // m_count is already 0 when colours is null, so nothing is read through it.
    std::copy(colours, colours + m_count, m_colours.begin());
    // Building stops at the first failure, leaving the menu as far as it got.
    if (!CreatePopupMenu())
        return;
    for (int i = 0; i < m_count; ++i)
        if (!AppendMenu(MF_OWNERDRAW, m_firstId + static_cast<UINT>(i)))
            return;
    if (!AppendMenu(MF_SEPARATOR))
        return;
    const UINT textId = m_firstId + static_cast<UINT>(m_count);
    AppendMenu(MF_STRING, textId, LoadStringResource(textId));
}

CColorMenu::~CColorMenu() {
    DestroyMenu();
}

void CColorMenu::MeasureItem(MEASUREITEMSTRUCT* mis) {
    int menuHeight = 20;
    int checkHeight = 0;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        menuHeight = QFontMetrics(QApplication::font("QMenu")).height() + 6;
        checkHeight = app->style()->pixelMetric(QStyle::PM_IndicatorHeight);
    }
    // Example: a menu font 14 high gives menuHeight 20, so each item is 50 wide and at least 20
    // high. Without a QApplication, 20 is used.
    mis->itemWidth = static_cast<UINT>(2 * menuHeight + 10);
    mis->itemHeight = static_cast<UINT>(std::max(menuHeight, checkHeight));
}

void CColorMenu::DrawItem(DRAWITEMSTRUCT* dis) {
    CDC* dc = dis->pDC;
    const int index = static_cast<int>(dis->itemID - m_firstId);
    // Ids below m_firstId are refused by the explicit comparison before the subtracted index is
    // trusted.
    if (!dc || dis->itemID < m_firstId || index >= m_count || index >= kMaxColors)
        return;
    CRect rect = dis->rcItem;
    dc->FillSolidRect(&rect,
                      GetSysColor((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
    CRect swatch = rect;
    swatch.DeflateRect(5, 2);
    CBrush fill(m_colours[static_cast<size_t>(index)]);
    CBrush* old = dc->SelectObject(&fill);
    dc->Rectangle(&swatch);
    dc->SelectObject(old);
}
