#pragma once
// CSpinButtonCtrl: the up-down control (UpDownWidget) beside a separate buddy window.
// Positions are 32-bit; an arrow click sends UDN_DELTAPOS (reflected to the control first,
// a non-zero result refuses the step) and then WM_VSCROLL / WM_HSCROLL to the parent.
#include "platform/ui/CWnd.h"

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;   // position before the step
    int iDelta = 0; // proposed change; a handler may alter it
};
using LPNMUPDOWN = NMUPDOWN*;

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    int SetPos32(int pos);
    int GetPos32(BOOL* error = nullptr) const;
    int SetPos(int pos) { return SetPos32(pos); }
    int GetPos() const { return GetPos32(); }
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    int SetBase(int base);
    // What an arrow click does: +1 the up arrow, -1 the down arrow.
    BOOL ClickArrow(int arrow);
};
