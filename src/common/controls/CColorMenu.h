#pragma once
// CColorMenu: a popup menu of colour swatches followed by a separator and one text command.
// The swatches have the command ids first .. first + count - 1 (id - first is the colour's
// index) and the text command first + count, whose text is the string of that same id.
// The owner tracks it like any popup menu.
#include <array>

#include "platform/base/Colour.h"
#include "platform/ui/CMenu.h"

class CColorMenu : public CMenu {
public:
    static constexpr int kMaxColors = 20;

    // count is clamped to 0..20 (colours past the twentieth are left out).
    CColorMenu(UINT firstId, const COLORREF* colours, int count);
    ~CColorMenu() override;

    UINT GetFirstId() const { return m_firstId; }
    int GetColorCount() const { return m_count; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    void MeasureItem(MEASUREITEMSTRUCT* mis) override;

private:
    std::array<COLORREF, kMaxColors> m_colours{};
    UINT m_firstId;
    int m_count;
};
