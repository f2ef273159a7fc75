#pragma once
// CRewriteImage: the in-memory copy of the parts of a waveform file that a header
// rewrite reads and edits. A rewriter reads whole regions (header blocks, a 2048-byte
// header, the sections of an information chunk) through it, edits them in memory and
// never touches the file itself; only Commit writes, and only the regions whose bytes
// changed. A failed read leaves nothing to write, and a write error rolls back the
// regions already written, so the file is either fully updated or byte-for-byte as it was.
// The file keeps its length: a region is only ever read from inside the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Types.h"

class CFile;

class CRewriteImage {
public:
    explicit CRewriteImage(CFile& file);
    CRewriteImage(const CRewriteImage&) = delete;
    CRewriteImage& operator=(const CRewriteImage&) = delete;

    // The bytes [offset, offset + size) of the file, read once and then editable in
    // memory; null when the file does not hold them all (a short file) or when the
    // region overlaps one read before with other bounds.
    BYTE* Region(std::uint64_t offset, std::size_t size);
    // Header block i (512 bytes at 512 * i).
    BYTE* Block(int i);
    std::uint64_t FileLength() const { return m_length; }

    // Reads header blocks 0 to n - 1 and hands each to `edit` (block index, bytes). The
    // first block must be "HW" with the count n in field 1, and no later block may be
    // "HW"; a block that cannot be read or breaks that rule ends the walk with false.
    bool ForEachHeaderBlock(int n, const std::function<void(int, BYTE*)>& edit);

    // Writes every region whose bytes differ from what was read. On a file error the
    // regions written so far get their old bytes back and the answer is false.
    bool Commit();
    // Regions that Commit would write (for the tests of what a rewrite touches).
    int ChangedRegionCount() const;

private:
    struct Area {
        std::uint64_t offset = 0;
        std::vector<BYTE> bytes, original;
    };
    CFile& m_file;
    std::uint64_t m_length = 0;
    std::vector<std::unique_ptr<Area>> m_areas;
};
