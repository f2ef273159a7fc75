#pragma once
// CLoggingListCtrl: the list inside the logging view (control 504), a report list in
// owner-data mode whose rows it paints itself: the band between the section cursors, the
// row icon and cell texts shortened with "...". It tells its parent view after every key,
// wheel turn and scroll-bar action (WM_LOGGING_SCROLLED) so that the view can bring the
// other windows along. Owned by CLoggingView; user-interface thread.
#include <cstdint>

#include "platform/ui/CListCtrl.h"

// Posted by the list to its parent after it scrolled.
inline constexpr UINT WM_LOGGING_SCROLLED = 0x600;
// The list's control id in the view.
inline constexpr UINT kLoggingListId = 504;

class CLoggingListCtrl : public CListCtrl {
public:
    CLoggingListCtrl();

    // Creates the list (child, visible, report, owner data, owner drawn, no sorting header,
    // client edge, grid lines and full-row select) on `rect` of `parent`.
    BOOL CreateList(CWnd* parent, const RECT& rect);

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* old) override;
    void OnKillFocus(CWnd* next) override;

    // Owner drawing off and on again after a font change makes the rows follow the font.
    void SetOwnerDraw(bool on);
    bool IsOwnerDraw() const { return m_bOwnerDraw; }

    // The titles and then every row (scope 0) or the selected rows (scope 1), cells joined
    // by a tab (0), a comma (1) or nothing, each line ended by CR LF.
    CString GetText(int scope, int separatorKind) const;
    int GetColumnCount() const;

    // The colours the row painting uses; the list gets them as well.
    BOOL SetTextColor(COLORREF colour);
    BOOL SetTextBkColor(COLORREF colour);
    BOOL SetBkColor(COLORREF colour);

    void SetIconShow(bool show) { m_bIconShow = show; }
    bool GetIconShow() const { return m_bIconShow; }
    void SetSectionRows(std::int64_t start, std::int64_t end) {
        m_sectionStartRow = start;
        m_sectionEndRow = end;
    }
    std::int64_t GetSectionStartRow() const { return m_sectionStartRow; }
    std::int64_t GetSectionEndRow() const { return m_sectionEndRow; }
    void SetFullRow(bool on) { m_bFullRow = on; }

private:
    void RepaintSelection();
    void NotifyScrolled();

    bool m_bOwnerDraw = false;
    bool m_bFullRow = false;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    COLORREF m_bkColor;
    bool m_bIconShow = true;
    std::int64_t m_sectionStartRow = -1;
    std::int64_t m_sectionEndRow = -1;
    int m_clientWidth = 0;
};
