#pragma once
// Silences one GCC warning for the lines between LM_GCC_FALSE_POSITIVE("-Wname") and
// LM_GCC_FALSE_POSITIVE_END, where the compiler reports a fault that cannot happen; each
// use says in a line why. Other compilers see nothing (clang does not know every GCC
// warning and would warn about the name).
#if defined(__GNUC__) && !defined(__clang__)
#define LM_GCC_PRAGMA_TEXT(x) #x
#define LM_GCC_FALSE_POSITIVE(warning)                                                             \
    _Pragma("GCC diagnostic push") _Pragma(LM_GCC_PRAGMA_TEXT(GCC diagnostic ignored warning))
#define LM_GCC_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
// GCC 12 at -O3 takes some copies of short texts into a std::string for overlapping or out of
// bounds; which of four warnings it gives depends on what it inlined (a precompiled header
// changes that), so such a site silences the four. Ended by LM_GCC_FALSE_POSITIVE_END.
#define LM_GCC_STRING_COPY_FALSE_POSITIVE                                                          \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")              \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")                                \
            _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")                            \
                _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")
#else
#define LM_GCC_FALSE_POSITIVE(warning)
#define LM_GCC_FALSE_POSITIVE_END
#define LM_GCC_STRING_COPY_FALSE_POSITIVE
#endif
