#pragma once
// Legacy SSE code, which is what the compiler makes of our loops without -march, runs
// several times slower while the upper halves of the vector registers are marked in use:
// after AVX code that did not clear them, and on some hypervisors after every system call
// or page fault. Loops that read much memory clear that state before they run (one
// instruction; nothing on processors without AVX).
void ClearUpperVectorState();

// Hot loops may be compiled a second time for 256-bit vectors (a function marked
// LM_WIDE_VECTORS) and take that copy where HasWideVectors() answers true (AVX2).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define LM_WIDE_VECTORS __attribute__((target("avx2")))
#else
#define LM_WIDE_VECTORS
#endif
bool HasWideVectors();
