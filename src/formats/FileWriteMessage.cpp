#include "formats/FileWriteMessage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsFailedToOpen = 20100;   // "Failed to open the file."
constexpr UINT kIdsNoWriteAccess = 20163;  // "The file cannot be written: it is read-only, ..."
constexpr UINT kIdsCutShort = 20164;       // "%1 was overwritten and is now cut short: ..."
constexpr UINT kIdsFolderRefuses = 20165;  // "... no permission to create files in the folder %1."

CString WithPath(const CString& text, const char* path) { return text + "\n\n" + path; }

bool IsDenied(int osError) { return osError == EACCES || osError == EPERM || osError == EROFS; }

CString FolderOf(const char* path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = std::filesystem::current_path(ec);
    return CString(folder.string());
}
} // namespace

void ShowWriteOpenFailed(const char* path, int osError) {
    AfxMessageBox(WithPath(LoadStringResource(IsDenied(osError) ? kIdsNoWriteAccess : kIdsFailedToOpen), path),
                  MB_OK | MB_ICONERROR);
}

CString OutputOpenFailedText(const char* path, const CFileException& error) {
    switch (error.m_cause) {
    case CFileException::readOnly:
        return WithPath(LoadStringResource(kIdsNoWriteAccess), path);
    case CFileException::linkRefused:
    case CFileException::protectedFile:
    case CFileException::diskFull: // no free block or inode, or the quota, for the new file
    case CFileException::notRegular:
        return error.GetErrorMessage();
    case CFileException::folderNotFound: // names the folder, the part or the link: the file follows
    case CFileException::notAFolder:
    case CFileException::tooManyLinks:
        return WithPath(error.GetErrorMessage(), path);
    default:
        break;
    }
    if (!IsDenied(static_cast<int>(error.m_lOsError)))
        return WithPath(LoadStringResource(kIdsFailedToOpen), path);
    // Refused for want of rights: a file that is there may not be changed; one that is not
    // may not be made, which the folder decides (no file of the user's may be created there).
    struct stat st {};
    if (::lstat(path, &st) != 0 && errno == ENOENT)
        return WithPath(FormatStringResource(kIdsFolderRefuses, FolderOf(path)), path);
    return WithPath(LoadStringResource(kIdsNoWriteAccess), path);
}

void ShowOutputOpenFailed(const char* path, const CFileException& error) {
    AfxMessageBox(OutputOpenFailedText(path, error), MB_OK | MB_ICONERROR);
}

CString CutShortText(const char* path) { return "\n\n" + FormatStringResource(kIdsCutShort, path); }
