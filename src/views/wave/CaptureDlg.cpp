/*
 * Lets the user pick a capture output, a capture format and a metafile colour. Two radio groups
 * and a colour combo are bound to the three public members. OnInitDialog fills the combo before
 * the data exchange runs, then sets which controls are enabled. OnCommand re-checks the enabling
 * after any click on the four radio buttons.
 */
#include "views/wave/CaptureDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"

namespace {
// DDX_Radio takes the first button of each group: clipboard for the output, metafile for the
// format.
constexpr int kIdClipboard = 1516;
constexpr int kIdFile = 1517;
constexpr int kIdMeta = 1514;
constexpr int kIdBitmap = 1515;
constexpr int kIdColour = 1083;
constexpr int kIdColourLabel = 1084;
// Three consecutive string IDs, added in the order of the combo indexes 0..2.
constexpr UINT kIdsColourFirst = 21290;  // "Color", "Gray Scale", "Monochrome"
}  // namespace

CCaptureDlg::CCaptureDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CCaptureDlg::OnInitDialog() {
    // The choices go in before the data exchange selects one of them.
    m_colour.SubclassDlgItem(kIdColour, this);
    for (UINT i = 0; i < 3; ++i) m_colour.AddString(LoadStringResource(kIdsColourFirst + i));
    // The base call runs the data exchange, so the combo must already hold its entries for
    // m_nMetaColor to select one.
    CDialog::OnInitDialog();
    UpdateColourChoice();
    return TRUE;
}

void CCaptureDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kIdClipboard, m_nDevice);
    DDX_Radio(pDX, kIdMeta, m_nMethod);
    DDX_CBIndex(pDX, kIdColour, m_nMetaColor);
}

BOOL CCaptureDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == kIdMeta || id == kIdBitmap || id == kIdClipboard || id == kIdFile)) {
        // The base handling comes first, so the button's checked state has settled before the
        // enabling reads it.
        const BOOL r = CDialog::OnCommand(wParam, lParam);
        UpdateColourChoice();
        return r;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CCaptureDlg::UpdateColourChoice() {
    // Both the combo and its label follow the metafile button alone.
    const bool meta = IsDlgButtonChecked(kIdMeta) != 0;
    if (CWnd* w = GetDlgItem(kIdColour)) w->EnableWindow(meta);
    if (CWnd* w = GetDlgItem(kIdColourLabel)) w->EnableWindow(meta);
}
