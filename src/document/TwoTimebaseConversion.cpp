// The conversion of a two-timebase chunked file into a new file in which each timebase
// group of the data chunk lies in one piece, and the choice of the new file's name.
#include "document/LmtrDoc.h"
#include "document/SameFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "common/ByteOrder.h"
#include "formats/LwbbChunks.h"
#include "platform/base/File.h"
#include "platform/base/FileDialog.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kPiece = 512;

bool FileExists(const CString& path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// Thrown for a data chunk whose lengths cannot be walked: the file is damaged.
struct DamagedChunk {};
// Thrown when the file holds no data chunk or no sub-section of a timebase group.
struct NothingToCopy {};

class CCopier {
public:
    CCopier(CFile& src, CFile& dst, std::uint64_t length) : m_src(src), m_dst(dst), m_length(length) {}

    void ReadAt(std::uint64_t pos, BYTE* out, UINT n) {
        if (pos > m_length || m_length - pos < n)
            throw DamagedChunk{};
        m_src.Seek(static_cast<LONGLONG>(pos), CFile::begin);
        if (m_src.Read(out, n) != n)
            throw DamagedChunk{};
    }
    // Copies n bytes from pos of the source to the end of the new file; every copy stays
    // inside the source.
    void Copy(std::uint64_t pos, std::uint64_t n) {
        if (pos > m_length || m_length - pos < n)
            throw DamagedChunk{};
        BYTE buf[kPiece];
        m_src.Seek(static_cast<LONGLONG>(pos), CFile::begin);
        while (n > 0) {
            const UINT piece = n < kPiece ? static_cast<UINT>(n) : kPiece;
            if (m_src.Read(buf, piece) != piece)
                throw DamagedChunk{};
            m_dst.Write(buf, piece);
            m_written += piece;
            n -= piece;
        }
    }
    void Zeros(std::uint64_t n) {
        static const BYTE zeros[16] = {};
        while (n > 0) {
            const UINT piece = n < 16 ? static_cast<UINT>(n) : 16;
            m_dst.Write(zeros, piece);
            m_written += piece;
            n -= piece;
        }
    }
    void PatchLE32(std::uint64_t pos, std::uint32_t v) {
        BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
        m_dst.Seek(static_cast<LONGLONG>(pos), CFile::begin);
        m_dst.Write(b, 4);
        m_dst.SeekToEnd();
    }
    std::uint64_t Written() const { return m_written; }
    std::uint64_t Length() const { return m_length; }

private:
    CFile& m_src;
    CFile& m_dst;
    std::uint64_t m_length;
    std::uint64_t m_written = 0;
};

void Fail(CFile& src, CFile& dst, const CString& newPath, const CString& message) {
    src.Abort();
    dst.Abort();
    try {
        CFile::Remove(newPath);
    } catch (const CFileException&) {
        // Nothing more can be done about a copy that cannot be removed.
    }
    AfxMessageBox(message, MB_OK);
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
    CFile src, dst;
    if (!src.Open(sourcePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return 1;
    if (!dst.Open(newPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        src.Abort();
        return 1;
    }
    try {
        CCopier copy(src, dst, src.GetLength());
        // The section directory: the data chunk's entry.
        BYTE page[512];
        copy.ReadAt(512, page, sizeof page);
        const BYTE* pages[4] = {page, nullptr, nullptr, nullptr};
        std::uint32_t chunk = 0;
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
        BYTE chunkHead[32];
        copy.ReadAt(chunk, chunkHead, sizeof chunkHead);
        copy.Copy(0, static_cast<std::uint64_t>(chunk) + 32);

        std::uint64_t total = 0;
        for (int k = 0; k < 4; ++k) {
            const int wantIndex = k & 1, wantSub = k >= 2 ? 'b' : 0;
            std::uint64_t copied = 0, start = 0;
            std::uint64_t sum54 = 0;
            int sections = 0;
            std::uint64_t sub = static_cast<std::uint64_t>(chunk) + 32;
            while (sub < copy.Length() && copy.Length() - sub >= 64) {
                BYTE head[64];
                copy.ReadAt(sub, head, sizeof head);
                char tag[9];
                int index = 0, subIndex = 0, status = 0;
                std::uint32_t length = 0, headLength = 0;
                if (!Retrieve5813ChunkInfo(true, head, tag, sizeof tag, index, subIndex, status, length,
                                           headLength))
                    break;
                // A zero length would walk in place forever; a length past the end is a
                // damaged file, not the end of the walk.
                if (length == 0 || length > copy.Length() - sub + 15)
                    throw DamagedChunk{};
                if (index == wantIndex && subIndex == wantSub) {
                    const std::uint64_t size =
                        static_cast<std::uint64_t>(GetLE16(head + 48)) * GetLE32(head + 54);
                    // The records a head declares lie inside its own sub-section: heads that
                    // overlap, each claiming the rest of the file, would copy it once each.
                    if (headLength > length || size > length - headLength)
                        throw DamagedChunk{};
                    if (sections == 0) {
                        start = copy.Written();
                        copy.Copy(sub, size + headLength);
                        copied += size + headLength;
                    } else {
                        copy.Copy(sub + headLength, size);
                        copied += size;
                    }
                    sum54 += GetLE32(head + 54);
                    ++sections;
                }
                sub += length;
            }
            if (sections == 0)
                continue;
            const std::uint64_t padded = (copied + 15) & ~std::uint64_t{15};
            // The record total and the lengths have 32-bit fields: a copy whose values
            // would wrap there is no copy of the file.
            if (sum54 > UINT32_MAX || padded > UINT32_MAX)
                throw DamagedChunk{};
            copy.Zeros(padded - copied);
            copy.PatchLE32(start + 12, static_cast<std::uint32_t>(padded));
            copy.PatchLE32(start + 54, static_cast<std::uint32_t>(sum54));
            copy.PatchLE32(start + 58, static_cast<std::uint32_t>(sum54));
            total += padded;
        }
        if (total == 0)
            throw NothingToCopy{}; // nothing to copy: no empty file is opened as "done"
        if (total + 32 > UINT32_MAX)
            throw DamagedChunk{};
        copy.PatchLE32(static_cast<std::uint64_t>(chunk) + 12, static_cast<std::uint32_t>(total + 32));
        copy.PatchLE32(static_cast<std::uint64_t>(chunk) + 16, static_cast<std::uint32_t>(total + 32));
        dst.Close();
        src.Close();
    } catch (const CFileException& e) {
        Fail(src, dst, newPath, e.GetErrorMessage());
        return 2;
    } catch (const DamagedChunk&) {
        Fail(src, dst, newPath, LoadStringResource(20104) + "\n\n" + sourcePath);
        return 2;
    } catch (const NothingToCopy&) {
        Fail(src, dst, newPath, LoadStringResource(20104) + "\n\n" + sourcePath);
        return 3;
    }
    return 0;
}
