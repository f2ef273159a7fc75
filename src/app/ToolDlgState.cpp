/*
 * Converts the stored working-status texts to and from dialog points and menu entries, and reads
 * and writes the five profile slots. A value is built by BuildDlgStateText from a name already
 * passed through SanitiseDlgStateName and stored with WriteDlgStateSlot. It is later read back
 * with ReadDlgStateSlot, split by DlgStateName and ParseDlgState, and listed by the restore and
 * register menu builders.
 */
#include "app/ToolDlgState.h"

#include <cstdio>

#include "app/AppIds.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"

CString DlgStateName(const CString& value) {
    // Only the first '#' counts; a value without any '#' is all name.
    const int hash = value.Find('#');
    return hash < 0 ? value : value.Left(hash);
}

CString SanitiseDlgStateName(const CString& name) {
    CString safe = name;
    safe.Replace('#', '_');
    return safe;
}

CString BuildDlgStateText(const CString& name, const DlgStatePoints& points) {
    CString text = name;
    for (int slot = 0; slot < kToolDialogSlots; ++slot) {
        // Slots without a point add no group, so a text may hold only "Status#2:10,20".
        if (!points[slot])
            continue;
        CString group;
        group.Format("#%d:%d,%d", slot, static_cast<int>(points[slot]->x),
                     static_cast<int>(points[slot]->y));
        text += group;
    }
    return text;
}

DlgStatePoints ParseDlgState(const CString& value) {
    DlgStatePoints points;
    for (int slot = 0; slot < kToolDialogSlots; ++slot) {
        CString key;
        key.Format("#%d:", slot);
        // Each slot's group is found by its own "#slot:" key, so the groups need not be adjacent
        // to one another.
        const int at = value.Find(key.GetString());
        if (at < 0)
            continue;
        CString rest = value.Mid(at + key.GetLength());
        // Turning ',' and '#' into spaces makes "120,80#3:600,80" read as "120 80 3:600 80", so
        // sscanf takes 120 and 80 and stops before the next group.
        rest.Replace(',', ' ');
        rest.Replace('#', ' ');
        int x = 0;
        int y = 0;
        // A group whose two numbers do not both read leaves its slot empty.
        if (std::sscanf(rest.GetString(), "%d %d", &x, &y) == 2)
            points[slot] = POINT{x, y};
    }
    return points;
}

std::vector<DlgStateMenuEntry> DlgStateRestoreEntries(const std::array<CString, kDlgStateSlots>& values) {
    std::vector<DlgStateMenuEntry> entries;
    // Menu numbers count only the used slots: values in the second and fourth slots show as &1 and
    // &2 but keep the commands ID_DLGSTATE_RESTORE1+1 and +3.
    int number = 0;
    for (int n = 0; n < kDlgStateSlots; ++n) {
        if (values[n].IsEmpty())
            continue;
        CString text;
        text.Format("&%d: %s", ++number, DlgStateName(values[n]).GetString());
        entries.push_back({text, static_cast<UINT>(ID_DLGSTATE_RESTORE1 + n)});
    }
    if (entries.empty())
        entries.push_back({LoadStringResource(IDS_DLGSTATE_NOT_REGISTERED), ID_DLGSTATE_NOT_REGISTERED});
    return entries;
}

std::vector<DlgStateMenuEntry> DlgStateRegisterEntries(const std::array<CString, kDlgStateSlots>& values) {
    std::vector<DlgStateMenuEntry> entries;
    for (int n = 0; n < kDlgStateSlots; ++n) {
        const CString name = values[n].IsEmpty() ? LoadStringResource(IDS_DLGSTATE_EMPTY) : DlgStateName(values[n]);
        CString text;
        text.Format("&%d: %s", n + 1, name.GetString());
        entries.push_back({text, static_cast<UINT>(ID_DLGSTATE_REGISTER1 + n)});
    }
    return entries;
}

namespace {
// Slot n is kept under DlgState<n+1>, so slot 0 is DlgState1.
CString SlotKey(int n) {
    CString key;
    key.Format("%s%d", "DlgState", n + 1);
    return key;
}
} // namespace

CString ReadDlgStateSlot(int n) {
    // An out-of-range slot reads as empty, and the write function below ignores it.
    if (n < 0 || n >= kDlgStateSlots)
        return CString();
    return GetProfileString("Main", SlotKey(n), "");
}

void WriteDlgStateSlot(int n, const CString& text) {
    if (n >= 0 && n < kDlgStateSlots)
        WriteProfileString("Main", SlotKey(n), text);
}
