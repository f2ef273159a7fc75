#pragma once
// Stand-in of the logging view's MDI child frame until its own version is built: one view,
// no bars. The real class replaces this file.
#include "app/standins/StandInChildFrame.h"
#include "app/standins/LoggingView.h"

class CLoggingChildFrame : public CStandInChildFrame {
    DECLARE_DYNCREATE(CLoggingChildFrame)
public:
    CLoggingChildFrame() : CStandInChildFrame("Logging") {}
    // The frame's logging view; null when none.
    CLoggingView* GetActiveLoggingView() const;
};
