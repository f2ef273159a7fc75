#pragma once
// The "working status" texts of the main frame: which tool dialogs are open and where, kept
// under Main/DlgState1..5 as a name followed by one group "#slot:left,top" per open dialog,
// in slot order ("Working status1#0:120,80#3:600,80"). Pure text work; the frame does the
// windows.
#include <array>
#include <optional>
#include <vector>

#include "host/AppHost.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

inline constexpr int kDlgStateSlots = 5;

using DlgStatePoints = std::array<std::optional<POINT>, kToolDialogSlots>;

// The name: the text before the first '#', or the whole value when it has none.
CString DlgStateName(const CString& value);
// A name as the user typed it, made safe to store: a '#' would read back as the start of a
// dialog group, so it becomes '_'.
CString SanitiseDlgStateName(const CString& name);
// name + "#%d:%d,%d" for every slot that has a point.
CString BuildDlgStateText(const CString& name, const DlgStatePoints& points);
// The point of every slot whose group is present and whose two numbers both read.
DlgStatePoints ParseDlgState(const CString& value);

// One entry of the restore submenu: its text "&n: name" and command.
struct DlgStateMenuEntry {
    CString text;
    UINT command = 0;
};
// The restore entries of the five stored values (numbered over the used ones only), or
// the single "Not registered." entry (28074) when none is used.
std::vector<DlgStateMenuEntry> DlgStateRestoreEntries(const std::array<CString, kDlgStateSlots>& values);
// The register entries: one per slot, "&n: name" or "&n: (Empty)".
std::vector<DlgStateMenuEntry> DlgStateRegisterEntries(const std::array<CString, kDlgStateSlots>& values);

// Profile access of slot n (0..4), stored as Main/DlgState<n+1>.
CString ReadDlgStateSlot(int n);
void WriteDlgStateSlot(int n, const CString& text);
