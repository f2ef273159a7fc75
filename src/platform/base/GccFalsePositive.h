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
#else
#define LM_GCC_FALSE_POSITIVE(warning)
#define LM_GCC_FALSE_POSITIVE_END
#endif
