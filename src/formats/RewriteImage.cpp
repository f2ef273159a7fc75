/*
 * Keeps an in-memory copy of each file region a header rewrite asks for, and writes back only the
 * regions that changed. Region reads a region once and keeps its bytes beside an untouched copy;
 * asked again with the same bounds, it hands out the same buffer. Block and ForEachHeaderBlock are
 * built on Region. Commit compares each copy with its original, writes the differing ones in the
 * order they were first read, then flushes; on a write error it writes the originals back over the
 * regions already written.
 */
#include "formats/RewriteImage.h"

#include <algorithm>

#include "formats/FileRecognition.h"
#include "header/HeaderFields.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"

CRewriteImage::CRewriteImage(CFile& file) : m_file(file), m_length(file.GetLength()) {}

BYTE* CRewriteImage::Region(std::uint64_t offset, std::size_t size) {
    // Testing size against m_length - offset, after offset > m_length has been ruled out, keeps
    // offset + size from overflowing; for example, length 1000, offset 900 and size 200 gives 200
    // > 100, so the answer is null.
    if (size == 0 || offset > m_length || size > m_length - offset) return nullptr;
    for (auto& a : m_areas) {
        const std::uint64_t aEnd = a->offset + a->bytes.size();
        if (offset == a->offset && size == a->bytes.size()) return a->bytes.data();
        // Overlapping regions of other bounds would make Commit write stale bytes.
        if (offset < aEnd && a->offset < offset + size) return nullptr;
    }
    auto area = std::make_unique<Area>();
    area->offset = offset;
    area->bytes.resize(size);
    m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    // On a short read the new area is dropped here and never joins m_areas, so none of its bytes
    // can be committed.
    if (m_file.Read(area->bytes.data(), static_cast<UINT>(size)) != size) return nullptr;
    // Commit compares against this copy to find changed regions, and writes it back when it has to
    // undo a failed write.
    area->original = area->bytes;
    m_areas.push_back(std::move(area));
    return m_areas.back()->bytes.data();
}

BYTE* CRewriteImage::Block(int i) {
    if (i < 0) return nullptr;
    // For example, block 3 is the bytes 1536 to 2047.
    return Region(512ull * static_cast<std::uint64_t>(i), 512);
}

bool CRewriteImage::ForEachHeaderBlock(int n, const std::function<void(int, BYTE*)>& edit) {
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i) {
        BYTE* b = Block(i);
        if (!b) return false;
        const bool hw = TagEquals(b, "HW");
        // Block 0 must be HW and no later block may be. Blocks edited before a failing block stay
        // edited in memory; only Commit writes them.
        if (hw != (i == 0)) return false;
        if (hw && FieldAtoi(b, 1) != n) return false;
        edit(i, b);
    }
    return true;
}

int CRewriteImage::ChangedRegionCount() const {
    return static_cast<int>(std::count_if(m_areas.begin(), m_areas.end(),
                                          [](const auto& a) { return a->bytes != a->original; }));
}

bool CRewriteImage::Commit() {
    std::vector<const Area*> written;
    try {
        for (const auto& a : m_areas) {
            if (a->bytes == a->original) continue;
            written.push_back(a.get());
            m_file.Seek(static_cast<LONGLONG>(a->offset), CFile::begin);
            m_file.Write(a->bytes.data(), static_cast<UINT>(a->bytes.size()));
        }
        m_file.Flush();
        return true;
    } catch (const CFileException&) {
        // Best effort: put back what was there, so a half-written header cannot survive.
        for (const Area* a : written) {
            try {
                m_file.Seek(static_cast<LONGLONG>(a->offset), CFile::begin);
                m_file.Write(a->original.data(), static_cast<UINT>(a->original.size()));
            } catch (const CFileException&) {
            }
        }
        try {
            m_file.Flush();
        } catch (const CFileException&) {
        }
        return false;
    }
}
