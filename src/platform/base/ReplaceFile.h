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
//
// Where a replace cannot be made or would change more than the bytes, the target is written
// in place as a plain open writes it (cut to nothing at Open, a write broken off leaves what
// was written): a device or a FIFO; a file in a folder where the user may not create the
// temporary; a file whose owner or group is not what a new file gets (another user's file in
// a shared or sticky folder); a file with further hard links. Share modes do not apply. A
// CReplaceFile belongs to one thread at a time.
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

    // Puts two outputs in their places together, so that the two never stand mismatched: both
    // are flushed and closed first, then `first` takes its name and `second` its own. When
    // any step fails, what was put in place is put back (the earlier `first`, or no file of
    // its name when there was none) and the CFileException of the failure is thrown: both
    // targets are then as they were, but for one written in place.
    static void CloseTogether(CReplaceFile& first, CReplaceFile& second);

    // Where the bytes go while the file is open: the temporary, or the target itself when
    // it is written in place. Empty when closed.
    CString GetWritePath() const { return m_writePath; }
    // True while the target itself is written (in place), not a temporary beside it.
    bool IsInPlace() const { return m_direct; }
    // True once a target written in place has been cut: its earlier bytes are gone, and a
    // write broken off leaves it short.
    bool IsTargetCut() const { return m_direct; }

    // Removes the temporary of every CReplaceFile open in the process: the end of the run
    // at a lost display, which ends the process without unwinding. Callable from any thread.
    static void RemoveAllTemporaries();

    // For tests: every replacing write fails as a full disk fails once a file holds
    // `bytes` bytes (what fits is written first); a negative value turns that off. Returns
    // the previous limit. Applies to all threads.
    static std::int64_t SetWriteLimit(std::int64_t bytes);
    // For tests: the rename onto `path` (as the target was given, or the file a link names) is
    // refused as a folder the user may not write refuses it; an empty path turns that off.
    static void RefuseRenameTo(const CString& path);

private:
    bool OpenInPlace(const char* path, UINT flags, bool truncate, CFileException* error);
    // Flushes and closes: the target written in place is done, a temporary waits for its name.
    void Finish();
    // Renames a finished temporary over the target.
    void PutInPlace();
    void RemoveTemporary();

    CString m_writePath;  // the temporary, or the target written in place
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
