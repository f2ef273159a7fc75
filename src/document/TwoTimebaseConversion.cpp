// The conversion of a two-timebase chunked file into a new file in which each timebase
// group of the data chunk lies in one piece, and the choice of the new file's name.
#include "document/LmtrDoc.h"
#include "document/SameFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "common/ByteOrder.h"
#include "formats/FileWriteMessage.h"
#include "formats/LwbbChunks.h"
#include "platform/base/File.h"
#include "platform/base/FileDialog.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

namespace {
// The bytes of a sub-section head that the walk reads; a sub-section shorter than this is
// damaged (its head would be read from the next one).
constexpr std::uint32_t kSubHead = 64;
// The head fields the copy reads (bytes per record at 48, records at 54) and writes (length
// at 12, the record total at 54 and 58) end here: a shorter head's fields would be read
// from its records and written over the next sub-section.
constexpr std::uint32_t kHeadFields = 62;
constexpr UINT kWindow = 64 * 1024;

bool FileExists(const CString& path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// Thrown for a data chunk whose lengths cannot be walked: the file is damaged.
struct DamagedChunk {};
// Thrown when the file holds no data chunk or no sub-section of a timebase group.
struct NothingToCopy {};

// The source read through a window: the walk moves forward over the heads and each group's
// records are read in order, so a read of the file serves many heads.
class CSourceWindow {
public:
    CSourceWindow(CFile& file, std::uint64_t length) : m_file(file), m_length(length), m_buf(kWindow) {}

    std::uint64_t Length() const { return m_length; }
    // n (at most the window) bytes at pos, valid until the next call; bytes past the end
    // make the file damaged.
    const BYTE* At(std::uint64_t pos, UINT n) {
        if (pos > m_length || m_length - pos < n)
            throw DamagedChunk{};
        if (pos < m_start || pos - m_start + n > m_filled) {
            const UINT want = static_cast<UINT>(std::min<std::uint64_t>(kWindow, m_length - pos));
            m_file.Seek(static_cast<LONGLONG>(pos), CFile::begin);
            m_filled = 0;
            while (m_filled < want) {
                const UINT got = m_file.Read(m_buf.data() + m_filled, want - m_filled);
                if (got == 0)
                    break;
                m_filled += got;
            }
            m_start = pos;
            if (m_filled < n) // the file has shrunk since its length was taken
                throw DamagedChunk{};
        }
        return m_buf.data() + (pos - m_start);
    }

private:
    CFile& m_file;
    std::uint64_t m_length;
    std::vector<BYTE> m_buf;
    std::uint64_t m_start = 0;
    UINT m_filled = 0;
};

// The new file written through a buffer.
class CCopyWriter {
public:
    CCopyWriter(CSourceWindow& src, CFile& dst) : m_src(src), m_dst(dst) { m_buf.reserve(kWindow); }

    // Source bytes [pos, pos + n).
    void Copy(std::uint64_t pos, std::uint64_t n) {
        while (n > 0) {
            const UINT piece = static_cast<UINT>(std::min<std::uint64_t>(n, kWindow));
            Put(m_src.At(pos, piece), piece);
            pos += piece;
            n -= piece;
        }
    }
    void LE32(std::uint32_t v) {
        const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
        Put(b, 4);
    }
    void Zeros(std::uint64_t n) {
        static const BYTE zeros[16] = {};
        while (n > 0) {
            const UINT piece = n < 16 ? static_cast<UINT>(n) : 16;
            Put(zeros, piece);
            n -= piece;
        }
    }
    void Flush() {
        if (!m_buf.empty())
            m_dst.Write(m_buf.data(), static_cast<UINT>(m_buf.size()));
        m_buf.clear();
    }

private:
    void Put(const BYTE* p, UINT n) {
        if (m_buf.size() + n > kWindow)
            Flush();
        m_buf.insert(m_buf.end(), p, p + n);
    }

    CSourceWindow& m_src;
    CFile& m_dst;
    std::vector<BYTE> m_buf;
};

// What the copy takes of one timebase group: its sub-sections' records in file order, the
// first with its head.
struct CopyGroup {
    struct Piece {
        std::uint64_t pos, size;
    };
    bool present = false;
    std::vector<Piece> pieces;  // only those with records
    std::uint64_t head = 0;     // the first sub-section's start
    std::uint32_t headLength = 0;
    std::uint64_t bytes = 0;    // head and records
    std::uint64_t records = 0;  // the sum of the values at byte 54
    std::uint64_t padded = 0;
};

// One walk over the sub-sections behind the data chunk's head at chunk: each sub-section
// is checked and its records noted for its group. Stops at the end of the file or at a head
// that does not parse.
void WalkSubSections(CSourceWindow& src, std::uint64_t chunk, CopyGroup (&groups)[4]) {
    const std::uint64_t length = src.Length();
    std::uint64_t sub = chunk + 32;
    while (sub < length && length - sub >= kSubHead) {
        const BYTE* head = src.At(sub, kSubHead);
        char tag[9];
        int index = 0, subIndex = 0, status = 0;
        std::uint32_t sectionLength = 0, headLength = 0;
        if (!Retrieve5813ChunkInfo(true, head, tag, sizeof tag, index, subIndex, status, sectionLength,
                                   headLength))
            break;
        // Shorter than its head, it overlaps the next one (a zero length would walk in place
        // forever); a length past the end is a damaged file, not the end of the walk.
        if (sectionLength < kSubHead || sectionLength > length - sub + 15)
            throw DamagedChunk{};
        int k = -1;
        if (index == 0 || index == 1)
            k = subIndex == 0 ? index : subIndex == 'b' ? index + 2 : -1;
        if (k >= 0) {
            const std::uint64_t size = static_cast<std::uint64_t>(GetLE16(head + 48)) * GetLE32(head + 54);
            // The records a head declares lie inside its own sub-section: heads that overlap,
            // each claiming the rest of the file, would copy it once each.
            if (headLength < kHeadFields || headLength > sectionLength || size > sectionLength - headLength)
                throw DamagedChunk{};
            CopyGroup& g = groups[k];
            if (!g.present) {
                g.present = true;
                g.head = sub;
                g.headLength = headLength;
                g.bytes = headLength;
            }
            if (size > 0)
                g.pieces.push_back({sub + headLength, size});
            g.bytes += size;
            g.records += GetLE32(head + 54);
        }
        sub += sectionLength;
    }
}

void Say(const CString& message) { AfxMessageBox(message, MB_OK); }

// The copy is dropped before the user reads why (its temporary gone): a file of the chosen
// name stays as it was, but for one written in place, which is cut short and named so.
void Fail(CFile& src, CReplaceFile& dst, CString message) {
    src.Abort();
    dst.Abort();
    if (dst.IsTargetCut())
        message += CutShortText(dst.GetFilePath());
    Say(message);
}
} // namespace

CString CLmtrDoc::AskConvertedFileName(const CString& sourcePath) {
    const int slash = sourcePath.ReverseFind('/');
    const CString dir = slash >= 0 ? sourcePath.Left(slash) : CString(".");
    const CString name = slash >= 0 ? sourcePath.Mid(slash + 1) : sourcePath;
    const int dot = name.ReverseFind('.');
    const CString title = dot >= 0 ? name.Left(dot) : name;
    const CString ext = dot >= 0 ? name.Mid(dot + 1) : CString();

    FileDialogRequest request;
    request.open = false;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = LoadStringResource(ext.CompareNoCase("MEM") == 0 ? 20407u : 20408u);
    request.filterIndex = 1;
    request.initialFolder = dir;
    request.defaultExtension = ext;
    for (int n = 0; n < 1000; ++n) {
        CString proposed;
        proposed.Format("%s_%d.%s", title.GetString(), n, ext.GetString());
        if (!FileExists(dir + "/" + proposed)) {
            request.fileName = proposed;
            break;
        }
    }
    if (!RunFileDialog(request) || request.fileName.IsEmpty())
        return CString();
    CString chosen = request.fileName;
    if (chosen.Find('/') < 0)
        chosen = dir + "/" + chosen;
    if (IsSameFile(chosen, sourcePath)) {
        AfxMessageBox(20125u, MB_OK);
        return CString();
    }
    return chosen;
}

int CLmtrDoc::ConvertTwoTimebaseFile(const CString& sourcePath, const CString& newPath) {
    if (IsSameFile(newPath, sourcePath))
        return 1; // creating the copy would truncate the source before it is read
    CFile src;
    CReplaceFile dst;
    CFileException error;
    if (!src.Open(sourcePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) {
        Say(error.GetErrorMessage());
        return 1;
    }
    const CString damaged = LoadStringResource(20104) + "\n\n" + sourcePath;
    // The whole source is walked and checked before the new file is opened: a damaged file
    // leaves no copy, and a file of the chosen name is not touched.
    std::uint32_t chunk = 0;
    CopyGroup groups[4];
    std::uint64_t total = 0;
    try {
        CSourceWindow window(src, src.GetLength());
        // The section directory: the data chunk's entry.
        const BYTE* page = window.At(512, 512);
        const BYTE* pages[4] = {page, nullptr, nullptr, nullptr};
        bool found = false;
        for (int e = 0; e < 20 && !found; ++e) {
            char name[9];
            int index = 0, subIndex = 0, number = 0;
            if (!ParseSectionDirectory(pages, e, name, sizeof name, index, subIndex, number, chunk))
                break;
            found = std::strcmp(name, "LWBBWDAT") == 0;
        }
        if (!found)
            throw NothingToCopy{};
        window.At(chunk, 32);
        WalkSubSections(window, chunk, groups);
        for (CopyGroup& g : groups) {
            if (!g.present)
                continue;
            g.padded = (g.bytes + 15) & ~std::uint64_t{15};
            // The record total and the lengths have 32-bit fields: a copy whose values would
            // wrap there is no copy of the file.
            if (g.records > UINT32_MAX || g.padded > UINT32_MAX)
                throw DamagedChunk{};
            total += g.padded;
        }
        if (total == 0)
            throw NothingToCopy{}; // nothing to copy: no empty file is opened as "done"
        if (total + 32 > UINT32_MAX)
            throw DamagedChunk{};
    } catch (const CFileException& e) {
        src.Abort();
        Say(e.GetErrorMessage());
        return 2;
    } catch (const DamagedChunk&) {
        src.Abort();
        Say(damaged);
        return 2;
    } catch (const NothingToCopy&) {
        src.Abort();
        Say(damaged);
        return 3;
    }

    if (!dst.Open(newPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
        src.Abort();
        Say(OutputOpenFailedText(newPath, error));
        return 1;
    }
    try {
        CSourceWindow window(src, src.GetLength());
        CCopyWriter out(window, dst);
        // Everything up to the data chunk's head, and the head with its new length twice.
        out.Copy(0, static_cast<std::uint64_t>(chunk) + 12);
        out.LE32(static_cast<std::uint32_t>(total + 32));
        out.LE32(static_cast<std::uint32_t>(total + 32));
        out.Copy(static_cast<std::uint64_t>(chunk) + 20, 12);
        for (const CopyGroup& g : groups) {
            if (!g.present)
                continue;
            // The group's first head with the group's length and record total, then every
            // sub-section's records.
            out.Copy(g.head, 12);
            out.LE32(static_cast<std::uint32_t>(g.padded));
            out.Copy(g.head + 16, 54 - 16);
            out.LE32(static_cast<std::uint32_t>(g.records));
            out.LE32(static_cast<std::uint32_t>(g.records));
            out.Copy(g.head + kHeadFields, g.headLength - kHeadFields);
            for (const CopyGroup::Piece& p : g.pieces)
                out.Copy(p.pos, p.size);
            out.Zeros(g.padded - g.bytes);
        }
        out.Flush();
        // A copy that still holds a timebase group twice (its directory names the data
        // chunk more than once) would be offered for conversion again, without end.
        if (GetTimebaseCount(dst.GetWritePath()) != 1)
            throw DamagedChunk{};
        dst.Close();
        src.Close();
    } catch (const CFileException& e) {
        Fail(src, dst, e.GetErrorMessage());
        return 2;
    } catch (const DamagedChunk&) {
        // The source changed while it was copied, or the copy is no single-timebase file.
        Fail(src, dst, damaged);
        return 2;
    }
    return 0;
}
