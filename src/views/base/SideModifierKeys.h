#pragma once
// The left and right Shift and Ctrl keys told apart: a plain click in a graph picks what it
// moves by the side modifier held (the time-axis view: time cursors with the left keys,
// section cursors with the right ones; the X-Y view: X cursors left, Y cursors right).
// keyState is GetKeyState or a test's stand-in.
enum SideModifier : int {
    kSideNone = -1,
    kSideLeftShift = 0,
    kSideLeftCtrl = 1,
    kSideRightShift = 2,
    kSideRightCtrl = 3,
};

// The first held of left Shift, left Ctrl, right Shift, right Ctrl, in that order.
int HeldSideModifier(short (*keyState)(int vk));
