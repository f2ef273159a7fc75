#pragma once
// Stand-in of the "Waveform Information" tool dialog (template 187) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CInfoDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 187 };
    CInfoDlg() : CStandInToolDlg(IDD, "Waveform Information", "InfoDlg") {}
    void SavePlacement() { Close(); }
    void UpdateFromActiveView(bool b) { Record(b ? "CInfoDlg::UpdateFromActiveView(1)" : "CInfoDlg::UpdateFromActiveView(0)"); }
    void FillList() { Record("CInfoDlg::FillList"); }
};
