#pragma once
// CMappedFile: a whole file mapped read-only into memory, with 64-bit sizes. The document
// maps each waveform file once and every sample reader works on the mapping; nothing is
// copied. The mapping stays valid until Close or destruction, independent of other opens
// of the same file (the header rewrite writes through its own CFile and the change shows
// in the mapping). Reading the mapping is safe from any thread; Open and Close belong to
// the owner's thread.
//
// A file cut short by another program while it is mapped (a removable disk pulled, a
// transfer tool rewriting it) would end the program with SIGBUS at the first read past its
// new end. A handler catches such faults for these mappings only: the faulting page becomes
// a page of zeros, the mapping is marked as cut, and the read goes on answering 0. Any other
// SIGBUS keeps the action it had. The UI notices the cut later (TakeMappingCutNotice) and
// tells the user; nothing is ever written to the file.
//
// A cut is only seen when a read reaches it; any other change (the file rewritten in place,
// replaced or deleted) shows in the file's identity on disk, which HasChangedOnDisk compares
// with what was mapped. Once the owner has seen a change it withdraws the mapping: its pages
// become pages of zeros, so that no thread reads the file's new bytes (nor faults past a new
// end) through a pointer it still holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/FileException.h"
#include "platform/base/Types.h"

struct stat;

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(CMappedFile&& other) noexcept;
    CMappedFile& operator=(CMappedFile&& other) noexcept;
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps the whole file; false (and *error filled when given) when it cannot. An empty
    // file opens with size 0 and a data pointer to no bytes.
    bool Open(const char* path, CFileException* error = nullptr);
    void Close();

    bool IsOpen() const { return m_open; }
    const BYTE* GetData() const { return m_data; }
    ULONGLONG GetSize() const { return m_size; }
    const CString& GetPath() const { return m_path; }
    // A read went past the file's end since it was cut short on disk.
    bool IsCut() const;
    // Cut, withdrawn, or the path no longer names the mapped file with the size and
    // modification time it had when it was mapped (deleted, replaced, rewritten). The
    // inode's change time, which no program can set back, tells a rewrite that restored the
    // modification time; as a permission change or a new link moves it too, such a file
    // counts as changed only when its first KeepHeader bytes differ from the kept ones. A
    // system call: not for the sample loops.
    bool HasChangedOnDisk() const;
    // Keeps a copy of the first `bytes` bytes (the header the owner parsed) to compare.
    void KeepHeader(std::uint64_t bytes);
    // The program itself has rewritten bytes of the mapped file in place (its header): the
    // file's new times and header are taken as the mapped ones, as long as it is still the
    // same file of the same size and was not cut.
    void AcceptOwnRewrite();
    // The mapped pages become pages of zeros for good (the addresses stay valid until
    // Close): readers on any thread read 0 from now on, never the file. HasChangedOnDisk
    // answers true from then on.
    void Withdraw();
    bool IsWithdrawn() const { return m_withdrawn; }

private:
    struct FileIdentity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSeconds = 0, mtimeNanoseconds = 0;
        std::int64_t ctimeSeconds = 0, ctimeNanoseconds = 0;
        static FileIdentity Of(const struct stat& st);
        bool operator==(const FileIdentity&) const = default;
        // Equal but for the inode's change time.
        bool SameButChangeTime(const FileIdentity& other) const;
    };
    bool HeaderAsKept() const;

    const BYTE* m_data = nullptr;
    ULONGLONG m_size = 0;
    void* m_mapping = nullptr; // what munmap needs; null for an empty file
    bool m_open = false;
    bool m_withdrawn = false;
    int m_guard = -1; // the fault handler's slot of this mapping; -1 when unguarded
    CString m_path;
    FileIdentity m_identity;
    std::vector<BYTE> m_header; // the first bytes as KeepHeader took them
};

// Whether a mapping of path (as given to Open) that is still open was cut.
bool WasMappingOfPathCut(const char* path);
// True once after any mapping was cut (the UI's cue to look; then false until the next).
bool TakeMappingCutNotice();
