/*
 * Wraps a QProgressBar behind 32-bit range, position and step calls. The step lives as a dynamic
 * property on the widget and is 10 until SetStep stores one. When no bar widget exists, each call
 * does nothing and answers 0.
 */
#include "platform/ui/CProgressCtrl.h"

#include <QProgressBar>

namespace {
QProgressBar* Bar(const CWnd* w) { return qobject_cast<QProgressBar*>(w->GetWidget()); }
// Name of the widget property that holds the step, so it stays with the bar rather than in a
// member.
constexpr const char* kStep = "lmStep";

// The bar keeps the position it was given, even outside the range: Qt would refuse such a
// value.
int Clamp(const QProgressBar* b, long long pos) {
    return static_cast<int>(std::clamp<long long>(pos, b->minimum(), b->maximum()));
}
} // namespace

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::Progress, nullptr, style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* b = Bar(this)) {
        // An empty or reversed range shows an empty bar instead of Qt's busy animation.
        b->setRange(lower, upper > lower ? upper : lower + 1);
        b->setValue(Clamp(b, b->value()));
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    auto* b = Bar(this);
    lower = b ? b->minimum() : 0;
    upper = b ? b->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos) {
    auto* b = Bar(this);
    if (!b)
        return 0;
    // A QProgressBar holds minimum() - 1 after a reset, so a value below the minimum is reported
    // as the minimum.
    const int old = b->value() < b->minimum() ? b->minimum() : b->value();
    b->setValue(Clamp(b, pos));
    return old;
}

int CProgressCtrl::GetPos() const {
    auto* b = Bar(this);
    return b ? std::max(b->value(), b->minimum()) : 0;
}

int CProgressCtrl::OffsetPos(int delta) {
    // The sum is done in long long so a large delta cannot overflow int; it is clamped to int
    // first and then to the range by SetPos.
    return SetPos(static_cast<int>(std::clamp<long long>(static_cast<long long>(GetPos()) + delta,
                                                         INT32_MIN, INT32_MAX)));
}

int CProgressCtrl::SetStep(int step) {
    auto* b = Bar(this);
    if (!b)
        return 0;
    const QVariant old = b->property(kStep);
    b->setProperty(kStep, step);
    return old.isValid() ? old.toInt() : 10;
}

int CProgressCtrl::StepIt() {
    auto* b = Bar(this);
    if (!b)
        return 0;
    const QVariant s = b->property(kStep);
    const int step = s.isValid() ? s.toInt() : 10;
    long long next = static_cast<long long>(GetPos()) + step;
    // Wraps by the overshoot: with range 0..100, position 95 and step 10, next is 105 and becomes
    // 0 + 5 = 5. A negative step is not wrapped, only clamped at the lower end.
    if (next > b->maximum())
        next = b->minimum() + (next - b->maximum());
    return SetPos(Clamp(b, next));
}
