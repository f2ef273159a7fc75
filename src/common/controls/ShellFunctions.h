#pragma once
// The system's few dealings with the desktop: folder browsing, special folders, opening a
// file or address with the desktop's handler, the clipboard as text, confirmation boxes,
// beeps and error texts. User-interface thread only (the clipboard and boxes need it).
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CWnd;

// Folder ids of GetSpecialFolderPath (the numbers the stored settings use).
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_PERSONAL = 0x0005; // the user's documents
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;

// Flags of BrowseForFolder: file-system folders only, with a status text or an edit box.
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_EDITBOX = 0x0010;

// The path of a standard folder; empty when the desktop does not have it.
CString GetSpecialFolderPath(int folderId);
// The folder the user chose, empty when cancelled. initialFolder may be null.
CString BrowseForFolder(CWnd* owner, const char* title, const char* initialFolder, UINT flags);
// The folder-browser flags for this desktop (always the edit-box variant).
UINT GetComCtlLevel();
// major x 65536 + minor of a system library; the common-controls and shell libraries
// answer a version new enough for every feature, anything else 0.
DWORD GetDllVersion(const char* libraryName);
// Opens file (a document, program or address) with the desktop; true on success. An
// executable file is started directly (never through a shell) in `folder`, its
// parameters split like a command line (quotes group words, nothing is substituted).
bool ShellOpen(const char* file, const char* parameters, const char* folder, int showCommand);
// While a handler is installed ShellOpen hands every request to it instead of starting or
// opening anything (tests answer program starts as they answer dialogs). Returns the
// previous handler.
using ShellOpenHandler =
    std::function<bool(const char* file, const char* parameters, const char* folder, int showCommand)>;
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

// Puts text on the clipboard as plain text; false only when nothing could be handed over.
bool CopyTextToClipboard(const char* text, CWnd* owner);
// With ask false: true at once. Else an OK/Cancel question box; true for OK.
bool ConfirmBox(UINT stringId, bool ask);
bool ConfirmBoxText(const char* text, bool ask);
// Beep types of BeepIf.
inline constexpr UINT MB_BEEP_DEFAULT = 0xFFFFFFFF;
void BeepIf(UINT beepType, bool flag);
// The system's text for an error number (errno), at most 1023 characters.
CString GetLastErrorText(int errorCode);
