#pragma once
// CProgressCtrl: a progress bar with a 32-bit range, a position and a step.
#include "platform/ui/CWnd.h"

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange32(int lower, int upper);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // Each answers the previous position.
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    // Advances by the step; past the upper end the bar starts again from the lower end.
    int StepIt();
};
