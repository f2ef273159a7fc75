// The one way a window is disabled for work: only an enabled window is disabled, only the
// holder that disabled it enables it again, and a window that goes first is not touched.
#include <gtest/gtest.h>

#include <memory>

#include "FreedMemoryPattern.h"
#include "UiTestSupport.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/CWndDisabler.h"

namespace {

std::unique_ptr<CWnd> TopWindow() {
    auto wnd = std::make_unique<Ballasted<CWnd>>();
    if (!wnd->CreateEx(0, nullptr, "window", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0))
        return nullptr;
    return wnd;
}

// Two users of the same window, as a wait box over a dialog that disabled the main window:
// the inner finds it disabled and leaves it so, the outer enables it at its end. Disabled
// again after a release (a dialog shown again after its preview), it is held once more; a
// second Disable of a held window is no second hold.
TEST(WndDisabler, OnlyTheHolderThatDisabledTheWindowEnablesIt) {
    EnsureApplication();
    const std::unique_ptr<CWnd> wnd = TopWindow();
    ASSERT_TRUE(wnd);
    {
        CWndDisabler outer(wnd.get());
        EXPECT_TRUE(outer.Holds());
        EXPECT_FALSE(wnd->IsWindowEnabled());
        {
            CWndDisabler inner(wnd.get());
            EXPECT_FALSE(inner.Holds());
        }
        EXPECT_FALSE(wnd->IsWindowEnabled());
        outer.Release();
        EXPECT_TRUE(wnd->IsWindowEnabled());
        EXPECT_FALSE(outer.Holds());
        outer.Disable(wnd.get());
        outer.Disable(wnd.get());
        EXPECT_FALSE(wnd->IsWindowEnabled());
        outer.Release();
        EXPECT_TRUE(wnd->IsWindowEnabled());
        outer.Disable(wnd.get());
    }
    EXPECT_TRUE(wnd->IsWindowEnabled());

    // A window disabled by someone else stays disabled; another window taken by the same
    // holder gives the first back.
    const std::unique_ptr<CWnd> other = TopWindow();
    ASSERT_TRUE(other);
    wnd->EnableWindow(FALSE);
    CWndDisabler holder(wnd.get());
    holder.Release();
    EXPECT_FALSE(wnd->IsWindowEnabled());
    wnd->EnableWindow(TRUE);
    holder.Disable(wnd.get());
    holder.Disable(other.get());
    EXPECT_TRUE(wnd->IsWindowEnabled());
    EXPECT_FALSE(other->IsWindowEnabled());
    holder.Release();
    EXPECT_TRUE(other->IsWindowEnabled());
}

// A held window deleted first, or destroyed while its object lives, is not touched at the
// release nor at the holder's end; a window without its window is not held.
TEST(WndDisabler, AWindowThatGoesFirstIsNotTouched) {
    EnsureApplication();
    const FreedMemoryPattern pattern;
    {
        std::unique_ptr<CWnd> wnd = TopWindow();
        ASSERT_TRUE(wnd);
        CWndDisabler held(wnd.get());
        wnd.reset();
        PumpFor(5);
        EXPECT_FALSE(held.Holds());
        held.Release();
        std::unique_ptr<CWnd> deleted = TopWindow();
        ASSERT_TRUE(deleted);
        held.Disable(deleted.get());
        deleted.reset();
        PumpFor(5);
    }
    const std::unique_ptr<CWnd> destroyed = TopWindow();
    ASSERT_TRUE(destroyed);
    {
        CWndDisabler held(destroyed.get());
        destroyed->DestroyWindow();
        EXPECT_FALSE(held.Holds());
        CWndDisabler none(destroyed.get());
        EXPECT_FALSE(none.Holds());
    }
    EXPECT_FALSE(destroyed->IsWindow());
}

} // namespace
