/*
 * Keeps the single file dialog handler behind a mutex and adds the helpers that callers apply to
 * the dialog's answer. SetFileDialogHandler swaps the stored handler under the lock. RunFileDialog
 * copies it under the lock and calls the copy after releasing it, so a handler that installs
 * another handler does not deadlock. ExtensionForType builds on FilterTypeExtension to pick the
 * extension that WithDefaultExtension adds.
 */
#include "platform/base/FileDialog.h"

#include <mutex>
#include <string>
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
    // A path directly under the root, such as "/a.txt", gives "/" rather than an empty folder.
    return slash == 0 ? CString("/") : path.Left(slash);
}

CString FilterTypeExtension(const CString& filter, int index) {
    // Fields alternate: description, patterns, description, patterns, ... ended by "||".
    const std::string s = filter.GetString();
    std::size_t start = 0;
    for (int field = 0; start <= s.size(); ++field) {
        const std::size_t bar = s.find('|', start);
        const std::string text = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (field % 2 == 0 && text.empty())
            return CString(); // the end of the list
        // Type n has its patterns in field 2n-1: in "Text|*.txt|All|*.*||" type 2 is field 3,
        // "*.*", which the test below refuses.
        if (field == 2 * index - 1) {
            const std::string first = text.substr(0, text.find(';'));
            if (first.size() < 3 || first.compare(0, 2, "*.") != 0 ||
                first.find_first_of("*?", 2) != std::string::npos)
                return CString();
            return CString(first.substr(2).c_str());
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return CString();
}

CString ExtensionForType(const CString& filter, int index, const CString& defaultExtension) {
    if (defaultExtension.IsEmpty())
        return CString();
    const CString ext = FilterTypeExtension(filter, index);
    return ext.IsEmpty() ? defaultExtension : ext;
}

CString WithDefaultExtension(const CString& path, const CString& extension) {
    // A name that ends in a slash names a folder: no file name to complete.
    if (path.IsEmpty() || extension.IsEmpty() || path[path.GetLength() - 1] == '/')
        return path;
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    // The dot must come after the name's first character: "a/.profile" (slash 1, dot 2) still gets
    // ".txt", while "a/b.c" is kept as it is.
    if (dot > slash + 1)
        return path;
    return path + "." + extension;
}
