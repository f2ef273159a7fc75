#pragma once
// CStatic: a text label (or an icon) of a dialog.
#include "platform/ui/CWnd.h"

class CIcon;

class CStatic : public CWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // Shows a picture in place of the text; null clears it.
    void SetPicture(const QImage& image);
};
