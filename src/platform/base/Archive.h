#pragma once
// CArchive: buffered loading or storing of values over a CFile. Numbers are written in the
// little-endian order of the system's own files. Reading past the end with the >>
// operators throws CArchiveException(endOfFile); Read itself returns what there was.
// File errors surface as CFileException. An archive belongs to one thread.
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CFile;
class CObject;
struct CRuntimeClass;

class CArchiveException : public std::exception {
public:
    enum Cause { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, const char* fileName = nullptr);
    CString GetErrorMessage() const;
    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;

private:
    CString m_message;
};

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The file stays owned by the caller and must outlive the archive.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Writes what is buffered (store mode) unless closed, aborted or bNoFlushOnDelete;
    // errors at this point are swallowed, so call Close to hear of them.
    ~CArchive();

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Store: writes the buffer to the file. Load: drops the buffer and puts the file's
    // position back where the archive has read to, so the file may be used directly.
    void Flush();
    void Close();
    void Abort();

    // One line of text without its line break ("\n" or "\r\n"); false at the end of the
    // archive when nothing was read. The buffer form reads at most max - 1 characters and
    // returns null at the end.
    bool ReadString(CString& line);
    char* ReadString(char* buffer, UINT max);
    // Writes the text as it is (no line break added).
    void WriteString(const char* text);

    CArchive& operator<<(BYTE v) { return WriteValue(v); }
    CArchive& operator<<(char v) { return WriteValue(v); }
    CArchive& operator<<(bool v) { return WriteValue(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(std::int16_t v) { return WriteValue(v); }
    CArchive& operator<<(WORD v) { return WriteValue(v); }
    CArchive& operator<<(std::int32_t v) { return WriteValue(v); }
    CArchive& operator<<(DWORD v) { return WriteValue(v); }
    CArchive& operator<<(LONGLONG v) { return WriteValue(v); }
    CArchive& operator<<(ULONGLONG v) { return WriteValue(v); }
    CArchive& operator<<(float v) { return WriteValue(v); }
    CArchive& operator<<(double v) { return WriteValue(v); }
    // A length prefix (one byte below 255, else 0xFF and a 16-bit length, else 0xFF 0xFFFF
    // and a 32-bit length) and the bytes.
    CArchive& operator<<(const CString& s);

    CArchive& operator>>(BYTE& v) { return ReadValue(v); }
    CArchive& operator>>(char& v) { return ReadValue(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(std::int16_t& v) { return ReadValue(v); }
    CArchive& operator>>(WORD& v) { return ReadValue(v); }
    CArchive& operator>>(std::int32_t& v) { return ReadValue(v); }
    CArchive& operator>>(DWORD& v) { return ReadValue(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadValue(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadValue(v); }
    CArchive& operator>>(float& v) { return ReadValue(v); }
    CArchive& operator>>(double& v) { return ReadValue(v); }
    CArchive& operator>>(CString& s);

    // Objects: the class name, the class's schema number, then the object's Serialize.
    void WriteObject(const CObject* object);
    // Creates an object of the stored class, which must be `expected` or derived from it
    // (badClass otherwise), and serialises it in; a schema other than the class's throws
    // badSchema. The caller owns the result.
    CObject* ReadObject(const CRuntimeClass* expected);
    // The schema number of the object being read (for Serialize), -1 outside ReadObject.
    UINT GetObjectSchema() const { return m_schema; }

private:
    template <typename T> CArchive& WriteValue(T v);
    template <typename T> CArchive& ReadValue(T& v);
    void FillBuffer();
    void CheckLoading() const;
    void CheckStoring() const;
    [[noreturn]] void ThrowEndOfFile() const;

    CFile* m_file;
    bool m_loading;
    bool m_noFlushOnDelete;
    bool m_closed = false;
    std::vector<unsigned char> m_buffer;
    size_t m_pos = 0; // next byte to read (load) or first free byte (store)
    size_t m_end = 0; // end of the valid bytes when loading
    UINT m_schema = static_cast<UINT>(-1);
};
