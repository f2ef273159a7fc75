#pragma once
// Whether two paths name one file, by file identity: the same spelling, the same device
// and inode (so also through a symbolic link, a hard link or another spelling of the
// folder), or the same canonical path. Every road that creates an output from a
// recording asks it first: a writer that opened its own source would truncate it.
#include "platform/base/CString.h"

bool IsSameFile(const CString& a, const CString& b);
