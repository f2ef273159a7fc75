#pragma once
// Stand-in of the "Volt Cursor" tool dialog (template 262) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CVoltCsrDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 262 };
    CVoltCsrDlg() : CStandInToolDlg(IDD, "Volt Cursor", "VoltCsrDlg") {}
    void SavePlacement() { Close(); }
    void Refresh() { Record("CVoltCsrDlg::Refresh"); }
    void UpdateValues() { Record("CVoltCsrDlg::UpdateValues"); }
};
