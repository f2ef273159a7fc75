#pragma once
// Stand-in of the "Section Cursor" tool dialog (template 186) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CRngCsrDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 186 };
    CRngCsrDlg() : CStandInToolDlg(IDD, "Section Cursor", "RngCsrDlg") {}
    void SavePlacement() { Close(); }
    void UpdateFromView() { Record("CRngCsrDlg::UpdateFromView"); }
};
