#pragma once
// CFile: a binary file on a POSIX descriptor, with 64-bit positions. Errors throw
// CFileException (Open reports them through its optional argument instead). Share modes
// become advisory whole-file locks (flock) that our own processes honour:
// shareExclusive, shareDenyRead and a writer's shareDenyWrite take an exclusive lock, a
// reader's shareDenyWrite a shared lock, shareDenyNone and shareCompat none. A CFile
// belongs to one thread at a time.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/DateTime.h"
#include "platform/base/FileException.h"
#include "platform/base/Types.h"

struct CFileStatus {
    COleDateTime m_ctime; // status change, local time
    COleDateTime m_mtime; // last modification, local time
    COleDateTime m_atime; // last access, local time
    std::int64_t m_mtimeSeconds = 0; // modification time, seconds since 1970 (UTC)
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    CString m_strFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000, // no translation on this platform: text and binary are alike
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, hidden = 0x02, directory = 0x10 };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* path, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file, ignoring errors.
    virtual ~CFile();

    // False (and *error filled when given) when the file cannot be opened.
    virtual bool Open(const char* path, UINT openFlags, CFileException* error = nullptr);
    // Reads up to count bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; safe on a closed file.
    virtual void Abort();

    bool IsOpen() const { return m_hFile != hFileNull; }
    bool GetStatus(CFileStatus& status) const;
    static bool GetStatus(const char* path, CFileStatus& status);
    static void Remove(const char* path);
    static void Rename(const char* oldPath, const char* newPath);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;  // the last path component
    CString GetFileTitle() const; // the file name without its extension

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
};
