#include "platform/ui/ModalHooks.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/base/CommonDialogs.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WindowTitleFit.h"

namespace {
ModalDialogHandler& DialogHandler() {
    // Never destroyed: a static object may ask as it ends.
    static ModalDialogHandler& h = *new ModalDialogHandler;
    return h;
}
FolderBrowseHandler& FolderHandler() {
    // Never destroyed: a static object may ask as it ends.
    static FolderBrowseHandler& h = *new FolderBrowseHandler;
    return h;
}
QWidget* ParentWidget(CWnd* wnd) {
    if (!wnd)
        wnd = AfxGetMainWnd();
    return wnd && wnd->GetWidget() ? wnd->GetWidget()->window() : QApplication::activeWindow();
}

int g_noModalDepth = 0;

QString MessageBoxCaption(const CString& caption) {
    return ToQString(caption.IsEmpty() ? AfxGetProgramCaption() : caption);
}

int ShowQtMessageBox(const MessageBoxRequest& req) {
    if (g_noModalDepth > 0) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [req] { ShowQtMessageBox(req); }, Qt::QueuedConnection);
        return DefaultMessageBoxAnswer(req.type);
    }
    // The box's loop lets the rest of the program run: when the window whose handler asked
    // is deleted meanwhile, or the run ends, the box goes with its cancel answer. The box is
    // the child of the active window, which may go too: it is held by a guarded pointer.
    CNestedLoop loop;
    if (loop.Lost())
        return CancelMessageBoxAnswer(req.type);
    QPointer<QMessageBox> held = new QMessageBox(QApplication::activeWindow());
    QMessageBox& box = *held;
    loop.SetEnd([held] {
        if (held)
            held->done(-1);
    });
    struct Delete {
        QPointer<QMessageBox>& box;
        ~Delete() { delete box.data(); }
    } deleteBox{held};
    box.setText(ToQString(req.text));
    box.setWindowTitle(MessageBoxCaption(req.caption));
    switch (req.type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; int id; };
    std::vector<B> buttons;
    switch (req.type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    const size_t def = std::min<size_t>((req.type & MB_DEFMASK) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[def].qt);
    FitMessageBoxToTitle(box);
    CModalReport report(&box);
    const int clicked = box.exec();
    const int answer = [&] {
        if (loop.Lost())
            return CancelMessageBoxAnswer(req.type);
        for (const B& b : buttons)
            if (b.qt == clicked)
                return b.id;
        return DefaultMessageBoxAnswer(req.type);
    }();
    report.End(answer);
    return answer;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Qt's own pickers (colour, font, folder) run their loops out of reach: ending one cancels
// the modal dialog on top, which is theirs while they run.
void EndTopModalDialog(CNestedLoop& loop) {
    loop.SetEnd([] {
        if (auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            top->reject();
    });
}

// Runs a picker that setUp has prepared; true when it was accepted, and then take reads it.
// The picker is the child of a window that may be deleted while it runs, and goes with it:
// it is held by a guarded pointer.
template <class Picker>
bool RunPicker(Picker* picker, const std::function<void(Picker&)>& take) {
    QPointer<Picker> held = picker;
    struct Delete {
        QPointer<Picker>& picker;
        ~Delete() { delete picker.data(); }
    } deletePicker{held};
    CModalReport report(picker);
    const bool ok = picker->exec() == QDialog::Accepted && held;
    report.End(ok ? IDOK : IDCANCEL);
    if (ok)
        take(*held);
    return ok;
}
} // namespace

CString AfxGetProgramCaption() {
    if (CWinApp* app = AfxGetApp(); app && !app->GetAppName().IsEmpty())
        return app->GetAppName();
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        frame && !frame->GetTitle().IsEmpty())
        return frame->GetTitle();
    return FromQString(QApplication::applicationDisplayName());
}

CNoModalScope::CNoModalScope() {
    ++g_noModalDepth;
}
CNoModalScope::~CNoModalScope() {
    --g_noModalDepth;
}
bool AfxIsModalForbidden() {
    return g_noModalDepth > 0;
}

ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler) {
    ModalDialogHandler old = std::move(DialogHandler());
    DialogHandler() = std::move(handler);
    return old;
}

bool HasModalDialogHandler() { return static_cast<bool>(DialogHandler()); }

int RunModalDialogHandler(CDialog& dialog) {
    ModalDialogHandler h = DialogHandler();
    return h ? h(dialog) : IDCANCEL;
}

FolderBrowseHandler SetFolderBrowseHandler(FolderBrowseHandler handler) {
    FolderBrowseHandler old = std::move(FolderHandler());
    FolderHandler() = std::move(handler);
    return old;
}

bool RunFolderBrowser(FolderBrowseRequest& request) {
    if (FolderBrowseHandler h = FolderHandler())
        return h(request);
    CNestedLoop loop(request.owner);
    if (loop.Lost())
        return false;
    EndTopModalDialog(loop);
    // The widget-based dialog, as the file dialogs; folders keep the file system's encoding.
    auto* picker = new QFileDialog(ParentWidget(request.owner), ToQString(request.title),
                                   PathToQString(request.initialFolder));
    picker->setFileMode(QFileDialog::Directory);
    picker->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    QString dir;
    RunPicker<QFileDialog>(picker, [&dir](QFileDialog& d) { dir = d.selectedFiles().value(0); });
    if (dir.isEmpty() || loop.Lost())
        return false;
    request.folder = PathFromQString(dir);
    return true;
}

void InstallQtModalHandlers() {
    // A run that asks for the reports of these loops gets them from the start on.
    AfxStartReports();
    SetMessageBoxHandler(ShowQtMessageBox);
    SetFileDialogHandler(RunQtFileDialog);
    SetColorDialogHandler([](ColorDialogRequest& req) {
        CNestedLoop loop(req.parent);
        if (loop.Lost())
            return false;
        EndTopModalDialog(loop);
        QColor c;
        RunPicker<QColorDialog>(new QColorDialog(ToQColor(req.colour), ParentWidget(req.parent)),
                                [&c](QColorDialog& d) { c = d.selectedColor(); });
        if (!c.isValid() || loop.Lost())
            return false;
        req.colour = RGB(c.red(), c.green(), c.blue());
        return true;
    });
    SetFontDialogHandler([](FontDialogRequest& req) {
        CNestedLoop loop(req.parent);
        if (loop.Lost())
            return false;
        EndTopModalDialog(loop);
        QFont initial(QString::fromLatin1(req.font.lfFaceName));
        if (req.font.lfHeight != 0)
            initial.setPixelSize(std::abs(req.font.lfHeight));
        initial.setBold(req.font.lfWeight >= FW_BOLD);
        initial.setItalic(req.font.lfItalic != 0);
        QFont f;
        const bool ok = RunPicker<QFontDialog>(new QFontDialog(initial, ParentWidget(req.parent)),
                                               [&f](QFontDialog& d) { f = d.selectedFont(); });
        if (!ok || loop.Lost())
            return false;
        const QByteArray face = f.family().toLatin1();
        std::snprintf(req.font.lfFaceName, LF_FACESIZE, "%s", face.constData());
        req.font.lfHeight = -(f.pixelSize() > 0 ? f.pixelSize() : f.pointSize() * 96 / 72);
        req.font.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
        req.font.lfItalic = f.italic() ? 1 : 0;
        req.font.lfUnderline = f.underline() ? 1 : 0;
        req.font.lfStrikeOut = f.strikeOut() ? 1 : 0;
        return true;
    });
}

namespace {
PopupMenuHandler& MenuHandler() {
    // Never destroyed: a static object may ask as it ends.
    static PopupMenuHandler& h = *new PopupMenuHandler;
    return h;
}
} // namespace

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler) {
    PopupMenuHandler old = std::move(MenuHandler());
    MenuHandler() = std::move(handler);
    return old;
}

bool HasPopupMenuHandler() { return static_cast<bool>(MenuHandler()); }

UINT RunPopupMenuHandler(CMenu& menu, int x, int y) {
    PopupMenuHandler h = MenuHandler();
    return h ? h(menu, x, y) : 0;
}

namespace {
int g_modalDepth = 0;
}

bool AfxIsInModalState() {
    return g_modalDepth > 0 || QApplication::activeModalWidget() != nullptr;
}
void AfxEnterModalLoop() { ++g_modalDepth; }
void AfxLeaveModalLoop() {
    if (g_modalDepth > 0)
        --g_modalDepth;
}
