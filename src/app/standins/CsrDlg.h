#pragma once
// Stand-in of the "Time-Axis Cursor" tool dialog (template 183) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CCsrDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 183 };
    CCsrDlg() : CStandInToolDlg(IDD, "Time-Axis Cursor", "CsrDlg") {}
    void Close() { CStandInToolDlg::Close(); }
    void UpdateFromActiveView(bool b) { Record(b ? "CCsrDlg::UpdateFromActiveView(1)" : "CCsrDlg::UpdateFromActiveView(0)"); }
    void Refresh() { Record("CCsrDlg::Refresh"); }
    void UpdateItemColors() { Record("CCsrDlg::UpdateItemColors"); }
    void RefreshItems() { Record("CCsrDlg::RefreshItems"); }
};
