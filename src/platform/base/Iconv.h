#pragma once
// A conversion descriptor of the C library's character-set converter, and the loop that
// runs a whole text through it without ever failing. The text codecs share it: the UI
// boundary (TextCodec) and the data layers' UTF-16 texts (MbcsText). No Qt here. One
// object serves one thread; the codecs keep one per thread.
#include <cstddef>
#include <string>

#include <iconv.h>

class CIconv {
public:
    // How many input bytes to drop at a sequence that cannot be converted (at least 1).
    using SkipFn = std::size_t (*)(const char* p, std::size_t left);

    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CIconv();
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    // False when the C library lacks one of the two character sets.
    bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted from the initial shift state. At each sequence that is
    // invalid, cut off at the end or without a form in the target set, `skipBad` input
    // bytes are dropped and `bad` is written in their place. Requires IsValid().
    std::string Convert(const char* in, std::size_t size, SkipFn skipBad, const std::string& bad);

    // Skip rules for the input sets in use.
    static std::size_t SkipCp932(const char* p, std::size_t left);
    static std::size_t SkipUtf8(const char* p, std::size_t left);
    static std::size_t SkipUtf16Le(const char* p, std::size_t left);

private:
    iconv_t m_cd;
};
