#pragma once
// The number texts of the Waveform Control dialog and its pages: the exponent form, the
// fixed form, the SI-prefix form of the implied upper and lower values, the magnification
// table's texts, and the percent positions of logic units. Plain functions, no state.
#include "platform/base/CString.h"

namespace chset {

// The magnification table (index: factor) and the drop-down order (list position: index).
inline constexpr int kMagCount = 12;
inline constexpr double kMagFactor[kMagCount] = {0.5, 1, 2, 5, 10, 20, 50, 100, 0.1, 0.2, 0.05, 0.02};
inline constexpr int kMagDivisor[kMagCount] = {2, 1, 1, 1, 1, 1, 1, 1, 10, 5, 20, 50};
inline constexpr int kMagListIndex[kMagCount] = {11, 10, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr int kMagListPos[kMagCount] = {4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 1, 0};

// "x%d" or "x1/%d" of a table index; "" outside the table.
CString MagText(int index);

// Sign, four decimals, 'E', sign and every exponent digit (at least two).
CString FormatExpForm(double value);
// "%.6f".
CString FormatFixedForm(double value);
// The dialog's form by its exponent flag.
CString FormatByFlag(double value, bool exponent);
// SI-prefix text with up to five significant digits and the prefix a .. E; "0" for 0; the
// exponent form for magnitudes of 1e21 and more or below 1e-18 and for values that are
// not finite.
CString FormatSiForm(double value);

}  // namespace chset
