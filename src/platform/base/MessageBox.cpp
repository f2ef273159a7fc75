/*
 * Sends each message box to one replaceable handler held behind a mutex. When no handler is set,
 * the text goes to stderr and the answer is the box's default button.
 */
#include "platform/base/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "platform/base/StringTable.h"

namespace {
std::mutex g_mutex;
MessageBoxHandler& Handler() {
    // Never destroyed: a static object may ask as it ends.
    static MessageBoxHandler& h = *new MessageBoxHandler;
    return h;
}
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_mutex);
    MessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

int DefaultMessageBoxAnswer(UINT type) {
    // Rows follow the MB_ type values 0 to 5, columns the default button: MB_YESNO | MB_DEFBUTTON2
    // is 0x104, giving row 4, column 1, so IDNO. Out-of-range values fall back to row or column 0.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},          {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},     {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind > 5)
        kind = 0;
    UINT def = (type & MB_DEFMASK) >> 8;
    if (def > 2)
        def = 0;
    return buttons[kind][def];
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    // The handler is copied under the lock and called outside it, so it may block on a modal box
    // or install another handler without deadlock.
    MessageBoxHandler h;
    {
        std::lock_guard lock(g_mutex);
        h = Handler();
    }
    MessageBoxRequest req{CString(text), CString(), type};
    if (h)
        return h(req);
    std::fprintf(stderr, "%s\n", req.text.GetString());
    return DefaultMessageBoxAnswer(type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT) {
    return AfxMessageBox(LoadStringResource(stringId).GetString(), type, 0);
}
