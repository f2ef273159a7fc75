#pragma once
// CChSetLogicPage: the logic page of the Waveform Control dialog (template 438), shown while
// a logic row is selected: the graph and the vertical position of the selected bit's logic
// unit, and the trace height where the view offers a choice. It forwards the choices to the
// dialog. UI thread only.
#include "platform/ui/CPropertyPage.h"

class CChSetDlg;

class CChSetLogicPage : public CPropertyPage {
public:
    enum : UINT { IDD = 438 };
    enum : int {
        IDC_GRAPH = 3122, IDC_POSITION = 1083, IDC_PERCENT = 1082, IDC_PERCENT_SPIN = 1125,
        IDC_PERCENT_LABEL = 3121, IDC_WIDTH_LABEL = 3120, IDC_WIDTH = 1092,
    };
    explicit CChSetLogicPage(CChSetDlg* owner);

    void Load(int channel);
    void EnableControls(bool on);
    int GetChannel() const { return m_nChannel; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CChSetDlg* m_pOwner;
    int m_nChannel = 0;
    bool m_bLoading = false;
};
