/*
 * CRecordingAppHost answers each IAppHost query from a public field, so a test sets waveView,
 * frameKind, toolDlgs and so on before the code under test runs. Each command method only appends
 * a short text to calls; the dialog box, shell and view-frame calls also return a fixed answer
 * (settingFile, true, null). A test checks calls in order to see which host actions ran.
 * ScopedAppHost puts the host in place with SetAppHost and puts the host it replaced back when the
 * scope ends.
 */
#pragma once
// A host for tests: records the calls that reach it as short texts ("refresh CsrRefresh 1",
// "show 3 1") and answers the active-view queries from fields the test sets. Install it
// with ScopedAppHost so a test never leaves it behind.
#include <functional>
#include <string>
#include <vector>

#include "host/AppHost.h"
#include "host/AppSettings.h"

class CRecordingAppHost : public IAppHost {
public:
    std::vector<std::string> calls;
    CAppSettings settings;
    bool mainWindow = true;
    bool translucent = false;
    // GetToolDlgAlpha returns alphaActive or alphaInactive depending on its flag. The defaults are
    // 80 and 60.
    int alphaActive = 80;
    int alphaInactive = 60;
    CView* waveView = nullptr;
    CView* xyView = nullptr;
    CView* loggingView = nullptr;
    CDocument* viewDocument = nullptr;
    CFrameWnd* activeChild = nullptr;
    // frameKind and templateKind start at -1, which GetActiveFrameKind and
    // GetActiveFrameTemplateKind return unless a test sets them.
    int frameKind = -1;
    int templateKind = -1;
    CToolDlgBase* toolDlgs[kToolDialogSlots] = {};
    // Where set, every refresh is passed on to it too, as the main frame passes it on to
    // its dialogs.
    std::function<void(ToolDlgRefresh, bool)> onRefresh;

    // Name i is printed for the enumerator whose value is i, so this list must keep the order and
    // length of ToolDlgRefresh. An enumerator with no name here would index past the array.
    static const char* RefreshName(ToolDlgRefresh what) {
        static const char* const names[] = {
            "CsrUpdateFromActiveView", "CsrRefresh", "CsrUpdateItemColors", "CsrRefreshItems",
            "VoltRefresh", "VoltUpdateValues", "RngUpdateFromView", "InfoUpdateFromActiveView",
            "InfoFillList", "SrchUpdateControls", "SrchRefreshLevelPage",
            "SrchLevelUpdateItemColors", "CalcUpdateFromActiveView", "CalcRefreshItems",
            "ChSetUpdateList", "ChSetRefreshItems", "ChSetRefreshXyItems", "ChSetUpdatePage",
            "XyRefresh", "XyUpdateValues"};
        return names[static_cast<int>(what)];
    }

    CAppSettings& Settings() override { return settings; }
    bool HasMainWindow() const override { return mainWindow; }
    bool IsToolDlgTranslucent() const override { return translucent; }
    int GetToolDlgAlpha(bool active) const override { return active ? alphaActive : alphaInactive; }
    CView* GetActiveWaveView() const override { return waveView; }
    CView* GetActiveXyView() const override { return xyView; }
    CView* GetActiveLoggingView() const override { return loggingView; }
    CDocument* GetActiveViewDocument() const override { return viewDocument; }
    CFrameWnd* GetActiveChildFrame() const override { return activeChild; }
    int GetActiveFrameKind() const override { return frameKind; }
    int GetActiveFrameTemplateKind() const override { return templateKind; }
    // A slot outside 0 to kToolDialogSlots - 1 gives null instead of reading past toolDlgs.
    CToolDlgBase* GetToolDlg(int slot) const override {
        return slot >= 0 && slot < kToolDialogSlots ? toolDlgs[slot] : nullptr;
    }

    // The call is recorded before onRefresh runs, so any call that the callback makes appears
    // after this one in calls.
    void RefreshToolDialog(ToolDlgRefresh what, bool arg) override {
        calls.push_back(std::string("refresh ") + RefreshName(what) + " " + (arg ? "1" : "0"));
        if (onRefresh)
            onRefresh(what, arg);
    }
    // Only the slot and the show flag are recorded; the position is ignored.
    void ShowToolDlg(int slot, bool show, const POINT* at) override {
        calls.push_back("show " + std::to_string(slot) + " " + (show ? "1" : "0"));
    }
    // Only rowKind and number are recorded; show and the position are not.
    void ShowChSetDlg(bool show, int rowKind, int number, const POINT* at) override {
        calls.push_back("chset " + std::to_string(rowKind) + " " + std::to_string(number));
    }
    void SetActiveToolDlg(CToolDlgBase*) override { calls.push_back("active"); }
    void CycleToolDlg(CToolDlgBase*, bool forward) override {
        calls.push_back(forward ? "cycle forward" : "cycle backward");
    }
    void HideAllToolDlgs() override { calls.push_back("hide all"); }
    void FocusMainWindow() override { calls.push_back("focus main"); }
    // It always returns null, so the caller sees no frame opened, and the document and parent
    // frame are ignored.
    CFrameWnd* OpenViewFrame(int templateIndex, CDocument*, CFrameWnd*) override {
        calls.push_back("open view " + std::to_string(templateIndex));
        return nullptr;
    }
    void StoreActiveWaveView(CWaveHeadInfo*, int what) override {
        calls.push_back("store view " + std::to_string(what));
    }
    CString settingFile;
    // Returns settingFile, which is empty unless the test sets it.
    CString LoadSettingFileDialog() override {
        calls.push_back("setting dialog");
        return settingFile;
    }
    void RunChannelSettingsDlg() override { calls.push_back("ch settings"); }
    CString mapHost;
    CString GetMapServiceHost() const override { return mapHost; }
    // It always reports success without opening anything.
    bool OpenWithShell(const CString& target) override {
        calls.push_back(std::string("shell ") + target.GetString());
        return true;
    }
    // The three numbers are recorded in the order they are passed.
    void SyncViews(std::int64_t a, std::int64_t b, std::int64_t c) override {
        calls.push_back("sync " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
};

// Installs a host for the scope of a test and restores the previous one.
class ScopedAppHost {
public:
    // SetAppHost returns the host it replaced, which is kept here and put back by the destructor.
    // Copying is deleted so that the old host is put back only once.
    explicit ScopedAppHost(IAppHost* host) : m_previous(SetAppHost(host)) {}
    ~ScopedAppHost() { SetAppHost(m_previous); }
    ScopedAppHost(const ScopedAppHost&) = delete;
    ScopedAppHost& operator=(const ScopedAppHost&) = delete;

private:
    IAppHost* m_previous;
};
