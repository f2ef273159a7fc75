#pragma once
// The vertical-scale conversions of the Waveform Control scale page. A channel's scale is
// one display ratio and one display offset (half-graph units); the page also shows it as
// upper and lower values, as a range per division with a zero position, or as a
// magnification factor with a position. Plain arithmetic over the quantities below; no
// result is infinite or NaN: a zero divisor gives the zero results.
namespace chset {

struct ScaleQuantities {
    double kr = 1.0;     // the channel's value per full-scale division (range value x resolution)
    int fullScale = 10;  // F: the file's full-scale count (at least 1 where it divides)
    int divisions = 10;  // V: the view's vertical division count (at least 1 where it divides)
    bool grid24 = false; // the 24-division grid form: positions scaled by 20/24
    bool scaling = false;
    double gain = 1.0;   // g (1 without scaling)
    double offset = 0.0; // o (0 without scaling)
    double base = 0.0;   // B
};

inline constexpr double kGrid24 = 20.0 / 24.0;

// Step 1: upper/lower -> ratio and offset.
void UpperLowerToRatio(const ScaleQuantities& q, double upper, double lower, double& ratio, double& offset);
// Step 2: ratio and offset -> range per division and zero position.
void RatioToRange(const ScaleQuantities& q, double ratio, double offset, double& range, double& zeroPos);
// Step 3: range per division and zero position -> ratio and offset.
void RangeToRatio(const ScaleQuantities& q, double range, double zeroPos, double& ratio, double& offset);
// Step 4: range per division and offset -> upper and lower.
void RangeToUpperLower(const ScaleQuantities& q, double range, double offset, double& upper, double& lower);
// Step 5: magnification factor and offset -> the implied upper and lower values.
void MagToUpperLower(const ScaleQuantities& q, double factor, double offset, double& upper, double& lower);
// The display offset of a position percent in magnification mode.
double PositionToOffset(const ScaleQuantities& q, int position);

}  // namespace chset
