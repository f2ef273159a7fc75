#pragma once
// The number texts of the print channel properties.
#include "platform/base/CString.h"

// "%.9f" without trailing zeros and without a trailing decimal point: 2.5, 4, 3.333333333.
CString TrimDecimalText(double value);
// SI-prefix form with at most four decimals: 500u, 1k, 12.5, -2m.
CString FormatPrintSiValue(double value);
// +1.2500E-04.
CString FormatPrintExpValue(double value);
