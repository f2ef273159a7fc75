/*
 * Gives the pointer position, pointer warping and a millisecond tick. Warping and the tick go
 * through function-local handlers that tests can swap, and an empty handler falls back to Qt or
 * the steady clock.
 */
#include "platform/ui/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <utility>

namespace {
PointerWarpHandler& WarpHandler() {
    static PointerWarpHandler h;
    return h;
}
TickClockHandler& TickHandler() {
    static TickClockHandler h;
    return h;
}
}  // namespace

POINT GetPointerPos() {
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

bool WarpPointer(POINT screen) {
    if (WarpHandler()) return WarpHandler()(screen);
    // Several platforms (Wayland, offscreen) ignore the request: ask where the pointer is.
    QCursor::setPos(screen.x, screen.y);
    const QPoint now = QCursor::pos();
    // Success is judged by reading the position back, not by setPos itself.
    return now.x() == screen.x && now.y() == screen.y;
}

std::uint64_t GetTickCount64() {
    if (TickHandler()) return TickHandler()();
    using namespace std::chrono;
    // Counted from the steady clock's own epoch, so only differences between readings mean
    // anything.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

PointerWarpHandler SetPointerWarpHandler(PointerWarpHandler handler) { return std::exchange(WarpHandler(), std::move(handler)); }

TickClockHandler SetTickClockHandler(TickClockHandler handler) { return std::exchange(TickHandler(), std::move(handler)); }
