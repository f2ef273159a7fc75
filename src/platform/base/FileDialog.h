#pragma once
// The hook of the open and save file dialogs. Like the message box, a file dialog passes
// through one handler: the UI layer installs one that shows Qt's dialog, tests install one
// that answers. Without a handler every file dialog answers Cancel, so a lower layer never
// blocks when no UI exists. Handlers run on the UI thread.
#include <functional>
#include <vector>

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
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// One extra control of a file dialog (a template under the standard rows), as the dialog
// shows it (in) and as the user left it (out).
struct FileDialogExtra {
    UINT id = 0;
    CString text;        // an edit box's text or a label
    int check = -1;      // a check box: 0 or 1; -1 for other controls
    int selection = -1;  // a combo or list box: the selected index; -1 for other controls
};

struct FileDialogRequest {
    bool open = true;          // false: a save dialog
    CString title;             // empty: the dialog's default title
    CString filter;            // "Text|*.txt|All|*.*||"
    int filterIndex = 1;       // in and out, 1-based
    CString initialFolder;
    CString fileName;          // in: the proposed name; out: the chosen full path
    CString defaultExtension;  // completes a typed name (ExtensionForType)
    DWORD flags = 0;
    CString okText;            // the OK button's text; empty: the dialog's own
    // Out with OFN_ALLOWMULTISELECT: every chosen full path (fileName is the first).
    std::vector<CString> fileNames;
    // The extra controls: in, their state; out, the user's (handlers may leave them).
    std::vector<FileDialogExtra> extras;
    // The window layer's prepared dialog (its extra controls and hooks); null for a plain
    // request. Only the window layer's own handler looks at it.
    void* preparedDialog = nullptr;
};

// The handler fills fileName (and filterIndex, fileNames, extras) and answers true for OK,
// false for Cancel.
using FileDialogHandler = std::function<bool(FileDialogRequest&)>;

// Installs the handler and returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// Runs the handler; false (Cancel) when none is installed.
bool RunFileDialog(FileDialogRequest& request);

// The folder of a chosen path (the text before the last '/'); "" when it has none.
CString FolderOfPath(const CString& path);
// A chosen name completed by the default extension when it has none of its own. A name that
// ends in "/" names a folder and stays as it is.
CString WithDefaultExtension(const CString& path, const CString& extension);
// The extension of type `index` (1-based) of a '|' filter: the extension of its first
// pattern ("Binary|*.$_$;*.mem" gives "$_$"); "" when that pattern names no single
// extension ("*.*", "*") or there is no such type.
CString FilterTypeExtension(const CString& filter, int index);
// The extension a save dialog gives a name typed without one, as desktop file dialogs do:
// the chosen type's, or the default extension where the type has no single one. Nothing
// when the caller gives no default extension (it asks for no completion).
CString ExtensionForType(const CString& filter, int index, const CString& defaultExtension);
