/*
 * Returns the index of the first side key whose state is negative (held), using GetKeyState when
 * keyState is null.
 */
#include "views/base/SideModifierKeys.h"

#include "platform/ui/CWnd.h"

int HeldSideModifier(short (*keyState)(int vk)) {
    if (!keyState) keyState = &GetKeyState;
    static constexpr int keys[4] = {VK_LSHIFT, VK_LCONTROL, VK_RSHIFT, VK_RCONTROL};
    for (int k = 0; k < 4; ++k)
        if (keyState(keys[k]) < 0) return k;
    return kSideNone;
}
