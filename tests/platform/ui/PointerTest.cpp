// The pointer warp and the tick clock: the system's answers and the handlers tests use.
#include <gtest/gtest.h>

#include "platform/ui/Pointer.h"
#include "platform/ui/UiTestSupport.h"

TEST(Pointer, WarpTellsWhetherThePointerMovedAndHandlersReplaceTheSystem) {
    EnsureApplication();
    // The system's warp: true exactly when the pointer stands at the target afterwards.
    const POINT target{37, 41};
    const bool moved = WarpPointer(target);
    const POINT now = GetPointerPos();
    EXPECT_EQ(moved, now.x == target.x && now.y == target.y);

    POINT seen{-1, -1};
    auto old = SetPointerWarpHandler([&seen](POINT p) {
        seen = p;
        return false;  // refused
    });
    EXPECT_FALSE(WarpPointer(POINT{5, 6}));
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    SetPointerWarpHandler(old);

    const std::uint64_t a = GetTickCount64();
    const std::uint64_t b = GetTickCount64();
    EXPECT_LE(a, b);
    auto oldTick = SetTickClockHandler([] { return std::uint64_t{123456}; });
    EXPECT_EQ(GetTickCount64(), 123456u);
    SetTickClockHandler(oldTick);
    EXPECT_GE(GetTickCount64(), b);
}
