#pragma once
// Legacy SSE code, which is what the compiler makes of our loops without -march, runs
// several times slower while the upper halves of the vector registers are marked in use:
// after AVX code that did not clear them, and on some hypervisors after every system call
// or page fault. Loops that read much memory clear that state before they run (one
// instruction; nothing on processors without AVX).
void ClearUpperVectorState();
