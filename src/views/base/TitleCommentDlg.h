#pragma once
// CTitleCommentDlg (template 399, "Edit Title Comment"): the title strip's text (at most
// 80 characters), border and transparency, four colours and the font. The text and back
// colours are offered only while the title is not transparent, the border colours only
// while it has a border. The view base fills the public fields and reads them after OK.
#include <array>

#include "common/controls/CColorButton.h"
#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"

class CTitleCommentDlg : public CDialog {
public:
    enum : int {
        IDD = 399,
        IDC_TEXT = 1041,
        IDC_BORDER = 1602,
        IDC_TRANSPARENT = 1603,
        IDC_FONT = 1604,
        IDC_COLOUR_FIRST = 1727,  // text, back, border upper left, border lower right
        IDC_LABEL_FIRST = 1731,
    };
    static constexpr int kMaxText = 80;

    explicit CTitleCommentDlg(CWnd* parent = nullptr);

    CString m_text;
    int m_mode = 0;
    COLORREF m_textColour = 0, m_bkColour = 0, m_borderColour1 = 0, m_borderColour2 = 0;
    bool m_border = false, m_transparent = false, m_addSub = false;
    LOGFONT m_font;

    // The enabling rules of the colour buttons and their labels for the two checks.
    void ApplyEnabling();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF* ColourOf(int i);
    std::array<CColorButton, 4> m_colours;
    CEdit m_textEdit;
};
