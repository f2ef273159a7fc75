#pragma once
// While it lives, the C library's allocator fills freed memory with a pattern: code that uses
// an object after its delete then reads pointers that fault instead of the values the object
// held, so that such a fault fails its test in a plain build as it does under
// AddressSanitizer (which ignores the setting and reports the use itself). The allocator's
// small-block cache (blocks up to about a kilobyte, a bare window object among them) is not
// filled: Ballasted lifts an object above it.
#include <malloc.h>

class FreedMemoryPattern {
public:
    FreedMemoryPattern() { mallopt(M_PERTURB, 0xA5); }
    ~FreedMemoryPattern() { mallopt(M_PERTURB, 0); }
    FreedMemoryPattern(const FreedMemoryPattern&) = delete;
    FreedMemoryPattern& operator=(const FreedMemoryPattern&) = delete;
};

// An object of Base made large enough to lie above the allocator's small-block cache, so that
// its memory is filled once it is deleted.
template <class Base>
class Ballasted : public Base {
public:
    using Base::Base;
    char ballast[2048] = {};
};
