#pragma once
// CRngCsrDlg: the modeless "Section Cursor" tool dialog (template 186, tool-dialog slot 2).
// It shows the section pair of the time-axis view it reads (the active one, or the one the
// active logging view follows): start, end, their difference and the number of data points,
// and moves an end or the whole section by spins or to a fixed point. Its window rectangle
// lives under "Placement"/"RngCsrDlg". The object lives as long as the main frame; its window
// comes and goes. UI thread only.
#include <cstdint>

#include "host/ToolDlgBase.h"
#include "platform/ui/CStatic.h"

class CWaveView;

class CRngCsrDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 186 };
    // Control ids of template 186 (resources/dialogs/measure.dlg: keep in step).
    enum : int {
        IDC_COUNT = 1005, IDC_START = 1006, IDC_END = 1007, IDC_DIFF = 1008, IDC_SPIN_START = 1009,
        IDC_SPIN_END = 1010, IDC_SPIN_BOTH = 1011, IDC_START_ICON = 1013, IDC_END_ICON = 1015, IDC_DIFF_LABEL = 1268,
    };
    enum : UINT {
        IDR_MENU = 396, ID_TO_CURSOR_A = 33832, ID_TO_CURSOR_B = 33833, ID_TO_START = 33834, ID_TO_END = 33835,
        ID_TO_TRIGGER = 33836, ID_TO_POST_TRIGGER = 33837, ID_TO_SEARCH = 33838,
    };

    CRngCsrDlg();
    ~CRngCsrDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    void SavePlacement();

    void UpdateFromView();
    // The view whose values show; null when none is, or once it has gone.
    CWaveView* GetView() const { return m_pView; }
    void ClearDisplay() override;
    void LetGoOfView(CView* view) override;

    void OnSpin(int id, int delta);
    // The context menu's end: 0 start, 1 end.
    void SetMenuTarget(int target) { m_nTarget = target; }
    void MoveTargetTo(UINT command);
    bool IsCleared() const { return m_bCleared; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    void OnDestroy() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableControls(bool on);
    void RefreshValues();
    void SetSection(std::int64_t start, std::int64_t end);

    CWaveView* m_pView = nullptr;
    CStatic m_startIcon, m_endIcon;
    int m_nTarget = 0;
    bool m_bCleared = false;
};
