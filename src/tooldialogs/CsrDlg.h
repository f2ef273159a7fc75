#pragma once
// CCsrDlg: the modeless "Time-Axis Cursor" tool dialog (template 183, tool-dialog slot 0,
// profile section "CsrDlg"). For the time-axis view it reads (the active one, or the one the
// active logging view follows) it shows the positions of time cursors A and B, their
// distance and the search mark, each with its frequency line, and one row per shown channel
// with the values there. The cursors move from the dialog by the spins and, in points
// notation, by typing a point number. The object lives as long as the main frame; its window
// comes and goes. UI thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "host/ToolDlgBase.h"
#include "platform/ui/CEdit.h"

class CColorListCtrl;
class CCsrDlg;
class CWaveView;

// A position field: the keys it lets through depend on the view's time notation.
class CCsrPosEdit : public CEdit {
public:
    CCsrDlg* m_pOwner = nullptr;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class CCsrDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 183 };
    // Control ids of template 183 (resources/dialogs/measure.dlg: keep in step).
    enum : int {
        IDC_LIST = 1000, IDC_POS_A = 1001, IDC_POS_B = 1002, IDC_POS_BA = 1003, IDC_POS_SEARCH = 1004,
        IDC_SPIN_A = 1125, IDC_SPIN_B = 1140, IDC_SPIN_BA = 1143,
        IDC_LABEL_A = 1157, IDC_LABEL_B = 1158, IDC_LABEL_BA = 1159, IDC_LABEL_SEARCH = 1076,
    };
    // Menu 396 and its commands (resources/menus/analysis.menu: keep in step).
    enum : UINT {
        IDR_MENU = 396, ID_COPY_SELECT = 33390, ID_COPY_ALL = 33391, ID_COPY_TIME = 33392,
        ID_NOTATION_DATE = 33393, ID_NOTATION_SECOND = 33394, ID_NOTATION_NUMBER = 33395,
        ID_EXPONENTIAL = 33396, ID_FLOATING = 33397, ID_AUX_UNIT = 33398, ID_MAXMIN = 33399,
        ID_AVERAGE = 33400, ID_SEARCH_TO_A = 33415, ID_SEARCH_TO_B = 33416, ID_SHOW_UNIT = 33458,
        ID_COPY_CELL = 33711, ID_FONT = 33860, ID_COLUMN_WIDTH = 33974,
    };
    // Columns of the list.
    enum : int { kColCh = 0, kColA = 1, kColB = 2, kColBA = 3, kColSearch = 4, kColumns = 5 };
    // Sub-kinds of a row (its flag word).
    enum : int { kSubMax = 0, kSubMin = 1, kSubAverage = 2, kSubPlain = 3 };

    CCsrDlg();
    ~CCsrDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    // Writes the placement, takes the controls' data and destroys the window.
    void Close();

    // --- the refresh entries of the broadcast ------------------------------------------------
    void UpdateFromActiveView(bool force);
    void Refresh();
    void UpdateItemColors();
    void RefreshItems();
    void ClearDisplay() override;
    void LetGoOfView(CView* view) override;

    // --- readings --------------------------------------------------------------------------
    // The text of a value cell (columns 1..4); column 0 and rows out of range give "".
    CString GetCellValue(int column, int row) const;
    // The three lines of the position fields as the copy commands write them.
    CString GetPositionText() const;
    // The text a copy command puts on the clipboard (tests read it without a clipboard).
    CString CopyText(UINT command) const;

    // --- moving the cursors ----------------------------------------------------------------
    void SetCursorPos(int ab, std::int64_t pos, bool refresh);
    // A spin's step (delta as the up-down control proposes it) with Ctrl held or not.
    void OnSpin(int id, int delta, bool ctrl);
    // The keys of a position field: true when the key passes to the edit.
    bool FilterFieldKey(int id, UINT vk, bool down);
    bool FilterFieldChar(UINT ch) const;

    CColorListCtrl& List() { return *m_pList; }
    CWaveView* GetView() const { return m_pView; }
    int GetTimeNotation() const { return m_nTimeNotation; }
    int GetValueFormat() const { return m_nValueFormat; }
    int GetRecordState() const { return m_nRecordState; }
    bool GetShowUnit() const { return m_bShowUnit; }
    bool IsCleared() const { return m_bCleared; }
    // Texts written into cells and fields since the window was made (a refresh that changes
    // nothing writes none).
    int GetWriteCount() const { return m_nWrites; }
    const std::array<int, kColumns>& GetColumnWidths() const { return m_widths; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    void OnDestroy() override;
    // The smallest size keeps the position fields whole and a few list rows below them.
    void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
    void DoDataExchange(CDataExchange* pDX) override;

    void LoadOptions();
    void SaveOptions();

private:
    CWaveView* FindView() const;
    void InsertColumns();
    void BuildRows();
    void UpdatePositions();
    void UpdateValues();
    void SetCellText(int row, int column, const CString& text);
    void SetFieldText(int id, const CString& text);
    CString PositionLine(std::int64_t pos) const;
    CString FrequencyLine(std::int64_t samples) const;
    CString FormatNumber(double value, const CString& unit) const;
    CString RowLabel(int kind, int channel, int subKind) const;
    void CommitTypedPosition(int id);
    void MoveToSearch(int ab);
    void GatherColumnWidths();
    // Widens the columns the user did not size to their titles, their texts and the widest
    // texts of the value format.
    void FitColumns();
    void SetListFont();
    void EnableControls(bool on);

    std::unique_ptr<CColorListCtrl> m_pList;
    CCsrPosEdit m_edits[4];
    CWaveView* m_pView = nullptr;
    int m_nTimeNotation = 0;
    int m_nValueFormat = 0;
    int m_nRecordState = 0;
    bool m_bShowUnit = false;
    std::array<int, kColumns> m_widths{};
    int m_cellRow = -1, m_cellColumn = -1;
    bool m_bCleared = false;
    int m_nWrites = 0;
};
