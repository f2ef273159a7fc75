// The document/view machinery on MDI frames: templates make documents, child frames and
// views; commands route view -> document -> frame -> application; the document closes
// with its last frame; a document's second frame is numbered in its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "../base/TempDir.h"
#include "UiTestSupport.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/DocTemplate.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MappedFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ModalHooks.h"

namespace {
std::vector<std::string> g_log;
int g_liveDocs = 0;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() {
        ++g_liveDocs;
        MapCommand(501, [] { g_log.push_back("doc:501"); });
        MapCommand(502, [] { g_log.push_back("doc:502"); });
    }
    ~CTestDoc() override { --g_liveDocs; }
    BOOL OnOpenDocument(const char* path) override {
        // A name with "bad" in it does not open; a ".map" file is mapped as a recording is.
        if (std::string(path).find(".map") != std::string::npos)
            return map.Open(path);
        return std::string(path).find("bad") == std::string::npos;
    }
    CMappedFile map;
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

int g_liveViews = 0;

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView() {
        ++g_liveViews;
        MapCommand(501, [] { g_log.push_back("view:501"); });
    }
    // As a real view does, the destructor writes the view's profile section.
    ~CTestView() override {
        --g_liveViews;
        WriteProfileInt("TestView", "Written",
                        static_cast<int>(GetProfileInt("TestView", "Written", 0)) + 1);
    }
    void OnInitialUpdate() override {
        g_log.push_back("initial");
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int>(hint)); }
    std::vector<int> hints;
};
IMPLEMENT_DYNCREATE(CTestView, CView)

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)
public:
    CTestChild() { MapCommand(503, [] { g_log.push_back("child:503"); }); }
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)

// A child frame that decorates the title the framework gives it.
class CDecoratingChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDecoratingChild)
public:
    void OnUpdateFrameTitle(BOOL addToTitle) override {
        CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
        if (CDocument* doc = GetActiveDocument())
            SetWindowText("Screen <" + doc->GetTitle() + ">");
    }
};
IMPLEMENT_DYNCREATE(CDecoratingChild, CMDIChildWnd)

class CTestMainFrame : public CMDIFrameWnd {
public:
    CTestMainFrame() {
        MapCommand(502, [] { g_log.push_back("main:502"); });
        MapCommand(504, [] { g_log.push_back("main:504"); });
    }
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Test") { MapCommand(505, [] { g_log.push_back("app:505"); }); }
};

class DocViewFrame : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        SetProfileStore(nullptr);
        g_log.clear();
        app = std::make_unique<CTestApp>();
        tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                     RUNTIME_CLASS(CTestView));
        app->AddDocTemplate(tmpl);
        app->LoadStdProfileSettings(8);
        main = new CTestMainFrame;
        ASSERT_TRUE(main->LoadFrame(90));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (main && main->IsWindow())
            main->DestroyWindow(); // deletes itself
        app.reset();
        PumpFor(10);
    }
    CTestView* ViewOf(CDocument* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return dynamic_cast<CTestView*>(doc->GetNextView(pos));
    }

    std::unique_ptr<CTestApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CTestMainFrame* main = nullptr;
};
} // namespace

TEST_F(DocViewFrame, OpeningMakesDocumentChildFrameAndViewAndActivatesThem) {
    CDocument* doc = app->OpenDocumentFile("/data/one.mem");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), CString("/data/one.mem"));
    EXPECT_EQ(doc->GetTitle(), CString("one.mem"));
    EXPECT_EQ(doc->GetDocTemplate(), tmpl);
    EXPECT_EQ(tmpl->GetDocumentCount(), 1);
    CTestView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(view->GetParentFrame(), child);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(main->GetActiveFrame(), child);
    EXPECT_EQ(main->GetActiveDocument(), doc);
    EXPECT_EQ(g_log, std::vector<std::string>{"initial"});
    EXPECT_EQ(child->GetWindowText(), CString("one.mem"));
    // The recent-file list took the path.
    ASSERT_NE(app->GetRecentFileList(), nullptr);
    EXPECT_EQ((*app->GetRecentFileList())[0], CString("/data/one.mem"));
}

TEST_F(DocViewFrame, CommandsRouteViewDocumentChildMainFrameApplication) {
    ASSERT_NE(app->OpenDocumentFile("/data/one.mem"), nullptr);
    struct Case {
        UINT id;
        const char* handledBy;
    };
    for (const Case& c : {Case{501, "view:501"}, Case{502, "doc:502"}, Case{503, "child:503"},
                          Case{504, "main:504"}, Case{505, "app:505"}}) {
        g_log.clear();
        main->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(g_log, std::vector<std::string>{c.handledBy}) << c.id;
    }
    // Without a child the main frame's own and the application's handlers answer.
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    PumpFor(5);
    g_log.clear();
    main->SendMessage(WM_COMMAND, MAKEWPARAM(502, 0), 0);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(501, 0), 0);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(505, 0), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main:502", "app:505"}));
}

TEST_F(DocViewFrame, SecondFrameIsNumberedAndDocumentClosesWithItsLastFrame) {
    CDocument* doc = app->OpenDocumentFile("/data/one.mem");
    ASSERT_NE(doc, nullptr);
    CFrameWnd* first = main->MDIGetActive();
    CFrameWnd* second = tmpl->CreateNewFrame(doc, first);
    ASSERT_NE(second, nullptr);
    tmpl->InitialUpdateFrame(second, doc, TRUE);
    EXPECT_EQ(doc->GetViewCount(), 2);
    main->OnIdleUpdateCmdUI();
    EXPECT_EQ(first->GetWindowText(), CString("one.mem:1"));
    EXPECT_EQ(second->GetWindowText(), CString("one.mem:2"));
    EXPECT_EQ(main->MDIGetActive(), second);

    // Hints reach every view but the sender.
    auto* v1 = dynamic_cast<CTestView*>(first->GetActiveView());
    auto* v2 = dynamic_cast<CTestView*>(second->GetActiveView());
    ASSERT_TRUE(v1 && v2);
    v1->hints.clear();
    v2->hints.clear();
    doc->UpdateAllViews(v1, 7);
    EXPECT_TRUE(v1->hints.empty());
    EXPECT_EQ(v2->hints, std::vector<int>{7});

    second->SendMessage(WM_CLOSE);
    PumpFor(5);
    EXPECT_EQ(g_liveDocs, 1);
    EXPECT_EQ(doc->GetViewCount(), 1);
    main->OnIdleUpdateCmdUI();
    EXPECT_EQ(first->GetWindowText(), CString("one.mem"));
    first->SendMessage(WM_CLOSE);
    PumpFor(5);
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_EQ(tmpl->GetDocumentCount(), 0);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}

// The filter that makes a view active on focus belongs to the view's widget and goes when
// the view closes: nothing of a closed view stays behind.
TEST_F(DocViewFrame, AViewsFocusFilterGoesWithTheView) {
    CDocument* doc = app->OpenDocumentFile("/data/one.mem");
    ASSERT_NE(doc, nullptr);
    CTestView* view = ViewOf(doc);
    ASSERT_TRUE(view && view->GetWidget());
    QPointer<QObject> filter =
        view->GetWidget()->findChild<QObject*>("ViewFocusFilter", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(filter);
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    PumpFor(5);
    EXPECT_EQ(g_liveDocs, 0);
    // The widgets deleted later go in the next event loop.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(filter.isNull());
}

// A view that its frame made is deleted when the frame's window is destroyed, so that its
// destructor writes its profile section: one window closed, and the rest with the main window.
TEST_F(DocViewFrame, AViewIsDeletedWithItsWindowAndWritesItsSection) {
    CDocument* doc = app->OpenDocumentFile("/data/one.mem");
    ASSERT_NE(doc, nullptr);
    CFrameWnd* second = tmpl->CreateNewFrame(doc, main->MDIGetActive());
    ASSERT_NE(second, nullptr);
    tmpl->InitialUpdateFrame(second, doc, TRUE);
    ASSERT_NE(app->OpenDocumentFile("/data/two.mem"), nullptr);
    ASSERT_EQ(g_liveViews, 3);
    EXPECT_EQ(GetProfileInt("TestView", "Written", 0), 0u);

    second->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_liveViews, 2);
    EXPECT_EQ(GetProfileInt("TestView", "Written", 0), 1u);
    EXPECT_EQ(doc->GetViewCount(), 1);

    main->SendMessage(WM_CLOSE); // every document and window, as at exit
    main = nullptr;
    PumpFor(5);
    EXPECT_EQ(g_liveViews, 0);
    EXPECT_EQ(GetProfileInt("TestView", "Written", 0), 3u);
    EXPECT_EQ(g_liveDocs, 0);
}

// A holder of view pointers hears of a view's end once, when the view has left its document
// (a walk over the document's views no longer meets it) and before it is deleted.
TEST_F(DocViewFrame, AViewEndWatchIsToldOnceBeforeTheViewIsDeleted) {
    CDocument* doc = app->OpenDocumentFile("/data/one.mem");
    ASSERT_NE(doc, nullptr);
    CFrameWnd* second = tmpl->CreateNewFrame(doc, main->MDIGetActive());
    ASSERT_NE(second, nullptr);
    tmpl->InitialUpdateFrame(second, doc, TRUE);
    CView* closing = second->GetActiveView();
    ASSERT_NE(closing, nullptr);
    struct Told {
        CView* view;
        bool stillInDocument;
        int liveViews;
    };
    std::vector<Told> told;
    {
        CViewEndWatch watch([&](CView* view) {
            bool listed = false;
            for (POSITION pos = doc->GetFirstViewPosition(); pos;)
                listed = listed || doc->GetNextView(pos) == view;
            told.push_back({view, listed, g_liveViews});
        });
        second->SendMessage(WM_CLOSE);
        PumpFor(5);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].view, closing);
    EXPECT_FALSE(told[0].stillInDocument);
    EXPECT_EQ(told[0].liveViews, 2); // not deleted yet
    EXPECT_EQ(g_liveViews, 1);
    // A watch that has gone hears nothing more.
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(g_liveViews, 0);
}

// A message posted to a view whose window is destroyed before the message comes is dropped:
// it never reaches the deleted view.
TEST_F(DocViewFrame, AMessagePostedToAViewThatClosesIsDropped) {
    constexpr UINT kLate = WM_APP + 45;
    for (bool close : {false, true}) {
        CDocument* doc = app->OpenDocumentFile("/data/one.mem");
        ASSERT_NE(doc, nullptr);
        CTestView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        view->MapMessage(kLate, [](WPARAM, LPARAM) -> LRESULT {
            g_log.push_back("late");
            return 0;
        });
        g_log.clear();
        view->PostMessage(kLate);
        if (close)
            main->MDIGetActive()->SendMessage(WM_CLOSE);
        PumpFor(5);
        EXPECT_EQ(g_log, close ? std::vector<std::string>{} : std::vector<std::string>{"late"})
            << close;
        if (!close)
            main->MDIGetActive()->SendMessage(WM_CLOSE);
        EXPECT_EQ(g_liveViews, 0);
    }
}

// The message is bound to the object it was posted to, not to its address: an object that
// went, whose widget lives on and whose address a new object wrapping that widget took, does
// not receive it.
TEST_F(DocViewFrame, AMessagePostedToAWindowObjectThatWentIsDroppedAtItsReusedAddress) {
    constexpr UINT kLate = WM_APP + 46;
    auto* widget = new QWidget;
    alignas(CWnd) unsigned char room[sizeof(CWnd)];
    g_log.clear();
    auto* first = new (room) CWnd;
    ASSERT_TRUE(first->Attach(widget));
    first->PostMessage(kLate);
    first->Detach();
    first->~CWnd();
    auto* second = new (room) CWnd;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    second->MapMessage(kLate, [](WPARAM, LPARAM) -> LRESULT {
        g_log.push_back("late");
        return 0;
    });
    ASSERT_TRUE(second->Attach(widget));
    PumpFor(5);
    EXPECT_EQ(g_log, std::vector<std::string>{});
    second->Detach();
    second->~CWnd();
    delete widget;
}

TEST_F(DocViewFrame, AFileThatDoesNotOpenLeavesNoDocumentOrFrame) {
    EXPECT_EQ(app->OpenDocumentFile("/data/bad.mem"), nullptr);
    PumpFor(5);
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_EQ(tmpl->GetDocumentCount(), 0);
    EXPECT_TRUE(main->GetChildFrames().empty());
}

TEST_F(DocViewFrame, ClosingTheMainWindowClosesEveryDocument) {
    ASSERT_NE(app->OpenDocumentFile("/data/one.mem"), nullptr);
    ASSERT_NE(app->OpenDocumentFile("/data/two.mem"), nullptr);
    EXPECT_EQ(g_liveDocs, 2);
    main->SendMessage(WM_CLOSE);
    main = nullptr;
    PumpFor(5);
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // The widgets deleted later go in the next event loop (a dialog's, say): the client
    // area's report of its children leaving must not reach the frame that is gone.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
TEST_F(DocViewFrame, AFileCutShortOnDiskIsToldOnceByItsDocument) {
    TempDir dir;
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string cut = dir.File("cut.map"), kept = dir.File("kept.map");
    for (const std::string& p : {cut, kept})
        std::ofstream(p, std::ios::binary) << std::string(static_cast<size_t>(page) * 3, 'w');
    auto* cutDoc = static_cast<CTestDoc*>(app->OpenDocumentFile(cut.c_str()));
    auto* keptDoc = static_cast<CTestDoc*>(app->OpenDocumentFile(kept.c_str()));
    ASSERT_TRUE(cutDoc && keptDoc);
    MessageBoxRecorder boxes;
    ASSERT_EQ(::truncate(cut.c_str(), page), 0);
    ASSERT_EQ(::truncate(kept.c_str(), page), 0);
    app->RunIdleProcessing();
    EXPECT_TRUE(boxes.texts.empty()); // cut, but nothing read past the end yet
    const volatile BYTE* data = cutDoc->map.GetData();
    EXPECT_EQ(data[2 * page], 0);
    EXPECT_EQ(data[2 * page + 1], 0);
    app->RunIdleProcessing();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(cut), std::string::npos);
    EXPECT_EQ(data[page + 5], 0);
    app->RunIdleProcessing();
    EXPECT_EQ(boxes.texts.size(), 1u);
}
} // namespace

// A program nobody touches still looks at its files: a file cut while the event loop waits
// with nothing to do (the change and the read past it made on another thread, which posts
// nothing to the loop) is told within the 2 s of the loop's wake-up.
TEST_F(DocViewFrame, AnUntouchedProgramTellsAChangeOnDisk) {
    TempDir dir;
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string path = dir.File("idle.map");
    std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(page) * 3, 'w');
    auto* doc = static_cast<CTestDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_TRUE(doc);
    PumpFor(50);
    MessageBoxRecorder boxes;
    const volatile BYTE* data = doc->map.GetData();
    std::thread outside([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        (void)::truncate(path.c_str(), page);
        (void)data[2 * page];
    });
    std::size_t told = 0;
    QTimer::singleShot(3000, [&] {
        told = boxes.texts.size();
        main->DestroyWindow();
        main = nullptr;
        QCoreApplication::quit();
    });
    app->Run();
    outside.join();
    EXPECT_EQ(told, 1u);
}

namespace {
// Counts the title changes a widget sees.
class TitleChanges : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowTitleChange)
            ++count;
        return false;
    }
};

TEST_F(DocViewFrame, IdleStepsLeaveAnUnchangedTitleAlone) {
    auto* decorating = new CMultiDocTemplate(91, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CDecoratingChild),
                                             RUNTIME_CLASS(CTestView));
    app->AddDocTemplate(decorating);
    CDocument* doc = decorating->OpenDocumentFile("/data/one.mem", TRUE);
    ASSERT_NE(doc, nullptr);
    auto* child = main->MDIGetActive();
    ASSERT_TRUE(child && child->GetSubWindow());
    app->RunIdleProcessing();
    EXPECT_EQ(child->GetWindowText(), CString("Screen <one.mem>"));
    TitleChanges changes;
    child->GetSubWindow()->installEventFilter(&changes);
    child->GetWidget()->installEventFilter(&changes);
    for (int i = 0; i < 3; ++i)
        app->RunIdleProcessing();
    EXPECT_EQ(changes.count, 0);
    doc->SetTitle("two.mem");
    app->RunIdleProcessing();
    EXPECT_EQ(child->GetWindowText(), CString("Screen <two.mem>"));
    EXPECT_GT(changes.count, 0);
}
} // namespace

namespace {
TEST_F(DocViewFrame, AFrameOpenedBeforeTheMainWindowShowsTakesTheShownClientArea) {
    main->ShowWindow(SW_HIDE);
    main->GetWidget()->resize(1200, 900);
    CDocument* doc = app->OpenDocumentFile("/data/early.mem");
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_TRUE(child && child->GetSubWindow());
    main->ShowWindow(SW_SHOW);
    PumpFor(5);
    const QSize room = child->GetSubWindow()->mdiArea()->viewport()->size();
    ASSERT_GT(room.width(), 900);
    EXPECT_EQ(child->GetSubWindow()->size(), QSize(room.width() * 2 / 3, room.height() * 2 / 3));
}
} // namespace

namespace {
// Ctrl+Tab and Ctrl+Shift+Tab in a document window go to the next and the previous window,
// also in a main window made when other windows were made before it in the run (a second
// start of the main window in one process): the window layer's key handling comes before
// the multi-document area's own, whichever was there first.
TEST_F(DocViewFrame, CtrlTabStepsThroughTheWindowsOfAMainWindowMadeAfterOthers) {
    main->DestroyWindow();
    main = new CTestMainFrame;
    ASSERT_TRUE(main->LoadFrame(90));
    app->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    for (const char* path : {"/data/one.mem", "/data/two.mem", "/data/three.mem"})
        ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    const std::vector<CMDIChildWnd*> children = main->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    const auto index = [&] {
        return std::find(children.begin(), children.end(), main->MDIGetActive()) - children.begin();
    };
    // Ctrl down, Tab pressed and let go, Ctrl up: as a user types it.
    const auto ctrlTab = [&](int key, Qt::KeyboardModifiers mods) {
        QWidget* view = main->MDIGetActive()->GetActiveView()->GetWidget();
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &ctrl);
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(view, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QCoreApplication::sendEvent(view, &up);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
        PumpFor(5);
    };
    const long first = index();
    for (int step = 1; step <= 3; ++step) {
        ctrlTab(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(index(), (first + step) % 3) << "Ctrl+Tab " << step;
    }
    for (int step = 1; step <= 3; ++step) {
        ctrlTab(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(index(), (first + 3 - step) % 3) << "Ctrl+Shift+Tab " << step;
    }
}
} // namespace

// A message box without a caption of its own is titled as the program's windows are: by the
// application's name, or by the main frame's title while the application has none; never by
// the name of the executable.
TEST(MessageBoxCaption, TheProgramsNameOrTheMainFramesTitle) {
    EnsureApplication();
    SetProfileStore(nullptr);
    MessageBoxHandler oldBox = SetMessageBoxHandler(nullptr);
    FileDialogHandler oldFile = SetFileDialogHandler(nullptr);
    ColorDialogHandler oldColour = SetColorDialogHandler(nullptr);
    FontDialogHandler oldFont = SetFontDialogHandler(nullptr);
    InstallQtModalHandlers();
    auto titleOfNextBox = [] {
        QString title;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(20);
        AfxMessageBox("text", MB_OK);
        return title.toStdString();
    };
    {
        CWinApp named("Named program");
        EXPECT_EQ(titleOfNextBox(), "Named program");
    }
    {
        CWinApp unnamed;
        auto* main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(90));
        unnamed.m_pMainWnd = main;
        ASSERT_FALSE(main->GetTitle().IsEmpty());
        EXPECT_EQ(titleOfNextBox(), main->GetTitle().GetString());
        main->DestroyWindow();
        PumpFor(10);
    }
    SetMessageBoxHandler(std::move(oldBox));
    SetFileDialogHandler(std::move(oldFile));
    SetColorDialogHandler(std::move(oldColour));
    SetFontDialogHandler(std::move(oldFont));
}
