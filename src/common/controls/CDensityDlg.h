#pragma once
// CDensityDlg: a modal box for the two translucency percentages of the tool dialogs (while
// active and while not), each 10 to 100.
#include "platform/ui/CDialog.h"
#include "platform/ui/CSpinButtonCtrl.h"

class CDensityDlg : public CDialog {
public:
    enum : UINT { IDD = 294 };
    enum : int {
        IDC_ACTIVE = 1081,
        IDC_INACTIVE = 1082,
        IDC_ACTIVE_SPIN = 1125,
        IDC_INACTIVE_SPIN = 1140
    };
    static constexpr UINT kMinPercent = 10;
    static constexpr UINT kMaxPercent = 100;

    explicit CDensityDlg(CWnd* parent = nullptr);

    UINT m_nActive = 0;
    UINT m_nInactive = 0;
    CSpinButtonCtrl m_activeSpin;
    CSpinButtonCtrl m_inactiveSpin;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
