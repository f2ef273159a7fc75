#pragma once
// Stand-in of the print engine until its own version is built: the application embeds it
// and calls what start-up, exit and the detail-print command call. The real class replaces
// this file.
#include "app/standins/StandInLog.h"

class CPrtGraph {
public:
    // Creates the print settings dialogs and loads the section "Print".
    void Init() { StandInRecord("CPrtGraph::Init"); }
    // Writes the section "Print".
    void SaveSettings() { StandInRecord("CPrtGraph::SaveSettings"); }
    // No print settings dialog exists yet: it cannot be created.
    bool ShowDetailPrintSetDlg(int mode) {
        (void)mode;
        return false;
    }
};
