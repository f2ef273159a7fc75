#pragma once
// The write layer's seams for tests: a write limit that fails as a full disk, renames onto a
// path refused as a folder the user may not write refuses them, a file system without hard
// links, the calls that give a temporary the target's mode and attributes failing as some
// file systems fail them. The public switches are CReplaceFile's static For-tests members;
// the layer asks here. Any thread.
#include <cstdint>

#include "platform/base/CString.h"

namespace replace {

// The byte count at which a replacing write fails as a full disk, or -1.
std::int64_t WriteLimit();
// The file system is taken to have no hard links.
bool HardLinksRefused();
// The errno with which a call of the identity (kChangeMode, kSetAttribute) is to fail, or 0.
enum IdentityCallKind { kChangeMode, kSetAttribute };
int IdentityCallFailure(IdentityCallKind call);
// A rename onto `toText` (the target as it was given, or the file a link names) is to be
// refused as a folder the user may not write refuses it; counts the attempt.
bool RenameRefused(const CString& toText);

} // namespace replace
