#pragma once
// CEditCommentDlg (template 400, "Edit Comment"): one annotation comment's text, style
// checks, five colours, font, arrangement and figure. The view base fills the public fields
// from the comment and its comment style, runs the dialog and copies them back on OK; the
// dialog itself touches neither. User-interface thread only.
#include <array>

#include "common/controls/CColorButton.h"
#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"
#include "platform/ui/CDialog.h"

class CEditCommentDlg : public CDialog {
public:
    enum : int {
        IDD = 400,
        IDC_TEXT = 1042,
        IDC_FONT = 1626,
        IDC_TRANSPARENT = 1627,
        IDC_BORDER = 1628,
        IDC_MULTILINE = 1629,
        IDC_TEXT_COLOUR = 1631,
        IDC_BK_LABEL = 1632,
        IDC_BK_COLOUR = 1633,
        IDC_BORDER1_LABEL = 1634,
        IDC_BORDER1_COLOUR = 1635,
        IDC_BORDER2_LABEL = 1636,
        IDC_BORDER2_COLOUR = 1637,
        IDC_HALIGN = 1638,
        IDC_VALIGN = 1639,
        IDC_VALIGN_LABEL = 1641,
        IDC_FIGURE_COLOUR = 1642,
        IDC_FIGURE = 1083,
        IDC_LINE_WIDTH = 1081,
        IDC_LINE_WIDTH_SPIN = 1125,
        IDC_LABEL1 = 1172,
        IDC_LABEL2 = 1173,
        IDC_ELLIPSE_FILL = 1176,
        IDC_RECT_CORNER = 1092,
        IDC_RECT_FILL = 1189,
        IDC_ARROW_DIR = 1174,
        IDC_ARROW_SIDE = 1175,
        IDC_STAR_VERTEX = 1082,
        IDC_STAR_VERTEX_SPIN = 1140,
        IDC_STAR_DEFLATE = 1084,
        IDC_STAR_DEFLATE_SPIN = 1143,
        IDC_HEX_ROTATE = 1086,
        IDC_HEX_ROTATE_SPIN = 1145,
        IDC_CROSS_DEFLATE = 1087,
        IDC_CROSS_DEFLATE_SPIN = 1147,
    };
    static constexpr UINT IDS_FIGURE_FIRST = 25600;  // "None" .. "Cross"
    static constexpr UINT IDS_LABEL_FIRST = 25607;   // the figure rows' label texts

    explicit CEditCommentDlg(CWnd* parent = nullptr);

    COLORREF m_textColour = 0, m_bkColour = 0, m_borderColour1 = 0, m_borderColour2 = 0;
    COLORREF m_figureColour = 0;
    LOGFONT m_font;
    CString m_text;
    bool m_multiLine = false, m_transparent = false, m_border = false;
    int m_hAlign = 0;      // 0 left, 1 centre, 2 right
    int m_vAlign = 0;      // 0 top, 1 centre, 2 bottom
    int m_figureKind = 0;  // 0 none .. 6 cross
    int m_figureWidth = 1;
    // Every figure's parameters; the caller sets them from the comment and its style.
    int m_ellipseFill = 0;
    int m_rectFill = 0, m_rectCorner = 0;
    int m_arrowDir = 0, m_arrowSide = 0;
    int m_starVertex = 5, m_starDeflate = 60;
    int m_hexRotate = 0;
    int m_crossDeflate = 50;

    // Background, border and vertical-arrangement enabling from the current controls.
    void ApplyEnabling();
    // Hides every figure control, then shows the labels and controls of the current kind.
    void ShowFigureControls();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF* ColourOf(size_t i);
    int CurrentFigure() const;
    std::array<CColorButton, 5> m_colours;
};
