#include "platform/base/FileDialog.h"

#include <mutex>
#include <utility>

namespace {
std::mutex& HandlerMutex() {
    static std::mutex m;
    return m;
}
FileDialogHandler& Handler() {
    // Never destroyed: a static object may ask as it ends.
    static FileDialogHandler& h = *new FileDialogHandler;
    return h;
}
} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    return std::exchange(Handler(), std::move(handler));
}

bool RunFileDialog(FileDialogRequest& request) {
    FileDialogHandler h;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        h = Handler();
    }
    return h ? h(request) : false;
}

CString FolderOfPath(const CString& path) {
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return CString();
    return slash == 0 ? CString("/") : path.Left(slash);
}

CString WithDefaultExtension(const CString& path, const CString& extension) {
    if (path.IsEmpty() || extension.IsEmpty())
        return path;
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    if (dot > slash + 1)
        return path;
    return path + "." + extension;
}
