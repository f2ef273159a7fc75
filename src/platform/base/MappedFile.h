#pragma once
// CMappedFile: a whole file mapped read-only into memory, with 64-bit sizes. The document
// maps each waveform file once and every sample reader works on the mapping; nothing is
// copied. The mapping stays valid until Close or destruction, independent of other opens
// of the same file (the header rewrite writes through its own CFile and the change shows
// in the mapping). Reading the mapping is safe from any thread; Open and Close belong to
// the owner's thread.
#include <cstddef>

#include "platform/base/FileException.h"
#include "platform/base/Types.h"

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(CMappedFile&& other) noexcept;
    CMappedFile& operator=(CMappedFile&& other) noexcept;
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps the whole file; false (and *error filled when given) when it cannot. An empty
    // file opens with size 0 and a data pointer to no bytes.
    bool Open(const char* path, CFileException* error = nullptr);
    void Close();

    bool IsOpen() const { return m_open; }
    const BYTE* GetData() const { return m_data; }
    ULONGLONG GetSize() const { return m_size; }

private:
    const BYTE* m_data = nullptr;
    ULONGLONG m_size = 0;
    void* m_mapping = nullptr; // what munmap needs; null for an empty file
    bool m_open = false;
};
