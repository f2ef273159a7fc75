/*
 * Runs the logging print settings dialog modelessly, while its disabling base keeps the owner
 * disabled. OnInitDialog and Refresh load the controls from the settings copy. The font and its
 * size are held apart in m_font and m_fontSize until Save. Save first checks the margins through
 * the data exchange and MarginsLeaveRoom, then writes the copy and hands it to the engine. After a
 * successful save, OK and Print destroy the window, while Preview only releases the owner; the
 * preview and print callbacks run only after such a save.
 */
#include "print/ui/LoggingPrintSetDlg.h"

#include <cstdlib>

#include "platform/base/CommonDialogs.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/Messages.h"
#include "print/ui/DetailPrintSetModel.h"

namespace {
constexpr int kMarginIds[4] = {CLoggingPrintSetDlg::IDC_LEFT, CLoggingPrintSetDlg::IDC_TOP,
                               CLoggingPrintSetDlg::IDC_RIGHT, CLoggingPrintSetDlg::IDC_BOTTOM};
constexpr UINT kIdPrinterSettings = 57606;
constexpr UINT kStrNoRoom = 28091;  // "The margins leave no room for the page."

// The message is sent synchronously. With no main window, nothing happens.
void SendToMainWindow(UINT id) {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
} // namespace

// The spin controls are allocated here so that DoDataExchange can bind them. The default
// printer-setup action forwards a command to the main window, and callers may replace it.
CLoggingPrintSetDlg::CLoggingPrintSetDlg() {
    m_nIDTemplate = IDD;
    for (auto& spin : m_spins)
        spin = std::make_unique<CSpinButtonCtrl>();
    m_printerSetup = [] { SendToMainWindow(kIdPrinterSettings); };
}

CLoggingPrintSetDlg::~CLoggingPrintSetDlg() = default;

BOOL CLoggingPrintSetDlg::Create(CWnd* parent) { return CreateDisabling(IDD, parent); }

// Does nothing without a window. It reloads the controls from the settings copy, so a font picked
// but not saved is replaced.
void CLoggingPrintSetDlg::Refresh() {
    if (!IsWindow())
        return;
    DisableOwner();
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    LoadValues();
}

// Each spin buddy has the ID one above its margin edit (e.g. 1311 for the left margin at 1310). A
// margin outside 0..100 fails the exchange, and Save then returns false.
void CLoggingPrintSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, kMarginIds[i] + 1, *m_spins[i]);
    LONG* margins[4] = {&m_margins.left, &m_margins.top, &m_margins.right, &m_margins.bottom};
    for (int i = 0; i < 4; ++i) {
        int v = static_cast<int>(*margins[i]);
        DDX_Text(pDX, kMarginIds[i], v);
        DDV_MinMaxInt(pDX, v, 0, 100);
        *margins[i] = v;
    }
}

// m_margins must hold the settings' margins before the base initialisation exchanges data with the
// edits.
BOOL CLoggingPrintSetDlg::OnInitDialog() {
    m_margins = m_settings.LoggingMargin;
    CDialog::OnInitDialog();
    for (auto& spin : m_spins)
        spin->SetRange32(0, 100);
    LoadValues();
    return TRUE;
}

void CLoggingPrintSetDlg::LoadValues() {
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, m_settings.LoggingPortrait ? IDC_PORTRAIT : IDC_LANDSCAPE);
    m_font = m_settings.LoggingLogFont;
    m_fontSize = m_settings.LoggingFontSize;
    const LONG values[4] = {m_settings.LoggingMargin.left, m_settings.LoggingMargin.top,
                            m_settings.LoggingMargin.right, m_settings.LoggingMargin.bottom};
    for (int i = 0; i < 4; ++i)
        SetDlgItemInt(kMarginIds[i], static_cast<UINT>(values[i]), TRUE);
    ShowFont();
}

void CLoggingPrintSetDlg::ShowFont() {
    // The size is in tenths of a point: 105 shows as "10.5 pt". abs keeps the tenths digit
    // positive, so -15 shows as "-1.5".
    const CString text = CString::Formatted("%s  %d.%d pt", m_font.lfFaceName, m_fontSize / 10, std::abs(m_fontSize % 10));
    SetDlgItemText(IDC_FONT_TEXT, text.GetString());
}

void CLoggingPrintSetDlg::OnFont() {
    FontDialogRequest request;
    request.font = m_font;
    request.flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    request.scalableOnly = true;
    request.parent = this;
    if (!RunFontDialog(request))
        return;  // Cancel keeps the font and its size
    // When the picker reports no size, an lfHeight of -16 gives 16 * 720 / 96 = 120 tenths, shown
    // as 12.0 pt.
    m_font = request.font;
    // A picker that gives no size: the height at 96 pixels per inch.
    m_fontSize = request.pointSize > 0 ? request.pointSize : std::abs(static_cast<int>(m_font.lfHeight)) * 720 / 96;
    ShowFont();
}

// The checks run in order: first the data exchange (the margin range), then the room left on the
// page. Either failure leaves m_settings and the engine untouched. Without an engine, a 210 x 297
// mm page is assumed.
bool CLoggingPrintSetDlg::Save() {
    if (!UpdateData(TRUE))
        return false;
    // Any state other than landscape checked counts as portrait.
    const int portrait = GetCheckedRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE) == IDC_LANDSCAPE ? 0 : 1;
    const int paperW = m_engine ? m_engine->GetPageWidth() : 21000, paperH = m_engine ? m_engine->GetPageHeight() : 29700;
    if (!MarginsLeaveRoom(m_margins, portrait != 0, paperW, paperH)) {
        AfxMessageBox(kStrNoRoom, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_settings.LoggingPortrait = portrait;
    m_settings.LoggingLogFont = m_font;
    m_settings.LoggingFontSize = m_fontSize;
    m_settings.LoggingMargin = m_margins;
    if (m_engine)
        m_engine->SetLoggingSettings(m_settings);
    return true;
}

// Preview releases the owner but keeps this window, so Refresh can show it again. Print destroys
// the window first, so the print callback runs with the dialog gone.
BOOL CLoggingPrintSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_FONT: OnFont(); return TRUE;
        case IDC_PRINTER:
            if (m_printerSetup)
                m_printerSetup();
            return TRUE;
        case IDC_PREVIEW:
            if (Save()) {
                ReleaseOwner();
                if (m_preview)
                    m_preview();
            }
            return TRUE;
        case IDC_PRINT:
            if (Save()) {
                DestroyWindow();
                if (m_print)
                    m_print();
            }
            return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CLoggingPrintSetDlg::OnOK() {
    if (Save())
        DestroyWindow();
}

// m_settings changes only in Save, so Cancel drops any unsaved edits just by destroying the
// window.
void CLoggingPrintSetDlg::OnCancel() { DestroyWindow(); }
