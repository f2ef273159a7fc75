/*
 * The dialog's public fields carry the title settings. OnInitDialog loads the four colours into
 * their buttons, and DoDataExchange moves the text and the two checks both ways; on save it also
 * copies the buttons' colours back into the fields. OnCommand handles the checks, colour buttons
 * and font button itself. ColourOf maps indexes 0 to 3 onto the text, back and two border colours,
 * the same order as the button ids from IDC_COLOUR_FIRST.
 */
#include "views/base/TitleCommentDlg.h"

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"

CTitleCommentDlg::CTitleCommentDlg(CWnd* parent) : CDialog(IDD, parent) {}

COLORREF* CTitleCommentDlg::ColourOf(int i) {
    switch (i) {
    case 0: return &m_textColour;
    case 1: return &m_bkColour;
    case 2: return &m_borderColour1;
    // Any index other than 0, 1 or 2 gives the second border colour.
    default: return &m_borderColour2;
    }
}

BOOL CTitleCommentDlg::OnInitDialog() {
    for (int i = 0; i < 4; ++i) {
        CColorButton& b = m_colours[static_cast<size_t>(i)];
        b.SubclassDlgItem(IDC_COLOUR_FIRST + i, this);
        b.m_crColor = *ColourOf(i);
    }
    if (m_textEdit.SubclassDlgItem(IDC_TEXT, this)) m_textEdit.SetLimitText(kMaxText);
    // The base call runs the data exchange that sets the checks, so ApplyEnabling must come after
    // it to read their state.
    const BOOL r = CDialog::OnInitDialog();
    ApplyEnabling();
    return r;
}

void CTitleCommentDlg::ApplyEnabling() {
    const bool opaque = IsDlgButtonChecked(IDC_TRANSPARENT) == 0;
    const bool border = IsDlgButtonChecked(IDC_BORDER) != 0;
    for (int i = 0; i < 4; ++i) {
        // Indexes 0 and 1 (text and back) are enabled only while transparent is unchecked; 2 and 3
        // (borders) only while border is checked.
        const bool on = i < 2 ? opaque : border;
        if (CWnd* b = GetDlgItem(IDC_COLOUR_FIRST + i)) b->EnableWindow(on);
        if (CWnd* l = GetDlgItem(IDC_LABEL_FIRST + i)) l->EnableWindow(on);
    }
}

void CTitleCommentDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEXT, m_text);
    // The bool fields go through ints because DDX_Check exchanges an int.
    int border = m_border ? 1 : 0, transparent = m_transparent ? 1 : 0;
    DDX_Check(pDX, IDC_BORDER, border);
    DDX_Check(pDX, IDC_TRANSPARENT, transparent);
    if (pDX->m_bSaveAndValidate) {
        // A text set from outside the edit (longer than the limit) is cut, never stored longer.
        if (m_text.GetLength() > kMaxText) m_text = m_text.Left(kMaxText);
        m_border = border != 0;
        m_transparent = transparent != 0;
        for (int i = 0; i < 4; ++i) *ColourOf(i) = m_colours[static_cast<size_t>(i)].m_crColor;
    }
}

BOOL CTitleCommentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && (id == IDC_BORDER || id == IDC_TRANSPARENT)) {
        ApplyEnabling();
        // Returning TRUE keeps the base handler from seeing the click.
        return TRUE;
    }
    if (code == BN_CLICKED && id >= IDC_COLOUR_FIRST && id < IDC_COLOUR_FIRST + 4) {
        CColorButton& b = m_colours[static_cast<size_t>(id - IDC_COLOUR_FIRST)];
        COLORREF c = b.m_crColor;
        // The picker edits a copy, so the button keeps its colour on cancel. The custom colours
        // are the ones kept in the application settings.
        if (ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors)) {
            b.m_crColor = c;
            b.Invalidate();
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_FONT) {
        LOGFONT f = m_font;
        // The font goes straight into m_font, not through data exchange; the caller reads the
        // fields only after OK.
        if (ChooseFontDlg(f, this, 0)) m_font = f;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
