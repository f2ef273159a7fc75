#include "platform/base/VectorState.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
namespace {
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }
bool HasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}
}  // namespace

void ClearUpperVectorState() {
    static const bool avx = HasAvx();
    if (avx) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif
