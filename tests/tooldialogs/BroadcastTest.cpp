// The tool-dialog broadcast reaching the measurement dialogs: which kinds rebuild, which
// only refresh or recolour, and that a refresh without a change writes nothing.
#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "common/controls/CColorListCtrl.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/InfoDlg.h"
#include "tooldialogs/RngCsrDlg.h"
#include "tooldialogs/VoltCsrDlg.h"

using namespace measuretest;

namespace {

// The main frame's routing of the refresh entries to the four dialogs.
struct RoutingHost : MeasureHost {
    CCsrDlg* csr = nullptr;
    CVoltCsrDlg* volt = nullptr;
    CRngCsrDlg* rng = nullptr;
    CInfoDlg* info = nullptr;
    void RefreshToolDialog(ToolDlgRefresh what, bool arg) override {
        using R = ToolDlgRefresh;
        switch (what) {
        case R::CsrUpdateFromActiveView: csr->UpdateFromActiveView(arg); break;
        case R::CsrRefresh: csr->Refresh(); break;
        case R::CsrUpdateItemColors: csr->UpdateItemColors(); break;
        case R::CsrRefreshItems: csr->RefreshItems(); break;
        case R::VoltRefresh: volt->Refresh(); break;
        case R::VoltUpdateValues: volt->UpdateValues(); break;
        case R::RngUpdateFromView: rng->UpdateFromView(); break;
        case R::InfoUpdateFromActiveView: info->UpdateFromActiveView(arg); break;
        case R::InfoFillList: info->FillList(); break;
        default: break;
        }
    }
};

}  // namespace

TEST(Broadcast, KindsRebuildRefreshOrRecolourTheDialogs) {
    Scene s(PairedOptions(false));
    RoutingHost host;
    host.frameKind = 0;
    host.waveView = s.view.get();
    host.viewDocument = s.doc.get();
    IAppHost* previous = SetAppHost(&host);
    s.ShowCursors(3, 9);
    CCsrDlg csr;
    CVoltCsrDlg volt;
    CRngCsrDlg rng;
    CInfoDlg info;
    host.csr = &csr, host.volt = &volt, host.rng = &rng, host.info = &info;
    ASSERT_TRUE(csr.Create(nullptr) && volt.Create(nullptr) && rng.Create(nullptr) && info.Create(nullptr));
    UpdateToolDialogs(kToolUpdateAll);
    ASSERT_EQ(csr.List().GetItemCount(), 6);
    EXPECT_FALSE(volt.IsCleared());
    EXPECT_FALSE(rng.IsCleared());
    EXPECT_EQ(info.List(CInfoDlg::kPageAnalog).GetItemCount(), 2);

    // A hidden channel: kind 8 only re-targets (same view, no rebuild), kind 9 rebuilds.
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 1)->shown = 0;
    const int writes = csr.GetWriteCount();
    UpdateToolDialogs(kToolUpdateFocus);
    EXPECT_EQ(csr.List().GetItemCount(), 6);
    EXPECT_EQ(csr.GetWriteCount(), writes);  // nothing changed, nothing written
    UpdateToolDialogs(kToolUpdateRanges);
    EXPECT_EQ(csr.List().GetItemCount(), 5);
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 1)->shown = 1;
    UpdateToolDialogs(kToolUpdateCursors);
    EXPECT_EQ(csr.List().GetItemCount(), 6);

    // Kind 5 refreshes the cells of a moved cursor.
    const CString before = csr.List().GetItemText(0, 1);
    s.view->SetTimeCursor(0, 40, false);
    EXPECT_EQ(csr.List().GetItemText(0, 1), before);
    UpdateToolDialogs(kToolUpdateCursor);
    EXPECT_NE(csr.List().GetItemText(0, 1), before);
    EXPECT_EQ(csr.List().GetItemText(0, 1), csr.GetCellValue(1, 0));

    // Kind 6 recolours the rows from the view.
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 0)->colour = RGB(1, 2, 3);
    UpdateToolDialogs(kToolUpdateColours);
    EXPECT_EQ(csr.List().GetItemRecord(0)->colour, RGB(1, 2, 3));
    EXPECT_EQ(info.List(CInfoDlg::kPageAnalog).GetItemRecord(0)->colour, RGB(1, 2, 3));

    // The view goes: every dialog clears once.
    host.waveView = nullptr;
    host.frameKind = -1;
    UpdateToolDialogs(kToolUpdateAll);
    EXPECT_TRUE(csr.IsCleared());
    EXPECT_TRUE(volt.IsCleared());
    EXPECT_TRUE(rng.IsCleared());
    EXPECT_TRUE(info.IsCleared());
    SetAppHost(previous);
}
