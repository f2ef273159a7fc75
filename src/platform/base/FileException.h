#pragma once
// CFileException: what CFile throws when the operating system refuses an operation. The
// cause is the portable reason, m_lOsError the errno behind it. Thrown and caught as a C++
// exception, by value or reference.
#include <exception>

#include "platform/base/CString.h"

class CFileException : public std::exception {
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // Causes of our own write layer: the file's mode forbids writing it; a link that the
        // kernel's rule for sticky shared folders forbids following; another user's file in
        // a sticky shared folder, which that rule forbids writing over; an output whose
        // target is a pipe, a socket or a device (m_nFileType says which); a folder of the
        // path that does not exist, a part of the path taken as a folder that is not one, a
        // link met once too often on the way (m_strFileName names the folder, the part or the
        // link).
        readOnly,
        linkRefused,
        protectedFile,
        notRegular,
        folderNotFound,
        notAFolder,
        tooManyLinks,
    };

    CFileException(int cause = none, long osError = -1, const char* fileName = nullptr);

    // The portable cause of an errno value.
    static int OsErrorToCause(int osError);
    [[noreturn]] static void ThrowOsError(int osError, const char* fileName = nullptr);
    // The sentence for the user of an errno value met on the file.
    static CString OsErrorMessage(int osError, const char* fileName);

    // A sentence for the user naming the file, e.g. "The disk is full while writing x.MEM."
    CString GetErrorMessage() const;
    // The earlier `fileName` that a failed write could not put back under its name stays as
    // `keptPath`: the message then says so, after the failure's own sentence.
    void NoteEarlierKept(const char* fileName, const char* keptPath);
    const char* what() const noexcept override;

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
    // The S_IFMT bits of a target that is not a regular file (notRegular); 0 otherwise.
    unsigned m_nFileType = 0;
    // An earlier file that could not be put back, and where it stays; empty otherwise.
    CString m_strKeptFile;
    CString m_strKeptName;

private:
    CString m_message;
};
