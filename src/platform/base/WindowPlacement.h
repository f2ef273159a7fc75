#pragma once
// A window's placement as the profile keeps it: show state, minimised and maximised
// positions and the normal rectangle.
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_SHOWMINIMIZED = 2;
inline constexpr UINT SW_SHOWMAXIMIZED = 3;
inline constexpr UINT SW_SHOW = 5;
inline constexpr UINT SW_MINIMIZE = 6;
inline constexpr UINT SW_RESTORE = 9;

struct WINDOWPLACEMENT {
    UINT length = 44; // the record's size in bytes: eleven 32-bit fields
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
