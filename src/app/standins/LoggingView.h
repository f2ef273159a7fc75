#pragma once
// Stand-in of the logging view until its own version is built: an empty view that records
// the cursor-following and rebuild operations the document's walks call. The real class
// replaces this file.
#include "app/standins/StandInView.h"

class CLoggingView : public CStandInView {
    DECLARE_DYNCREATE(CLoggingView)

protected:
    const char* KindName() const override { return "Logging"; }
    const char* HintOperation(LPARAM hint) const override;
};
