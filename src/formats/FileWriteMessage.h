#pragma once
// The message of a file that cannot be opened for writing (a header rewrite, a settings
// file): when the system names a cause the user can act on (a read-only file or medium,
// no permission) the text says so, else it is the plain "Failed to open the file.". Both
// are followed by two line breaks and the path. UI thread.

// `osError` is the errno of the failed open.
void ShowWriteOpenFailed(const char* path, int osError);
