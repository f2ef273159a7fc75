#pragma once
// The calculation-settings files: one file per saved name in the folder "CalcSet" of the
// per-user data folder (the caller passes the folder). Loading is all or nothing: a file
// that fails part-way leaves the record untouched. Saving never overwrites a name: the
// name is reserved by creating an empty file exclusively, then the whole image goes to a
// temporary file that is renamed over the reservation. Failures are reported through
// the message-box hook with the system's messages.
#include <vector>

#include "formats/CalcSettingsLayout.h"
#include "platform/base/CString.h"

namespace calcsetfile {

// String ids of the messages (kept in step with resources/strings.tsv).
enum : unsigned {
    kIdsCalcSetFolder = 15121,
    kIdsSaveFailed = 15122,
    kIdsNameExists = 15123,
    kIdsNameInvalid = 15124,
    kIdsNoSavedSettings = 15125,
    kIdsLoadFailed = 15126,
};

// A settings name must stay a single file name inside the folder: not empty, not "." or
// "..", no '/', '\\' or control character.
bool IsValidSettingsName(const CString& name);

// 0: `name` is replaced by the full path of a new, empty file reserved for it; 1: ask for
// the name again (it exists, or it is invalid; the message was shown); 2: saving is
// impossible (the folder cannot be created; message shown).
int MakeSettingsPath(const CString& folder, CString& name);
// Writes `s` as a version-3 file over the reservation at `path`, taking the name only when
// whole; on failure no temporary file is left, an empty reservation is removed (a file with
// content stays as it was, but for one written in place: cut short, and named so after the
// message) and 15122 is shown.
bool SaveSettingsFile(const CString& path, const CalcSettings& s);
// Reads a file of version 0 to 3 into `s`; on a bad magic, a version above 3 or a short
// file `s` is untouched and 15126 is shown (unless quiet).
bool LoadSettingsFile(const CString& path, CalcSettings& s, bool quiet = false);
// Parses a whole file image; false (s untouched) on any fault.
bool ParseSettingsImage(const std::uint8_t* p, std::size_t n, CalcSettings& s);

// The saved names of the folder (its entries except "." and ".." and the temporaries of a
// save), sorted.
std::vector<CString> ListSettingsNames(const CString& folder);
CString JoinSettingsPath(const CString& folder, const CString& name);

} // namespace calcsetfile
