/*
 * Accepts $XDG_RUNTIME_DIR only where it is absolute and names a directory that the effective user
 * owns, with no group or other permission bits.
 */
#include "platform/base/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

bool IsPrivateFolder(const char* dir) {
    struct stat st {};
    return dir && *dir && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

CString UserRuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || dir[0] != '/' || !IsPrivateFolder(dir))
        return CString();
    return CString(dir);
}
