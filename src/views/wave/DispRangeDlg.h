#pragma once
// CDispRangeDlg: the modal "Set Waveform Display Range" dialog (template 4130). The user
// types or spins the first and last sample of the part of the file the time-axis view
// shows; numbers are shown as index + offset (the trigger point shows as 0). Typed numbers
// are read as saturating 64-bit numbers and clamped into [minimum, maximum] before they
// are stored, so a number past the 32-bit range never wraps onto a small sample.
// User-interface thread.
#include <cstdint>

#include "platform/ui/CDialog.h"

class CDispRangeDlg : public CDialog {
public:
    // Template 413 is taken by the print engine's printer properties: this one is 4130.
    enum : UINT { IDD = 4130 };
    enum : UINT { IDC_LIMIT = 1322, IDC_START = 1323, IDC_START_SPIN = 1324, IDC_START_TIME = 1325,
                  IDC_END = 1326, IDC_END_SPIN = 1327, IDC_END_TIME = 1328, IDC_RESET = 1085 };

    explicit CDispRangeDlg(CWnd* parent = nullptr);

    // Reads and checks both edits; true when both were numbers inside the limits and in
    // order. Corrections are written back, so a second OK succeeds.
    bool Validate(bool showMessage);
    CString TimeText(std::int64_t index) const;
    CString LimitText() const;

    std::int64_t m_maximum = 0;
    std::int64_t m_minimum = 0;
    std::int64_t m_offset = 0;   // shown number = index + offset
    bool m_numbersOnly = false;  // positions are sample numbers only: no times
    double m_interval = 1.0;     // seconds per sample
    std::int64_t m_end = 0;
    std::int64_t m_start = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CString EditText(UINT id) const;
    void WriteAll();
    void StoreTyped(int which, const CString& text);
    bool m_ready = false;
};
