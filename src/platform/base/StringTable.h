#pragma once
// The string table: id to text. The texts live in resources/strings.tsv (id, TAB, text with
// \n and \t escapes), compiled into the program; LoadStringResource answers "" for an
// unknown id.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

CString LoadStringResource(UINT id);

// Formats a table text with %1..%9 inserts.
CString FormatStringResource(UINT id, const char* s1, const char* s2 = nullptr);
