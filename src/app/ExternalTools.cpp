/*
 * Keeps the five tool slots (name, program path, parameter string, folder) plus the last started
 * tool in the profile section "Main", and turns them into Tool menu entries. Load and Save read
 * and write the same keys, so one round trip keeps every slot. Launch starts a program through
 * ShellOpen; when it cannot, it hands a tab number to the caller's callback, which is expected to
 * open Set Tools. RunSetTools copies the slots into the dialog and copies them back only on OK.
 */
#include "app/ExternalTools.h"

#include "app/ToolSetDlg.h"
#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"

namespace {
constexpr const char* kSection = "Main";
constexpr UINT kIdsUnableToExecute = 20110; // "Unable to execute."
constexpr int kShowNormal = 1;

// Key names are 1-based: slot 0 with stem "ToolPath" gives "ToolPath1".
CString Key(const char* stem, int i) { return CString::Formatted("%s%d", stem, i + 1); }
} // namespace

void CExternalTools::Load() {
    for (int i = 0; i < kCount; ++i) {
        names[i] = GetProfileString(kSection, Key("ToolName", i), "");
        paths[i] = GetProfileString(kSection, Key("ToolPath", i), "");
        params[i] = GetProfileString(kSection, Key("ToolParam", i), "");
        folders[i] = GetProfileString(kSection, Key("ToolDir", i), "");
    }
    // The stored value is not range-checked here; Launch checks it before use.
    recentTool = static_cast<int>(GetProfileInt(kSection, "RecentTool", 0));
}

void CExternalTools::Save() const {
    for (int i = 0; i < kCount; ++i) {
        WriteProfileString(kSection, Key("ToolName", i), names[i]);
        WriteProfileString(kSection, Key("ToolPath", i), paths[i]);
        WriteProfileString(kSection, Key("ToolParam", i), params[i]);
        WriteProfileString(kSection, Key("ToolDir", i), folders[i]);
    }
    WriteProfileInt(kSection, "RecentTool", recentTool);
}

std::vector<std::pair<UINT, CString>> CExternalTools::MenuEntries() const {
    std::vector<std::pair<UINT, CString>> out;
    for (int i = 0; i < kCount; ++i) {
        if (paths[i].IsEmpty())
            continue;
        // A slot with no name is labelled with the file title of its program path.
        const CString label = names[i].IsEmpty() ? GetFileTitlePart(paths[i]) : names[i];
        // The number and command follow the slot, not the position in the menu: with slot 1 empty,
        // slot 2 still shows "&3. " and sends ID_TOOL_LAUNCH_FIRST + 2.
        out.emplace_back(ID_TOOL_LAUNCH_FIRST + static_cast<UINT>(i), CString::Formatted("&%d. ", i + 1) + label);
    }
    return out;
}

void CExternalTools::Launch(int i, const std::function<void(int tab)>& runSetTools) {
    // A remembered index outside the tools (a stored value, negative too) is never used
    // as one: the dialog opens on the first tab.
    if (recentTool < 0 || recentTool >= kCount || i < 0 || i >= kCount) {
        if (runSetTools)
            runSetTools(0);
        return;
    }
    if (paths[i].IsEmpty()) {
        if (runSetTools)
            runSetTools(i);
        return;
    }
    const bool started = ShellOpen(paths[i], params[i], folders[i], kShowNormal);
    // This is set even when the start fails, so Execute tries the same tool again.
    recentTool = i;
    if (!started) {
        AfxMessageBox(kIdsUnableToExecute, MB_ICONERROR);
        if (runSetTools)
            runSetTools(i);
    }
}

bool CExternalTools::RunSetTools(int tab, CWnd* owner) {
    CToolSetDlg dlg(owner);
    dlg.m_nCount = kCount;
    for (int i = 0; i < kCount; ++i) {
        dlg.m_names[i] = names[i];
        dlg.m_paths[i] = paths[i];
        dlg.m_params[i] = params[i];
        dlg.m_folders[i] = folders[i];
    }
    // Any tab outside 0..kCount, including -1, opens the dialog on tab kCount.
    dlg.m_nInitialTab = tab >= 0 && tab <= kCount ? tab : kCount;
    if (dlg.DoModal() != IDOK)
        return false;
    // On Cancel the code returned before this loop, so the slots keep their old strings.
    for (int i = 0; i < kCount; ++i) {
        names[i] = dlg.m_names[i];
        paths[i] = dlg.m_paths[i];
        params[i] = dlg.m_params[i];
        folders[i] = dlg.m_folders[i];
    }
    return true;
}
