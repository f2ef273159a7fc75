/*
 * Turns a bar position into the wait dialog's percentage, clamped to 0..100, and formats it as
 * text with a percent sign.
 */
#include "common/controls/WaitPercent.h"

int WaitPercent(int position, int lower, int upper) {
    double span = static_cast<double>(upper) - lower;
    if (span == 0)
        span = 1;
    // Worked in double, so the span or offset cannot overflow int: position 5 of 0..10 gives 50.
    double pct = (static_cast<double>(position) - lower) / span * 100.0;
    if (!(pct > 0))
        return 0;
    return pct >= 100 ? 100 : static_cast<int>(pct);
}

CString WaitPercentText(int position, int lower, int upper) {
    CString s;
    // The percent sign goes in as a %c argument, so the format string needs no escaped percent.
    s.Format("%d%c", WaitPercent(position, lower, upper), '%');
    return s;
}
