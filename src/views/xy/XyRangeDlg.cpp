/*
 * Keeps the range as sample indices in m_start and m_end, while each edit shows index plus origin.
 * Typing, focus loss, the spins, Enter and OK all convert with saturating arithmetic and clamp
 * into [m_min, m_max]. m_ready is cleared around every text the dialog writes, so EN_CHANGE is not
 * taken as typing. With m_autoApply set, typing and spinning restart a debounce timer. When the
 * timer fires, ApplyPending validates the range and posts it to m_target.
 */
#include "views/xy/XyRangeDlg.h"

#include <algorithm>

#include "common/NumberParse.h"
#include "common/TimeFormat.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "views/xy/XyView.h"

namespace {
// Removes every '#' before the text is checked or parsed.
CString WithoutHash(CString t) {
    t.Remove('#');
    return t;
}
}  // namespace

CXyRangeDlg::CXyRangeDlg(CWnd* parent) : CDialog(IDD, parent) {}

CString CXyRangeDlg::EditText(UINT id) const {
    CString t;
    if (CWnd* w = GetDlgItem(id)) w->GetWindowText(t);
    return t;
}

CString CXyRangeDlg::ShownLabel(std::int64_t index) const {
    return FormatRangePoint(index, m_origin, m_numbers, m_interval);
}

CString CXyRangeDlg::LimitText() const {
    // String resource 21301 is the pattern for the limits, shown in the same number or time form
    // as the labels.
    return FormatRangeLimits(LoadStringResource(21301).GetString(), m_min, m_max, m_origin, m_numbers, m_interval);
}

void CXyRangeDlg::WriteEdit(int which) {
    CString t;
    // Saturating, so an index of INT64_MAX with origin 1 shows INT64_MAX rather than wrapping to a
    // negative number.
    t.Format("%lld", static_cast<long long>(AddSaturating(which ? m_end : m_start, m_origin)));
    if (CWnd* w = GetDlgItem(which ? IDC_END : IDC_START)) {
        m_ready = false;  // our own text is no typing
        w->SetWindowText(t);
        m_ready = true;
    }
}

void CXyRangeDlg::WriteLabel(int which) {
    if (CWnd* w = GetDlgItem(which ? IDC_END_LABEL : IDC_START_LABEL)) w->SetWindowText(ShownLabel(which ? m_end : m_start));
}

BOOL CXyRangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The edits are still empty here, so haveEdits is false: the values set by the caller are
    // clamped, put in order and then written.
    Validate(false, false);
    WriteEdit(0);
    WriteEdit(1);
    WriteLabel(0);
    WriteLabel(1);
    if (CWnd* w = GetDlgItem(IDC_LIMIT)) w->SetWindowText(LimitText());
    // Set last, so that none of the texts written above counts as typing.
    m_ready = true;
    return TRUE;
}

void CXyRangeDlg::StoreTyped(int which, const CString& text) {
    std::int64_t v = 0;
    // Text that is not numeric or does not parse leaves the stored value alone. With origin 100,
    // min 0 and max 50, typing 170 gives 70, which is clamped to 50.
    if (!IsNumericText(text) || !ParseInt64Saturating(text, v)) return;
    const std::int64_t index = std::clamp(SubtractSaturating(v, m_origin), m_min, m_max);
    (which ? m_end : m_start) = index;
}

bool CXyRangeDlg::Validate(bool showMessage, bool updateData) {
    // With m_ready set, the stripped texts are written back to the edits while the flag is off, so
    // the edits never keep a '#'.
    CString texts[2] = {WithoutHash(EditText(IDC_START)), WithoutHash(EditText(IDC_END))};
    if (m_ready) {
        m_ready = false;
        if (CWnd* w = GetDlgItem(IDC_START)) w->SetWindowText(texts[0]);
        if (CWnd* w = GetDlgItem(IDC_END)) w->SetWindowText(texts[1]);
        m_ready = true;
    }
    // Before the edits are first written they hold nothing to check.
    const bool haveEdits = GetDlgItem(IDC_START) && !(texts[0].IsEmpty() && texts[1].IsEmpty());
    // A single non-numeric edit refuses both, and the stored values are left untouched; message
    // 20117 is shown only when showMessage is set.
    if (haveEdits && (!IsNumericText(texts[0]) || !IsNumericText(texts[1]))) {
        if (showMessage) AfxMessageBox(20117, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // With updateData false, the values stored by typing or spinning are only checked and
    // repaired, not re-read.
    if (updateData && haveEdits) {
        for (int k = 0; k < 2; ++k) {
            std::int64_t v = 0;
            // Both texts have passed IsNumericText above; the parse saturates instead of
            // overflowing.
            ParseInt64Saturating(texts[k], v);
            (k ? m_end : m_start) = SubtractSaturating(v, m_origin);
        }
    }
    // Out-of-range or reversed values still get repaired but make the result false. For example,
    // start 40 and end 10 become 10 and 40 and return false, with no message.
    bool ok = true;
    for (std::int64_t* p : {&m_start, &m_end}) {
        if (*p < m_min || *p > m_max) ok = false;
        *p = std::clamp(*p, m_min, m_max);
    }
    if (m_start > m_end) {
        std::swap(m_start, m_end);
        ok = false;
    }
    if (GetDlgItem(IDC_START)) {
        WriteEdit(0);
        WriteEdit(1);
        WriteLabel(0);
        WriteLabel(1);
    }
    return ok;
}

void CXyRangeDlg::OnOK() {
    // A false result keeps the dialog open, now showing the repaired values, so a second OK can
    // close it.
    if (Validate(true, true)) EndDialog(IDOK);
}

void CXyRangeDlg::ApplyPending() {
    if (m_target) {
        Validate(false, true);
        m_target->PostMessage(WM_XY_SET_RANGE, static_cast<WPARAM>(m_start), static_cast<LPARAM>(m_end));
        ++m_posted;
    }
    // Windows timers repeat until killed, so this makes each debounce fire once.
    KillTimer(kDebounceTimer);
}

void CXyRangeDlg::OnTimer(UINT_PTR id) {
    if (id == kDebounceTimer) ApplyPending();
    else CDialog::OnTimer(id);
}

BOOL CXyRangeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_START || id == IDC_END) {
        const int which = id == IDC_END ? 1 : 0;
        // Only numeric text is stored while typing. The labels are not refreshed here; that waits
        // for focus loss, the spin or validation.
        if (code == EN_CHANGE && m_ready) {
            const CString t = EditText(id);
            if (IsNumericText(t)) {
                StoreTyped(which, t);
                // Every keystroke restarts the wait: the range follows 250 ms after the last.
                if (m_autoApply) SetTimer(kDebounceTimer, kDebounceMs, nullptr);
            }
            return TRUE;
        }
        if (code == EN_KILLFOCUS && m_ready) {
            const CString t = WithoutHash(EditText(id));
            m_ready = false;
            if (CWnd* w = GetDlgItem(id)) w->SetWindowText(t);
            m_ready = true;
            if (IsNumericText(t)) StoreTyped(which, t);
            // Clamps, orders and rewrites both edits and both labels, so leaving an edit can also
            // move the other value.
            Validate(false, false);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CXyRangeDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && (hdr->idFrom == IDC_START_SPIN || hdr->idFrom == IDC_END_SPIN)) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        const int which = hdr->idFrom == IDC_END_SPIN ? 1 : 0;
        std::int64_t& v = which ? m_end : m_start;
        // The up arrow (delta +1) raises the number.
        v = std::clamp(AddSaturating(v, nm->iDelta), m_min, m_max);
        // The spin skips Validate, so start can pass end until the next validation swaps them.
        WriteEdit(which);
        WriteLabel(which);
        if (m_autoApply) SetTimer(kDebounceTimer, kDebounceMs, nullptr);
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CXyRangeDlg::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        const CWnd* start = GetDlgItem(IDC_START);
        const CWnd* end = GetDlgItem(IDC_END);
        // Enter in either edit validates with a message. On failure the key is consumed so the
        // dialog's default button does not run; on success it goes on to the base class.
        if (focus && (focus == start || focus == end) && !Validate(true, true)) return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
