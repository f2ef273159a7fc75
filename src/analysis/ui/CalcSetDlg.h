#pragma once
// CCalcSetDlg: the modal "Calculation Settings" dialog (template 219). The caller fills
// m_settings (and the document whose channels it lists) before DoModal and reads it back
// after IDOK. Load and Save work on the files of the "CalcSet" folder; a load that
// succeeded leaves its path in m_strLoadedPath for the application's automatic load.
// CCalcSetLoadDlg (template 221) lists the saved names and answers the chosen path.
#include <vector>

#include "analysis/CalcSetModel.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSpinButtonCtrl.h"

class CLmtrDoc;

class CCalcSetDlg : public CDialog {
public:
    enum : UINT { IDD = 219 };
    // Control ids (kept in step with resources/dialogs/analysis.dlg).
    enum : int {
        IDC_ITEMS = 1141, IDC_CHANNELS = 1145, IDC_CH_NAME = 1146, IDC_SLOPE = 1134, IDC_FILTER = 1135,
        IDC_LEVEL_LABEL = 1143, IDC_LEVEL = 1081, IDC_UNIT = 1142, IDC_RISEFALL_LABEL = 1144, IDC_RISEFALL = 1082,
        IDC_RISEFALL_SPIN = 1125, IDC_LOAD = 1137, IDC_SAVE = 1136, IDC_RESET = 1140,
    };
    // Commands of the context menus and the area choice.
    enum : UINT {
        ID_SHOW_ALL_ANALOG = 33651, ID_HIDE_ALL_ANALOG = 33652, ID_SHOW_ALL_LOGIC = 33653,
        ID_HIDE_ALL_LOGIC = 33654, ID_ITEMS_ON = 33655, ID_ITEMS_OFF = 33656, ID_CALC_INTEGRAL = 33657,
        ID_CALC_AREA = 33658,
    };

    explicit CCalcSetDlg(CWnd* parent = nullptr);

    CalcSettings m_settings = MakeDefaultCalcSettings();
    const CLmtrDoc* m_pDoc = nullptr;  // the active view's document; null: opens empty
    CString m_strFolder;               // the "CalcSet" folder
    CString m_strLoadedPath;           // out: the file loaded last, empty when none

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Refills every control from m_settings.
    void UpdateControls();
    // The shown channel's fields into m_settings; false (and nothing stored) when they do
    // not validate.
    bool SaveChannelSettings();
    void ShowChannelSettings();
    void GatherChecks();
    void OnLoad();
    void OnSave();
    void OnReset();

private:
    bool Paired() const;
    int FindChannelRow(int kind, int channel) const;

    CCheckListBox m_items, m_channels;
    CComboBox m_slope, m_filter;
    CEdit m_level, m_riseFall;
    CSpinButtonCtrl m_spin;
    std::vector<CCalcSetModel::ChannelRow> m_rows;
    int m_shown = -1;  // the channel row whose fields the controls show
    double m_dLevel = 0.0;
    UINT m_nRiseFall = 10;
};

class CCalcSetLoadDlg : public CDialog {
public:
    enum : UINT { IDD = 221 };
    enum : int { IDC_NAMES = 1133, IDC_DELETE = 1085 };

    explicit CCalcSetLoadDlg(CWnd* parent = nullptr);

    CString m_strFolder;
    CString m_strPath;  // out: the chosen file

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void FillList();

private:
    void OnSelChange();
    CListBox m_names;
};

// The "CalcSet" folder of the per-user data folder.
CString DefaultCalcSetFolder();
