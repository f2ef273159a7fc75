/*
 * Edits one comment in a dialog: its text, three style checks, five colours, font, arrangement and
 * a figure with per-kind parameters. OnInitDialog seeds the five colour buttons from the colour
 * fields through ColourOf, fills the figure list, sets the spin ranges and clamps the list indices
 * before the base init loads the controls. DoDataExchange moves the remaining fields, and copies
 * the button colours back only when saving. OnCommand keeps the enabling and the visible figure
 * rows in step with the controls, and runs the colour and font pickers.
 */
#include "views/base/EditCommentDlg.h"

#include <algorithm>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/ProfileValues.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"

namespace {

// Same order as ColourOf and m_colours: index i links a button id, its CColorButton and its field.
constexpr int kColourIds[5] = {CEditCommentDlg::IDC_TEXT_COLOUR, CEditCommentDlg::IDC_BK_COLOUR,
                               CEditCommentDlg::IDC_BORDER1_COLOUR, CEditCommentDlg::IDC_BORDER2_COLOUR,
                               CEditCommentDlg::IDC_FIGURE_COLOUR};

// The figure rows: every control a kind may show, hidden before a kind shows its own.
constexpr int kFigureControls[] = {
    CEditCommentDlg::IDC_LABEL1,          CEditCommentDlg::IDC_LABEL2,
    CEditCommentDlg::IDC_ELLIPSE_FILL,    CEditCommentDlg::IDC_RECT_CORNER,
    CEditCommentDlg::IDC_RECT_FILL,       CEditCommentDlg::IDC_ARROW_DIR,
    CEditCommentDlg::IDC_ARROW_SIDE,      CEditCommentDlg::IDC_STAR_VERTEX,
    CEditCommentDlg::IDC_STAR_VERTEX_SPIN, CEditCommentDlg::IDC_STAR_DEFLATE,
    CEditCommentDlg::IDC_STAR_DEFLATE_SPIN, CEditCommentDlg::IDC_HEX_ROTATE,
    CEditCommentDlg::IDC_HEX_ROTATE_SPIN, CEditCommentDlg::IDC_CROSS_DEFLATE,
    CEditCommentDlg::IDC_CROSS_DEFLATE_SPIN,
};

// A kind's row fills at most four control slots; the star row uses all four with no 0, so readers
// loop over the whole array and skip zeros.
struct FigureRows {
    int label1, label2;  // string offsets from IDS_LABEL_FIRST, -1 for a hidden label
    int controls[4];     // 0 ends the list
};

// Indexed by figure kind 0 none .. 6 cross.
constexpr FigureRows kRows[7] = {
    {-1, -1, {0}},
    {0, -1, {CEditCommentDlg::IDC_ELLIPSE_FILL, 0}},
    {1, 2, {CEditCommentDlg::IDC_RECT_FILL, CEditCommentDlg::IDC_RECT_CORNER, 0}},
    {3, 4, {CEditCommentDlg::IDC_ARROW_DIR, CEditCommentDlg::IDC_ARROW_SIDE, 0}},
    {5, 6,
     {CEditCommentDlg::IDC_STAR_VERTEX, CEditCommentDlg::IDC_STAR_VERTEX_SPIN, CEditCommentDlg::IDC_STAR_DEFLATE,
      CEditCommentDlg::IDC_STAR_DEFLATE_SPIN}},
    {7, -1, {CEditCommentDlg::IDC_HEX_ROTATE, CEditCommentDlg::IDC_HEX_ROTATE_SPIN, 0}},
    {8, -1, {CEditCommentDlg::IDC_CROSS_DEFLATE, CEditCommentDlg::IDC_CROSS_DEFLATE_SPIN, 0}},
};

// A control missing from the template is skipped rather than dereferenced.
void Enable(CWnd* dlg, int id, bool on) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->EnableWindow(on);
}

void Show(CWnd* dlg, int id, bool on) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// A list index the lists can show: anything else would select nothing and read back as -1.
void ClampIndex(int& v, int count) { v = std::clamp(v, 0, count - 1); }

} // namespace

CEditCommentDlg::CEditCommentDlg(CWnd* parent) : CDialog(IDD, parent) {}

// i must be below 5; every caller passes an index of m_colours.
COLORREF* CEditCommentDlg::ColourOf(size_t i) {
    COLORREF* colours[5] = {&m_textColour, &m_bkColour, &m_borderColour1, &m_borderColour2, &m_figureColour};
    return colours[i];
}

// Reads the live list rather than m_figureKind, which changes only when the dialog saves. No
// selection or an index above 6 gives 0, which keeps kRows indexing in bounds.
int CEditCommentDlg::CurrentFigure() const {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FIGURE));
    const int sel = list ? list->GetCurSel() : -1;
    return sel >= 0 && sel <= 6 ? sel : 0;
}

BOOL CEditCommentDlg::OnInitDialog() {
    for (size_t i = 0; i < m_colours.size(); ++i) {
        m_colours[i].SubclassDlgItem(kColourIds[i], this);
        m_colours[i].m_crColor = *ColourOf(i);
    }
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FIGURE))) {
        list->ResetContent();
        // Strings IDS_FIGURE_FIRST .. +6 in kind order, so a list index is a figure kind.
        for (UINT k = 0; k < 7; ++k) list->AddString(LoadStringResource(IDS_FIGURE_FIRST + k));
    }
    const struct {
        int id, lower, upper;
    } spins[] = {{IDC_LINE_WIDTH_SPIN, 1, 5},    {IDC_STAR_VERTEX_SPIN, 3, 36}, {IDC_STAR_DEFLATE_SPIN, 10, 90},
                 {IDC_HEX_ROTATE_SPIN, 0, 90}, {IDC_CROSS_DEFLATE_SPIN, 10, 100}};
    // These bounds match the DDV_MinMaxInt ranges in DoDataExchange.
    for (const auto& s : spins)
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(s.id))) spin->SetRange32(s.lower, s.upper);
    // Out-of-range list indices from a damaged comment or profile show as the first item.
    ClampIndex(m_hAlign, 3);
    // For example m_vAlign 7 becomes 2 and -1 becomes 0.
    ClampIndex(m_vAlign, 3);
    ClampIndex(m_figureKind, 7);
    ClampIndex(m_ellipseFill, 2);
    ClampIndex(m_rectFill, 2);
    ClampIndex(m_rectCorner, 2);
    ClampIndex(m_arrowDir, 4);
    ClampIndex(m_arrowSide, 4);
    // The base init loads the controls from the fields. The clamping must come before it, and the
    // enabling after it, because those steps read the loaded checks and list.
    const BOOL r = CDialog::OnInitDialog();
    ApplyEnabling();
    ShowFigureControls();
    return r;
}

void CEditCommentDlg::ApplyEnabling() {
    const bool transparent = IsDlgButtonChecked(IDC_TRANSPARENT) != 0;
    // The background is disabled only for a transparent comment with no figure.
    const bool back = !(transparent && CurrentFigure() == 0);
    Enable(this, IDC_BK_LABEL, back);
    Enable(this, IDC_BK_COLOUR, back);
    const bool border = IsDlgButtonChecked(IDC_BORDER) != 0;
    for (int id : {IDC_BORDER1_LABEL, IDC_BORDER1_COLOUR, IDC_BORDER2_LABEL, IDC_BORDER2_COLOUR})
        Enable(this, id, border);
    // Vertical arrangement is disabled while multi-line is checked.
    const bool vertical = IsDlgButtonChecked(IDC_MULTILINE) == 0;
    Enable(this, IDC_VALIGN_LABEL, vertical);
    Enable(this, IDC_VALIGN, vertical);
}

void CEditCommentDlg::ShowFigureControls() {
    // Hiding everything first means a kind change leaves none of the previous kind's rows visible.
    for (int id : kFigureControls) Show(this, id, false);
    const FigureRows& row = kRows[CurrentFigure()];
    if (row.label1 >= 0) {
        // For a rectangle (kind 2), offsets 1 and 2 load strings 25608 and 25609.
        SetDlgItemText(IDC_LABEL1, LoadStringResource(IDS_LABEL_FIRST + static_cast<UINT>(row.label1)));
        Show(this, IDC_LABEL1, true);
    }
    if (row.label2 >= 0) {
        SetDlgItemText(IDC_LABEL2, LoadStringResource(IDS_LABEL_FIRST + static_cast<UINT>(row.label2)));
        Show(this, IDC_LABEL2, true);
    }
    for (int id : row.controls)
        if (id) Show(this, id, true);
}

void CEditCommentDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEXT, m_text);
    // The bools pass through ints for the check exchange and are written back only when saving.
    int multiLine = m_multiLine ? 1 : 0, transparent = m_transparent ? 1 : 0, border = m_border ? 1 : 0;
    DDX_Check(pDX, IDC_MULTILINE, multiLine);
    DDX_Check(pDX, IDC_TRANSPARENT, transparent);
    DDX_Check(pDX, IDC_BORDER, border);
    DDX_CBIndex(pDX, IDC_HALIGN, m_hAlign);
    DDX_CBIndex(pDX, IDC_VALIGN, m_vAlign);
    DDX_CBIndex(pDX, IDC_FIGURE, m_figureKind);
    DDX_CBIndex(pDX, IDC_ELLIPSE_FILL, m_ellipseFill);
    DDX_CBIndex(pDX, IDC_RECT_FILL, m_rectFill);
    DDX_CBIndex(pDX, IDC_RECT_CORNER, m_rectCorner);
    DDX_CBIndex(pDX, IDC_ARROW_DIR, m_arrowDir);
    DDX_CBIndex(pDX, IDC_ARROW_SIDE, m_arrowSide);
    DDX_Text(pDX, IDC_LINE_WIDTH, m_figureWidth);
    // Each value edit is checked against the same range its spin button allows.
    DDV_MinMaxInt(pDX, m_figureWidth, 1, 5);
    DDX_Text(pDX, IDC_STAR_VERTEX, m_starVertex);
    DDV_MinMaxInt(pDX, m_starVertex, 3, 36);
    DDX_Text(pDX, IDC_STAR_DEFLATE, m_starDeflate);
    DDV_MinMaxInt(pDX, m_starDeflate, 10, 90);
    DDX_Text(pDX, IDC_HEX_ROTATE, m_hexRotate);
    DDV_MinMaxInt(pDX, m_hexRotate, 0, 90);
    DDX_Text(pDX, IDC_CROSS_DEFLATE, m_crossDeflate);
    DDV_MinMaxInt(pDX, m_crossDeflate, 10, 100);
    // Colours are copied only on save; on load OnInitDialog has already set the buttons.
    if (pDX->m_bSaveAndValidate) {
        m_multiLine = multiLine != 0;
        m_transparent = transparent != 0;
        m_border = border != 0;
        for (size_t i = 0; i < m_colours.size(); ++i) *ColourOf(i) = m_colours[i].m_crColor;
    }
}

BOOL CEditCommentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Any of the three checks can change which controls are enabled.
    if (code == BN_CLICKED && (id == IDC_TRANSPARENT || id == IDC_BORDER || id == IDC_MULTILINE)) {
        ApplyEnabling();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        for (size_t i = 0; i < m_colours.size(); ++i) {
            if (id != kColourIds[i]) continue;
            CColorButton& b = m_colours[i];
            COLORREF c = b.m_crColor;
            // The picker edits a copy, so cancelling leaves the button's colour unchanged. Its
            // custom colours live in the application settings.
            if (ChooseColorDlg(c, 0, this, GetAppHost().Settings().customColors)) {
                b.m_crColor = c;
                b.Invalidate();
            }
            // Handled whether or not the picker was confirmed, so the base class never sees colour
            // button clicks.
            return TRUE;
        }
    }
    if (code == BN_CLICKED && id == IDC_FONT) {
        // m_font has no exchange; it changes here only when the font dialog is confirmed.
        LOGFONT f = m_font;
        if (ChooseFontDlg(f, this, 0)) m_font = f;
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_FIGURE) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FIGURE));
        // A change that leaves no selection updates nothing.
        if (list && list->GetCurSel() >= 0) {
            ApplyEnabling();
            ShowFigureControls();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
