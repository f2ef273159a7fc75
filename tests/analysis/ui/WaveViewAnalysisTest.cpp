// The calculation and search dialogs on a real time-axis view: the view's data range,
// section and search mark as the analysis reads and moves them.
#include <gtest/gtest.h>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/ui/CalcDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchMaxPage.h"
#include "host/AppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "views/wave/WaveViewHarness.h"

namespace {

// Hands the analysis the harness's view and document as the active ones; a child counts as active
// only while a view is set.
class ViewHost : public IAppHost {
public:
    CView* view = nullptr;
    CDocument* doc = nullptr;
    CView* GetActiveWaveView() const override { return view; }
    CDocument* GetActiveViewDocument() const override { return doc; }
    bool HasActiveChild() const override { return view != nullptr; }
};

TEST(WaveViewAnalysis, CalcAndSearchOnTheTimeAxisView) {
    std::vector<std::int16_t> v(400);
    // The wave alternates 50 and -50 every ten samples, so the single 900 at index 123 is the only
    // maximum and the search must land there.
    for (int i = 0; i < 400; ++i) v[static_cast<std::size_t>(i)] = (i % 20) < 10 ? 50 : -50;
    v[123] = 900;
    auto written = antest::Code1Doc("view.dat", v);
    ASSERT_TRUE(written);
    const std::string path = written->GetPathName().GetString();
    // Releases the written document before the harness opens the same path.
    written.reset();
    wavetest::ViewHarness h;
    ASSERT_TRUE(h.Open(path, 640, 360));
    ViewHost host;
    host.view = &h.view;
    host.doc = &h.doc;
    // The previous host is kept and put back at the test's end.
    IAppHost* previous = SetAppHost(&host);
    antest::MessageRecorder msgs;

    CCalcDlg calc;
    ASSERT_TRUE(calc.Create(nullptr));
    calc.ClickButton(CCalcDlg::IDC_CALC);
    EXPECT_EQ(calc.List().GetItemCount(), 5);  // the analog channel and four logic bits
    // The calculation spans exactly the view's data range, dataEnd minus dataStart.
    EXPECT_EQ(calc.Model().Current().endOffset - calc.Model().Current().startOffset, h.view.Marks().dataEnd -
                                                                                         h.view.Marks().dataStart);
    calc.Close();

    CSrchDlg srch;
    ASSERT_TRUE(srch.Create(nullptr));
    srch.SetPage(CSrchDlg::kMaxTab);
    srch.MaxPage().MethodCombo().SetCurSel(0);  // "Max Value", whatever the profile held
    ASSERT_TRUE(srch.Search(false, false));
    EXPECT_EQ(h.view.GetSearchMark(), 123);
    EXPECT_TRUE(h.view.Marks().searchShown);
    // Reset hides the search mark that the search showed.
    srch.ClickButton(CSrchDlg::IDC_RESET);
    EXPECT_FALSE(h.view.Marks().searchShown);
    srch.SavePlacement();
    // Neither dialog recorded any message text.
    EXPECT_TRUE(msgs.texts.empty());
    SetAppHost(previous);
}

} // namespace
