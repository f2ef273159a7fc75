// A dragged X-Y cursor must leave nothing of its old line or marker behind: the window after
// the drag is compared with a fresh view that shows the cursor at the end position.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>

#include "XyViewHarness.h"

using namespace xytest;

namespace {

constexpr int kWidth = 900, kHeight = 640;
constexpr UINT kCursorStyleNormal = 33736, kCursorStyleCustom = 33737;

struct View {
    XyHarness h;
    // The view writes its settings when it goes: the defaults, so that the next view opens
    // from them.
    ~View() { DefaultXyProfile(h.view.m_style, h.view.Own()); }
    // The client area as the window's paints leave it, once every pending paint has run.
    QImage Settled() {
        PumpFor(20);
        CRect c;
        h.view.GetClientRect(&c);
        const CPoint o = h.view.GetClientOrigin();
        QImage all(h.view.GetWidget()->size(), QImage::Format_RGB32);
        h.view.GetWidget()->render(&all, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return all.copy(o.x, o.y, c.Width(), c.Height());
    }
};

} // namespace

// Each cursor is dragged by its marker over several positions (back over where it started
// too) and released; X cursors by the upper strip, Y cursors by the side strip; the line
// drawn plain and in the custom style.
TEST(XyCursorDragPicture, ADraggedCursorLeavesNothingBehind) {
    const std::string path = WriteFixture("drag.MEM", wavefix::WriteCode1File(SineOptions()));
    const struct {
        const char* name;
        int axis, cursor;
        UINT style;
    } cases[] = {{"X cursor A", 0, 0, kCursorStyleNormal},
                 {"X cursor B", 0, 1, kCursorStyleNormal},
                 {"Y cursor A", 1, 0, kCursorStyleNormal},
                 {"Y cursor B, custom style", 1, 1, kCursorStyleCustom},
                 {"X cursor A, custom style", 0, 0, kCursorStyleCustom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage dragged;
        std::int64_t end = 0;
        {
            View v;
            ASSERT_TRUE(v.h.Open(path, kWidth, kHeight));
            CXyView& x = v.h.view;
            x.OnCmdMsg(c.style, CN_COMMAND, nullptr);
            v.Settled();
            const CRect marker = x.GetCursorMarkerRect(c.axis, c.cursor, 0);
            ASSERT_FALSE(marker.IsRectEmpty());
            const CPoint start = marker.CenterPoint();
            const CRect g = x.GetPanel(0).graph;
            // Along the cursor's axis: away, further, back across the start, and on.
            const int steps[] = {g.Width() / 7, g.Width() / 3, -g.Width() / 5, g.Width() / 9};
            x.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
            ASSERT_EQ(x.GetDragTarget(), c.axis * 2 + c.cursor);
            CPoint at = start;
            for (const int d : steps) {
                (c.axis == 0 ? at.x : at.y) += c.axis == 0 ? d : -d;
                x.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                v.Settled();
            }
            x.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            end = x.GetCursorPos(c.axis, c.cursor);
            ASSERT_NE(end, x.PointToCursorPos(c.axis, start.x, start.y, 0));
            dragged = v.Settled();
        }
        View fresh;
        ASSERT_TRUE(fresh.h.Open(path, kWidth, kHeight));
        CXyView& x = fresh.h.view;
        x.OnCmdMsg(c.style, CN_COMMAND, nullptr);
        x.SetCursorPos(c.axis, c.cursor, end, false);
        x.RecalcLayout(true, true);
        EXPECT_EQ(DifferingPixels(dragged, fresh.Settled()), 0u);
    }
}

// A cursor moved to another trace takes its old line along: trace cursors stand on their
// trace's points, volt cursors keep their line.
TEST(XyCursorDragPicture, ACursorMovedToAnotherTraceLeavesNothingBehind) {
    const std::string path = WriteFixture("retrace.MEM", wavefix::WriteCode1File(SineOptions()));
    for (const int mode : {0, 1}) {
        SCOPED_TRACE("cursor mode " + std::to_string(mode));
        auto arrange = [mode](CXyView& x) {
            x.SetGraphChEnable(1, true);
            x.SetCursorMode(mode, false);
            x.SetCursorVisible(0, 0, true, false);
            x.SetCursorGraph(0, 0, 0, false);
            if (mode == 1)
                x.SetCursorPos(0, 0, 30, false);
            x.RecalcLayout(true, true);
        };
        QImage moved;
        {
            View v;
            ASSERT_TRUE(v.h.Open(path, kWidth, kHeight));
            arrange(v.h.view);
            v.Settled();
            v.h.view.SetCursorGraph(0, 0, 1, true);
            moved = v.Settled();
        }
        View fresh;
        ASSERT_TRUE(fresh.h.Open(path, kWidth, kHeight));
        arrange(fresh.h.view);
        fresh.h.view.SetCursorGraph(0, 0, 1, false);
        fresh.h.view.RecalcLayout(true, true);
        EXPECT_EQ(DifferingPixels(moved, fresh.Settled()), 0u);
    }
}
