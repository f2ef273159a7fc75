#include "platform/base/ReplaceFile.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/ReplacePathWalk.h"
#include "platform/base/ReplaceTemporaries.h"
#include "platform/base/ReplaceTestHooks.h"

// The pair: two outputs that take their names together (a configuration and its data). The
// earlier first file keeps a second, hidden name until the second file has its own, so that
// a failure in between can put it back.

using replace::FolderOf;
using replace::JoinPath;

bool CReplaceFile::KeepEarlier(CString& kept, bool& existed) {
    kept.Empty();
    const std::string name = m_finalName.GetString();
    struct stat st {};
    existed = ::fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existed) {
        if (errno != ENOENT)
            return false;
        errno = 0;
        return true;
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::string hidden = replace::HiddenName(name);
        int err = 0;
        if (replace::HardLinksRefused())
            err = EPERM;
        else if (::linkat(m_dirFd, name.c_str(), m_dirFd, hidden.c_str(), 0) != 0)
            err = errno;
        if (err == EEXIST)
            continue; // the name was taken meanwhile
        // A file system without hard links: the earlier file moves aside instead.
        if (err != 0) {
            int moved = ::renameat2(m_dirFd, name.c_str(), m_dirFd, hidden.c_str(), RENAME_NOREPLACE);
            if (moved != 0 && errno == EINVAL) // no such rename here: the random name is unused
                moved = ::renameat(m_dirFd, name.c_str(), m_dirFd, hidden.c_str());
            if (moved != 0 && errno == EEXIST)
                continue;
            if (moved != 0)
                return false;
        }
        kept = hidden.c_str();
        return true;
    }
    errno = EEXIST;
    return false;
}

bool CReplaceFile::PutEarlierBack(const CString& kept) {
    const std::string name = m_finalName.GetString(), hidden = kept.GetString();
    // Where the first never took its name, the kept name is a second name of the file in
    // place: it only goes.
    struct stat a {}, b {};
    if (::fstatat(m_dirFd, hidden.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstatat(m_dirFd, name.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        ::unlinkat(m_dirFd, hidden.c_str(), 0);
        return true;
    }
    // The hidden name goes with the rename, and only then: where it fails, it holds the only
    // copy of the earlier file.
    return RenameIn(m_dirFd, hidden, name, m_finalPath) == 0;
}

void CReplaceFile::CloseTogether(CReplaceFile& first, CReplaceFile& second) {
    // Both are whole on the disk before either takes its name; a second written in place
    // and held is cut and written only once the first has its name.
    const bool secondHeld = second.m_inPlace && second.m_hold && second.IsOpen();
    try {
        first.Finish();
    } catch (const CFileException&) {
        second.Abort();
        throw;
    }
    try {
        if (!secondHeld)
            second.Finish();
    } catch (const CFileException&) {
        first.Abort();
        throw;
    }
    // The earlier first file keeps a second name until the second file has taken its own, so
    // that it can be put back.
    CString kept;
    bool hadEarlier = false;
    // The earlier first file back under its name; a new first file that took its name goes.
    // A put-back that fails is told with the failure, naming where the earlier file is kept.
    const auto putBack = [&](CFileException& e, bool firstPlaced) {
        if (!kept.IsEmpty()) {
            if (!first.PutEarlierBack(kept))
                e.NoteEarlierKept(first.m_strFileName,
                                  JoinPath(FolderOf(first.m_finalPath.GetString()), kept.GetString()).c_str());
        } else if (firstPlaced && !hadEarlier) {
            ::unlinkat(first.m_dirFd, first.m_finalName.GetString(), 0);
        }
    };
    const bool firstReplaces = !first.m_tempName.IsEmpty();
    if (firstReplaces) {
        try {
            if (!first.KeepEarlier(kept, hadEarlier)) {
                const int err = errno;
                first.RemoveTemporary();
                CFileException::ThrowOsError(err, first.m_strFileName);
            }
            first.PutInPlace();
        } catch (CFileException& e) {
            putBack(e, false);
            first.Abort();
            second.Abort();
            throw;
        }
    }
    try {
        if (secondHeld)
            second.Finish();
        second.PutInPlace();
    } catch (CFileException& e) {
        putBack(e, firstReplaces); // a first written in place stands as written
        first.Abort();
        second.Abort();
        throw;
    }
    if (!kept.IsEmpty())
        ::unlinkat(first.m_dirFd, kept.GetString(), 0);
    first.ReleaseFolder();
    second.ReleaseFolder();
}
