#pragma once
// CXyCsrDlg: the modeless "XY Cursor" tool dialog (template 263, tool-dialog slot 7). It
// shows the readings of cursors A and B and of B-A on the X and Y axes of the active X-Y
// view, and in trace-cursor mode their times; it picks the trace each cursor reads, steps
// the cursors with its spins and copies all readings. It keeps no values between refreshes:
// everything comes from the view's accessors. The object lives with the main frame; the
// window comes and goes. User-interface thread.
#include "host/ToolDlgBase.h"

#include <cstdint>
#include <map>
#include <memory>

#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"

class CXyView;

class CXyCsrDlg : public CToolDlgBase {
public:
    enum : UINT { IDD = 263 };
    // Context-menu commands (menu 396, popup "_XY_CSR"). Keep in step with the resource.
    enum : UINT {
        ID_XYCSR_COPY_ALL = 33499,
        ID_XYCSR_DATE = 33500,
        ID_XYCSR_SECOND = 33501,
        ID_XYCSR_NUMBER = 33502,
        ID_XYCSR_TRIGGER = 33503,
        ID_XYCSR_EXP = 33504,
        ID_XYCSR_FLOAT = 33505,
        ID_XYCSR_AUX = 33506,
        ID_XYCSR_UNIT = 33507,
    };

    CXyCsrDlg();
    BOOL Create(CWnd* parent);
    // Writes the placement, takes the controls' data and destroys the window.
    void SavePlacement();
    void Refresh();
    void UpdateValues();
    void ClearDisplay() override;

    // 0 = A, 1 = B, 2 = B-A; axis 0 X, 1 Y.
    CString FormatCursorValue(int axis, int which) const;
    CString TimeText(int which) const;
    // The Copy All text (rows of four tab-separated cells, CR LF after each).
    CString BuildCopyAllText() const;
    void OnCopyAll();
    // The step of a spin notification: the up arrow (delta +1) raises the position.
    void OnSpin(UINT id, int delta);
    void OnTraceListChanged(UINT id);

    int m_valueFormat = 0;
    bool m_showUnit = false;
    int m_timeNotation = 0;  // 0 date, 1 trigger time, 2 second, 3 data number

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { SavePlacement(); }
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;

private:
    // The dialog is made by Create(parent) alone; the template form stays hidden.
    using CDialog::Create;
    // The template's drop-down list of that id (null when the template has none).
    CComboBox* Combo(UINT id) const;
    mutable std::map<UINT, std::unique_ptr<CComboBox>> m_combos;
    CXyView* View() const;
    void EnableRows(int mode);
    void FillGraphLists();
    void SyncGraphLists();
    void ShowChannelLabels();
    void ShowTimeRow();
    void ShowValueRows();
    void SetBoxText(UINT id, const CString& text);
    CString ItemText(UINT id) const;
    CString ChannelName(int trace, int axis) const;
    CString ChannelUnit(int trace, int axis) const;

    int m_lastMode = -1;
    bool m_cleared = false;
    // The time spins step faster the longer an arrow is held (seconds held -> step). A hold
    // is a run of notifications of one spin that come less than 600 ms apart.
    int HeldTimeStep(UINT id);
    UINT m_heldSpin = 0;
    std::uint64_t m_holdStart = 0, m_lastSpinTick = 0;
};
