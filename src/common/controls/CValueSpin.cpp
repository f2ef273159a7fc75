/*
 * An up-down control that does not move itself: each arrow notification is turned into Step. Step
 * first takes up any text typed into the buddy edit box, then steps the digit under the caret.
 * SetValue clamps the value, writes it to the buddy, reads it back and pushes the partner controls
 * apart. After a step that changed the value, the notify message goes to the parent.
 */
#include "common/controls/CValueSpin.h"

#include <cmath>

#include "common/LocaleFormats.h"
#include "common/NumberParse.h"
#include "common/controls/ValueSpinText.h"
#include <QLineEdit>

namespace {
constexpr const char* kInvalidText = " ---";

// The buddy is whatever edit box the dialog made; its wrapper may be of any class, so the
// selection is read from the widget itself. Number texts are ASCII: characters are bytes.
QLineEdit* LineEdit(CWnd* wnd) {
    return wnd ? qobject_cast<QLineEdit*>(wnd->GetWidget()) : nullptr;
}
} // namespace

// The locale's decimal character is read once, at construction.
CValueSpin::CValueSpin() : m_decimalChar(GetLocaleDecimalChar()) {
    Init();
}

CValueSpin::~CValueSpin() = default;

void CValueSpin::Init() {
    // The arrows step the value here; the up-down's own position never moves.
    MapReflectNotify(UDN_DELTAPOS, [this](NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
        int lower = 0, upper = 0;
        GetRange32(lower, upper);
        // A reversed range (lower > upper) flips the sign, and only the sign counts: every click
        // steps exactly once.
        const int delta = lower <= upper ? nm->iDelta : -nm->iDelta;
        if (delta != 0)
            Step(delta > 0 ? 1 : -1);
        *result = 1;
        return true;
    });
}

bool CValueSpin::GetEditSel(int& start, int& end) const {
    QLineEdit* e = LineEdit(GetBuddy());
    if (!e)
        return false;
    if (e->hasSelectedText()) {
        start = e->selectionStart();
        // The end is the start plus the selected length; with no selection both ends are the
        // caret.
        end = start + static_cast<int>(e->selectedText().size());
    } else {
        start = end = e->cursorPosition();
    }
    return true;
}

CString CValueSpin::GetEditText() const {
    CWnd* edit = GetBuddy();
    return edit ? edit->GetWindowText() : CString();
}

void CValueSpin::SetCaret(int index) {
    if (QLineEdit* e = LineEdit(GetBuddy())) {
        // Deselecting first leaves a bare caret rather than a selection stretched to the new
        // index.
        e->deselect();
        e->setCursorPosition(index); // also scrolls the caret into view
    }
}

CString CValueSpin::FormatValue(double value) const {
    switch (m_format) {
    case FormatFixed:
        return ApplyDecimalChar(FormatSpinFixed(value, m_digits));
    case FormatExponent:
        return ApplyDecimalChar(FormatSpinExponent(value, m_mantissaDigits, m_exponentDigits));
    default:
        // An unknown format gives an empty text.
        return CString();
    }
}

double CValueSpin::ParseValue(const char* text) const {
    return ParseSiValue(text ? text : "");
}

void CValueSpin::ShowValue(double value) {
    m_shownText = FormatValue(value);
    if (CWnd* edit = GetBuddy())
        edit->SetWindowText(m_shownText);
    int caret = 0;
    // The caret goes back to the stepped place: the stepped digit's index in the fixed form, the
    // stored caret index in the exponent form, otherwise 0.
    if (m_format == FormatFixed)
        caret = SpinDigitToIndex(m_shownText, m_decimalChar, m_digitPos);
    else if (m_format == FormatExponent)
        caret = m_caretPos;
    SetCaret(caret);
}

void CValueSpin::SetValue(double value, bool updatePartners) {
    if (std::isnan(value))
        value = 0; // a text that is no number ("nan") must not poison the value
    // Order of the checks: NaN becomes 0, then the range bounds apply, then a nonzero value
    // smaller than the smallest step is raised to it with its sign kept. Example: digits 3 gives a
    // step of 0.001, so 0.0004 becomes 0.001 and -0.0004 becomes -0.001.
    if (value < m_minimum)
        value = m_minimum;
    else if (value > m_maximum)
        value = m_maximum;
    else if (value != 0 && std::fabs(value) < m_smallestStep)
        value = value < 0 ? -m_smallestStep : m_smallestStep;

    // While invalid, the edit keeps its " ---" text and only the number is kept.
    if (m_invalid) {
        m_value = value;
    } else {
        ShowValue(value);
        // Without a buddy the formatted text stands for what is shown.
        m_value = ParseValue(GetBuddy() ? GetEditText().GetString() : m_shownText.GetString());
    }
    if (!updatePartners)
        return;
    // Partners are set with updatePartners false, so they do not push back. Example: value 5 with
    // step 0.01 moves a lower partner at 5 to 4.99.
    if (m_lowerPartner && m_lowerPartner->GetValue() >= m_value)
        m_lowerPartner->SetValue(m_value - m_smallestStep, false);
    if (m_upperPartner && m_upperPartner->GetValue() <= m_value)
        m_upperPartner->SetValue(m_value + m_smallestStep, false);
}

double CValueSpin::ReadBuddyText() {
    // While invalid, the typed text is ignored and the kept value is answered.
    if (!m_invalid)
        SetValue(ParseValue(GetEditText()), true);
    return m_value;
}

void CValueSpin::SetRange(double a, double b) {
    // Equal bounds leave the old range in place; the arguments may come in either order.
    if (a == b)
        return;
    m_minimum = std::min(a, b);
    m_maximum = std::max(a, b);
    // A value already inside the new range is not rewritten.
    if (m_value < m_minimum)
        SetValue(m_minimum, true);
    else if (m_value > m_maximum)
        SetValue(m_maximum, true);
}

void CValueSpin::GetRange(double& minimum, double& maximum) const {
    minimum = m_minimum;
    maximum = m_maximum;
}

void CValueSpin::SetDigits(int digits) {
    m_digits = digits < 0 ? 0 : digits;
    // Negative digits count as 0; 3 digits give a smallest step of 0.001.
    m_smallestStep = std::pow(10.0, -m_digits);
}

void CValueSpin::SetFormat(int format) {
    m_format = format;
    // The format is not checked; the current value is simply shown again in it.
    ShowValue(m_value);
}

void CValueSpin::SetInvalid() {
    m_invalid = true;
    if (CWnd* edit = GetBuddy())
        edit->SetWindowText(kInvalidText);
}

void CValueSpin::Refresh() {
    m_invalid = false;
    // Clears the invalid mark and shows the kept value again, with partners updated.
    SetValue(m_value, true);
}

void CValueSpin::Step(int direction) {
    const CString text = GetEditText();
    // An emptied edit gets the last value back, with no step and no notification.
    if (text.IsEmpty()) {
        ShowValue(m_value);
        return;
    }
    // Text the user typed is taken up first, so the step starts from what is shown rather than
    // from the old value.
    if (text != m_shownText && !m_invalid)
        SetValue(ParseValue(text), true);
    bool changed = false;
    if (m_format == FormatFixed)
        changed = StepFixed(direction);
    else if (m_format == FormatExponent)
        changed = StepExponent(direction);
    // The message is sent, not posted, so the parent has handled it before Step returns.
    if (changed && m_notifyMessage != 0)
        if (CWnd* parent = GetParent())
            parent->SendMessage(m_notifyMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

bool CValueSpin::StepFixed(int direction) {
    // At a bound, a step toward it does nothing and reports no change.
    if ((m_value <= m_minimum && direction < 0) || (m_value >= m_maximum && direction > 0))
        return false;
    int start = 0, end = 0;
    // A caret or a one-character selection chooses the digit; a wider selection keeps the last
    // one.
    if (GetEditSel(start, end) && end - start <= 1)
        m_digitPos = SpinIndexToDigit(GetEditText(), m_decimalChar, start);
    const double before = m_value;
    // Example: a digit position of -2 and direction +1 add 0.01.
    SetValue(m_value + direction * std::pow(10.0, m_digitPos), true);
    // Clamping can swallow the step, so the change is judged by comparing values.
    return m_value != before;
}

bool CValueSpin::StepExponent(int direction) {
    int start = 0, end = 0;
    if (GetEditSel(start, end) && end - start <= 1)
        m_caretPos = start;
    const SpinExponentStep step =
        ComputeSpinExponentStep(GetEditText(), m_value, direction, m_caretPos, m_mantissaDigits,
                                m_minimum, m_maximum, m_smallestStep);
    if (!step.changed)
        return false;
    // The caret is stored before SetValue, because ShowValue places the exponent-form caret from
    // it.
    m_caretPos = step.caret;
    const double before = m_value;
    SetValue(step.value, true);
    return m_value != before;
}

void CValueSpin::OnLButtonDown(UINT flags, CPoint pt) {
    CWnd* edit = GetBuddy();
    // When the edit does not have focus, its caret is first put on the remembered digit, so the
    // step started by this click reads that digit rather than a stale caret.
    if (edit && GetFocus() != edit) {
        const CString text = GetEditText();
        SetCaret(m_format == FormatFixed      ? SpinDigitToIndex(text, m_decimalChar, m_digitPos)
                 : m_format == FormatExponent ? m_caretPos
                                              : 0);
    }
    CSpinButtonCtrl::OnLButtonDown(flags, pt);
}
