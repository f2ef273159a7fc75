#pragma once
// CButton: push button, check box, radio button or group box, by its style. An owner-drawn
// button (BS_OWNERDRAW) draws itself through DrawItem.
#include "platform/ui/CWnd.h"

enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8 };

class CButton : public CWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    // BST_CHECKED, BST_PUSHED and BST_FOCUS as they apply.
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};
