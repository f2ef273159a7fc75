/*
 * Holds CArchiveException and CArchive. CArchive moves bytes through one buffer between its caller
 * and a CFile. When loading, m_pos and m_end mark the unread bytes; when storing, m_pos marks the
 * end of the pending bytes. Numbers pass through WriteValue and ReadValue, which put the bytes in
 * little-endian order. Strings carry a length prefix, and objects carry a class name and schema
 * number ahead of their own Serialize.
 */
#include "platform/base/Archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/File.h"
#include "platform/base/Object.h"

// --- CArchiveException ---

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName) {
    // The text is built once and kept in a member, so the pointer that what() returns stays valid
    // as long as the exception lives.
    m_message = GetErrorMessage();
}

CString CArchiveException::GetErrorMessage() const {
    // With no file name, the messages read "the file".
    const char* name = m_strFileName.IsEmpty() ? "the file" : m_strFileName.GetString();
    CString text;
    switch (m_cause) {
    case none: text = "No error occurred."; break;
    case readOnly: text.Format("Tried to write to %s, which was opened for loading.", name); break;
    case endOfFile: text.Format("Unexpected end of %s.", name); break;
    case writeOnly: text.Format("Tried to read from %s, which was opened for storing.", name); break;
    // These three causes fall through to share one message.
    case badIndex:
    case badClass:
    case badSchema: text.Format("%s has an invalid format.", name); break;
    default: text.Format("An unexpected error occurred while reading or writing %s.", name); break;
    }
    return text;
}

const char* CArchiveException::what() const noexcept { return m_message.GetString(); }

// --- CArchive ---

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0),
      m_buffer(static_cast<size_t>(std::max(bufferSize, 128))) {}

CArchive::~CArchive() {
    // A loading archive has nothing to write. After Close or Abort, m_closed is set and m_file is
    // null.
    if (m_closed || m_loading || m_noFlushOnDelete)
        return;
    try {
        Flush();
    } catch (...) {
        // A destructor may not throw; Close reports the same failure.
    }
}

void CArchive::CheckLoading() const {
    if (!m_loading)
        throw CArchiveException(CArchiveException::writeOnly, m_file ? m_file->GetFilePath() : CString());
}

void CArchive::CheckStoring() const {
    if (m_loading)
        throw CArchiveException(CArchiveException::readOnly, m_file ? m_file->GetFilePath() : CString());
}

void CArchive::ThrowEndOfFile() const {
    throw CArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : CString());
}

// m_end becomes the number of bytes the file gave. It is 0 at the end of the file or when there is
// no file, and callers use that 0 as the end signal.
void CArchive::FillBuffer() {
    m_pos = 0;
    m_end = m_file ? m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size())) : 0;
}

// Example with a 4096-byte buffer and 100 bytes still buffered: asking for 10000 copies those 100
// first. The remaining 9900 is at least the buffer size, so it is read straight from the file.
// Asking for 50 instead would be served from the buffer alone.
UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    auto* out = static_cast<unsigned char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_pos == m_end) {
            // Large reads go straight to the file once the buffer is drained.
            if (count - done >= m_buffer.size()) {
                // Whatever the file returns, even a short count, ends the read. The caller sees it
                // in the returned total.
                done += m_file ? m_file->Read(out + done, count - done) : 0;
                break;
            }
            FillBuffer();
            if (m_end == 0)
                break;
        }
        size_t n = std::min<size_t>(count - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count) {
    CheckStoring();
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Example with a 4096-byte buffer: at m_pos 4000, writing 200 first flushes the 4000 pending
    // bytes, then copies the 200 to the start of the buffer. Writing 5000 flushes and then goes
    // straight to the file.
    if (m_pos + count > m_buffer.size()) {
        Flush();
        if (count >= m_buffer.size()) {
            if (m_file)
                m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_pos, in, count);
    m_pos += count;
}

void CArchive::Flush() {
    if (!m_file)
        return;
    if (m_loading) {
        // Example: m_end 4096 and m_pos 1000 seek the file back by 3096 bytes, to the first byte
        // the caller has not taken.
        if (m_end > m_pos)
            m_file->Seek(-static_cast<LONGLONG>(m_end - m_pos), CFile::current);
        m_pos = m_end = 0;
        return;
    }
    if (m_pos > 0) {
        size_t n = m_pos;
        m_pos = 0; // a failed write is not retried by the destructor
        m_file->Write(m_buffer.data(), static_cast<UINT>(n));
    }
}

// Closing twice does nothing. In load mode nothing is flushed, so the file's position is not moved
// back.
void CArchive::Close() {
    if (m_closed)
        return;
    if (!m_loading)
        Flush();
    m_closed = true;
    m_file = nullptr;
}

// Drops any bytes still buffered without writing them. The destructor then does nothing.
void CArchive::Abort() {
    m_pos = m_end = 0;
    m_closed = true;
    m_file = nullptr;
}

// any becomes true once a byte has been read. A last line without '\n' therefore still returns
// true, and false comes only when the end is reached before any byte. Example: "ab\r\n" gives
// "ab"; a lone '\r' inside a line stays.
bool CArchive::ReadString(CString& line) {
    CheckLoading();
    line.Empty();
    bool any = false;
    for (;;) {
        if (m_pos == m_end) {
            FillBuffer();
            if (m_end == 0)
                return any;
        }
        any = true;
        char c = static_cast<char>(m_buffer[m_pos++]);
        if (c == '\n') {
            if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
                line.Delete(line.GetLength() - 1);
            return true;
        }
        line += c;
    }
}

// The loop stops after max - 1 characters, and the rest of a longer line stays for the next call.
// Example: max 4 with "abcdef\n" gives "abc", then "def".
char* CArchive::ReadString(char* buffer, UINT max) {
    CheckLoading();
    if (!buffer || max == 0)
        return nullptr;
    UINT n = 0;
    bool any = false;
    while (n + 1 < max) {
        if (m_pos == m_end) {
            FillBuffer();
            if (m_end == 0)
                break;
        }
        any = true;
        char c = static_cast<char>(m_buffer[m_pos++]);
        if (c == '\n') {
            if (n > 0 && buffer[n - 1] == '\r')
                --n;
            break;
        }
        buffer[n++] = c;
    }
    buffer[n] = '\0';
    return any ? buffer : nullptr;
}

void CArchive::WriteString(const char* text) {
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

// The value's bytes are copied in memory order and reversed on a big-endian host, so the file
// always holds little-endian bytes.
template <typename T> CArchive& CArchive::WriteValue(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(b, b + sizeof(T));
    Write(b, sizeof(T));
    return *this;
}

template <typename T> CArchive& CArchive::ReadValue(T& v) {
    unsigned char b[sizeof(T)];
    // Unlike Read, a short read here throws endOfFile.
    if (Read(b, sizeof(T)) != sizeof(T))
        ThrowEndOfFile();
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(b, b + sizeof(T));
    std::memcpy(&v, b, sizeof(T));
    return *this;
}

// Any nonzero byte reads as true.
CArchive& CArchive::operator>>(bool& v) {
    BYTE b = 0;
    ReadValue(b);
    v = b != 0;
    return *this;
}

// Example: length 254 is one byte 0xFE. Length 255 is 0xFF followed by the WORD 255. Length 300 is
// 0xFF followed by the WORD 300. 65535 or more is 0xFF, 0xFFFF and then the DWORD length.
CArchive& CArchive::operator<<(const CString& s) {
    const auto n = static_cast<DWORD>(s.GetLength());
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFF) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
    }
    Write(s.GetString(), n);
    return *this;
}

// Mirrors the writer: 0xFF means a WORD follows, and a WORD of 0xFFFF means a DWORD follows.
CArchive& CArchive::operator>>(CString& s) {
    BYTE b = 0;
    *this >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w = 0;
        *this >> w;
        n = w;
        if (w == 0xFFFF)
            *this >> n;
    }
    // Read in pieces: a corrupt length must not reserve gigabytes before the end shows.
    CString out;
    char chunk[4096];
    while (n > 0) {
        UINT want = std::min<DWORD>(n, sizeof chunk);
        if (Read(chunk, want) != want)
            ThrowEndOfFile();
        out.Append(chunk, static_cast<int>(want));
        n -= want;
    }
    s = out;
    return *this;
}

// A null object, or one without a runtime class, is written as an empty name; ReadObject turns
// that back into null.
void CArchive::WriteObject(const CObject* object) {
    CheckStoring();
    const CRuntimeClass* rc = object ? object->GetRuntimeClass() : nullptr;
    if (!rc) {
        *this << CString();
        return;
    }
    *this << CString(rc->m_lpszClassName) << static_cast<DWORD>(rc->m_wSchema);
    // Serialize is not const, hence the cast; in store mode it only writes the object's data.
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
    CheckLoading();
    CString name;
    DWORD schema = 0;
    *this >> name;
    if (name.IsEmpty())
        return nullptr;
    *this >> schema;
    // The class is found by its stored name. It must be creatable and, when expected is given,
    // derived from it.
    const CRuntimeClass* rc = CRuntimeClass::FromName(name);
    const CString fileName = m_file ? m_file->GetFilePath() : CString();
    if (!rc || !rc->m_pfnCreateObject || (expected && !rc->IsDerivedFrom(expected)))
        throw CArchiveException(CArchiveException::badClass, fileName);
    if (schema != rc->m_wSchema)
        throw CArchiveException(CArchiveException::badSchema, fileName);
    CObject* object = rc->CreateObject();
    // Serialize may read nested objects. Saving and restoring m_schema gives each nesting level
    // its own schema number.
    const UINT saved = m_schema;
    m_schema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        m_schema = saved;
        delete object;
        throw;
    }
    m_schema = saved;
    return object;
}

// The operators in the header are inline; their bodies live here.
#define LM_ARCHIVE_VALUE(T)                                                                        \
    template CArchive& CArchive::WriteValue<T>(T);                                                 \
    template CArchive& CArchive::ReadValue<T>(T&);
// Each type that an operator in the header passes to WriteValue or ReadValue needs its line here;
// bool travels as BYTE. A type missing from this list leaves the template unresolved at link time.
LM_ARCHIVE_VALUE(BYTE)
LM_ARCHIVE_VALUE(char)
LM_ARCHIVE_VALUE(std::int16_t)
LM_ARCHIVE_VALUE(WORD)
LM_ARCHIVE_VALUE(std::int32_t)
LM_ARCHIVE_VALUE(DWORD)
LM_ARCHIVE_VALUE(LONGLONG)
LM_ARCHIVE_VALUE(ULONGLONG)
LM_ARCHIVE_VALUE(float)
LM_ARCHIVE_VALUE(double)
#undef LM_ARCHIVE_VALUE
