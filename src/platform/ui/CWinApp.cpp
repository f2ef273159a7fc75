#include "platform/ui/CWinApp.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "platform/base/DocTemplate.h"
#include "platform/base/MappedFile.h"
#include "platform/base/Profile.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/UiText.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_app = nullptr;

void NoteDocumentPath(const char* path) {
    if (g_app)
        g_app->AddToRecentFileList(path);
}
} // namespace

CWinApp* AfxGetApp() { return g_app; }

void AfxDestroyRemainingWindows() {
    if (!QCoreApplication::instance())
        return;
    // Each destruction may take others with it (a frame its dialogs): each is watched, and
    // the list is asked again until none is left.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<CWndWatch> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (CWnd* wnd = CWnd::FromWidget(w); wnd && wnd->GetWidget() == w)
                left.emplace_back(wnd);
        if (left.empty())
            break;
        for (const CWndWatch& watch : left)
            if (CWnd* wnd = watch.Get())
                wnd->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CPreviewView::DeleteClosed();
}

// ---- recent files --------------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT firstCommand, const char* section, const char* entryFormat,
                                 int size)
    : m_firstCommand(firstCommand), m_section(section), m_entryFormat(entryFormat),
      m_size(std::clamp(size, 0, 16)) {}

CString CRecentFileList::operator[](int index) const {
    return index >= 0 && index < GetCount() ? m_files[static_cast<size_t>(index)] : CString();
}

void CRecentFileList::Add(const char* path) {
    if (!path || !*path || m_size == 0)
        return;
    const CString p(path);
    m_files.erase(std::remove(m_files.begin(), m_files.end(), p), m_files.end());
    m_files.insert(m_files.begin(), p);
    if (static_cast<int>(m_files.size()) > m_size)
        m_files.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList() {
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        CString key;
        key.Format(m_entryFormat, i + 1);
        const CString value = GetProfileString(m_section, key, "");
        if (!value.IsEmpty())
            m_files.push_back(value);
    }
}

void CRecentFileList::WriteList() const {
    for (int i = 0; i < m_size; ++i) {
        CString key;
        key.Format(m_entryFormat, i + 1);
        if (i < GetCount())
            WriteProfileString(m_section, key, m_files[static_cast<size_t>(i)]);
        else
            GetProfileStore().Remove(m_section, key);
    }
}

void CRecentFileList::UpdateMenu(CMenu* menu) {
    if (!menu)
        return;
    // Where the list sits: the position of the first entry (or of the placeholder).
    int at = -1;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(static_cast<int>(i));
        if (id >= m_firstCommand && id < m_firstCommand + static_cast<UINT>(std::max(m_size, 1))) {
            if (at < 0) {
                at = static_cast<int>(i);
                if (id == m_firstCommand && m_emptyText.IsEmpty() && GetCount() == 0)
                    menu->GetMenuString(i, m_emptyText, MF_BYPOSITION);
            }
        }
    }
    if (at < 0)
        return;
    for (int i = static_cast<int>(menu->GetMenuItemCount()) - 1; i >= at; --i) {
        const UINT id = menu->GetMenuItemID(i);
        if (id >= m_firstCommand && id < m_firstCommand + static_cast<UINT>(std::max(m_size, 1)))
            menu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (GetCount() == 0) {
        menu->InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_firstCommand,
                         m_emptyText.IsEmpty() ? "Recent File" : m_emptyText.GetString());
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        // '&' in a path would become a mnemonic.
        CString path = m_files[static_cast<size_t>(i)];
        path.Replace("&", "&&");
        text.Format("&%d %s", i + 1, path.GetString());
        menu->InsertMenu(static_cast<UINT>(at + i), MF_BYPOSITION | MF_STRING,
                         m_firstCommand + static_cast<UINT>(i), text);
    }
}

// ---- application ---------------------------------------------------------------------------

CMainWndRef& CMainWndRef::operator=(CWnd* wnd) {
    m_wnd = wnd;
    AfxSetMainWnd(wnd);
    return *this;
}

CWinApp::CWinApp(const char* appName) : m_strAppName(appName ? appName : "") {
    // No Qt object here: the application object exists before the QApplication.
    g_app = this;
    AfxSetAppCommandTarget(this);
    CDocument::SetPathSetHook(&NoteDocumentPath);
    MapCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    MapUpdateUI(ID_FILE_MRU_FILE1, [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
    MapCommand(ID_APP_EXIT, [this]() { OnAppExit(); });
}

CWinApp::~CWinApp() {
    m_templates.clear();
    if (g_app == this) {
        g_app = nullptr;
        CDocument::SetPathSetHook(nullptr);
    }
    if (AfxGetAppCommandTarget() == this)
        AfxSetAppCommandTarget(nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    return 0;
}

int CWinApp::Run() {
    if (!QCoreApplication::instance())
        return ExitInstance();
    // The idle processing runs each time the event loop is about to wait for events.
    QObject guard;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, &guard,
                         [this]() { RunIdleProcessing(); });
    // OnIdle's look at the open files on disk must come in a loop where nothing else happens
    // too: a timer wakes the loop every 2 s, and the idle processing follows its event.
    QTimer wake;
    wake.start(2000);
    m_running = true;
    if (m_pMainWnd.Get() && m_pMainWnd->IsWindow())
        QCoreApplication::exec();
    m_running = false;
    // The windows and menus closed on the way out were left to the event loop to delete,
    // which has ended: they go now, before the settings are written and the toolkit ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ExitInstance();
}

void CWinApp::RunIdleProcessing() {
    if (m_inIdle)
        return;
    m_inIdle = true;
    // A bounded number of steps: an OnIdle that always has more to do must not hang.
    for (LONG count = 0; count < 16; ++count)
        if (!OnIdle(count))
            break;
    m_inIdle = false;
}

BOOL CWinApp::OnIdle(LONG count) {
    if (count > 0)
        return FALSE;
    // A file cut short on disk while mapped: each document of it tells the user once. Other
    // changes (a file rewritten in place, replaced or deleted) show only in the file system,
    // which is looked at now and then rather than on every pass of the loop.
    const auto now = std::chrono::steady_clock::now();
    const bool lookAtFiles = now - m_lastFileLook >= std::chrono::seconds(2);
    if (lookAtFiles)
        m_lastFileLook = now;
    if (TakeMappingCutNotice() || lookAtFiles) {
        auto report = [this]() {
            for (auto& t : m_templates) {
                POSITION pos = t->GetFirstDocPosition();
                while (pos)
                    if (CDocument* doc = t->GetNextDoc(pos))
                        doc->ReportFileCut();
            }
        };
        // The box is modal: inside a running loop it comes after the idle step, not in it.
        if (m_running && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), report, Qt::QueuedConnection);
        else
            report();
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return TRUE;
}

void CWinApp::OnMainWndDestroyed() {
    // The frame deletes itself as its window goes: the pointer goes with it.
    m_pMainWnd = nullptr;
    // exit, not quit: quit first asks the remaining top-level windows to close, and one
    // that declines (a hidden modeless dialog) would keep the program running windowless.
    if (m_running)
        QCoreApplication::exit(0);
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    m_files.clear();
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i])
            continue;
        // Made absolute and clean on the bytes themselves: a name in another encoding than
        // the locale's (Shift-JIS) would not survive a trip through QString.
        std::string path = argv[i];
        if (path[0] != '/') {
            char cwd[4096];
            if (::getcwd(cwd, sizeof cwd))
                path = std::string(cwd) + "/" + path;
        }
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, slash - start);
            if (part == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = slash + 1;
        }
        std::string clean;
        for (const std::string& part : parts)
            clean += "/" + part;
        m_files.push_back(CString(clean.empty() ? "/" : clean.c_str()));
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    if (m_files.empty()) {
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        info.m_strFileName.Empty();
    } else {
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = m_files.front();
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) {
    if (tmpl)
        m_templates.emplace_back(tmpl);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templates.empty() ? 0 : 1; }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    if (pos == 0 || pos > m_templates.size()) {
        pos = 0;
        return nullptr;
    }
    CDocTemplate* t = m_templates[pos - 1].get();
    pos = pos < m_templates.size() ? pos + 1 : 0;
    return t;
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
    if (m_templates.empty())
        return nullptr;
    return m_templates.front()->OpenDocumentFile(path, TRUE);
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (auto& t : m_templates)
        t->CloseAllDocuments(endSession);
}

BOOL CWinApp::SaveAllModified() {
    for (auto& t : m_templates) {
        POSITION pos = t->GetFirstDocPosition();
        while (pos)
            if (CDocument* doc = t->GetNextDoc(pos); doc && !doc->SaveModified())
                return FALSE;
    }
    return TRUE;
}

int CWinApp::GetOpenDocumentCount() const {
    int n = 0;
    for (const auto& t : m_templates)
        n += t->GetDocumentCount();
    return n;
}

void CWinApp::LoadStdProfileSettings(UINT maxMru) {
    if (maxMru == 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, "Recent File List",
                                                          "File%d", static_cast<int>(maxMru));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const char* path) {
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

BOOL CWinApp::IsInModalState() const { return AfxIsInModalState() ? TRUE : FALSE; }

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList)
        return FALSE;
    const int index = static_cast<int>(nID - ID_FILE_MRU_FIRST);
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty())
        return FALSE;
    if (!OpenDocumentFile(path)) {
        m_pRecentFileList->Remove(index);
        return FALSE;
    }
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pCmdUI->m_pMenu) {
        m_pRecentFileList->UpdateMenu(pCmdUI->m_pMenu);
        // The items were rebuilt: leave them as UpdateMenu made them.
        pCmdUI->m_enabled.reset();
        return;
    }
    pCmdUI->Enable(m_pRecentFileList->GetCount() > 0);
}

void CWinApp::OnAppExit() {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CLOSE);
}
