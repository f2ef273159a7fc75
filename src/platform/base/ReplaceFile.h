#pragma once
// CReplaceFile: an output file that takes its name only when it is whole, or, where a replace
// would not keep the file as it was, the file itself written as a plain write writes it.
//
// Open walks the name as the kernel would with its rule for sticky folders that everyone may
// write on turned on (ReplacePathWalk.h): another user's link there is refused as
// linkRefused, another user's file as protectedFile. The folder reached is held open, so the
// create, rename and unlink below act where the checks looked. An output is a regular file:
// a pipe, a socket or a device (or a link to one) is refused as notRegular before it is
// opened, so no reader of a pipe gets a byte and no write blocks on one. The target is then
// opened as a plain write opens it, and what the kernel answers decides:
// - no file: a temporary is created beside it, under a hidden name ".name.XXXXXX.part", as a
//   plain create makes a file (mode 0666 under the umask or the folder's default access
//   list, the group a new file gets there);
// - refused: refused as a plain open refuses it (a file whose mode forbids writing it as
//   readOnly); a folder: refused;
// - a regular file: replaced when a temporary made beside it has its owner and group and
//   takes its mode and every extended attribute (its access list among them) and no other
//   (ReplaceIdentity.h). It is written in place only where a replace would change the file:
//   further hard links, a mount of its own or another device than its folder, a folder where
//   the user may not create the temporary (EACCES, EPERM), a temporary of another owner or
//   group, a mode or attributes that the file system refuses to give it (the user may not
//   set them, the file system cannot hold them or has no call for them: ENOSYS, ENOTSUP).
//   Any other failure (a full disk, no free inode, a quota, an I/O error) is told, and the
//   file stays as it was.
//
// A replace writes the temporary; Close flushes it to the disk and renames it over the
// target. Abort, a failed Close and the destructor remove the temporary, so a write that
// fails, is broken off or never ends leaves the earlier file as it was; a process killed
// meanwhile leaves only the hidden temporary, which RemoveAllTemporaries removes at an end
// that does not unwind. A file written in place is cut only when its new bytes start (the
// first Write, or Close when nothing was written): one dropped before that stays byte for
// byte, one broken off later is left cut short, which IsTargetCut tells. Close flushes it to
// the disk and checks the close. Share modes do not apply. A CReplaceFile belongs to one
// thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/File.h"

struct stat;

class CReplaceFile : public CFile {
public:
    CReplaceFile() = default;
    // Opens or throws CFileException.
    CReplaceFile(const char* path, UINT openFlags);
    // Removes the temporary of a file that was not closed.
    ~CReplaceFile() override;

    // Opens `path` for a new whole content; modeCreate and modeWrite are implied. False (and
    // *error filled when given) when the target may not be written or the temporary cannot be
    // made; the target is then as it was.
    bool Open(const char* path, UINT openFlags, CFileException* error = nullptr) override;
    void Write(const void* buffer, UINT count) override;
    // Positions and lengths are those of the new file: a file written in place and not yet
    // cut is as long as the bytes held for it (HoldUntilClose; 0 when none). A seek writes
    // held bytes out, cutting the file; a seek from its end or a new length cuts it.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    // Puts the written file in the target's place; throws CFileException when that fails,
    // the temporary then removed and the target as it was (but for one written in place).
    void Close() override;
    // Drops what was written: the temporary goes, the target stays as it was; a file written
    // in place stays as it was when not yet cut, else as far as it was written.
    void Abort() override;

    // Where the target is written in place, what is written from now on is held in memory
    // and written at Close (or CloseTogether), so that the target is cut only once the whole
    // is at hand: for a small file that must not change before another takes its name.
    void HoldUntilClose() { m_hold = true; }

    // Puts two outputs in their places together: both are flushed first (a held `second`
    // written in place excepted), then `first` takes its name and `second` its own. When any
    // step fails, what was put in place is put back (the earlier `first`, or no file of its
    // name when there was none) and the CFileException of the failure is thrown: both targets
    // are then as they were, but for one written in place (IsTargetCut). Where the earlier
    // `first` cannot be put back, it stays under its hidden name and the exception names it
    // (NoteEarlierKept). A `second` written in place and held (HoldUntilClose) is cut only once
    // `first` has its name; a process killed between the two leaves the new `first` beside
    // the earlier `second`.
    static void CloseTogether(CReplaceFile& first, CReplaceFile& second);

    // Where the bytes go while the file is open: the temporary, or the target itself when
    // it is written in place. Empty when closed.
    CString GetWritePath() const { return m_writePath; }
    // True when the target itself is written (in place), not a temporary beside it. Both
    // answers stay after Close or Abort until the next Open, for the message of a failure.
    bool IsInPlace() const { return m_inPlace; }
    // True when the target, written in place, has been cut and does not hold the whole new
    // file: after a failure or an Abort, it is left cut short. False once Close has written
    // it whole, and for a target that was never cut.
    bool IsTargetCut() const { return m_cut && !m_whole; }

    // Removes the temporary of every CReplaceFile open in the process: the end of the run
    // at a lost display, which ends the process without unwinding. Callable from any thread,
    // whatever the writers are doing: it takes no lock and waits for none of them.
    static void RemoveAllTemporaries();

    // For tests: every replacing write fails as a full disk fails once a file holds
    // `bytes` bytes (what fits is written first); a negative value turns that off. Returns
    // the previous limit. Applies to all threads.
    static std::int64_t SetWriteLimit(std::int64_t bytes);
    // For tests: renames onto `path` (as the target was given, or the file a link names) are
    // refused as a folder the user may not write refuses them, from the `fromAttempt`-th
    // rename onto it on; an empty path turns every refusal off.
    static void RefuseRenameTo(const CString& path, int fromAttempt = 1);
    // For tests: the file system is taken to have no hard links, as some have none.
    static void RefuseHardLinks(bool refuse);
    // For tests: the calls that give a temporary the target's mode (fchmod) and its
    // attributes (fsetxattr) fail with `osError`, as some file systems answer; 0 turns that
    // off.
    enum class IdentityCall { changeMode, setAttribute };
    static void FailIdentityCall(IdentityCall call, int osError);

private:
    // The decisions of Open, once the name is walked to its folder: a refusal, a new file, a
    // regular file replaced, the target itself written in place.
    bool Refuse(CFileException* error, int osError, int cause = -1, const char* name = nullptr);
    // A target that is not a regular file, of S_IFMT `type`.
    bool RefuseNotRegular(CFileException* error, unsigned type);
    // The cause of a plain open's refusal `osError` that the user can act on, or -1.
    int RefusalCause(const struct stat& folder, int osError) const;
    bool StartNew(CFileException* error);
    bool StartReplace(int fd, const struct stat& st, CFileException* error);
    // Writes the opened regular target `fd` itself.
    bool TakeInPlace(int fd);
    // Writes the new temporary `temp`, named `hidden` in the target's folder.
    void UseTemporary(int temp, const std::string& hidden);
    // Cuts a target written in place when its new bytes start.
    void CutTarget();
    // Writes bytes to the open file, as far as the tests' write limit lets them.
    void WriteOut(const void* buffer, UINT count);
    // A target written in place takes the bytes held for it (HoldUntilClose).
    void WriteHeld();
    // Flushes and closes: the target written in place is done, a temporary waits for its name.
    void Finish();
    // Renames a finished temporary over the target.
    void PutInPlace();
    // Renames `from` to `to` within folder `dirFd`: the rename of every replace and of the
    // pair's put-back. 0 or the errno. `toText` is the target as the tests' refusal of renames
    // knows it (the name given, or the file a link names).
    static int RenameIn(int dirFd, const std::string& from, const std::string& to,
                        const CString& toText);
    void RemoveTemporary();
    void ReleaseFolder();
    // The pair's second name of the earlier target, and its way back; see CloseTogether.
    bool KeepEarlier(CString& kept, bool& existed);
    bool PutEarlierBack(const CString& kept);

    CString m_writePath;  // the temporary, or the target written in place
    CString m_finalPath;  // the file the temporary is renamed to (a link's target)
    int m_dirFd = -1;     // the target's folder, held while a temporary waits there
    CString m_tempName;   // the temporary's name in that folder
    CString m_finalName;  // the target's name in that folder
    CString m_folderText; // that folder as the name given shows it, or as a link leads
    int m_slot = -1;      // the temporary's place in the table of open temporaries
    bool m_inPlace = false;
    bool m_cut = false;   // the target written in place has been cut
    bool m_whole = false; // ... and then written whole and closed
    bool m_hold = false;  // HoldUntilClose
    std::string m_held;   // the bytes held for a target written in place
    std::uint64_t m_written = 0;
};

// Writes `size` bytes as the whole new content of `path` through a CReplaceFile. False when
// any step fails, with the errno behind it in *osError when given; the earlier file then
// stays as it was, but for one written in place.
bool ReplaceFileContents(const char* path, const void* data, std::size_t size, int* osError = nullptr);

// True for the name of a temporary that a CReplaceFile makes (".name.XXXXXX.part"), so that a
// listing of a folder leaves out one that a killed process left behind.
bool IsReplaceTemporaryName(const char* fileName);
// True for the name of a temporary that a CReplaceFile makes for a target named `targetName`
// in the same folder.
bool IsReplaceTemporaryOf(const char* fileName, const char* targetName);
