#pragma once
// What makes a file the file it is, apart from its bytes: its owner and group, its mode, its
// extended attributes (its access list among them) and where it is mounted. A replace puts a
// new file in the place of an old one; it keeps the file as it was only when the new one
// takes all of these. Any thread.
#include <sys/stat.h>

namespace replace {

// What giving a temporary the target's identity came to: it has it; it cannot have it (another
// owner or group, a mode or attribute the file system will not give it), so a replace would
// change the file; or a call failed for another reason (no space, a quota, an I/O error),
// which is told.
enum class Carry { kept, wouldChange, failed };

// Gives the temporary `temp` the mode and every extended attribute of `target` (of status
// `st`), and takes from it any the target lacks (a folder's inherited default list). For
// Carry::failed, `osError` is the errno.
Carry CarryIdentity(int target, int temp, const struct stat& st, int& osError);

// A file of its own mount (a bind-mounted file) or of another device than its folder: it has
// no folder entry that a rename could replace.
bool IsMountedApart(int fd, int dirFd, const struct stat& st);

} // namespace replace
