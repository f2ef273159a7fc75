#pragma once
// CInfoDlg: the modeless "Waveform Information" tool dialog (template 187, tool-dialog slot
// 3, profile section "InfoDlg"). For the document of the active time-axis, X-Y or logging
// view it lists the recording conditions (page "Status") and the settings of every analog,
// pulse and logic channel, all as texts of the header model. The object lives as long as the
// main frame; its window comes and goes. UI thread only.
#include <array>
#include <memory>
#include <vector>

#include "host/ToolDlgBase.h"

class CColorListCtrl;
class CLmtrDoc;
class CView;

class CInfoDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 187 };
    // Control ids of template 187 (resources/dialogs/measure.dlg: keep in step).
    enum : int { IDC_TAB = 1672, IDC_STATUS = 1274, IDC_ANALOG = 1012, IDC_PULSE = 1276, IDC_LOGIC = 1273 };
    enum : UINT {
        IDR_MENU = 396, ID_COPY_ALL = 33334, ID_COPY = 33335, ID_COPY_CELL = 33711, ID_FONT = 33860,
        ID_COLUMN_WIDTH = 33974,
    };
    enum : int { kPageStatus = 0, kPageAnalog = 1, kPagePulse = 2, kPageLogic = 3, kPages = 4 };

    CInfoDlg();
    ~CInfoDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    // Writes the placement, takes the controls' data and destroys the window.
    void SavePlacement();

    void UpdateFromActiveView(bool force);
    void FillList();
    void ClearDisplay() override;

    CColorListCtrl& List(int page) { return *m_lists[static_cast<std::size_t>(page)]; }
    int GetPage() const { return m_nPage; }
    void SelectPage(int page);
    // Ctrl+Tab (forward) and Ctrl+Shift+Tab: the next or previous page, wrapping.
    void StepPage(bool forward);
    bool IsCleared() const { return m_bCleared; }
    CString CopyText(UINT command) const;
    const std::vector<int>& GetWidths(int page) const { return m_widths[static_cast<std::size_t>(page)]; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    void OnDestroy() override;
    void OnGetMinMaxInfo(MINMAXINFO* mmi) override;  // 150 x 150 at least
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CView* FindView(CLmtrDoc** doc, int* kind) const;
    void ReadWidths();
    void WriteWidths();
    void MakeColumns();
    void FillStatus(const CLmtrDoc& doc);
    void FillChannels(const CLmtrDoc& doc, CView* view, int kind);
    void SetListFont();
    void UpdateInfoCaption(const CLmtrDoc* doc);

    std::array<std::unique_ptr<CColorListCtrl>, kPages> m_lists;
    std::array<std::vector<int>, kPages> m_widths;
    std::vector<int> m_fileWidths;
    int m_nPage = 0;
    int m_cellRow = -1, m_cellColumn = -1;
    bool m_bCleared = false;
    CLmtrDoc* m_pDoc = nullptr;
};
