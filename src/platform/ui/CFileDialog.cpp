#include "platform/ui/CFileDialog.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QTreeView>

#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceQuestion.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"
#include "platform/ui/UiText.h"

// The Qt dialog of a CFileDialog: OK first passes the overwrite question, which goes
// through the message-box hook like every other question of the program.
class FileDialogWidget : public QFileDialog {
public:
    explicit FileDialogWidget(CFileDialog* owner) : QFileDialog(nullptr), m_owner(owner) {}
    void accept() override {
        if (m_owner && !m_owner->m_bOpenFileDialog) {
            const std::vector<CString> paths = m_owner->CurrentChoice();
            // A typed folder name is entered, not chosen: Qt's own accept does that.
            const bool folder = paths.size() == 1 && QFileInfo(PathToQString(paths[0])).isDir();
            if (!folder && !m_owner->ConfirmOverwrite(paths))
                return;
        }
        QFileDialog::accept();
    }
    CFileDialog* m_owner;
};

namespace {
std::atomic<FileTypeNamer> g_typeNamer{nullptr};

// The Type column's answers (see SetFileTypeNamer). One object for the process: the
// dialog's listing thread may still ask it while a closed dialog is taken down.
class NamedTypeProvider : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (const FileTypeNamer namer = g_typeNamer.load(); namer && info.isFile()) {
            const QMimeType known = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
            if (known.isDefault()) {
                const CString name = namer(PathFromQString(info.fileName()));
                if (!name.IsEmpty())
                    return ToQString(name);
            }
        }
        return QFileIconProvider::type(info);
    }

private:
    QMimeDatabase m_types;
};

NamedTypeProvider& TypeProvider() {
    static auto* provider = new NamedTypeProvider; // never deleted: see the class
    return *provider;
}

CString AbsolutePath(const CString& path, const CString& folder) {
    const QString p = PathToQString(path);
    if (p.isEmpty() || QDir::isAbsolutePath(p))
        return path;
    const QString base = folder.IsEmpty() ? QDir::currentPath() : PathToQString(folder);
    QString full = QDir::cleanPath(QDir(base).absoluteFilePath(p));
    // A name typed with a slash at its end is a folder's, as the dialog on screen keeps it.
    if (p.endsWith(u'/') && !full.endsWith(u'/'))
        full += u'/';
    return PathFromQString(full);
}
} // namespace

void SetFileTypeNamer(FileTypeNamer namer) { g_typeNamer.store(namer); }

CString FileDialogTypeText(const CString& path) {
    return FromQString(TypeProvider().type(QFileInfo(PathToQString(path))));
}

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog) {
    m_pParentWnd = parent;
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defExt ? defExt : "";
    m_ofn.lpstrFile = fileName ? fileName : "";
    m_ofn.lpstrFilter = filter ? filter : "";
}

CFileDialog::~CFileDialog() = default;

std::vector<CString> CFileDialog::ParseFilter(const CString& filter) {
    std::vector<CString> out;
    const std::string s = filter.GetString();
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = s.find('|', start);
        parts.push_back(
            s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break; // the "||" that ends the list
        std::string patterns = parts[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        out.emplace_back(parts[i] + " (" + patterns + ")");
    }
    return out;
}

int CFileDialog::FilterCount() const {
    return static_cast<int>(ParseFilter(m_ofn.lpstrFilter).size());
}

CString CFileDialog::ExtensionToAppend() const {
    int index = m_ofn.nFilterIndex;
    // On screen the type list is the user's current choice (its row is the filter's index).
    if (QFileDialog* fd = m_running ? GetFileDialogWidget() : nullptr)
        if (const auto* types = fd->findChild<QComboBox*>("fileTypeCombo"); types && types->currentIndex() >= 0)
            index = types->currentIndex() + 1;
    return ExtensionForType(m_ofn.lpstrFilter, index, m_ofn.lpstrDefExt);
}

QFileDialog* CFileDialog::GetFileDialogWidget() const {
    return qobject_cast<QFileDialog*>(m_widget.data());
}

QWidget* CFileDialog::CreateWidget(QWidget*) {
    auto* fd = new FileDialogWidget(this);
    // Options first: the widget-based dialog builds its rows when the native one is off.
    fd->setOption(QFileDialog::DontUseNativeDialog, true);
    fd->setOption(QFileDialog::DontConfirmOverwrite, true);
    // The type list shows each filter's own name: the program's names already list their
    // extensions, and the patterns added after them for Qt's matching only cut them off.
    fd->setOption(QFileDialog::HideNameFilterDetails, true);
    fd->setIconProvider(&TypeProvider());
    fd->setSizeGripEnabled(false);
    return fd;
}

BOOL CFileDialog::BuildWindow(CWnd* parent) {
    const CString caption = !m_ofn.lpstrTitle.IsEmpty() ? m_ofn.lpstrTitle
                            : m_bOpenFileDialog         ? CString("Open")
                                                        : CString("Save As");
    if (!CreateDialogWindow(caption, parent))
        return FALSE;
    QFileDialog* fd = GetFileDialogWidget();
    if (!fd)
        return FALSE;
    fd->setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    fd->setFileMode(!m_bOpenFileDialog                     ? QFileDialog::AnyFile
                    : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    if (!m_okText.IsEmpty())
        fd->setLabelText(QFileDialog::Accept, ToQString(m_okText));

    const std::vector<CString> filters = ParseFilter(m_ofn.lpstrFilter);
    // A remembered index outside the list selects the first entry.
    if (m_ofn.nFilterIndex < 1 || m_ofn.nFilterIndex > static_cast<int>(filters.size()))
        m_ofn.nFilterIndex = 1;
    if (!filters.empty()) {
        QStringList names;
        for (const CString& f : filters)
            names << ToQString(f);
        fd->setNameFilters(names);
        fd->selectNameFilter(names[m_ofn.nFilterIndex - 1]);
    }

    QString folder = PathToQString(m_ofn.lpstrInitialDir);
    const QString proposed = PathToQString(m_ofn.lpstrFile);
    const QFileInfo proposedInfo(proposed);
    if (folder.isEmpty() && proposed.contains(QLatin1Char('/')))
        folder = proposedInfo.absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::currentPath();
    fd->setDirectory(folder);
    m_folder = PathFromQString(folder);
    if (!proposed.isEmpty())
        fd->selectFile(proposedInfo.fileName());

    if (m_ofn.templateId != 0) {
        if (const DialogTemplate* tmpl = FindDialogTemplate(m_ofn.templateId)) {
            if (auto* grid = qobject_cast<QGridLayout*>(fd->layout()))
                AddExtraControls(grid, tmpl->grid);
        }
    }

    // The detail view's size, type and date columns show their texts whole (the dialog is of
    // fixed size); the name takes the rest.
    if (auto* details = fd->findChild<QTreeView*>("treeView")) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The name changes with the selection: a mouse click makes its row current before it
    // selects it, so the dialog's currentChanged would still read the file selected before.
    // The list and the detail view share one selection model.
    if (auto* list = fd->findChild<QAbstractItemView*>("listView"); list && list->selectionModel())
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, fd,
                         [this] { OnFileNameChange(); });
    else
        QObject::connect(fd, &QFileDialog::currentChanged, fd,
                         [this](const QString&) { OnFileNameChange(); });
    // Every change of the type list (by mouse, by keys, by selectNameFilter) reaches the type
    // hook with the chosen entry's filter index. The list shows the names alone, without the
    // patterns that ParseFilter adds: its row tells the entry, its text would not.
    if (auto* types = fd->findChild<QComboBox*>("fileTypeCombo"))
        QObject::connect(types, &QComboBox::currentIndexChanged, fd, [this](int row) {
            if (row < 0 || row >= FilterCount())
                return;
            m_ofn.nFilterIndex = row + 1;
            OnTypeChange();
        });
    QObject::connect(fd, &QFileDialog::directoryEntered, fd, [this](const QString& dir) {
        m_folder = PathFromQString(dir);
        OnFolderChange();
    });

    FinishDialogWindow();
    if (!(m_ofn.Flags & OFN_ENABLESIZING))
        fd->setFixedSize(fd->size().expandedTo(fd->sizeHint()));
    OnInitDone();
    return TRUE;
}

void CFileDialog::AddExtraControls(QGridLayout* grid, const DlgGrid& tmpl) {
    QWidget* root = m_widget;
    const int base = grid->rowCount();
    const int columns = std::max(grid->columnCount(), 2);
    // Per template row, the controls right of the label column share one field box.
    std::map<int, QGridLayout*> fields;
    for (const DlgItem& item : tmpl.items) {
        const Qt::Alignment align = item.kind == WndKind::Static || item.kind == WndKind::Icon
                                        ? Qt::AlignVCenter
                                        : Qt::Alignment();
        const bool inLabelColumn = item.col == 0;
        QGridLayout*& box = fields[item.row];
        if (!inLabelColumn && !box) {
            auto* holder = new QWidget(root);
            box = new QGridLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            grid->addWidget(holder, base + item.row, 1, 1, columns - 1);
        }
        QWidget* w = MakeDialogItem(this, item, inLabelColumn ? root : box->parentWidget());
        if (item.children) {
            auto* inner = new QGridLayout(w);
            BuildDialogGrid(this, *item.children, inner, w);
        }
        if (!inLabelColumn)
            box->addWidget(w, 0, item.col - 1, 1, item.colSpan, align);
        else if (item.colSpan <= 1)
            grid->addWidget(w, base + item.row, 0, item.rowSpan, 1, align);
        else // starts in the label column and goes on: the whole width
            grid->addWidget(w, base + item.row, 0, item.rowSpan, columns, align);
    }
    for (auto& [row, box] : fields)
        if (box)
            for (const auto& [col, factor] : tmpl.colStretch)
                if (col >= 1)
                    box->setColumnStretch(col - 1, factor);
    ConnectDialogBuddies(this, tmpl);
    CollectExtraIds(tmpl);
}

void CFileDialog::CollectExtraIds(const DlgGrid& grid) {
    for (const DlgItem& item : grid.items) {
        if (item.id > 0)
            m_extraIds.push_back(static_cast<UINT>(item.id));
        if (item.children)
            CollectExtraIds(*item.children);
    }
}

std::vector<FileDialogExtra> CFileDialog::ReadExtras() const {
    std::vector<FileDialogExtra> out;
    for (UINT id : m_extraIds) {
        CWnd* c = GetDlgItem(static_cast<int>(id));
        QWidget* w = c ? c->GetWidget() : nullptr;
        if (!w)
            continue;
        FileDialogExtra e;
        e.id = id;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            e.check = b->isChecked() ? 1 : 0;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            e.selection = combo->currentIndex();
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            e.selection = list->currentRow();
        }
        e.text = c->GetWindowText();
        out.push_back(e);
    }
    return out;
}

void CFileDialog::WriteExtras(const std::vector<FileDialogExtra>& extras) {
    for (const FileDialogExtra& e : extras) {
        if (std::find(m_extraIds.begin(), m_extraIds.end(), e.id) == m_extraIds.end())
            continue;
        CWnd* c = GetDlgItem(static_cast<int>(e.id));
        QWidget* w = c ? c->GetWidget() : nullptr;
        if (!w)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            if (e.check >= 0)
                b->setChecked(e.check != 0);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (e.selection >= 0 && e.selection < combo->count())
                combo->setCurrentIndex(e.selection);
            else if (combo->isEditable())
                c->SetWindowText(e.text);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            if (e.selection >= 0 && e.selection < list->count())
                list->setCurrentRow(e.selection);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            if (c->GetWindowText() != e.text)
                c->SetWindowText(e.text);
        }
    }
}

std::vector<CString> CFileDialog::CurrentChoice() const {
    std::vector<CString> out;
    QFileDialog* fd = GetFileDialogWidget();
    if (!fd)
        return out;
    const CString ext = ExtensionToAppend();
    for (const QString& f : fd->selectedFiles()) {
        CString path = PathFromQString(f);
        if (!m_bOpenFileDialog)
            path = WithDefaultExtension(path, ext);
        out.push_back(path);
    }
    return out;
}

bool CFileDialog::ConfirmOverwrite(const std::vector<CString>& paths) const {
    if (m_bOpenFileDialog || !(m_ofn.Flags & OFN_OVERWRITEPROMPT))
        return true;
    return ConfirmReplaceFiles(paths);
}

FileDialogRequest CFileDialog::MakeRequest() {
    FileDialogRequest r;
    r.open = m_bOpenFileDialog != FALSE;
    r.title = m_ofn.lpstrTitle;
    r.filter = m_ofn.lpstrFilter;
    const int count = FilterCount();
    r.filterIndex = m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= count ? m_ofn.nFilterIndex : 1;
    r.initialFolder = m_ofn.lpstrInitialDir;
    r.fileName = m_ofn.lpstrFile;
    r.defaultExtension = m_ofn.lpstrDefExt;
    r.flags = m_ofn.Flags;
    r.okText = m_okText;
    r.extras = ReadExtras();
    r.preparedDialog = this;
    return r;
}

void CFileDialog::TakeAnswer(const FileDialogRequest& request) {
    m_paths.clear();
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && !request.fileNames.empty())
        m_paths = request.fileNames;
    else if (!request.fileName.IsEmpty())
        m_paths.push_back(request.fileName);
    // The chosen type first: a name typed without an extension takes the type's.
    const int count = FilterCount();
    if (request.filterIndex >= 1 && request.filterIndex <= count)
        m_ofn.nFilterIndex = request.filterIndex;
    const CString folder = m_ofn.lpstrInitialDir.IsEmpty() ? m_folder : m_ofn.lpstrInitialDir;
    const CString ext = ExtensionToAppend();
    for (CString& p : m_paths) {
        p = AbsolutePath(p, folder);
        if (!m_bOpenFileDialog)
            p = WithDefaultExtension(p, ext);
    }
    if (!m_paths.empty())
        m_ofn.lpstrFile = m_paths.front();
}

INT_PTR CFileDialog::DoModal() {
    if (IsWindow())
        return -1;
    // As any modal dialog: the window it is for may be deleted while it is open, and it then
    // ends as Cancel, as it does when the run ends.
    CNestedLoop loop(m_pParentWnd);
    if (loop.Lost())
        return IDCANCEL;
    const CWndWatch self(this);
    m_paths.clear();
    m_extraIds.clear();
    if (!BuildWindow(m_pParentWnd))
        return -1;
    loop.SetEnd([this, self] {
        if (QFileDialog* fd = self.Lives() ? GetFileDialogWidget() : nullptr)
            fd->reject();
    });
    AfxEnterModalLoop();
    FileDialogRequest request = MakeRequest();
    const int indexBefore = m_ofn.nFilterIndex;
    m_shownOnScreen = false;
    bool ok = RunFileDialog(request);
    AfxLeaveModalLoop();
    if (!self.Lives())
        return IDCANCEL;
    if (loop.Lost())
        ok = false;
    if (!m_shownOnScreen) {
        // An answer of the hook: it reaches the hooks as the user's choice would, then the
        // controls take the values it left (also on Cancel).
        if (ok) {
            const int filterCount = FilterCount();
            if (request.filterIndex != indexBefore && request.filterIndex >= 1 &&
                request.filterIndex <= filterCount) {
                m_ofn.nFilterIndex = request.filterIndex;
                OnTypeChange();
            }
            m_paths = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && !request.fileNames.empty()
                          ? request.fileNames
                          : std::vector<CString>{request.fileName};
            for (CString& p : m_paths)
                p = AbsolutePath(p, m_folder);
            if (!m_paths.front().IsEmpty())
                OnFileNameChange();
            const CString folder = FolderOfPath(m_paths.front());
            if (!folder.IsEmpty() && folder != m_folder) {
                m_folder = folder;
                OnFolderChange();
            }
        }
        WriteExtras(request.extras);
        if (ok) {
            std::vector<CString> chosen;
            const CString ext = ExtensionToAppend();
            for (const CString& p : m_paths)
                chosen.push_back(m_bOpenFileDialog ? p : WithDefaultExtension(p, ext));
            ok = !chosen.front().IsEmpty() && ConfirmOverwrite(chosen);
        }
        m_paths.clear();
    }
    if (ok) {
        TakeAnswer(request);
        ok = !m_paths.empty();
    }
    if (!ok) // Cancel leaves the settings as they came (the hooks may have followed the user)
        m_ofn.nFilterIndex = indexBefore;
    DestroyWindow();
    return ok ? IDOK : IDCANCEL;
}

bool CFileDialog::ExecOnScreen(FileDialogRequest& request) {
    QFileDialog* fd = GetFileDialogWidget();
    if (!fd)
        return false;
    m_shownOnScreen = true;
    fd->setWindowModality(Qt::ApplicationModal);
    CenterWindow();
    m_running = true;
    CModalReport report(fd);
    const int result = fd->exec();
    report.End(result == QDialog::Accepted ? IDOK : IDCANCEL);
    const std::vector<CString> paths = CurrentChoice();
    // The type list shows the names without their patterns: its row is the filter's index.
    const auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
    const int filterRow = types ? types->currentIndex() : -1;
    m_running = false;
    request.extras = ReadExtras();
    if (result != QDialog::Accepted || paths.empty())
        return false;
    request.fileName = paths.front();
    request.fileNames = paths;
    if (filterRow >= 0 && filterRow < FilterCount())
        request.filterIndex = filterRow + 1;
    return true;
}

CString CFileDialog::GetPathName() const {
    if (m_running) {
        const std::vector<CString> now = CurrentChoice();
        return now.empty() ? CString() : now.front();
    }
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const {
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    if (m_running)
        return m_folder;
    const CString path = GetPathName();
    return path.IsEmpty() ? m_folder : FolderOfPath(path);
}

CString CFileDialog::GetNextPathName(std::uintptr_t& pos) const {
    if (pos == 0 || pos > m_paths.size()) {
        pos = 0;
        return CString();
    }
    const CString path = m_paths[pos - 1];
    pos = pos < m_paths.size() ? pos + 1 : 0;
    return path;
}

void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnTypeChange() {}
void CFileDialog::OnFolderChange() {}

BOOL CFileDialog::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CFileDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (QFileDialog* fd = GetFileDialogWidget(); fd && fd->isVisible())
        static_cast<FileDialogWidget*>(fd)->accept();
}

void CFileDialog::OnCancel() {
    if (QFileDialog* fd = GetFileDialogWidget(); fd && fd->isVisible())
        fd->reject();
}

bool RunQtFileDialog(FileDialogRequest& request) {
    if (request.preparedDialog)
        return static_cast<CFileDialog*>(request.preparedDialog)->ExecOnScreen(request);
    // A plain request of a lower layer: a dialog built from it, shown here.
    CFileDialog dlg(request.open, request.defaultExtension, request.fileName, request.flags,
                    request.filter, AfxGetMainWnd());
    dlg.m_ofn.lpstrTitle = request.title;
    dlg.m_ofn.lpstrInitialDir = request.initialFolder;
    dlg.m_ofn.nFilterIndex = request.filterIndex;
    dlg.SetOkText(request.okText);
    if (!dlg.BuildWindow(AfxGetMainWnd()))
        return false;
    AfxEnterModalLoop();
    const bool ok = dlg.ExecOnScreen(request);
    AfxLeaveModalLoop();
    dlg.DestroyWindow();
    return ok;
}
