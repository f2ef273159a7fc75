#pragma once
// The most bytes an output may write (CReplaceFile's write limit) for the life of the object:
// a disk that fills in the middle of a write.
#include <cstdint>

#include "platform/base/ReplaceFile.h"

class WriteLimit {
public:
    explicit WriteLimit(std::int64_t bytes) : m_old(CReplaceFile::SetWriteLimit(bytes)) {}
    ~WriteLimit() { CReplaceFile::SetWriteLimit(m_old); }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    std::int64_t m_old;
};
