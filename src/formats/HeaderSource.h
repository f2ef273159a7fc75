#pragma once
// CHeaderSource: the bytes a header reader loads from. The loader reads the header blocks
// strictly forward and seeks only to walk the chunk directory of the chunked family. A
// source never throws: a short read answers how many bytes there were, so a truncated
// or hostile file is refused by status instead of by an exception.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

class CHeaderSource {
public:
    virtual ~CHeaderSource() = default;
    // Reads up to n bytes at the current position and answers how many were read.
    virtual std::size_t Read(void* buf, std::size_t n) = 0;
    // Moves to an absolute position; false past the end.
    virtual bool Seek(std::uint64_t pos) = 0;
    virtual std::uint64_t GetPosition() const = 0;
    virtual std::uint64_t GetLength() const = 0;
    virtual CString GetPath() const = 0;

    bool ReadExact(void* buf, std::size_t n) { return Read(buf, n) == n; }
};

// A source over bytes in memory (tests, the fuzz target, a mapped file).
class CMemoryHeaderSource : public CHeaderSource {
public:
    CMemoryHeaderSource(const void* data, std::size_t size, const char* path = "")
        : m_p(static_cast<const std::uint8_t*>(data)), m_n(size), m_path(path) {}
    std::size_t Read(void* buf, std::size_t n) override;
    bool Seek(std::uint64_t pos) override;
    std::uint64_t GetPosition() const override { return m_pos; }
    std::uint64_t GetLength() const override { return m_n; }
    CString GetPath() const override { return m_path; }

private:
    const std::uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_pos = 0;
    CString m_path;
};

// A source over a file on disk, read with the C library (no mapping needed for a header).
class CDiskHeaderSource : public CHeaderSource {
public:
    explicit CDiskHeaderSource(const char* path);
    ~CDiskHeaderSource() override;
    CDiskHeaderSource(const CDiskHeaderSource&) = delete;
    CDiskHeaderSource& operator=(const CDiskHeaderSource&) = delete;
    bool IsOpen() const { return m_f != nullptr; }
    std::size_t Read(void* buf, std::size_t n) override;
    bool Seek(std::uint64_t pos) override;
    std::uint64_t GetPosition() const override;
    std::uint64_t GetLength() const override { return m_length; }
    CString GetPath() const override { return m_path; }

private:
    std::FILE* m_f = nullptr;
    std::uint64_t m_length = 0;
    CString m_path;
};
