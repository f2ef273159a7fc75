#pragma once
// Stand-in of the X-Y view's MDI child frame until its own version is built: one view,
// no bars. The real class replaces this file.
#include "app/standins/StandInChildFrame.h"
#include "app/standins/XyView.h"

class CXyChildFrame : public CStandInChildFrame {
    DECLARE_DYNCREATE(CXyChildFrame)
public:
    CXyChildFrame() : CStandInChildFrame("Xy") {}
    // The frame's X-Y view; null when none.
    CXyView* GetXyView() const;
};
