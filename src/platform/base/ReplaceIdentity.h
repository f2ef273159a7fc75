#pragma once
// What makes a file the file it is, apart from its bytes: its owner and group, its mode, its
// extended attributes (its access list among them) and where it is mounted. A replace puts a
// new file in the place of an old one; it keeps the file as it was only when the new one
// takes all of these. Any thread.
#include <sys/stat.h>

namespace replace {

// Gives the temporary `temp` the mode and every extended attribute of `target` (of status
// `st`), and takes from it any the target lacks (a folder's inherited default list). False
// when the temporary would not then be the target but for its bytes.
bool CarryIdentity(int target, int temp, const struct stat& st);

// A file of its own mount (a bind-mounted file) or of another device than its folder: it has
// no folder entry that a rename could replace.
bool IsMountedApart(int fd, int dirFd, const struct stat& st);

} // namespace replace
