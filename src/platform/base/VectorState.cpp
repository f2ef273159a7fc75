/*
 * On x86 built with GCC or Clang, each function asks the processor once and caches the answer in a
 * function-local static; it acts only where AVX, or for the wide copies AVX2, is present, and
 * other builds do nothing.
 */
#include "platform/base/VectorState.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
namespace {
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }
bool Supports(bool avx2) {
    __builtin_cpu_init();
    return (avx2 ? __builtin_cpu_supports("avx2") : __builtin_cpu_supports("avx")) != 0;
}
}  // namespace

void ClearUpperVectorState() {
    static const bool avx = Supports(false);
    if (avx) ZeroUpper();
}

bool HasWideVectors() {
    static const bool avx2 = Supports(true);
    return avx2;
}
#else
void ClearUpperVectorState() {}
bool HasWideVectors() { return false; }
#endif
