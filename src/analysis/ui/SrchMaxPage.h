#pragma once
// CSrchMaxPage: the MAX/MIN page of the search dialog (template 192): one analog or pulse
// channel of the active file, a method (maximum, minimum, next peak, next valley, next
// peak or valley) and, for the peak methods, a filter window in divisions. Profile keys
// "MaxCh", "MaxMethod" and "MaxFilter" of "SrchDlg" hold combo indexes.
#include <cstdint>

#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertyPage.h"

class CSrchDlg;

class CSrchMaxPage : public CPropertyPage {
public:
    enum : UINT { IDD = 192 };
    enum : int { IDC_METHOD = 1050, IDC_CHANNEL = 1024, IDC_FILTER = 1083, IDC_METHOD_LABEL = 1572,
                 IDC_CHANNEL_LABEL = 1573, IDC_FILTER_LABEL = 1073 };

    explicit CSrchMaxPage(CSrchDlg* dlg = nullptr);

    int GetMethod() const;
    std::uint32_t GetChannelKey() const;
    std::int64_t GetWindowSamples() const;
    void FillChannelList(int selection);
    void UpdateControls();
    void EnableFilter();
    void SaveFocus();
    void RestoreFocus();

    CComboBox& MethodCombo() { return m_method; }
    CComboBox& ChannelCombo() { return m_channel; }
    CComboBox& FilterCombo() { return m_filter; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    CSrchDlg* m_pDlg;
    CComboBox m_method, m_channel, m_filter;
    bool m_bInitialised = false;
    int m_nFocusId = 0;
};
