/*
 * Keeps one replaceable handler per picker behind a single mutex, and runs the current handler
 * when a picker is requested.
 */
#include "platform/base/CommonDialogs.h"

#include <mutex>
#include <utility>

namespace {
std::mutex g_mutex;
ColorDialogHandler g_colour;
FontDialogHandler g_font;
} // namespace

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
    std::lock_guard lock(g_mutex);
    // Returns the previous handler so a caller can put it back.
    return std::exchange(g_colour, std::move(handler));
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_font, std::move(handler));
}

bool RunColorDialog(ColorDialogRequest& request) {
    ColorDialogHandler h;
    {
        std::lock_guard lock(g_mutex);
        h = g_colour;
    }
    // The handler is copied under the lock and called after the lock is released, so it may
    // install another handler without deadlock. With no handler the request answers Cancel.
    return h ? h(request) : false;
}

bool RunFontDialog(FontDialogRequest& request) {
    FontDialogHandler h;
    {
        std::lock_guard lock(g_mutex);
        h = g_font;
    }
    return h ? h(request) : false;
}
