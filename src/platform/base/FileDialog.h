#pragma once
// The hook of the open and save file dialogs. Like the message box, a file dialog passes
// through one handler: the UI layer installs one that shows Qt's dialog, tests install one
// that answers. Without a handler every file dialog answers Cancel, so a lower layer never
// blocks when no UI exists. Handlers run on the UI thread.
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

// Flags that callers pass.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

struct FileDialogRequest {
    bool open = true;          // false: a save dialog
    CString title;             // empty: the dialog's default title
    CString filter;            // "Text|*.txt|All|*.*||"
    int filterIndex = 1;       // in and out, 1-based
    CString initialFolder;
    CString fileName;          // in: the proposed name; out: the chosen full path
    CString defaultExtension;  // appended to a chosen name without an extension
    DWORD flags = 0;
};

// The handler fills fileName (and filterIndex) and answers true for OK, false for Cancel.
using FileDialogHandler = std::function<bool(FileDialogRequest&)>;

// Installs the handler and returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// Runs the handler; false (Cancel) when none is installed.
bool RunFileDialog(FileDialogRequest& request);
