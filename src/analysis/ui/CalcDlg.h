#pragma once
// CCalcDlg: the modeless "Parameter Calculation" tool dialog (template 149, profile section
// "CalcDlg"). Calc runs one calculation worker per enabled channel of the active time-axis
// view over the chosen range (All, Selection, AB Cursor) with the wait box; each range
// keeps its own settings and results (CCalcModel), shown one row per channel and one
// column per item in three value formats. Rows and cells are copied as text; a
// double-click on an extreme or level-time cell moves the view there.
#include <array>
#include <memory>
#include <vector>

#include "analysis/CalcModel.h"
#include "host/ToolDlgBase.h"
#include "common/controls/CWaitProgressDlg.h"

class CColorListCtrl;
class IAnalysisView;

class CCalcDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 149 };
    enum : int {
        IDC_CALC = 1085, IDC_SET = 1130, IDC_ALL = 1129, IDC_SELECTION = 1128, IDC_AB_CURSOR = 1131,
        IDC_LIST = 1677, IDC_LABEL = 1552,
    };
    enum : UINT {
        IDR_MENU = 396, ID_COPY = 33423, ID_COPY_ALL = 33424, ID_FLOATING = 33722, ID_EXPONENTIAL = 33723,
        ID_AUX_UNIT = 33724, ID_COPY_CELL = 33711, ID_FONT = 33860, ID_COLUMN_WIDTH = 33974, ID_COPY_LABEL = 33666,
    };
    static constexpr int kWidthCount = 26;  // the channel column, then the items in column order

    CCalcDlg();
    ~CCalcDlg() override;

    // Creates the window unless it exists (0 then).
    BOOL Create(CWnd* parent);
    using CDialog::Create;
    // Writes the placement, takes the range and destroys the window.
    void Close();
    void UpdateFromActiveView();
    void RefreshItems();
    void ClearDisplay() override;

    void OnCalc();
    void OnSet();
    void FillResultList(bool rebuild);
    // The text a copy command puts on the clipboard (tests read it without a clipboard).
    CString CopyText(UINT command) const;

    CCalcModel& Model() { return m_model; }
    CColorListCtrl& List() { return *m_pList; }
    const std::array<int, kWidthCount>& ColumnWidths() const { return m_widths; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The profile values ("Range", "Val", "ColWidth", "Font").
    void ReadProfile();
    void WriteProfile();

private:
    IAnalysisView* View() const;
    void BuildColumns();
    void GatherColumnWidths();
    // Widens the columns the user did not size to their titles, texts and the widest texts
    // of their items' value format.
    void FitColumns();
    void UpdateRangeLabel();
    void OnDoubleClick(int row, int column);
    void SetListFont();

    CCalcModel m_model;
    // Held apart: the list's header and the document's may not meet in one unit.
    std::unique_ptr<CColorListCtrl> m_pList;
    CWaitProgressDlg m_wait;
    std::array<int, kWidthCount> m_widths{};
    std::vector<int> m_columns;   // the item of each list column after "CH"
    std::vector<CalcRow> m_rows;  // the channel of each list row
    int m_nRange = 0;             // the radio group (DDX)
    int m_cellRow = -1, m_cellColumn = -1;
    bool m_bCleared = false;
    bool m_bPlacementRead = false;
};
