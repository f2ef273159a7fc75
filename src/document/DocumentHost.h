#pragma once
// IDocumentHost: what the document needs of the application shell, which lies above it:
// the application's settings that opening and closing read, the state of the Shift key,
// the deferred open of a converted file and the slide function's document reference. The
// application installs its implementation at start-up; until then (and in tests, unless a
// test installs its own) the defaults below answer from the profile store. UI thread only.
#include "platform/base/CString.h"

class CLmtrDoc;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // "AutoLoadSetting" and "AutoSaveSetting" of the section "Main". Default: the profile
    // value, on when absent (the settings file beside a waveform file is the way a user
    // keeps display settings with a recording).
    virtual bool GetAutoLoadSetting() const;
    virtual bool GetAutoSaveSetting() const;
    // "LogicWaveNotation" of the section "Main": 0 "0"/"1", 1 "L"/"H", 2 "OFF"/"ON", 3 "-"/"1".
    virtual int GetLogicWaveNotation() const;
    // True while the user holds Shift (closing then skips the settings save). Default false.
    virtual bool IsShiftKeyDown() const { return false; }
    // Opens `path` once the current open has returned (the converted two-timebase file).
    // Default: nothing happens.
    virtual void PostOpenPendingFile(const CString& path) { (void)path; }
    // The document is closing: the application drops any reference to it (the slide
    // function's document). Default: nothing.
    virtual void OnDocumentClosing(CLmtrDoc* doc) { (void)doc; }
};

// Installs a host (nullptr restores the defaults) and returns the previous one, or nullptr
// when the defaults were in use. The host must outlive its installation.
IDocumentHost* SetDocumentHost(IDocumentHost* host);
IDocumentHost& GetDocumentHost();
