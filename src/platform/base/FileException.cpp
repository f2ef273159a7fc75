/*
 * Maps errno values to portable causes and turns a cause, the file's name and an optional kept
 * earlier file into one sentence for the user. The constructor and NoteEarlierKept store that
 * sentence in m_message, which what() returns. Fields assigned directly after construction, such
 * as m_nFileType, show in GetErrorMessage but reach what() only when NoteEarlierKept rebuilds the
 * text.
 */
#include "platform/base/FileException.h"

#include <cerrno>

#include <sys/stat.h>

CFileException::CFileException(int cause, long osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {
    // Built here because what() is noexcept and must return a pointer that lives as long as the
    // exception.
    m_message = GetErrorMessage();
}

int CFileException::OsErrorToCause(int e) {
    // Several errno values share a cause: EROFS and EISDIR both give accessDenied. Any unlisted
    // value, EEXIST for one, gives genericException, and the causes from endOfFile on never come
    // from here.
    switch (e) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case EMLINK: return directoryFull;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    // EWOULDBLOCK is what a non-blocking lock request reports when another holder has the lock.
    case EWOULDBLOCK: return sharingViolation;
    case ENOLCK:
    case EDEADLK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(int osError, const char* fileName) {
    throw CFileException(OsErrorToCause(osError), osError, fileName);
}

CString CFileException::OsErrorMessage(int osError, const char* fileName) {
    // Builds an exception only to reuse the sentence table; nothing is thrown.
    return CFileException(OsErrorToCause(osError), osError, fileName).GetErrorMessage();
}

CString CFileException::GetErrorMessage() const {
    // Without a name the sentences read "the file", e.g. "Access to the file was denied."
    const char* name = m_strFileName.IsEmpty() ? "the file" : m_strFileName.GetString();
    CString text;
    switch (m_cause) {
    case none: text = "No error occurred."; break;
    case fileNotFound: text.Format("%s was not found.", name); break;
    case badPath: text.Format("%s contains an invalid path.", name); break;
    case tooManyOpenFiles: text.Format("%s could not be opened because there are too many open files.", name); break;
    case accessDenied: text.Format("Access to %s was denied.", name); break;
    case invalidFile: text.Format("An invalid file handle was used with %s.", name); break;
    case removeCurrentDir: text.Format("%s is in use and could not be removed.", name); break;
    case directoryFull: text.Format("%s could not be created because the directory is full.", name); break;
    case badSeek: text.Format("Seek failed on %s.", name); break;
    case hardIO: text.Format("A hardware I/O error was reported while accessing %s.", name); break;
    case sharingViolation: text.Format("A sharing violation occurred while accessing %s.", name); break;
    case lockViolation: text.Format("A locking violation occurred while accessing %s.", name); break;
    case diskFull:
        // ENOSPC, EDQUOT and EFBIG all map to diskFull, so the errno picks the wording; EFBIG
        // reads as a full disk.
        if (m_lOsError == EDQUOT)
            text.Format("The disk quota is exceeded while writing %s.", name);
        else
            text.Format("The disk is full while writing %s.", name);
        break;
    case endOfFile: text.Format("An attempt was made to access %s past its end.", name); break;
    case readOnly: text.Format("%s is read-only and cannot be written.", name); break;
    case linkRefused:
        text.Format("%s is a link that another user placed in a shared folder; it is not followed.", name);
        break;
    case protectedFile:
        text.Format("%s belongs to another user in a shared folder and cannot be written over.", name);
        break;
    case notRegular: {
        // Links are followed and folders refused on their own: what is left is one of these.
        const char* kind = S_ISFIFO(m_nFileType)   ? "a pipe"
                           : S_ISSOCK(m_nFileType) ? "a socket"
                                                   : "a device";
        text.Format("%s is not a regular file (%s); nothing was written.", name, kind);
        break;
    }
    case folderNotFound: text.Format("The folder %s does not exist.", name); break;
    case notAFolder:
        text.Format("%s is not a folder.", name);
        break;
    case tooManyLinks:
        text.Format("%s leads through too many levels of links.", name);
        break;
    default: text.Format("An unexpected error occurred while accessing %s.", name); break;
    }
    // The kept-file sentence follows whatever cause sentence was chosen, none included.
    if (!m_strKeptName.IsEmpty()) {
        CString kept;
        kept.Format(" The earlier %s could not be put back under its name; it is kept as %s.",
                    m_strKeptFile.GetString(), m_strKeptName.GetString());
        text += kept;
    }
    return text;
}

void CFileException::NoteEarlierKept(const char* fileName, const char* keptPath) {
    m_strKeptFile = fileName;
    m_strKeptName = keptPath;
    // Rebuilt so that what() carries the added sentence.
    m_message = GetErrorMessage();
}

const char* CFileException::what() const noexcept { return m_message.GetString(); }
