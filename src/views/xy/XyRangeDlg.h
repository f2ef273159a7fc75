#pragma once
// CXyRangeDlg: the modal "XY Synthesis Range Settings" dialog (template 264). The user types
// or spins the start and end sample of the X-Y synthesis; numbers are shown as index +
// origin. With auto apply a 250 ms debounce timer validates the inputs and posts
// WM_XY_SET_RANGE to the target view, so the graphs follow the edits while it is open.
// Positions are 64-bit; typed numbers saturate and are clamped into [minimum, maximum].
// User-interface thread.
#include <cstdint>

#include "platform/ui/CDialog.h"

class CXyRangeDlg : public CDialog {
public:
    enum : UINT { IDD = 264 };
    enum : UINT { IDC_START = 1081, IDC_END = 1082, IDC_START_SPIN = 1125, IDC_END_SPIN = 1126,
                  IDC_START_LABEL = 1262, IDC_END_LABEL = 1263, IDC_LIMIT = 1264 };
    static constexpr UINT_PTR kDebounceTimer = 1;
    static constexpr UINT kDebounceMs = 250;

    explicit CXyRangeDlg(CWnd* parent = nullptr);

    // Reads and checks both edits (see the .cpp); true when both were numbers inside the
    // limits and in order.
    bool Validate(bool showMessage, bool updateData);
    CString ShownLabel(std::int64_t index) const;
    CString LimitText() const;

    std::int64_t m_min = 0, m_max = 0;
    std::int64_t m_origin = 0;      // shown number = index + origin
    bool m_numbers = false;         // labels as numbers, else as times
    double m_interval = 1.0;        // seconds per sample
    CWnd* m_target = nullptr;       // receives WM_XY_SET_RANGE
    bool m_autoApply = false;
    std::int64_t m_start = 0, m_end = 0;
    int m_posted = 0;               // range messages posted (tests)

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(UINT_PTR id) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The debounce's work (the timer calls it).
    void ApplyPending();

private:
    CString EditText(UINT id) const;
    void WriteEdit(int which);
    void WriteLabel(int which);
    void StoreTyped(int which, const CString& text);
    bool m_ready = false;
};
