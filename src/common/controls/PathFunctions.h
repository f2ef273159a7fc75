#pragma once
// Free functions over file names: splitting and changing paths, cleaning names, and
// existence tests. Paths are byte strings (single-byte or Shift-JIS) with '/' as the only
// separator; the extension is what follows the last '.' of the whole string, even when
// that dot lies in a folder name. Pure and re-entrant; any thread may call them.
#include <cstddef>

#include "platform/base/CString.h"

constexpr char kPathSeparator = '/';

// The text before the last separator (without it); empty when there is none.
CString GetDirPart(const char* path);
// The text after the last separator; empty when there is none.
CString GetFilePart(const char* path);
// The text between the last separator and the last '.'; without a separator the text
// before the last '.', or the whole path when it has no '.' either.
CString GetFileTitlePart(const char* path);
// The text after the last '.'; empty when there is none.
CString GetExtPart(const char* path);
// The same written into buf (size bytes with the NUL, cut to fit); returns buf.
char* GetExtPart(const char* path, char* buf, std::size_t size);
// The path up to its last '.', then '.', then ext; a path without '.' gets both appended.
CString ChangeExtension(const char* path, const char* ext);
// text inserted before the last '.'; appended when there is no '.'.
CString InsertBeforeExtension(const char* path, const char* text);
// The name without any of \ / : * ? " < > |.
CString RemoveInvalidFileChars(const char* name);
// An upper-case base name of at most 8 characters that old file systems accept.
CString MakeShortFileName(const char* name);
// True when the last character is the separator and not the trail byte of a Shift-JIS pair.
bool EndsWithBackslash(const char* text);
// The path shortened to at most maxLength characters by replacing folders after its first
// separator (searched from index 2) with "..."; never longer than the input.
CString AbbreviatePath(const char* path, int maxLength);
// 0..25 for a first character A..Z or a..z, 26 otherwise.
int DriveLetterIndex(const char* path);

// True when the file system reports a status for the path.
bool FileExists(const char* path);
// True when a search for the path (wildcards allowed) finds an entry.
bool PathExists(const char* path);
// The folder of the program file, ending in the separator.
CString GetAppDirectory();
