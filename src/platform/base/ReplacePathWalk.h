#pragma once
// The walk of an output's name to the folder it lies in, as the kernel walks it with its rule
// for sticky folders that everyone may write (fs.protected_symlinks, fs.protected_regular)
// turned on, whatever the machine's setting: there a link is followed, and a file written
// over, only where its owner is the user or the folder's owner. The folder reached is held
// open, so that what is checked there is what the write layer then creates, renames and
// removes. Any thread.
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace replace {

// Where a name leads.
struct Walk {
    int dirFd = -1;         // the folder of the last component (O_PATH); the caller closes it
    std::string name;       // the last component, not a link; it need not exist
    std::string folderText; // the folder as text, links resolved
    bool followedLink = false;
    unsigned type = 0;      // the S_IFMT bits of the last component, 0 where there is none
    std::string failedAt;   // the link refused, the folder missing, ..., as text
};

// Walks `path` a component at a time, following links, and mounting what a plain open mounts
// on the way (automount points). Returns 0 or the errno; for a refused link (linkRefused), a
// folder of the path that does not exist (folderNotFound), a part that is not a folder
// (notAFolder) and a link past the kernel's bound of links (tooManyLinks), *cause is set to
// that CFileException cause and out.failedAt names it.
int WalkPath(const std::string& path, Walk& out, int* cause);

// The sticky folder rule: what another user placed in `folder` is followed or written over
// only when that user owns the folder too.
bool PlacedByStranger(const struct stat& folder, uid_t owner);
// The permission bits that apply to this user deny writing the file.
bool BitsDenyWrite(const struct stat& st);

// The folder of a path as given ("." for a bare name), and a name joined to a folder.
std::string FolderOf(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

// Closes a descriptor that may be -1, and sets it to -1.
void CloseFd(int& fd);

} // namespace replace
