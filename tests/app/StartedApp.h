#pragma once
// A started application object in the test process, over a recording profile store and a
// message-box recorder. Exit closes the documents and the window without their questions,
// then runs ExitInstance (the write-back). UI thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include "UiTestSupport.h"
#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Document.h"
#include "host/RecordingProfileStore.h"

// One started application over a recording profile store; the window goes without its
// closing questions, then ExitInstance writes back.
class StartedApp {
public:
    explicit StartedApp(std::vector<std::string> files = {}, std::map<std::string, std::string> profile = {}) {
        EnsureApplication();
        auto store = std::make_unique<CRecordingProfileStore>();
        store->values = std::move(profile);
        this->store = store.get();
        SetProfileStore(std::move(store));
        std::vector<char*> argv{const_cast<char*>("lumetra")};
        for (auto& f : files)
            argv.push_back(f.data());
        app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
        started = app.InitInstance() != FALSE;
    }
    ~StartedApp() {
        Exit();
        SetProfileStore(nullptr);
    }
    void Exit() {
        if (exited)
            return;
        exited = true;
        if (CMainFrame* f = app.GetMainFrame()) {
            app.CloseAllDocuments(TRUE);
            f->DestroyWindow();
        }
        app.ExitInstance();
    }
    CMainFrame* Frame() { return app.GetMainFrame(); }
    // A command as a menu, accelerator or bar sends it to the main frame.
    void Command(UINT id) { Frame()->OnCmdMsg(id, CN_COMMAND, nullptr); }
    CCmdUI Update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), FALSE);
        return ui;
    }
    CString ActivePath() {
        CMDIChildWnd* child = Frame()->MDIGetActive();
        CDocument* doc = child ? child->GetActiveDocument() : nullptr;
        return doc ? doc->GetPathName() : CString();
    }

    MessageBoxRecorder boxes;
    CLmtrApp app;
    CRecordingProfileStore* store = nullptr;
    bool started = false;
    bool exited = false;
};

