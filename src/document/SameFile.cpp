/*
 * Compares two paths by spelling, then by device and inode, then by canonical path, and answers
 * true at the first match; an empty path never matches.
 */
#include "document/SameFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

bool IsSameFile(const CString& a, const CString& b) {
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    if (a == b)
        return true;
    struct stat sa {}, sb {};
    if (::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    char ra[PATH_MAX], rb[PATH_MAX];
    return ::realpath(a, ra) && ::realpath(b, rb) && std::strcmp(ra, rb) == 0;
}
