#pragma once
// Stand-in of the "Waveform Control" tool dialog (template 200) until its own version is
// built: an empty window with the real caption, template id and placement section that
// records the refreshes it is asked for. The real class replaces this file.
#include "app/standins/StandInToolDlg.h"

class CChSetDlg : public CStandInToolDlg {
public:
    enum : UINT { IDD = 200 };
    CChSetDlg() : CStandInToolDlg(IDD, "Waveform Control", "ChSetDlg") {}
    void Close() { CStandInToolDlg::Close(); }
    void UpdateList(bool b) { Record(b ? "CChSetDlg::UpdateList(1)" : "CChSetDlg::UpdateList(0)"); }
    void RefreshItems() { Record("CChSetDlg::RefreshItems"); }
    void RefreshXyItems() { Record("CChSetDlg::RefreshXyItems"); }
    void UpdatePage() { Record("CChSetDlg::UpdatePage"); }
    void SelectAnalogChannel(int) { Record("CChSetDlg::SelectAnalogChannel"); }
    void SelectPulseChannel(int) { Record("CChSetDlg::SelectPulseChannel"); }
    void SelectLogicChannel(int) { Record("CChSetDlg::SelectLogicChannel"); }
    void SelectXyItem(int) { Record("CChSetDlg::SelectXyItem"); }
};
