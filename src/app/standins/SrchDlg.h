#pragma once
// Stand-in of the "Search" tool dialog (template 189) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CSrchDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 189 };
    CSrchDlg() : CStandInToolDlg(IDD, "Search", "SrchDlg") {}
    void SavePlacement() { Close(); }
    void UpdateControls(bool b) { Record(b ? "CSrchDlg::UpdateControls(1)" : "CSrchDlg::UpdateControls(0)"); }
    void RefreshLevelPage() { Record("CSrchDlg::RefreshLevelPage"); }
    void UpdateLevelItemColors() { Record("CSrchDlg::UpdateLevelItemColors"); }
};
