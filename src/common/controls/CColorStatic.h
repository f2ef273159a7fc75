#pragma once
// CColorStatic: a static field with its own text and background colours that can also show
// a small waveform picture (a sine, pulses or spikes) in the text colour. The owner writes
// the members and invalidates it. It is a window of its own (Create), painted by OnPaint.
#include "platform/base/Colour.h"
#include "platform/ui/CStatic.h"

class CColorStatic : public CStatic {
public:
    enum : int { ModeText = 0, ModeSine = 1, ModePulses = 2, ModeSpikes = 3 };

    CColorStatic();

    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);

    int m_nMode = ModeText;
    COLORREF m_crText;
    COLORREF m_crBack;

    void OnPaint() override;
    // Draws the static's look into dc over rect (also what OnPaint does).
    void Draw(CDC* dc, const CRect& rect);
};
