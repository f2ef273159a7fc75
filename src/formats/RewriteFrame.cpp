// The header rewrite frame: reopens the waveform file read-write beside the document's
// read-only mapping, makes sure it is still the file that was loaded (its length and
// identifying header bytes), lets the family's rewriter edit an in-memory copy of the
// header and writes the changed regions back.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "formats/FileWriteMessage.h"
#include "formats/RewriteImage.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"

namespace {
// The title area of the first block (fields 29 to 32): the only bytes of it a rewrite
// changes, so a file we rewrote before still matches its loaded header.
constexpr int kTitleAreaStart = 348, kTitleAreaEnd = 396;

bool SameOutside(const BYTE* a, const BYTE* b, int size, int skipFrom, int skipTo) {
    return std::memcmp(a, b, static_cast<std::size_t>(skipFrom)) == 0 &&
           std::memcmp(a + skipTo, b + skipTo, static_cast<std::size_t>(size - skipTo)) == 0;
}
} // namespace

bool CWaveHeadInfo::RewriteWaveFileHeader(const char* path, BYTE withVariable) {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 8: case 9: case 11: case 13: case 14:
        break;
    default:
        return false;  // no rewriter (code 15 writes nothing by design)
    }
    m_bRewriteVariable = (m_nDataFormat == 1 || m_nDataFormat == 10 || m_nDataFormat == 11) ? withVariable : 0;

    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary, &error)) {
        ShowWriteOpenFailed(path, static_cast<int>(error.m_lOsError));
        return false;
    }
    const bool ok = RewriteOpenFile(file);
    file.Abort();
    return ok;
}

bool CWaveHeadInfo::RewriteOpenFile(CFile& file) {
    try {
        CRewriteImage image(file);
        if (!IsHeaderUnchangedOnDisk(image)) return false;
        bool ok = false;
        switch (m_nDataFormat) {
        case 1: case 10: ok = RewriteWaveFileHeader5575(image); break;
        case 2: ok = RewriteHeaderFormat2(image); break;
        case 8: ok = RewriteHeaderFormat8(image); break;
        case 9: ok = RewriteWaveFileHeader5813(image); break;
        case 11: ok = RewriteHeaderFormat11(image); break;
        case 13: ok = RewriteHeaderFormat13(image); break;
        case 14: ok = RewriteWaveFileHeader5915(image); break;
        default: return false;
        }
        // Nothing reaches the file unless the whole header was read and placed.
        return ok && image.Commit();
    } catch (const CFileException&) {
        return false;
    }
}

bool CWaveHeadInfo::IsHeaderUnchangedOnDisk(CRewriteImage& image) const {
    if (m_bAppFile) return false;  // the combined file is our own and read-only
    // A file cut or grown since it was loaded is no longer the file the record describes
    // (the record keeps the length clamped to 32 bits, as the document measured it).
    if (std::min<std::uint64_t>(image.FileLength(), 0xFFFFFFFFu) != m_nFileSize) return false;
    if (m_nDataFormat == 8) {
        const BYTE* h = image.Region(0, lm::header::kHeader2048Size);
        // Identification, counts and the channel flags up to the scaling bytes (890).
        return h && std::memcmp(h, m_Header2048, 47) == 0 && std::memcmp(h + 67, m_Header2048 + 67, 890 - 67) == 0;
    }
    const BYTE* b0 = image.Block(0);
    return b0 && SameOutside(b0, m_HeaderBlock0.data(), lm::header::kBlockSize, kTitleAreaStart, kTitleAreaEnd);
}
