#pragma once
// Stand-in of the "Edit Comment" (400) dialog, which the time-axis view's own dialog
// replaces: it carries every field the view base exchanges with the real dialog, shows only
// the text with OK and Cancel, and passes the other fields through unchanged. Tests answer
// it through the modal hook. "Edit Title Comment" (399) is CTitleCommentDlg, TitleCommentDlg.h.
// User-interface thread only.
#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"
#include "platform/ui/CDialog.h"
#include "views/base/TitleCommentDlg.h"

class CEditCommentDlg : public CDialog {
public:
    explicit CEditCommentDlg(CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    CString m_text;
    COLORREF m_textColour = 0, m_bkColour = 0, m_borderColour1 = 0, m_borderColour2 = 0;
    bool m_transparent = false, m_border = false, m_multiLine = false;
    LOGFONT m_font;
    int m_hAlign = 0;      // 0 left, 1 centre, 2 right
    int m_vAlign = 0;      // 0 top, 1 centre, 2 bottom
    int m_figureKind = 0;  // 0 none .. 6 cross
    int m_figureWidth = 1;
    COLORREF m_figureColour = 0;
    // The parameters of the six figures, each kind's own.
    int m_ellipseFill = 0;
    int m_rectFill = 0, m_rectCorner = 0;
    int m_arrowDir = 0, m_arrowSide = 0;
    int m_starVertex = 5, m_starDeflate = 60;
    int m_hexRotate = 0;
    int m_crossDeflate = 50;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
