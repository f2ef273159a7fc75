#pragma once
// CReplaceFile: an output file that takes its name only when it is whole. Open creates a
// temporary file beside the target, under a hidden name of the form ".name.XXXXXX.part" in
// the same folder; the writes go there; Close flushes it to the disk and renames it over the
// target. Abort, a failed Close and the destructor remove the temporary, so a write that
// fails, is broken off or never ends leaves the earlier file of that name as it was and no
// file cut short under it; a process killed meanwhile leaves only the hidden temporary.
//
// The new file takes the permissions of the file it replaces (a new one those of a plain
// create under the process's umask); a link is followed, so the file it names is replaced
// and the link stays. A target the user may not write is refused as a plain open refuses it.
// A target that is no regular file (a device, a FIFO) cannot be replaced and is written
// directly. Share modes do not apply. A CReplaceFile belongs to one thread at a time.
#include <cstddef>
#include <cstdint>

#include "platform/base/File.h"

class CReplaceFile : public CFile {
public:
    CReplaceFile() = default;
    // Opens or throws CFileException.
    CReplaceFile(const char* path, UINT openFlags);
    // Removes the temporary of a file that was not closed.
    ~CReplaceFile() override;

    // Creates the temporary for `path`; modeCreate and modeWrite are implied. False (and
    // *error filled when given) when it cannot be made or the target may not be written.
    bool Open(const char* path, UINT openFlags, CFileException* error = nullptr) override;
    void Write(const void* buffer, UINT count) override;
    // Puts the written file in the target's place; throws CFileException when that fails,
    // the temporary then removed and the target as it was.
    void Close() override;
    // Drops what was written: the temporary goes, the target stays as it was.
    void Abort() override;

    // Where the bytes go while the file is open: the temporary, or the target itself when
    // it is written directly. Empty when closed.
    CString GetWritePath() const { return m_writePath; }

    // For tests: every replacing write fails as a full disk fails once a file holds
    // `bytes` bytes (what fits is written first); a negative value turns that off. Returns
    // the previous limit. Applies to all threads.
    static std::int64_t SetWriteLimit(std::int64_t bytes);

private:
    void RemoveTemporary();

    CString m_writePath;  // the temporary (empty when the target is written directly)
    CString m_finalPath;  // the file the temporary is renamed to (a link's target)
    bool m_direct = false;
    std::uint64_t m_written = 0;
};

// Writes `size` bytes as the whole new content of `path` through a CReplaceFile. False when
// any step fails, with the errno behind it in *osError when given; the earlier file then
// stays as it was.
bool ReplaceFileContents(const char* path, const void* data, std::size_t size, int* osError = nullptr);

// True for the name of a temporary that a CReplaceFile makes (".name.XXXXXX.part"), so that a
// listing of a folder leaves out one that a killed process left behind.
bool IsReplaceTemporaryName(const char* fileName);
