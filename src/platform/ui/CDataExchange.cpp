/*
 * Moves dialog values between controls and members in either direction and checks them. Each DDX
 * call first prepares its control, which records its id, and a DDV check placed right after it
 * relies on that record. A parse or range failure shows a formatted string resource and calls
 * Fail. Fail puts focus back on the recorded control and throws, so the member keeps its old value
 * and the rest of DoDataExchange is skipped.
 */
#include "platform/ui/CDataExchange.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/ItemTextSearch.h"
#include "platform/ui/UiText.h"

namespace {

// Shows the message of string resource id with up to two arguments, then ends the exchange. Fail
// never returns, so callers need no code path after a Prompt.
void Prompt(CDataExchange* pDX, UINT id, const char* a = nullptr, const char* b = nullptr) {
    AfxMessageBox(FormatStringResource(id, a ? a : "", b).GetString(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString ReadText(CDataExchange* pDX, int id) {
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(id, text);
    return text;
}

// Whole-text integer parse: leading and trailing blanks allowed, nothing else.
bool ParseLong(const CString& text, long long& out) {
    // Works on a trimmed copy: " 42 " parses to 42, while "12abc" stops at the 'a' and fails. A
    // blank text is a parse error, not zero.
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(t.GetString(), &end, 10);
    // errno catches values beyond long long, which strtoll clamps instead of rejecting.
    return errno == 0 && *end == '\0';
}

bool ParseDouble(const CString& text, double& out) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(t.GetString(), &end);
    // Texts that strtod reads as infinity or NaN parse, but they are refused here.
    return *end == '\0' && std::isfinite(out);
}

template <typename T>
void ExchangeInt(CDataExchange* pDX, int id, T& value, long long lo, long long hi, bool isUnsigned) {
    pDX->PrepareEditCtrl(id);
    // Loading prints the member with the sign convention of its type, then stops.
    if (!pDX->m_bSaveAndValidate) {
        char buf[32];
        if (isUnsigned)
            std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
        else
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        pDX->m_pDlgWnd->SetDlgItemText(id, buf);
        return;
    }
    long long v = 0;
    const CString text = ReadText(pDX, id);
    // Range checks use the type's bounds, so "300" into a BYTE exceeds 255 and fails. For unsigned
    // types any minus sign also fails, so "-0", which parses as 0 and fits, is still refused.
    if (!ParseLong(text, v) || v < lo || v > hi || (isUnsigned && text.Find('-') >= 0))
        Prompt(pDX, isUnsigned ? IDS_DDX_PARSE_UINT : IDS_DDX_PARSE_INT);
    // Reached only on success, since Prompt throws; the cast is within range because of the check
    // above.
    value = static_cast<T>(v);
}

template <typename T>
void ExchangeReal(CDataExchange* pDX, int id, T& value, int digits) {
    pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        char buf[64];
        // digits is 15 for double and 6 for float, so a float 3.14159274 shows as 3.14159.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        pDX->m_pDlgWnd->SetDlgItemText(id, buf);
        return;
    }
    double v = 0;
    if (!ParseDouble(ReadText(pDX, id), v))
        Prompt(pDX, IDS_DDX_PARSE_REAL);
    value = static_cast<T>(v);
}

// Checks only while saving, on the value the preceding DDX stored; loading never prompts. The
// bounds are formatted into the message as its two arguments.
void IntRange(CDataExchange* pDX, long long v, long long lo, long long hi, bool isUnsigned) {
    if (!pDX->m_bSaveAndValidate || (v >= lo && v <= hi))
        return;
    char a[32], b[32];
    std::snprintf(a, sizeof a, isUnsigned ? "%llu" : "%lld", lo);
    std::snprintf(b, sizeof b, isUnsigned ? "%llu" : "%lld", hi);
    Prompt(pDX, IDS_DDX_INT_RANGE, a, b);
}

void RealRange(CDataExchange* pDX, double v, double lo, double hi, int digits) {
    if (!pDX->m_bSaveAndValidate || (v >= lo && v <= hi))
        return;
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%.*g", digits, lo);
    std::snprintf(b, sizeof b, "%.*g", digits, hi);
    Prompt(pDX, IDS_DDX_REAL_RANGE, a, b);
}

// Prepares the control and returns its widget only when it is a W. A missing control or another
// widget type gives null, and the calling DDX then does nothing.
template <typename W>
W* Widget(CDataExchange* pDX, int id) {
    CWnd* w = pDX->PrepareCtrl(id);
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

} // namespace

CWnd* CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int id) {
    CWnd* w = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return w;
}

// Only a save sends the user back: focus returns to the last prepared control. A line edit's whole
// text is selected only when that control was prepared as an edit.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (CWnd* ctrl = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            ctrl->SetFocus();
            if (auto* e = qobject_cast<QLineEdit*>(ctrl->GetWidget()); e && m_bEditLastControl)
                e->selectAll();
        }
    }
    // Thrown in both directions; UpdateData turns it into FALSE.
    throw CUserException();
}

// Attaches control to the dialog item only once; a control that already holds a window is left as
// it is.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (!control.IsWindow())
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = ReadText(pDX, id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int id, int& v) { ExchangeInt(pDX, id, v, INT_MIN, INT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, UINT& v) { ExchangeInt(pDX, id, v, 0, UINT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int id, long& v) { ExchangeInt(pDX, id, v, INT32_MIN, INT32_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, short& v) { ExchangeInt(pDX, id, v, SHRT_MIN, SHRT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, BYTE& v) { ExchangeInt(pDX, id, v, 0, 255, true); }
void DDX_Text(CDataExchange* pDX, int id, double& v) { ExchangeReal(pDX, id, v, 15); }
void DDX_Text(CDataExchange* pDX, int id, float& v) { ExchangeReal(pDX, id, v, 6); }

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    auto* b = Widget<QAbstractButton>(pDX, id);
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetButtonCheck(b);
    else
        SetButtonCheck(b, value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    CWnd* first = pDX->PrepareCtrl(id);
    if (!first)
        return;
    // The group: the buttons of the same radio group, in creation order from the first.
    const QVariant group = first->GetWidget()->property(kRadioGroupProperty);
    // Collects buttons from the first one onward, in child order. When the first button has a
    // group property, the run ends at the first button whose property differs. Without one, it
    // ends at the next child styled WS_GROUP. Any child that is not a button also ends it.
    std::vector<QAbstractButton*> buttons;
    bool started = false;
    for (CWnd* child : pDX->m_pDlgWnd->GetChildren()) {
        started = started || child == first;
        if (!started)
            continue;
        auto* b = qobject_cast<QAbstractButton*>(child->GetWidget());
        if (!b || (group.isValid() ? b->property(kRadioGroupProperty) != group
                                   : child != first && (child->GetStyle() & WS_GROUP)))
            break;
        buttons.push_back(b);
    }
    if (pDX->m_bSaveAndValidate) {
        // With several buttons checked, the last one wins; none checked gives -1.
        value = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = static_cast<int>(i);
    } else {
        // Only the button at value is checked. An out-of-range value, such as -1 or 3 for three
        // buttons, unchecks them all.
        for (size_t i = 0; i < buttons.size(); ++i)
            SetButtonCheck(buttons[i], static_cast<int>(i) == value ? 1 : 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    auto* c = Widget<QComboBox>(pDX, id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        index = c->currentIndex();
    } else {
        QuietScope quiet(c);
        // An index outside 0..count-1 clears the selection instead of keeping the old one.
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    }
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    auto* c = Widget<QComboBox>(pDX, id);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = FromQString(c->currentText());
        return;
    }
    QuietScope quiet(c);
    const QString q = ToQString(value);
    if (c->isEditable()) {
        c->setEditText(q);
        return;
    }
    // The library selects the first item that starts with the text.
    const int i = FindItemText(c->count(), -1, q, false, [c](int k) { return c->itemText(k); });
    // With no match the current selection stays. An editable combo, by contrast, takes the text as
    // it is.
    if (i >= 0)
        c->setCurrentIndex(i);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    auto* l = Widget<QListWidget>(pDX, id);
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        // A current row that is not selected counts as no selection, -1.
        index = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
    } else {
        QuietScope quiet(l);
        l->setCurrentRow(index >= 0 && index < l->count() ? index : -1);
    }
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
    auto* l = Widget<QListWidget>(pDX, id);
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = l->currentItem() ? FromQString(l->currentItem()->text()) : CString();
        return;
    }
    QuietScope quiet(l);
    const QString q = ToQString(value);
    const int i = FindItemText(l->count(), -1, q, false, [l](int k) { return l->item(k)->text(); });
    if (i >= 0)
        l->setCurrentRow(i);
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
    auto* s = Widget<QSlider>(pDX, id);
    if (!s)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = s->value();
    } else {
        QuietScope quiet(s);
        s->setValue(value);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int v, int lo, int hi) { IntRange(pDX, v, lo, hi, false); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT v, UINT lo, UINT hi) { IntRange(pDX, v, lo, hi, true); }
void DDV_MinMaxLong(CDataExchange* pDX, long v, long lo, long hi) { IntRange(pDX, v, lo, hi, false); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD v, DWORD lo, DWORD hi) { IntRange(pDX, v, lo, hi, true); }
void DDV_MinMaxShort(CDataExchange* pDX, short v, short lo, short hi) { IntRange(pDX, v, lo, hi, false); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE v, BYTE lo, BYTE hi) { IntRange(pDX, v, lo, hi, true); }
void DDV_MinMaxDouble(CDataExchange* pDX, const double& v, double lo, double hi) { RealRange(pDX, v, lo, hi, 15); }
void DDV_MinMaxFloat(CDataExchange* pDX, const float& v, float lo, float hi) { RealRange(pDX, v, lo, hi, 6); }

// Loading applies the limit to the last prepared control, so this call must follow that control's
// DDX_Text; only line edits take the limit.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
    if (!pDX->m_bSaveAndValidate) {
        if (CWnd* w = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))
            if (auto* e = qobject_cast<QLineEdit*>(w->GetWidget()))
                e->setMaxLength(count);
        return;
    }
    // Saving compares the member's length: with a count of 10, an 11-character text fails, and 10
    // appears in the message.
    if (value.GetLength() > count) {
        char a[16];
        std::snprintf(a, sizeof a, "%d", count);
        Prompt(pDX, IDS_DDX_MAX_CHARS, a);
    }
}
