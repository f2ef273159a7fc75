#pragma once
// CSrchLevelPage: the LEVEL page of the search dialog (template 106). It owns the search
// condition of every analog channel, pulse channel and logic bit (CLevelConditions), shows
// the channels of the active time-axis view's file as check-box rows with their
// conditions, edits the selected row's condition in place and keeps everything in the
// profile section "SrchDlg".
#include <array>
#include <vector>

#include "analysis/LevelConditions.h"
#include "analysis/ui/AnalysisUi.h"
#include "common/controls/CColorListCtrl.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertyPage.h"

class CSrchDlg;
class IAnalysisView;

class CSrchLevelPage : public CPropertyPage {
public:
    enum : UINT { IDD = 106 };
    enum : int {
        IDC_METHOD = 1036, IDC_PATTERN = 1048, IDC_FILTER = 1045, IDC_LIST = 1031, IDC_OR = 1032, IDC_AND = 1033,
        IDC_LEVEL = 1037, IDC_CHANNEL = 1044, IDC_LOWER = 1042, IDC_UPPER = 1041, IDC_METHOD_LABEL = 1165,
        IDC_LEVEL_LABEL = 1038, IDC_UPPER_LABEL = 1046, IDC_LOWER_LABEL = 1047, IDC_PATTERN_LABEL = 1049,
        IDC_FILTER_LABEL = 1074, IDC_TYPE = 1574, IDC_RESET = 1085,
    };

    explicit CSrchLevelPage(CSrchDlg* dlg = nullptr);

    CLevelConditions& Conditions() { return m_conditions; }
    CColorListCtrl& List() { return m_list; }

    void SetChannelCondition(int method, std::uint32_t filter, std::uint32_t key, double level, double upper,
                             double lower, bool resetFirst);
    void RebuildList();
    void RefreshListTexts();
    void UpdateItemColors();
    void UpdateControls();
    SearchCondition* GetAnalogCondition(int i);
    SearchCondition* GetPulseCondition(int i);
    SearchCondition* GetLogicCondition(int i);
    int CountCheckedRows() const;
    bool ValidateEdits();
    void SaveFocus();
    void RestoreFocus();
    // Enter in one of the page's edits.
    void OnEnter(int id);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    SearchCondition* Record(int row);
    void FillRow(int row);
    // Widens the columns the user did not size to their titles, texts and the widest texts
    // of the value format.
    void FitColumns();
    void ShowEditControls();
    void LoadSelection(int row);
    void CommitRow(int row);
    void OnReset();
    CString FilterText(std::uint32_t filter) const;
    std::uint32_t FilterFromCombo() const;

    CSrchDlg* m_pDlg;
    CLevelConditions m_conditions;
    std::array<int, 6> m_widths{};
    std::vector<analysisui::ChannelRowInfo> m_rows;
    CColorListCtrl m_list;
    CComboBox m_method, m_pattern, m_filter;
    double m_dLevel = 0.0, m_dUpper = 0.0, m_dLower = 0.0;
    int m_nSelected = -1;
    int m_nFocusId = 0;
    bool m_bFilling = false;
};
