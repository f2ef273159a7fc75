#pragma once
// Stand-in of the "Parameter Calculation" tool dialog (template 149) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CCalcDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 149 };
    CCalcDlg() : CStandInToolDlg(IDD, "Parameter Calculation", "CalcDlg") {}
    void Close() { Close(); }
    void UpdateFromActiveView() { Record("CCalcDlg::UpdateFromActiveView"); }
    void RefreshItems() { Record("CCalcDlg::RefreshItems"); }
    void ClearDisplay() override { Record("CCalcDlg::ClearDisplay"); }
};
