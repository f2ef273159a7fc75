#pragma once
// Number and time texts of printed scales and gauges, and the whole-index rule that turns a
// world position into a grid or tick index. The steps that pass a number through text are
// done without the process locale; the texts drawn on the page use the locale's decimal
// character like every displayed number of the program.
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "print/plot/PlotRecords.h"

// Grid and tick indices of q = (position - origin) / step: q is written with twelve
// decimals, so a quotient that differs from an integer only beyond them counts as that
// integer.
std::int64_t WholeIndexCeil(double q);
std::int64_t WholeIndexFloor(double q);

// The shared scale of a set of label values.
struct SiLabelScale {
    double factor = 1;
    CString unitText;  // "[" + prefix + unit + "]"
    CString prefix;
    int decimals = 1;  // the "%.9f" count: the values are written with decimals - 1
    bool exponent = false;
};
// The end values decide the prefix; every value of `values` (the two ends first, the
// major ticks after them when the caller wants them counted) decides the decimals.
SiLabelScale FormatSiValue9f(const std::vector<double>& values, const CString& unit, bool exponent);
// One value in the scale: exponent form or the fixed form times the factor.
CString FormatScaledValue(const SiLabelScale& scale, double value);
// "%+.4E" cut to a four-decimal mantissa and a two-digit exponent: +1.2500E-04.
CString FormatExpValue(double value);
// A time text in the format's mode (time flags of GaugeTextFormat).
void FormatTimeGaugeText(CString& out, const GaugeTextFormat& format, double seconds);
// "%.*f" without the process locale, then the locale's decimal character.
CString FormatFixedLocale(double value, int decimals);
// Decimals of a value as its "%.9f" text counts them: 10 minus the trailing zeros.
int CountDecimals9(double value);
