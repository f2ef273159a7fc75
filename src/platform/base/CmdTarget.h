#pragma once
// CCmdTarget: an object that handles commands. Command and update handlers are registered
// per object (usually in the constructor) instead of in static tables; OnCmdMsg looks them
// up and is the one virtual that routing classes (dialogs, frames, documents, the
// application) override to pass a command on. It sits in the base layer because documents
// are command targets too and need no window. User-interface thread only.
#include <functional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CCmdUI;

// Codes of OnCmdMsg besides the control notification codes.
inline constexpr int CN_COMMAND = 0; // a menu, accelerator or tool-bar command (also BN_CLICKED)
inline constexpr int CN_UPDATE_COMMAND_UI = -1; // pExtra is the CCmdUI to fill

// Passed as pExtra with CN_COMMAND to ask whether a handler exists without running it.
struct CCmdHandlerQuery {};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    ~CCmdTarget() override = default;

    // Runs the handler for (id, code) of this object; true when one was found.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    // A command (CN_COMMAND / BN_CLICKED) of one id or an inclusive range of ids.
    void MapCommand(UINT id, std::function<void()> fn);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> fn);
    // A control notification sent as WM_COMMAND (EN_CHANGE, CBN_SELCHANGE, ...).
    void MapControl(UINT code, UINT id, std::function<void()> fn);
    void MapControlRange(UINT code, UINT first, UINT last, std::function<void(UINT)> fn);
    // Update handlers run before a menu or tool bar shows the command.
    void MapUpdateUI(UINT id, std::function<void(CCmdUI*)> fn);
    void MapUpdateUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> fn);

protected:
    // Looks in this object's own tables only.
    BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra);

private:
    struct Entry {
        int code;
        UINT first;
        UINT last;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<Entry> m_cmdMap;
};

// The application's command target: the last stop of routed commands and updates.
CCmdTarget* AfxGetAppCommandTarget();
void AfxSetAppCommandTarget(CCmdTarget* target);
