#include "formats/FileWriteMessage.h"

#include <cerrno>

#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsFailedToOpen = 20100;  // "Failed to open the file."
constexpr UINT kIdsNoWriteAccess = 20163; // "The file cannot be written: it is read-only, ..."

CString WriteOpenFailedText(const char* path, int osError) {
    const bool denied = osError == EACCES || osError == EPERM || osError == EROFS;
    CString text = LoadStringResource(denied ? kIdsNoWriteAccess : kIdsFailedToOpen);
    text += "\n\n";
    text += path;
    return text;
}
} // namespace

void ShowWriteOpenFailed(const char* path, int osError) {
    AfxMessageBox(WriteOpenFailedText(path, osError), MB_OK | MB_ICONERROR);
}
