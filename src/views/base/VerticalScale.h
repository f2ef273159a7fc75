#pragma once
// Vertical conversions of the trace drawing: one stored sample value to a y pixel of a
// graph, relative to the graph's top. The display scale puts v x gain + offset = 0 on the
// zero line (the graph's vertical middle) and +-1 on its top and bottom edges.
//
// The Raw...ToY forms are unclamped (the clipped lines and the X-Y view use them); the
// ...ToYBand forms also keep the trace in the band from 2 pixels above the top to 1 or
// 2 pixels below the bottom, as the min/max columns are drawn. No NaN or infinity reaches
// an integer: the scaled product is clamped to the 32-bit range first and a NaN maps to
// the zero line. Header-only and stateless.
#include <cmath>
#include <cstdint>

namespace lm::wave {

// The display scale of one channel in one graph (plain values, filled by the view).
struct YScale {
    std::int32_t zero = 0;  // zero offset z
    double base = 0.0;      // base value b (family B)
    double gain = 1.0;      // display gain g
    double offset = 0.0;    // display offset o
    int halfHeight = 0;     // hh: (bottom - top) / 2
    int centre = 0;         // c: the zero line below the top (equal to hh)
    int bandLow = 0;        // band clamp of s: -(hh + 2), or -(hh + 1) for odd x odd
    int bandHigh = 0;       // hh + 2

    // A graph of `divisions` vertical divisions of `divHeight` pixels (height = product + 1).
    static YScale ForGraph(int graphHeight, int divHeight, int divisions) {
        YScale s;
        s.halfHeight = s.centre = graphHeight / 2;
        s.bandHigh = s.halfHeight + 2;
        s.bandLow = (divHeight % 2 != 0 && divisions % 2 != 0) ? -(s.halfHeight + 1) : -(s.halfHeight + 2);
        return s;
    }
};

// (v x g + o) x hh clamped to the 32-bit range and truncated toward zero.
inline std::int32_t ScaleToPixels(const YScale& s, double v) {
    const double p = (v * s.gain + s.offset) * s.halfHeight;
    if (std::isnan(p)) return 0;
    if (p <= -2147483648.0) return INT32_MIN;
    if (p >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(p);
}
inline std::int32_t BandClamp(const YScale& s, std::int32_t p) {
    return p < s.bandLow ? s.bandLow : (p > s.bandHigh ? s.bandHigh : p);
}
// c - s, formed in 64 bits: s may be INT32_MIN.
inline std::int64_t CentreMinus(const YScale& s, std::int32_t p) { return std::int64_t{s.centre} - p; }

// The value v of each sample kind.
inline double ValueSigned(const YScale& s, std::int16_t raw) { return double(std::int32_t{raw} + s.zero); }
inline double ValueUnsigned(const YScale& s, std::uint16_t raw) {
    return double(std::int32_t{raw} - s.zero) - s.base;
}
// 32-bit integer and bit-field samples: (raw - z) - b in 32-bit two's-complement
// arithmetic, so a base of -2^31 gives the signed value and not one 2^32 too high.
inline double Value32(const YScale& s, std::uint32_t raw) {
    const std::uint32_t d = raw - static_cast<std::uint32_t>(s.zero);
    if (s.base >= -2147483648.0 && s.base <= 4294967295.0 && std::trunc(s.base) == s.base) {
        const auto b = static_cast<std::uint32_t>(static_cast<std::int64_t>(s.base));
        return static_cast<double>(static_cast<std::int32_t>(d - b));
    }
    return double(static_cast<std::int32_t>(d)) - s.base;
}

// Unclamped: y relative to the graph's top (clamped only to the 32-bit range).
inline std::int32_t ToY32(std::int64_t y) {
    return y < INT32_MIN ? INT32_MIN : (y > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(y));
}
inline std::int32_t RawToYSigned(const YScale& s, std::int16_t raw) {
    return ToY32(CentreMinus(s, ScaleToPixels(s, ValueSigned(s, raw))));
}
inline std::int32_t RawToYUnsigned(const YScale& s, std::uint16_t raw) {
    return ToY32(CentreMinus(s, ScaleToPixels(s, ValueUnsigned(s, raw))));
}
inline std::int32_t Raw32ToY(const YScale& s, std::uint32_t raw) {
    return ToY32(CentreMinus(s, ScaleToPixels(s, Value32(s, raw))));
}
inline std::int32_t FloatValueToY(const YScale& s, float v) {
    return ToY32(CentreMinus(s, ScaleToPixels(s, double(v))));
}

// Band-clamped twins.
inline int ValueToY(const YScale& s, std::int16_t raw) {
    return static_cast<int>(CentreMinus(s, BandClamp(s, ScaleToPixels(s, ValueSigned(s, raw)))));
}
inline int ValueToYUnsigned(const YScale& s, std::uint16_t raw) {
    return static_cast<int>(CentreMinus(s, BandClamp(s, ScaleToPixels(s, ValueUnsigned(s, raw)))));
}
inline int Value32ToY(const YScale& s, std::uint32_t raw) {
    return static_cast<int>(CentreMinus(s, BandClamp(s, ScaleToPixels(s, Value32(s, raw)))));
}
inline int FloatToY(const YScale& s, float v) {
    return static_cast<int>(CentreMinus(s, BandClamp(s, ScaleToPixels(s, double(v)))));
}

}  // namespace lm::wave
