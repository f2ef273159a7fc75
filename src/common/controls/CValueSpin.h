#pragma once
// CValueSpin: an up-down control bound to a buddy edit box that holds one double value.
// An arrow click steps the digit under the edit's caret (fixed form) or the mantissa or
// exponent digit under it (exponent form), so the same control steps by 0.001 or by 1000.
// The value stays within a range, optionally below an upper partner's and above a lower
// partner's value, and every step that changed it is announced to the parent by the notify
// message (wParam: this control's id). The partners are not owned; unlink a partner before
// destroying it. User-interface thread only.
#include "platform/base/CString.h"
#include "platform/ui/CSpinButtonCtrl.h"

// Sent (not posted) to the parent after a step that changed the value.
constexpr UINT WM_VALUE_SPIN_CHANGED = 0x0500; // WM_USER + 0x100

class CValueSpin : public CSpinButtonCtrl {
public:
    enum : int { FormatFixed = 0, FormatExponent = 1 };

    CValueSpin();
    ~CValueSpin() override;

    // Clamps v to the range (and a non-zero v below the smallest step up to it), shows it
    // and stores the value read back from the text, so the value always equals what is shown.
    void SetValue(double value, bool updatePartners);
    double GetValue() const { return m_value; }
    // Unless invalid: parses the edit text and stores it (partners updated).
    double ReadBuddyText();
    // a != b: the range becomes [min(a, b), max(a, b)] and the value is moved into it.
    void SetRange(double a, double b);
    void GetRange(double& minimum, double& maximum) const;
    // Decimals of the fixed form; the smallest step becomes 10^-n. The text is not rewritten.
    void SetDigits(int digits);
    int GetDigits() const { return m_digits; }
    double GetStep() const { return m_smallestStep; }
    void SetFormat(int format);
    int GetFormat() const { return m_format; }
    void SetMantissaDigits(int digits) { m_mantissaDigits = digits < 0 ? 0 : digits; }
    void SetExponentDigits(int digits) { m_exponentDigits = digits < 1 ? 1 : digits; }
    // 0 sends nothing.
    void SetNotifyMessage(UINT message) { m_notifyMessage = message; }
    UINT GetNotifyMessage() const { return m_notifyMessage; }
    void SetLowerPartner(CValueSpin* partner) { m_lowerPartner = partner; }
    void SetUpperPartner(CValueSpin* partner) { m_upperPartner = partner; }
    void ClearUpperPartner() { m_upperPartner = nullptr; }
    // The edit shows " ---" and only the value is kept until Refresh.
    void SetInvalid();
    bool IsInvalid() const { return m_invalid; }
    void Refresh();
    // The fixed form's stepped power of ten (0 units, 1 tens, -1 tenths).
    int GetDigitPosition() const { return m_digitPos; }

    virtual void ShowValue(double value);
    virtual CString FormatValue(double value) const;
    virtual double ParseValue(const char* text) const;
    // One arrow click: +1 up, -1 down.
    virtual void Step(int direction);
    virtual bool StepFixed(int direction);
    virtual bool StepExponent(int direction);

    void OnLButtonDown(UINT flags, CPoint pt) override;

protected:
    // The buddy's selection (start == end: a caret); false without a buddy edit box.
    bool GetEditSel(int& start, int& end) const;
    CString GetEditText() const;
    void SetCaret(int index);

private:
    void Init();

    UINT m_notifyMessage = WM_VALUE_SPIN_CHANGED;
    char m_decimalChar = '.';
    double m_value = 0;
    double m_minimum = -100;
    double m_maximum = 100;
    int m_digits = 6;
    double m_smallestStep = 1e-6;
    int m_format = FormatFixed;
    int m_mantissaDigits = 4;
    int m_exponentDigits = 2;
    bool m_invalid = false;
    CValueSpin* m_lowerPartner = nullptr;
    CValueSpin* m_upperPartner = nullptr;
    CString m_shownText;
    int m_digitPos = 0;
    int m_caretPos = 0;
};
