#pragma once
// CSlideDialogBar: the slide function's dialog bar (template 311): "<<", ">>", the position
// text and "Update", whose commands and updates go to the main frame. Its context menu
// pages through the folder's files (with Ctrl or Shift: the sort entries). UI thread.
#include "platform/ui/CDialogBar.h"

class CSlideDialogBar : public CDialogBar {
public:
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
};
