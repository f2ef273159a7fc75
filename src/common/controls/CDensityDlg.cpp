/*
 * Exchanges the two percentages with their edit boxes and checks each against
 * kMinPercent..kMaxPercent.
 */
#include "common/controls/CDensityDlg.h"

#include "platform/ui/CDataExchange.h"

CDensityDlg::CDensityDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDensityDlg::OnInitDialog() {
    // The exchange binds the up-downs; their ranges are set before the values are shown.
    m_activeSpin.SubclassDlgItem(IDC_ACTIVE_SPIN, this);
    m_inactiveSpin.SubclassDlgItem(IDC_INACTIVE_SPIN, this);
    // The ranges are set before CDialog::OnInitDialog, which runs the first exchange.
    m_activeSpin.SetRange32(kMinPercent, kMaxPercent);
    m_inactiveSpin.SetRange32(kMinPercent, kMaxPercent);
    return CDialog::OnInitDialog();
}

void CDensityDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ACTIVE, m_nActive);
    DDV_MinMaxUInt(pDX, m_nActive, kMinPercent, kMaxPercent);
    DDX_Text(pDX, IDC_INACTIVE, m_nInactive);
    DDV_MinMaxUInt(pDX, m_nInactive, kMinPercent, kMaxPercent);
}
