/*
 * Converts point sizes to font heights, fills font descriptions with fixed defaults, and derives
 * grey and scaled colours; nothing is kept between calls.
 */
#include "common/FontColorFunctions.h"

#include <cstring>

namespace {
// The description's precision and pitch codes, as the stored font records carry them.
constexpr BYTE kOutStrokePrecis = 3;
constexpr BYTE kClipStrokePrecis = 2;
constexpr BYTE kDraftQuality = 1;
constexpr BYTE kVariablePitch = 2;
constexpr BYTE kFamilyModern = 0x30;
} // namespace

int PointsToPixels(int points, int pixelsPerInch) {
    // 10 points at 96 dpi: 10 x 96 / 72 = 13.33, plus 0.5 is 13.83, which truncates to 13 and is
    // returned as -13.
    return -static_cast<int>(static_cast<double>(points) * pixelsPerInch / 72.0 + 0.5);
}

void InitLogFont(LOGFONT* font, int height, int weight) {
    if (!font)
        return;
    *font = LOGFONT{};
    font->lfHeight = height;
    font->lfWeight = weight;
    font->lfCharSet = DEFAULT_CHARSET;
    font->lfOutPrecision = kOutStrokePrecis;
    font->lfClipPrecision = kClipStrokePrecis;
    font->lfQuality = kDraftQuality;
    font->lfPitchAndFamily = kVariablePitch | kFamilyModern;
    // The description was zeroed above, so the copied face name stays NUL-terminated.
    std::strncpy(font->lfFaceName, "Times New Roman", LF_FACESIZE - 1);
}

COLORREF ColorToGray(COLORREF colour) {
    // Pure red RGB(255,0,0) gives 30 x 255 / 100 = 76 in each component.
    int g = (30 * GetRValue(colour) + 59 * GetGValue(colour) + 11 * GetBValue(colour)) / 100;
    return RGB(g, g, g);
}

COLORREF ScaleColor(COLORREF colour, double factor) {
    auto scale = [factor](int c) {
        double v = c * factor;
        // Factor 1.5 turns 200 into 300, which is clamped to 255; factor 0.5 turns 201 into 100.5,
        // which is truncated to 100.
        return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
    };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}
