#pragma once
// CVoltCsrDlg: the modeless "Volt Cursor" tool dialog (template 262, tool-dialog slot 1,
// profile section "VoltCsrDlg"). It shows the physical values at volt cursors A and B of the
// active time-axis view and B - A, lets the user choose each cursor's channel, step the
// cursors, copy the readings and start a level search at a cursor's value. The object lives
// as long as the main frame; its window comes and goes. UI thread only.
#include <cstdint>

#include "host/ToolDlgBase.h"

class CWaveView;

class CVoltCsrDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 262 };
    // Control ids of template 262 (resources/dialogs/measure.dlg: keep in step).
    enum : int {
        IDC_CORNER = 1319, IDC_LABEL_A = 1232, IDC_LABEL_B = 1233, IDC_LABEL_BA = 1234, IDC_VALUE_LABEL = 1267,
        IDC_VALUE_A = 1198, IDC_VALUE_B = 1199, IDC_VALUE_BA = 1200, IDC_SPIN_A = 1125, IDC_SPIN_B = 1140,
        IDC_SPIN_BA = 1143, IDC_CH_LABEL = 1320, IDC_CH_A = 1083, IDC_CH_B = 1092, IDC_BLANK = 1235,
    };
    enum : UINT {
        IDR_MENU = 396, ID_COPY = 33452, ID_EXPONENTIAL = 33453, ID_FLOATING = 33454, ID_AUX_UNIT = 33455,
        ID_SHOW_UNIT = 33459, ID_SEARCH_A = 33976, ID_SEARCH_B = 33977, ID_SEARCH_AB = 33978,
    };
    static constexpr std::uint32_t kPulseKey = 65536;

    CVoltCsrDlg();
    ~CVoltCsrDlg() override;

    BOOL Create(CWnd* parent);
    using CDialog::Create;
    // Writes the placement ("Placement"/"VoltCsrDlg"), takes the data and destroys the window.
    void SavePlacement();

    void Refresh();
    // The view whose values show; null when none is, or once it has gone.
    CWaveView* GetView() const { return m_pView; }
    void UpdateValues();
    void ClearDisplay() override;
    void LetGoOfView(CView* view) override;

    // The value text of a reading: "---" when not valid or not finite.
    static CString FormatVoltValue(double value, bool valid, int format);
    CString CopyText() const;
    void OnSpin(int id, int delta);
    void OnChannelChosen(int id);
    void SearchByCursor(UINT command);
    int GetValueFormat() const { return m_nValueFormat; }
    bool GetShowUnit() const { return m_bShowUnit; }
    bool IsCleared() const { return m_bCleared; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    void OnDestroy() override;

private:
    CWaveView* FindView() const;
    void EnableControls(bool on);
    void FillChannelLists();
    void SelectChannels();
    bool CursorValid(int ab) const;
    CString ChannelUnit(std::uint32_t key) const;
    std::uint32_t SelectedKey(int ab) const;
    CString GetWindowTextOf(int id) const {
        CString text;
        GetDlgItemText(id, text);
        return text;
    }

    CWaveView* m_pView = nullptr;
    int m_nValueFormat = 0;
    bool m_bShowUnit = false;
    bool m_bCleared = false;
};
