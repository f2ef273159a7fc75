#pragma once
// The hidden temporaries of the write layer: their names (".name.XXXXXX.part" beside the
// target), their creation, and the table of those open in the process, which an end of the
// run that does not unwind empties (RemoveRegisteredTemporaries). The table takes no lock:
// its remover may run on any thread, whatever the writers are doing.
#include <string>

namespace replace {

// A fresh hidden name for a temporary beside `name`; a long name is cut so that the whole
// stays within a file name's limit.
std::string HiddenName(const std::string& name);

// Creates a new hidden file beside `name` in `dirFd` as a plain create creates a file (mode
// 0666 under the umask or the folder's default access list, the group a new file gets
// there). Returns the descriptor, or -1 with errno set; `hidden` is its name.
int CreateHidden(int dirFd, const std::string& name, std::string& hidden);

// Enters the temporary `name` of folder `dirFd` into the table; its slot, or -1 where the
// table is full (that one is then not removed at an end that does not unwind).
int RegisterTemporary(int dirFd, const std::string& name);
// Takes a slot out of the table (waiting out a removal under way) and sets it to -1.
void UnregisterTemporary(int& slot);
// Removes every temporary of the table; slots their writers are filling or emptying are
// passed over.
void RemoveRegisteredTemporaries();

} // namespace replace
