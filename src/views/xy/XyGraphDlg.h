#pragma once
// CXyGraphDlg: the modal "XY Graph Settings" dialog (template 280): the screen division, the
// X and Y gauges and, per graph slot, shown, colour, X and Y channel, gauges, style, panel
// and width. Nothing reaches the view before Apply or OK, and then only the rows that were
// touched. User-interface thread.
#include "common/controls/CColorButton.h"
#include "platform/ui/CDialog.h"

#include <map>
#include <memory>

#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"

class CXyView;

class CXyGraphDlg : public CDialog {
public:
    enum : UINT { IDD = 280 };
    enum : UINT {
        IDC_DIVISION = 1512, IDC_XTYPE = 1339, IDC_XCOUNT = 1341, IDC_XSPIN = 1342, IDC_YTYPE = 1340,
        IDC_YCOUNT = 1083, IDC_YSPIN = 1142, IDC_DUAL = 1343, IDC_ALL = 1447, IDC_APPLY = 3,
        IDC_SHOW0 = 1415, IDC_COLOUR0 = 1431, IDC_XCH0 = 1092, IDC_YCH0 = 1108, IDC_XGAUGE0 = 1448,
        IDC_YGAUGE0 = 1464, IDC_STYLE0 = 1480, IDC_WIDTH0 = 1496, IDC_PANEL0 = 1551,
    };

    explicit CXyGraphDlg(CXyView* view, CWnd* parent = nullptr);

    void LoadFromView();
    void LoadRow(int g);
    void FillPanelLists(int rows, int columns);
    // Writes the dialog into the view; false when a count is refused.
    bool ApplyToView();
    bool IsRowChanged(int g) const { return g >= 0 && g < 16 && m_changed[g]; }
    COLORREF m_colours[16] = {};

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The template's drop-down list of that id (null when the template has none).
    CComboBox* Combo(UINT id) const;
    mutable std::map<UINT, std::unique_ptr<CComboBox>> m_combos;
    void MarkRow(int g);
    void EnableApply(bool on);
    void EnableCounts();
    int SelectedData(UINT id, DWORD_PTR* data) const;
    void SelectData(UINT id, DWORD_PTR data);
    CXyView* m_view;
    bool m_ready = false;
    bool m_changed[16] = {};
    int m_xCount = 2, m_yCount = 2;
    CColorButton m_swatches[16];
    CSpinButtonCtrl m_spins[2];
};
