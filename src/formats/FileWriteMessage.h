#pragma once
// The messages of a file that cannot be written. An open that fails names a cause the user
// can act on where the system gives one (a read-only file or medium, no permission, a folder
// where no file may be created, a link or file the shared-folder rule protects, a full disk,
// one without a free inode or a quota, a target that is not a regular file, a folder of the
// path that does not exist, a part of it that is not a folder, a loop of links), else it is
// the plain "Failed to open the file."; these are followed by two line breaks and the path.
// A write that fails on a file written in place (CReplaceFile::IsTargetCut) adds that the
// file is now cut short. UI thread.
#include "platform/base/CString.h"

class CFileException;

// A header rewrite's open (the recording itself): `osError` is the errno of the failed open.
void ShowWriteOpenFailed(const char* path, int osError);

// An output's open (CReplaceFile::Open and its error). A missing file refused for want of
// rights names the folder that refuses the new file; an existing one is read-only.
CString OutputOpenFailedText(const char* path, const CFileException& error);
void ShowOutputOpenFailed(const char* path, const CFileException& error);

// The sentence, after two line breaks, that `path` was overwritten in place and is now cut
// short; appended to the message of the failure that cut it.
CString CutShortText(const char* path);
