/*
 * Maps the program's desktop requests onto Qt: standard folders, folder browsing, opening files or
 * addresses, the clipboard, question boxes, beeps and error texts. ShellOpen first asks a
 * replaceable handler kept in a function-local static, so an installed handler sees every request
 * before anything is started. Version and flag queries return fixed answers. Null text arguments
 * are passed on as empty strings.
 */
#include "common/controls/ShellFunctions.h"

#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiText.h"

CString GetSpecialFolderPath(int folderId) {
    QStandardPaths::StandardLocation where;
    switch (folderId) {
    case CSIDL_DESKTOPDIRECTORY:
        where = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_PERSONAL:
        where = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_APPDATA:
        where = QStandardPaths::AppDataLocation;
        break;
    case CSIDL_LOCAL_APPDATA:
        where = QStandardPaths::AppLocalDataLocation;
        break;
    case CSIDL_MYPICTURES:
        where = QStandardPaths::PicturesLocation;
        break;
    case CSIDL_PROFILE:
        where = QStandardPaths::HomeLocation;
        break;
    // Any id not listed has no location and gives an empty path.
    default:
        return CString();
    }
    // Qt returns an empty string when the platform has no such folder.
    return FromQString(QStandardPaths::writableLocation(where));
}

CString BrowseForFolder(CWnd* owner, const char* title, const char* initialFolder, UINT flags) {
    // Each call keeps its own request, so nested or repeated browsers never share a buffer.
    FolderBrowseRequest request;
    request.owner = owner;
    request.title = title ? title : "";
    request.initialFolder = initialFolder ? initialFolder : "";
    request.flags = flags;
    return RunFolderBrowser(request) ? request.folder : CString();
}

// A fixed answer that does not depend on the desktop.
UINT GetComCtlLevel() {
    return BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
}

DWORD GetDllVersion(const char* libraryName) {
    if (!libraryName)
        return 0;
    CString name(libraryName);
    name.MakeLower();
    // The match is a lower-cased substring test, so "COMCTL32.DLL" answers 6.10, that is 6 × 65536
    // + 10 = 393226.
    if (name.Find("comctl32") >= 0)
        return (6u << 16) | 10u;
    if (name.Find("shell32") >= 0)
        return (6u << 16) | 1u;
    return 0;
}

namespace {
ShellOpenHandler& ShellOpenHook() {
    static ShellOpenHandler handler;
    return handler;
}
} // namespace

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
    // The current handler is moved out before the new one is stored, so the previous handler is
    // returned intact.
    ShellOpenHandler previous = std::move(ShellOpenHook());
    ShellOpenHook() = std::move(handler);
    return previous;
}

bool ShellOpen(const char* file, const char* parameters, const char* folder, int showCommand) {
    // The handler is given "" for null arguments and its answer is returned as it stands.
    if (const ShellOpenHandler& hook = ShellOpenHook())
        return hook(file ? file : "", parameters ? parameters : "", folder ? folder : "", showCommand);
    if (!file || !*file)
        return false;
    const QString target = ToQString(file);
    const QFileInfo info(target);
    // Only regular executable files are started as programs; folders and documents go to the
    // desktop handler.
    if (info.isFile() && info.isExecutable()) {
        const QStringList args = QProcess::splitCommand(ToQString(parameters ? parameters : ""));
        return QProcess::startDetached(target, args, ToQString(folder ? folder : ""));
    }
    // Text containing "://" is an address; anything else is a local path.
    const QUrl url =
        target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    // A missing local file fails here instead of being handed to the desktop.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool CopyTextToClipboard(const char* text, CWnd* owner) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // A null text puts an empty string on the clipboard.
    clipboard->setText(ToQString(text ? text : ""));
    return true;
}

bool ConfirmBoxText(const char* text, bool ask) {
    if (!ask)
        return true;
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool ConfirmBox(UINT stringId, bool ask) {
    if (!ask)
        return true;
    // ask is checked before the string is loaded, so nothing is looked up when no question is
    // asked.
    return ConfirmBoxText(LoadStringResource(stringId), ask);
}

void BeepIf(UINT beepType, bool flag) {
    if (flag)
        QApplication::beep();
}

CString GetLastErrorText(int errorCode) {
    char buf[1024];
    // The GNU strerror_r returns a pointer that may be buf or a static text, so its result is used
    // rather than buf.
    const char* text = strerror_r(errorCode, buf, sizeof buf);
    CString s(text ? text : "");
    return s.Left(1023);
}
