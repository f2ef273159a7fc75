#pragma once
// Byte-order readers and writers. The instruments write every binary number (header
// numbers and samples) most significant byte first; the system's own settings files keep
// the processor's order. Every function works at any byte address (no alignment is
// assumed) and none tests a bound: the caller guarantees the bytes are there.
//
// These are the inner loop of drawing, search, calculation and export: plain inline byte
// operations, which the compiler turns into a load and a byte swap.
#include <bit>
#include <cstdint>
#include <cstring>

namespace lm::detail {
template <typename T> inline T LoadNative(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace lm::detail

// --- big-endian readers ---
inline std::uint16_t GetBE16(const void* p) {
    std::uint16_t v = lm::detail::LoadNative<std::uint16_t>(p);
    return std::endian::native == std::endian::little ? __builtin_bswap16(v) : v;
}
inline std::uint16_t GetBEUInt16(const void* p) { return GetBE16(p); }
inline std::int16_t GetBEInt16(const void* p) { return static_cast<std::int16_t>(GetBE16(p)); }
inline std::int16_t GetBEShort(const void* p) { return GetBEInt16(p); }

inline std::uint32_t GetBEUInt32(const void* p) {
    std::uint32_t v = lm::detail::LoadNative<std::uint32_t>(p);
    return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
}
inline std::int32_t GetBE32(const void* p) { return static_cast<std::int32_t>(GetBEUInt32(p)); }
inline std::int32_t GetBEInt32(const void* p) { return GetBE32(p); }

inline std::uint64_t GetBEUInt64(const void* p) {
    std::uint64_t v = lm::detail::LoadNative<std::uint64_t>(p);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}
inline std::int64_t GetBEInt64(const void* p) { return static_cast<std::int64_t>(GetBEUInt64(p)); }

// Floats are assembled into their bit pattern and reinterpreted; NaN and infinities pass.
inline double GetBEFloat(const void* p) { return std::bit_cast<float>(GetBEUInt32(p)); }
inline double GetBEFloat32(const void* p) { return GetBEFloat(p); }
inline double GetBEDouble(const void* p) { return std::bit_cast<double>(GetBEUInt64(p)); }

inline std::uint16_t SwapBytes16(std::uint16_t v) {
    return static_cast<std::uint16_t>(((v & 0xFF) << 8) | ((v >> 8) & 0xFF));
}
inline std::uint16_t SwapWord(std::uint16_t v) { return SwapBytes16(v); }

// --- big-endian writers ---
inline std::uint8_t PutBE8(void* p, std::uint8_t v) {
    *static_cast<std::uint8_t*>(p) = v;
    return v;
}
inline std::uint16_t PutBE16(void* p, std::uint16_t v) {
    auto* b = static_cast<std::uint8_t*>(p);
    b[0] = static_cast<std::uint8_t>(v >> 8);
    b[1] = static_cast<std::uint8_t>(v);
    return v;
}
inline std::uint32_t PutBE32(void* p, std::uint32_t v) {
    auto* b = static_cast<std::uint8_t*>(p);
    b[0] = static_cast<std::uint8_t>(v >> 24);
    b[1] = static_cast<std::uint8_t>(v >> 16);
    b[2] = static_cast<std::uint8_t>(v >> 8);
    b[3] = static_cast<std::uint8_t>(v);
    return v;
}
// Returns the byte after the field, for writers that fill a block field by field.
inline std::uint8_t* PutBE32Field(void* p, std::uint32_t v) {
    PutBE32(p, v);
    return static_cast<std::uint8_t*>(p) + 4;
}
// The 64-bit value arrives as two halves; the high half's bytes come first.
inline void PutBE64(void* p, std::uint32_t low, std::uint32_t high) {
    auto* b = static_cast<std::uint8_t*>(p);
    PutBE32(b, high);
    PutBE32(b + 4, low);
}
inline void PutBE64Field(void* p, std::uint32_t low, std::uint32_t high) { PutBE64(p, low, high); }
inline void PutBEInt64(void* p, std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    PutBE64(p, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32));
}
inline void PutBEFloat(void* p, float v) { PutBE32(p, std::bit_cast<std::uint32_t>(v)); }
inline void PutBEDouble(void* p, double v) {
    auto u = std::bit_cast<std::uint64_t>(v);
    PutBE64(p, static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32));
}

// --- little-endian (the system's own files) ---
inline std::uint8_t GetLE8(const void* p) { return *static_cast<const std::uint8_t*>(p); }
inline std::uint16_t GetLE16(const void* p) {
    auto* b = static_cast<const std::uint8_t*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t GetLE32(const void* p) {
    auto* b = static_cast<const std::uint8_t*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
inline std::uint64_t GetLE64(const void* p) {
    auto* b = static_cast<const std::uint8_t*>(p);
    return static_cast<std::uint64_t>(GetLE32(b)) | (static_cast<std::uint64_t>(GetLE32(b + 4)) << 32);
}
inline double GetLEFloat(const void* p) { return std::bit_cast<float>(GetLE32(p)); }
inline double GetLEDouble(const void* p) { return std::bit_cast<double>(GetLE64(p)); }

inline void CopyBytes(void* p, std::uint32_t v) { *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v); }
inline void CopyBytes2(void* p, std::uint16_t v) {
    auto* b = static_cast<std::uint8_t*>(p);
    b[0] = static_cast<std::uint8_t>(v);
    b[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLE32(void* p, std::uint32_t v) {
    auto* b = static_cast<std::uint8_t*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void CopyBytes4(void* p, float v) { PutLE32(p, std::bit_cast<std::uint32_t>(v)); }
inline void CopyBytes4(void* p, std::uint32_t v) { PutLE32(p, v); }
inline void CopyBytes8(void* p, std::uint64_t v) {
    PutLE32(p, static_cast<std::uint32_t>(v));
    PutLE32(static_cast<std::uint8_t*>(p) + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void CopyBytes8(void* p, double v) { CopyBytes8(p, std::bit_cast<std::uint64_t>(v)); }
