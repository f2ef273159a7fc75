/*
 * Holds the start and end as sample indexes, shown as index + offset and as time text. They are
 * clamped into [m_minimum, m_maximum] on every edit, spin and validation. While m_ready is set,
 * typing updates the members live through StoreTyped. Leaving an edit, pressing Enter in one and
 * OK all run Validate, which also orders the pair.
 */
#include "views/wave/DispRangeDlg.h"

#include <algorithm>

#include "common/NumberParse.h"
#include "common/TimeFormat.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"

CDispRangeDlg::CDispRangeDlg(CWnd* parent) : CDialog(IDD, parent) {}

CString CDispRangeDlg::EditText(UINT id) const {
    CString t;
    if (CWnd* w = GetDlgItem(id)) w->GetWindowText(t);
    return t;
}

CString CDispRangeDlg::TimeText(std::int64_t index) const {
    return FormatRangePoint(index, m_offset, m_numbersOnly, m_interval);
}

// The limits line is built from string 21302, with both limits in the same offset and time form as
// the edits.
CString CDispRangeDlg::LimitText() const {
    return FormatRangeLimits(LoadStringResource(21302).GetString(), m_minimum, m_maximum, m_offset, m_numbersOnly,
                             m_interval);
}

void CDispRangeDlg::WriteAll() {
    // The flag is saved and restored rather than set to true, so the call from OnInitDialog leaves
    // it false until initialisation ends.
    const bool ready = m_ready;
    m_ready = false;  // our own texts are no typing
    for (int k = 0; k < 2; ++k) {
        const std::int64_t v = k ? m_end : m_start;
        CString t;
        // The addition saturates, so an index near the 64-bit maximum with a positive offset shows
        // the maximum instead of wrapping.
        t.Format("%lld", static_cast<long long>(AddSaturating(v, m_offset)));
        if (CWnd* w = GetDlgItem(k ? IDC_END : IDC_START)) w->SetWindowText(t);
        if (CWnd* w = GetDlgItem(k ? IDC_END_TIME : IDC_START_TIME)) w->SetWindowText(TimeText(v));
    }
    m_ready = ready;
}

BOOL CDispRangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Values handed in from outside are clamped before they are first shown.
    m_start = std::clamp(m_start, m_minimum, m_maximum);
    m_end = std::clamp(m_end, m_minimum, m_maximum);
    // Each spin's own range is the limits cut to 32 bits. OnNotify still clamps the members
    // against the full 64-bit limits.
    for (UINT id : {IDC_START_SPIN, IDC_END_SPIN})
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(static_cast<int>(std::clamp<std::int64_t>(m_minimum, INT32_MIN, INT32_MAX)),
                             static_cast<int>(std::clamp<std::int64_t>(m_maximum, INT32_MIN, INT32_MAX)));
    WriteAll();
    if (CWnd* w = GetDlgItem(IDC_LIMIT)) w->SetWindowText(LimitText());
    // Set last, so the notifications raised by the initial texts are ignored.
    m_ready = true;
    return TRUE;
}

void CDispRangeDlg::StoreTyped(int which, const CString& text) {
    std::int64_t v = 0;
    // Text that is not a number leaves the member as it was. With offset -1000, a typed 0 stores
    // index 1000 before clamping.
    if (!IsNumericText(text) || !ParseInt64Saturating(text, v)) return;
    (which ? m_end : m_start) = std::clamp(SubtractSaturating(v, m_offset), m_minimum, m_maximum);
}

bool CDispRangeDlg::Validate(bool showMessage) {
    const CString texts[2] = {EditText(IDC_START), EditText(IDC_END)};
    // Without the start edit, the texts are skipped and only the members are range-checked.
    if (GetDlgItem(IDC_START) && (!IsNumericText(texts[0]) || !IsNumericText(texts[1]))) {
        if (showMessage) AfxMessageBox(20117, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    bool ok = true;
    if (GetDlgItem(IDC_START))
        for (int k = 0; k < 2; ++k) {
            std::int64_t v = 0;
            ParseInt64Saturating(texts[k], v);
            (k ? m_end : m_start) = SubtractSaturating(v, m_offset);
        }
    for (std::int64_t* p : {&m_start, &m_end}) {
        // Out of range marks the result false even though the value is corrected, so the first OK
        // fails and shows the corrected numbers.
        if (*p < m_minimum || *p > m_maximum) ok = false;
        *p = std::clamp(*p, m_minimum, m_maximum);
    }
    // A reversed pair is swapped: start 500 and end 200 become 200..500, and the call reports
    // false.
    if (m_start > m_end) {
        std::swap(m_start, m_end);
        ok = false;
    }
    WriteAll();
    return ok;
}

void CDispRangeDlg::OnOK() {
    if (Validate(true)) EndDialog(IDOK);
}

BOOL CDispRangeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // Reset restores the full range without running Validate.
    if (id == IDC_RESET && code == BN_CLICKED) {
        m_start = m_minimum;
        m_end = m_maximum;
        WriteAll();
        return TRUE;
    }
    if ((id == IDC_START || id == IDC_END) && m_ready) {
        const int which = id == IDC_END ? 1 : 0;
        // Live typing stores the value without rewriting the text, so the caret is not disturbed.
        if (code == EN_CHANGE) {
            StoreTyped(which, EditText(id));
            return TRUE;
        }
        if (code == EN_KILLFOCUS) {
            StoreTyped(which, EditText(id));
            // Leaving an edit validates quietly and writes corrected texts back.
            Validate(false);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDispRangeDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && (hdr->idFrom == IDC_START_SPIN || hdr->idFrom == IDC_END_SPIN)) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        std::int64_t& v = hdr->idFrom == IDC_END_SPIN ? m_end : m_start;
        // The up arrow (delta +1) raises the number.
        v = std::clamp(AddSaturating(v, nm->iDelta), m_minimum, m_maximum);
        WriteAll();
        // For UDN_DELTAPOS a result of 0 lets the spin change proceed.
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CDispRangeDlg::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // Enter in either edit validates with a message. When that fails the key is swallowed, so
        // the dialog stays open.
        if (focus && (focus == GetDlgItem(IDC_START) || focus == GetDlgItem(IDC_END)) && !Validate(true)) return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
