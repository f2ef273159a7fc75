#pragma once
// The user's runtime folder: $XDG_RUNTIME_DIR where it names a folder of this user that only
// the user may enter (a memory file system on most systems, emptied at the session's end).
#include "platform/base/CString.h"

// The folder, or empty where the variable is unset or names anything else.
CString UserRuntimeFolder();

// Whether `dir` is a folder of this user that nobody else may enter.
bool IsPrivateFolder(const char* dir);
