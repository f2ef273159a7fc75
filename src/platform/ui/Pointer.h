#pragma once
// The pointer and the tick clock: the pointer's screen position, warping it (which the
// windowing system may refuse: the answer says whether it really moved) and a millisecond
// clock. Each goes through a replaceable handler so that tests can drive it.
#include <cstdint>
#include <functional>

#include "platform/base/Geometry.h"

// The pointer's position in screen coordinates.
POINT GetPointerPos();
// Moves the pointer to a screen point; true only when it is there afterwards.
bool WarpPointer(POINT screen);
// Milliseconds of a steady clock (never going back).
std::uint64_t GetTickCount64();

using PointerWarpHandler = std::function<bool(POINT)>;
using TickClockHandler = std::function<std::uint64_t()>;
// Each answers the previous handler; an empty one restores the system's.
PointerWarpHandler SetPointerWarpHandler(PointerWarpHandler handler);
TickClockHandler SetTickClockHandler(TickClockHandler handler);
