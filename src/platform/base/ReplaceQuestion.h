#pragma once
// The one question asked before an output replaces files that exist: string 20154
// ("%s already exists.\nDo you want to replace it?") naming them, Yes and No with No the
// default, through the message-box hook. Every writer of an output (PDF, metafile, capture,
// conversion, extract) asks it before it creates its file, unless the name was chosen in a
// file dialog that asked it already. User-interface thread.
#include <vector>

#include "platform/base/CString.h"

// Whether a regular file of that path exists (a link leading to one counts): one that an
// output would replace. A folder, a pipe, a socket or a device is none: an output refuses it
// as it starts, with its reason, and no question comes before that.
bool OutputFileExists(const CString& path);
// True when none of the paths exists, or the user answers Yes to replacing those that do.
bool ConfirmReplaceFiles(const std::vector<CString>& paths);
inline bool ConfirmReplaceFile(const CString& path) {
    return ConfirmReplaceFiles({path});
}
