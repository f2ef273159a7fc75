#include "app/LmtrApp.h"

#include <clocale>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "app/AppCommands.h"
#include "app/AppIds.h"
#include "app/AppPrinting.h"
#include "app/MainFrame.h"
#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchLevelPage.h"
#include "tooldialogs/channel/CommentDlg.h"
#include "tooldialogs/channel/GraphSetDlg.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyChildFrame.h"
#include "views/xy/XyView.h"
#include "host/ToolDlgBase.h"
#include "common/LocaleFormats.h"
#include "common/controls/PathFunctions.h"
#include "common/controls/WindowFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ui/WaveFileDialogs.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Desktop.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/QtProfileStore.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CCmdUI.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/FileDlg.h"
#include "document/ui/WaveFileDialogs.h"
#include "platform/base/FileDialog.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/UiText.h"
#include "print/ui/PrintUi.h"
#include "views/logging/FftChildFrame.h"
#include "views/logging/FftView.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingView.h"

namespace {

// The show state kept from the last run, as the window first shows: a window that ended
// hidden or minimised (a logout with the window in the task bar) starts shown, as does an
// odd value; a program that runs with no window to be seen cannot be used or ended.
int StartShowState(int stored) {
    switch (stored) {
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_RESTORE:
        return stored;
    default:
        return SW_SHOWNORMAL;
    }
}

// The templates make the document's command table as they make a document.
class CLmtrDocTemplate : public CMultiDocTemplate {
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    CDocument* CreateNewDocument() override {
        CDocument* doc = CMultiDocTemplate::CreateNewDocument();
        if (auto* lmtr = dynamic_cast<CLmtrDoc*>(doc))
            InstallDocumentCommands(*lmtr);
        return doc;
    }
};

constexpr const char* kMainWndClass = "LmtrMainFrameWndClass";
constexpr UINT kIdsOpenFailed = 20100; // "Failed to open the file."

// The one notice of refused hand-overs while it is shown.
QPointer<QMessageBox>& HandOverNotice() {
    static QPointer<QMessageBox> box;
    return box;
}
// A settings file that could not be written. At the run's end by a signal or a lost display
// no box can be answered (each ends as it opens): the message goes to stderr then.
void TellSettingsWriteFailed(const CString& message) {
    if (AfxIsEnding()) {
        std::fprintf(stderr, "%s\n", message.GetString());
        return;
    }
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}
constexpr const char* kDocStrings = "\nLumetra\nLumetra\n\n\nLMTR.Document\nLumetra Document";
} // namespace

CLmtrApp* GetLmtrApp() {
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CLmtrApp*>(app) : nullptr;
}

CWnd* CLmtrApp::CSlideHost::GetOwnerWindow() const { return AfxGetMainWnd(); }

CLmtrApp::CLmtrApp() : CWinBaseApp() {
    // No Qt object here: theApp is built before the QApplication.
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapUpdateUI(ID_FILE_OPEN, [](CCmdUI* ui) { ui->Enable(TRUE); });
    MapCommand(ID_OPEN_PENDING_FILE, [this] { OnOpenPendingFile(); });
    MapCommand(ID_CLEAR_RECENT_FILES, [this] { OnClearRecentFiles(); });
    InstallAppCommands(*this);
}

CLmtrApp::~CLmtrApp() {
    if (m_bHostsInstalled) {
        SetAppHost(nullptr);
        SetDocumentHost(nullptr);
        SetAppServices(nullptr);
    }
}

// --- start-up ---------------------------------------------------------------------------------

void CLmtrApp::InstallProgramServices() {
    auto store = std::make_unique<CQtProfileStore>();
    store->SetFailureHandler(&TellSettingsWriteFailed);
    SetProfileStore(std::move(store));
    InstallQtModalHandlers();
    InstallDesktopMetrics();
}

bool CLmtrApp::ClaimSingleInstance() {
    m_instance = std::make_unique<CSingleInstance>(kMainWndClass);
    const CSingleInstance::Role role = m_instance->Claim([this]() -> CString {
        // Only the first file argument goes over, and only when it exists.
        CCommandLineInfo info;
        ParseCommandLine(info);
        if (info.m_nShellCommand == CCommandLineInfo::FileOpen && FileExists(info.m_strFileName))
            return info.m_strFileName;
        return CString();
    });
    if (role == CSingleInstance::Role::Secondary)
        return false;
    if (role == CSingleInstance::Role::Failed) {
        AfxMessageBox(IDS_REGISTER_CLASS_FAILED, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_instance->SetActivateHandler([] {
        // A modal box stays above the window it belongs to: it is what comes to the front.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        } else if (CMainFrame* main = ::GetMainFrame()) {
            main->BringToFront();
            if (HandOverNotice())
                HandOverNotice()->raise();
        }
    });
    // A hand-over only joins the queue: it is opened from the event loop once no modal loop
    // runs (and once this start is complete).
    m_instance->SetPathHandler([this](const CString& path) { QueueHandOver(path); });
    return true;
}

CHandOverQueue::Hooks CLmtrApp::HandOverHooks() {
    CHandOverQueue::Hooks h;
    h.canRunNow = [this] {
        // Not while work runs with its box open either (its pumping is no loop of Qt's): the
        // box keeps the main window disabled, and an open may replace what the work reads.
        CMainFrame* main = ::GetMainFrame();
        return m_bStarted && main && main->IsWindowEnabled() && !CNestedLoop::AnyOpen() &&
               QThread::currentThread()->loopLevel() <= 1 && !QApplication::activeModalWidget();
    };
    h.schedule = [this](int delayMs) {
        if (!QCoreApplication::instance())
            return;
        // The call goes with the application object (tests make several).
        if (!m_handOverTimers)
            m_handOverTimers = std::make_unique<QObject>();
        QTimer::singleShot(delayMs, m_handOverTimers.get(), [this] { m_handOvers.Process(); });
    };
    h.accept = [](const CString& path, CString& refusal) {
        // What the classification would say goes into the notice instead of a box of its own.
        MessageBoxHandler previous = SetMessageBoxHandler([&refusal](const MessageBoxRequest& req) {
            if (refusal.IsEmpty())
                refusal = req.text;
            return DefaultMessageBoxAnswer(req.type);
        });
        const int kind = CLmtrDoc::CheckFile(path, true, true);
        SetMessageBoxHandler(std::move(previous));
        const bool ok = kind == kWaveFile || kind == kRealMemWaveFile || kind == kTwoTimebaseFile;
        if (!ok && refusal.IsEmpty())
            refusal = LoadStringResource(kIdsOpenFailed) + "\n\n" + path;
        return ok;
    };
    h.open = [this](const CString& path) { OpenDocumentFile(path); };
    h.showNotice = [](const CString& text) {
        QPointer<QMessageBox>& box = HandOverNotice();
        if (!box) {
            CMainFrame* main = ::GetMainFrame();
            // Titled as every other box of the program.
            box = new QMessageBox(QMessageBox::Warning, ToQString(AfxGetProgramCaption()), QString(),
                                  QMessageBox::Ok, main ? main->GetWidget() : nullptr);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
        }
        box->setText(ToQString(text));
        box->show();
        box->raise();
    };
    h.isNoticeShown = [] { return HandOverNotice() && HandOverNotice()->isVisible(); };
    return h;
}

BOOL CLmtrApp::InitInstance() {
    CWinBaseApp::InitInstance();
    // The program's name, the main window's title: every box is titled so, also once the
    // main window has gone (the settings written at the end).
    m_strAppName = LoadStringResource(IDR_MAINFRAME).SpanExcluding("\n");
    InitLayeredWindowApi();

    // A second start hands its file over and ends before it touches the profile.
    if (m_bProgramServices && !ClaimSingleInstance())
        return FALSE;

    // The profile: settings store, recent files, locale.
    if (m_bProgramServices)
        InstallProgramServices();
    SetRegistryKey(CQtProfileStore::kOrganisation);
    m_strProfileName = LoadStringResource(IDS_PROFILE_NAME);
    LoadStdProfileSettings(8);
    std::setlocale(LC_ALL, "");
    InitLocaleFormats();
    m_cListSeparator = GetLocaleListSeparator();
    m_cDecimalChar = GetLocaleDecimalChar();

    SetAppHost(this);
    SetDocumentHost(this);
    SetAppServices(this);
    m_bHostsInstalled = true;

    static const struct {
        UINT id;
        const CRuntimeClass* frame;
        const CRuntimeClass* view;
    } kTemplates[4] = {
        {IDR_WAVETYPE, RUNTIME_CLASS(CWaveChildFrame), RUNTIME_CLASS(CWaveView)},
        {IDR_LOGGINGTYPE, RUNTIME_CLASS(CLoggingChildFrame), RUNTIME_CLASS(CLoggingView)},
        {IDR_XYTYPE, RUNTIME_CLASS(CXyChildFrame), RUNTIME_CLASS(CXyView)},
        {IDR_FFTTYPE, RUNTIME_CLASS(CFftChildFrame), RUNTIME_CLASS(CFftView)},
    };
    for (int i = 0; i < 4; ++i) {
        auto* tmpl = new CLmtrDocTemplate(kTemplates[i].id, RUNTIME_CLASS(CLmtrDoc), kTemplates[i].frame,
                                           kTemplates[i].view);
        tmpl->SetDocString(kDocStrings);
        AddDocTemplate(tmpl);
        m_templates[i] = tmpl;
    }

    m_settings.Load();
    m_nCmdShow = StartShowState(m_settings.nCmdShow);
    m_slide.m_nSortKind = m_settings.nSlideSortKind;
    m_slide.m_nSortDir = m_settings.nSlideSortDir;
    m_slide.m_nMenuNum = m_settings.nSlideMenuNum;
    m_slide.m_nMode = m_settings.nSlideMode;

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        // The run ends here: a start while the message shows runs on its own.
        if (m_instance)
            m_instance->StopListening();
        AfxMessageBox(IDS_MAINFRAME_FAILED, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->DragAcceptFiles(TRUE);

    // Every file argument opens before the window shows; a plain start opens nothing.
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        for (const CString& path : GetCommandLineFiles())
            if (!OpenDocumentFile(path))
                AfxMessageBox(IDS_BAD_ARGUMENTS);
    } else if (info.m_nShellCommand != CCommandLineInfo::FileNew) {
        if (!ProcessShellCommand(info)) {
            AfxMessageBox(IDS_BAD_ARGUMENTS);
            return FALSE;
        }
    }

    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    frame->RestoreToolDlgs(false, false);
    m_prtGraph.Init();
    InstallAppPrinting(*this);
    m_bStarted = true;
    // A termination request that came during the start (its boxes answered at once).
    if (m_bEndRequested) {
        TryEndSession();
        return TRUE;
    }
    // Hand-overs that came during the start.
    m_handOvers.Process();
    return TRUE;
}

int CLmtrApp::ExitInstance() {
    // Once: a run that ends at exit() after its write-back writes nothing more.
    if (m_bExited)
        return 0;
    m_bExited = true;
    if (m_bStarted) {
        // What follows writes every setting again; another run's changes since stay where this
        // run did not change the setting.
        GetProfileStore().SetRunEnding(true);
        m_settings.nSlideSortKind = m_slide.m_nSortKind;
        m_settings.nSlideSortDir = m_slide.m_nSortDir;
        m_settings.nSlideMenuNum = m_slide.m_nMenuNum;
        m_settings.nSlideMode = m_slide.m_nMode;
        m_settings.Save();
        m_prtGraph.SaveSettings();
        UninstallAppPrinting(*this);
    }
    m_smallIcons.DeleteImageList();
    m_icons20.DeleteImageList();
    m_largeIcons.DeleteImageList();
    // The recent-file list is written only by a start that read it.
    const int result = m_bStarted ? CWinBaseApp::ExitInstance() : 0;
    if (m_bStarted)
        GetProfileStore().SyncAtExit();
    return result;
}

void CLmtrApp::EndSession() {
    m_bEndRequested = true;
    // Every nested loop ends as Cancel, and none starts while the end is on.
    AfxSetEnding(true);
    if (m_bStarted)
        TryEndSession();
}

void CLmtrApp::TryEndSession() {
    if (!m_bEndRequested)
        return;
    // The window closes from the main loop once every nested loop has returned, so that the
    // code after each finds what it left. Qt's own pickers are ended with ours.
    if (CNestedLoop::AnyOpen() || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
        CNestedLoop::EndAll();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        if (!QCoreApplication::instance())
            return;
        if (!m_endTimers)
            m_endTimers = std::make_unique<QObject>();
        QTimer::singleShot(20, m_endTimers.get(), [this] { TryEndSession(); });
        return;
    }
    CMainFrame* main = GetMainFrame();
    if (!main || !main->IsWindow())
        return;
    // The close takes no more hand-overs once the end begins there (not where it only ends
    // the print preview), and takes them again where a document refused to close.
    main->m_bEndingSession = true;
    main->SendMessage(WM_CLOSE);
    // The frame is gone unless a document refused to close: then the program goes on.
    if (CMainFrame* still = GetMainFrame()) {
        still->m_bEndingSession = false;
        m_bEndRequested = false;
        AfxSetEnding(false);
    }
}

void CLmtrApp::TakeNoMoreHandOvers() {
    // A start that comes after this, or whose hand-over was not answered yet, runs on its
    // own: the last settings write, and with it the rest of this run, can take seconds (a
    // lock that another program holds on the settings file) and would never open its file.
    if (m_instance)
        m_instance->StopListening();
    // A file taken just before the end still opens, so it reaches the recent files.
    m_handOvers.Drain();
}

void CLmtrApp::TakeHandOversAgain() {
    if (m_instance)
        m_instance->ResumeListening();
}

void CLmtrApp::EndRun() {
    AfxSetEnding(true);
    CMainFrame* main = GetMainFrame();
    CloseAllDocuments(TRUE);
    if (main && main->IsWindow())
        main->DestroyWindow();
    // The print settings dialogs go with their owner.
    m_prtGraph.SetSettingsUi(nullptr);
    if (QPointer<QMessageBox>& notice = HandOverNotice())
        delete notice.data();
    m_instance.reset();
    m_handOverTimers.reset();
    m_endTimers.reset();
    AfxDestroyRemainingWindows();
}

void CLmtrApp::EndAtExit() {
    AfxSetEnding(true);
    m_bEndRequested = true;
    // No window can show a file now: a start during the write-back below runs on its own.
    if (m_instance)
        m_instance->StopListening();
    if (m_bStarted && m_settings.bAutoSaveSetting)
        for (CMultiDocTemplate* tmpl : m_templates) {
            POSITION pos = tmpl ? tmpl->GetFirstDocPosition() : 0;
            while (pos)
                if (auto* doc = dynamic_cast<CLmtrDoc*>(tmpl->GetNextDoc(pos));
                    doc && !doc->GetSettingFilePath().IsEmpty())
                    doc->SaveSettingFile(doc->GetSettingFilePath());
        }
    ExitInstance();
}

BOOL CLmtrApp::OnIdle(LONG count) {
    if (CMainFrame* main = GetMainFrame(); main && main->IsWindow() && !main->HasActiveChild())
        main->RefreshToolDlgs();
    return CWinBaseApp::OnIdle(count);
}

CMainFrame* CLmtrApp::GetMainFrame() const {
    CWnd* wnd = m_pMainWnd.Get();
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(wnd) : nullptr;
}

// --- icons ------------------------------------------------------------------------------------

void CLmtrApp::LoadAppIcons() {
    // The lists hold the program's own pictures, drawn from its SVG icons at the list's
    // size: nine small icons, two large ones and the list of twenty.
    static const char* const kNames[] = {"lumetra", "open",  "convert", "batch",   "timecursor",
                                         "voltcursor", "sectioncursor", "info", "search",
                                         "calc", "chsettings", "xycursor", "tool", "about"};
    constexpr int kNameCount = static_cast<int>(std::size(kNames));
    // Each picture is parsed once and drawn into every list that shows it.
    std::unique_ptr<QSvgRenderer> svgs[kNameCount];
    for (int i = 0; i < kNameCount; ++i)
        svgs[i] = std::make_unique<QSvgRenderer>(QStringLiteral(":/icons/") +
                                                 QLatin1String(kNames[i]) + QLatin1String(".svg"));
    auto fill = [&svgs](CImageList& list, int size, int count) {
        list.DeleteImageList();
        list.Create(size, size, 0x0001 /* ILC_MASK */, 1, 1);
        for (int i = 0; i < count; ++i) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            if (QSvgRenderer& svg = *svgs[i % kNameCount]; svg.isValid()) {
                QPainter p(&image);
                svg.render(&p);
            }
            list.Add(image);
        }
    };
    fill(m_smallIcons, 16, 9);
    fill(m_largeIcons, 32, 2);
    fill(m_icons20, 16, 20);
}

CImageList* CLmtrApp::GetImageList(int kind) {
    // Thirty-one pictures drawn from SVG: not worth the start when nothing may ask for them.
    if (m_smallIcons.GetImageCount() == 0)
        LoadAppIcons();
    if (kind == 1)
        return &m_icons20;
    if (kind == 2)
        return &m_largeIcons;
    return &m_smallIcons;
}

// --- opening files ----------------------------------------------------------------------------

CDocument* CLmtrApp::OpenDocumentFile(const char* path) {
    if (!path || !*path)
        return nullptr;
    const CString file(path);
    CString sub;
    const CString function = CLmtrDoc::GetFileFunctionKind(file, &sub);
    const int kind = ChooseFrameKind(m_settings.nFrameType, m_settings.bFramePriorityWave, function, sub);
    CMultiDocTemplate* tmpl = GetTemplate(kind);
    if (!tmpl)
        return nullptr;
    CDocument* doc = tmpl->OpenDocumentFile(file, TRUE);
    if (!doc)
        return nullptr;
    // A combined file is not one of its folder's slides.
    auto* lmtr = dynamic_cast<CLmtrDoc*>(doc);
    if (!lmtr || !lmtr->GetHead(0).m_bAppFile)
        m_slide.NoteSlideFile(doc, file);
    return doc;
}

void CLmtrApp::OnFileOpen() {
    CWaveFileLoadDlg dlg(AfxGetMainWnd());
    dlg.m_ofn.lpstrFilter = LoadStringResource(IDS_WAVE_FILTER);
    dlg.SetFilterIndex(m_settings.nWaveLoadFilterIndex);
    dlg.m_ofn.lpstrInitialDir = m_settings.strWaveLoadFolder;
    if (dlg.DoModal() != IDOK)
        return;
    m_settings.nWaveLoadFilterIndex = dlg.GetFilterIndex();
    m_settings.strWaveLoadFolder = dlg.GetFolderPath();
    const CString path = dlg.GetPathNames();
    const int kind = CLmtrDoc::CheckFile(path, true, true);
    if (kind == kWaveFile || kind == kRealMemWaveFile || kind == kTwoTimebaseFile)
        OpenDocumentFile(path);
}

namespace {
// One application file dialog: filter, remembered index and folder, default name and
// extension; on OK the index and the chosen file's folder are remembered.
CString RunAppFileDialog(CFileDlg& dlg, UINT filterId, int& index, CString& folder, const CString& name,
                         const char* ext) {
    dlg.SetFilterFromResource(filterId);
    dlg.SetFilterIndex(index);
    dlg.SetInitialDir(folder);
    if (!name.IsEmpty())
        dlg.SetFileName(name);
    if (ext)
        dlg.SetDefaultExt(ext);
    if (dlg.DoModal() != IDOK)
        return CString();
    const CString path = dlg.GetPathName();
    index = dlg.GetFilterIndex();
    folder = CFileDlg::GetCurrentDir();
    return path;
}
} // namespace

CString CLmtrApp::SaveEmfDialog(const CString& defaultName, bool noOverwritePrompt) {
    CFileDlg dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
    if (noOverwritePrompt)
        dlg.SetFlags(dlg.GetFlags() & ~OFN_OVERWRITEPROMPT);
    return RunAppFileDialog(dlg, 20044, m_settings.nMetaSaveFilterIndex, m_settings.strMetaSaveFolder,
                            defaultName, "EMF");
}

CString CLmtrApp::SaveBmpDialog(const CString& defaultName) {
    CFileDlg dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
    return RunAppFileDialog(dlg, 20046, m_settings.nBitmapSaveFilterIndex, m_settings.strBitmapSaveFolder,
                            defaultName, "BMP");
}

CString CLmtrApp::LoadTemplateDialog(const CString& defaultName, BOOL* autoLoad) {
    CTemplateFileDlg dlg(AfxGetMainWnd());
    if (autoLoad)
        dlg.m_bAutoLoad = *autoLoad;
    const CString path = RunAppFileDialog(dlg, 20045, m_settings.nWaveTmplFilterIndex,
                                          m_settings.strWaveTmplFolder, defaultName, "TPT");
    if (autoLoad)
        *autoLoad = dlg.m_bAutoLoad;
    return path;
}

CString CLmtrApp::SaveTemplateDialog(const CString& defaultName) {
    CFileDlg dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
    return RunAppFileDialog(dlg, 20047, m_settings.nWaveTmplFilterIndex, m_settings.strWaveTmplFolder,
                            defaultName, "TPT");
}

CString CLmtrApp::LoadSettingFileDialog() {
    CFileDlg dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
    return RunAppFileDialog(dlg, 20048, m_settings.nWaveSettingFilterIndex, m_settings.strWaveSettingFolder,
                            CString(), nullptr);
}

void CLmtrApp::OnOpenPendingFile() {
    if (m_strPendingFile.IsEmpty())
        return;
    if (!FileExists(m_strPendingFile)) {
        // The converted copy is gone before it could be opened: the user waits for it.
        AfxMessageBox(LoadStringResource(kIdsOpenFailed) + "\n\n" + m_strPendingFile, MB_OK);
        return;
    }
    const CString path = m_strPendingFile;
    m_strPendingFile.Empty();
    OpenDocumentFile(path);
}

void CLmtrApp::OnClearRecentFiles() {
    if (CRecentFileList* list = GetRecentFileList())
        for (int i = 0; i < list->GetSize(); ++i)
            list->Remove(0);
}

// --- IAppHost ---------------------------------------------------------------------------------

bool CLmtrApp::HasMainWindow() const { return GetMainFrame() != nullptr; }

bool CLmtrApp::IsToolDlgTranslucent() const {
    CMainFrame* main = GetMainFrame();
    return main && main->m_bLayered;
}

int CLmtrApp::GetToolDlgAlpha(bool active) const {
    CMainFrame* main = GetMainFrame();
    if (!main)
        return IAppHost::GetToolDlgAlpha(active);
    return active ? main->m_nAlphaActive : main->m_nAlphaInactive;
}

CView* CLmtrApp::GetActiveWaveView() const {
    CMainFrame* main = GetMainFrame();
    return main ? main->GetActiveWaveView() : nullptr;
}

CView* CLmtrApp::GetActiveXyView() const {
    CMainFrame* main = GetMainFrame();
    return main ? main->GetActiveXyView() : nullptr;
}

CView* CLmtrApp::GetActiveLoggingView() const {
    CMainFrame* main = GetMainFrame();
    return main ? main->GetActiveLoggingView() : nullptr;
}

CDocument* CLmtrApp::GetActiveViewDocument() const {
    if (CView* v = GetActiveWaveView())
        return v->GetDocument();
    if (CView* v = GetActiveXyView())
        return v->GetDocument();
    return nullptr;
}

int CLmtrApp::GetActiveFrameKind() const {
    CMainFrame* main = GetMainFrame();
    return main ? main->GetActiveFrameKind() : -1;
}

int CLmtrApp::GetActiveFrameTemplateKind() const { return ::GetActiveFrameKind(); }

CFrameWnd* CLmtrApp::GetActiveChildFrame() const {
    CMainFrame* main = GetMainFrame();
    return main ? main->MDIGetActive() : nullptr;
}

void CLmtrApp::RefreshToolDialog(ToolDlgRefresh what, bool arg) {
    if (CMainFrame* main = GetMainFrame())
        main->RefreshToolDialog(what, arg);
}

void CLmtrApp::ShowToolDlg(int slot, bool show, const POINT* at) {
    if (CMainFrame* main = GetMainFrame())
        main->ShowToolDlg(slot, show, at);
}

void CLmtrApp::ShowChSetDlg(bool show, int rowKind, int number, const POINT* at) {
    if (CMainFrame* main = GetMainFrame())
        main->ShowChSetDlg(show, rowKind, number, at);
}

CToolDlgBase* CLmtrApp::GetToolDlg(int slot) const {
    CMainFrame* main = GetMainFrame();
    return main && slot >= 0 && slot < kToolDialogSlots ? main->ToolDlgFromIndex(slot) : nullptr;
}

void CLmtrApp::SetActiveToolDlg(CToolDlgBase* dlg) {
    if (CMainFrame* main = GetMainFrame())
        main->SetActiveToolDlg(dlg);
}

void CLmtrApp::CycleToolDlg(CToolDlgBase* from, bool forward) {
    if (CMainFrame* main = GetMainFrame())
        main->CycleToolDlg(from, forward);
}

void CLmtrApp::HideAllToolDlgs() {
    if (CMainFrame* main = GetMainFrame())
        main->HideAllToolDlgs();
}

bool CLmtrApp::IsPrintPreviewShown() const {
    CMainFrame* main = GetMainFrame();
    return main && main->IsPrintPreviewShown();
}

void CLmtrApp::ExitPrintPreview() {
    if (CMainFrame* main = GetMainFrame())
        main->ExitPrintPreview();
}

void CLmtrApp::FocusMainWindow() {
    if (CMainFrame* main = GetMainFrame())
        main->TakeFocus();
}

CFrameWnd* CLmtrApp::OpenViewFrame(int templateIndex, CDocument* doc, CFrameWnd* other) {
    CMultiDocTemplate* tmpl = GetTemplate(templateIndex);
    if (!tmpl || !doc)
        return nullptr;
    CFrameWnd* frame = tmpl->CreateNewFrame(doc, other);
    if (!frame) {
        AfxMessageBox("Cannot create new frame window.");
        return nullptr;
    }
    tmpl->InitialUpdateFrame(frame, doc, TRUE);
    return frame;
}

void CLmtrApp::RunChannelSettingsDlg() {
    CCommentDlg dlg;
    dlg.DoModal();
}

void CLmtrApp::RunGraphSetDlg(CView* view) {
    auto* wave = dynamic_cast<CWaveView*>(view);
    if (!wave)
        return;
    // The dialog applies its own changes to the view.
    CGraphSetDlg dlg(wave, wave);
    dlg.DoModal();
}

CString CLmtrApp::AskTemplateFile(bool save, const CString& name) {
    if (save)
        return SaveTemplateDialog(name);
    BOOL autoLoad = m_settings.bAutoLoadWaveTemplateFile ? TRUE : FALSE;
    const CString path = LoadTemplateDialog(name, &autoLoad);
    if (!path.IsEmpty()) {
        m_settings.strWaveTemplateFile = path;
        m_settings.bAutoLoadWaveTemplateFile = autoLoad != FALSE;
    }
    return path;
}

CString CLmtrApp::AskCaptureFile(bool bitmap, const CString& name) {
    return bitmap ? SaveBmpDialog(name) : SaveEmfDialog(name, false);
}

bool CLmtrApp::RunLevelSearch(std::uint32_t key, double level) {
    auto* dlg = dynamic_cast<CSrchDlg*>(GetToolDlg(4));
    if (!dlg || !dlg->GetSafeHwnd())
        return false;
    dlg->SetPage(CSrchDlg::kLevelTab);
    const double size = level < 0 ? -level : level;
    dlg->LevelPage().SetChannelCondition(0, 0, key, level, size, -size, true);
    return dlg->Search(false, false);
}

void CLmtrApp::StoreActiveWaveView(CWaveHeadInfo* head, int what) {
    CMainFrame* main = GetMainFrame();
    CWaveView* view = main ? main->GetActiveWaveView() : nullptr;
    if (!view || !head)
        return;
    if (what == 0) {
        view->StoreDisplayRange(head);
    } else {
        view->StoreSettings(head);
        view->StoreCursorSettings(head);
    }
}

CString CLmtrApp::GetMapServiceHost() const { return GetProfileString("Main", "MapServiceHost", ""); }

bool CLmtrApp::OpenWithShell(const CString& target) { return OpenWithDesktop(target); }

// --- IDocumentHost ----------------------------------------------------------------------------

bool CLmtrApp::IsShiftKeyDown() const { return GetKeyState(VK_SHIFT) < 0; }

void CLmtrApp::PostOpenPendingFile(const CString& path) {
    m_strPendingFile = path;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_OPEN_PENDING_FILE);
}

void CLmtrApp::OnDocumentClosing(CLmtrDoc* doc) { m_slide.ForgetDocument(doc); }
