#pragma once
// Stand-in of the "XY Cursor" tool dialog (template 263) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CXyCsrDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 263 };
    CXyCsrDlg() : CStandInToolDlg(IDD, "XY Cursor", "XyCsrDlg") {}
    void SavePlacement() { Close(); }
    void Refresh() { Record("CXyCsrDlg::Refresh"); }
    void UpdateValues() { Record("CXyCsrDlg::UpdateValues"); }
};
