#include "platform/base/FileDialog.h"

#include <mutex>
#include <utility>

namespace {
std::mutex& HandlerMutex() {
    static std::mutex m;
    return m;
}
FileDialogHandler& Handler() {
    static FileDialogHandler h;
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
