#pragma once
// One folder's entries with what a file list needs of each: the name as the file system
// holds it (bytes, no character set assumed), its extension, whether it is a folder, and
// its modification time, read once while listing. Any thread.
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

struct FolderEntry {
    CString name;              // without the folder
    CString ext;               // the part after the last '.', "" when there is none
    bool isFolder = false;     // a folder, or a link to one
    bool hasTime = false;      // false when the entry's status could not be read
    std::int64_t modified = 0; // modification time in nanoseconds since 1970 (0 without it)
};

// The entries of `folder` in the file system's own order ("." and ".." left out). False
// when the folder cannot be listed; `out` is then empty.
bool ListFolder(const CString& folder, std::vector<FolderEntry>& out);
// The part of a file name after its last '.', "" without one.
CString GetFileExtPart(const CString& name);
