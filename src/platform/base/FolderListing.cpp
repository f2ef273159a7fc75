/*
 * Reads a folder with opendir and readdir and stats each entry with fstatat against the open
 * folder's descriptor, so each name is looked up in the folder that was opened.
 */
#include "platform/base/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

CString GetFileExtPart(const CString& name) {
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

bool ListFolder(const CString& folder, std::vector<FolderEntry>& out) {
    out.clear();
    // An empty folder name lists the current directory.
    DIR* dir = ::opendir(folder.IsEmpty() ? "." : folder.GetString());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        FolderEntry e;
        e.name = n;
        e.ext = GetFileExtPart(e.name);
        // The status through links: a link to a folder is a folder, a dangling link a file
        // without a time.
        struct stat st {};
        if (::fstatat(fd, n, &st, 0) == 0) {
            e.isFolder = S_ISDIR(st.st_mode);
            e.hasTime = true;
            e.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        } else {
            // A dangling link reports DT_LNK here, and a file system that gives DT_UNKNOWN leaves
            // the entry a file.
            e.isFolder = d->d_type == DT_DIR;
        }
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    return true;
}
