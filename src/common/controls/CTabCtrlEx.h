#pragma once
// CTabCtrlEx: the tab control of the waveform views' display-item sheets, with one-call
// setters of a tab's text and image and a getter of its datum.
#include "platform/ui/CTabCtrl.h"

class CTabCtrlEx : public CTabCtrl {
public:
    BOOL SetItemText(int index, const char* text);
    BOOL SetItemImage(int index, int image);
    // The tab's datum; 0 for a tab that does not exist.
    LPARAM GetItemData(int index) const;
};
