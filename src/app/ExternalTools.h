#pragma once
// The external tools: up to five programs the user registers (name, program path,
// parameter string, working folder) and starts from the Tool menu, the tool bar's Execute
// button or Ctrl+1..Ctrl+5. The main frame keeps one CExternalTools; its keys live in the
// profile section "Main". A program is started by ShellOpen: an executable file directly
// (never through a shell) with its parameters split like a command line, any other path
// with the desktop's handler. UI thread.
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CWnd;

inline constexpr UINT ID_TOOL_LAUNCH_FIRST = 33377; // 33377..33381: tool 1..5 (Set Tools 33382)

class CExternalTools {
public:
    static constexpr int kCount = 5;
    CString names[kCount], paths[kCount], params[kCount], folders[kCount];
    int recentTool = 0;

    void Load();  // "ToolName%d", "ToolPath%d", "ToolParam%d", "ToolDir%d", "RecentTool"
    void Save() const;

    // The Tool menu's entries before Set Tools: "&%d. " + name (or the program's file
    // title) for each tool with a path, with command 33377 + i.
    std::vector<std::pair<UINT, CString>> MenuEntries() const;
    bool CanLaunch(int i) const { return i >= 0 && i < kCount && !paths[i].IsEmpty(); }

    // Starts tool i. A RecentTool outside 0..4 opens Set Tools on the first tab; an empty
    // path opens it on tab i; a failed start shows 20110 and opens it on tab i. After a
    // start attempt tool i becomes RecentTool. `runSetTools` (tab) runs the dialog.
    void Launch(int i, const std::function<void(int tab)>& runSetTools);
    // Execute tool: the tool started last.
    void LaunchRecent(const std::function<void(int tab)>& runSetTools) { Launch(recentTool, runSetTools); }
    // The Set Tools dialog on `tab` over these tools; OK takes its strings back.
    bool RunSetTools(int tab, CWnd* owner);
};
