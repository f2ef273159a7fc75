// The measurement dialogs let go of their view when its window is destroyed: nothing they
// keep can reach the view afterwards, and a later view (even at the same address) is linked
// afresh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "host/ToolDlgBase.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/InfoDlg.h"
#include "tooldialogs/RngCsrDlg.h"
#include "tooldialogs/VoltCsrDlg.h"

using namespace measuretest;

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CToolDlgBase>()> make;
    std::function<void(CToolDlgBase&)> follow; // the dialog takes the active view
};

template <typename Dlg> std::unique_ptr<CToolDlgBase> Made() {
    auto dlg = std::make_unique<Dlg>();
    if (!dlg->Create(nullptr))
        return nullptr;
    return dlg;
}

std::vector<DialogCase> Cases() {
    return {
        {"cursor", Made<CCsrDlg>,
         [](CToolDlgBase& d) { static_cast<CCsrDlg&>(d).UpdateFromActiveView(true); }},
        {"volt", Made<CVoltCsrDlg>,
         [](CToolDlgBase& d) { static_cast<CVoltCsrDlg&>(d).Refresh(); }},
        {"section", Made<CRngCsrDlg>,
         [](CToolDlgBase& d) { static_cast<CRngCsrDlg&>(d).UpdateFromView(); }},
        {"info", Made<CInfoDlg>,
         [](CToolDlgBase& d) { static_cast<CInfoDlg&>(d).UpdateFromActiveView(true); }},
    };
}

} // namespace

TEST(LinkedViewEnd, EachDialogLetsGoOfItsViewWhenTheViewsWindowIsDestroyed) {
    for (const DialogCase& c : Cases()) {
        Scene s(PairedOptions(true));
        std::unique_ptr<CToolDlgBase> dlg = c.make();
        ASSERT_TRUE(dlg) << c.name;
        c.follow(*dlg);
        ASSERT_EQ(dlg->GetLinkedView(), s.view.get()) << c.name;
        s.view->DestroyWindow();
        EXPECT_EQ(dlg->GetLinkedView(), nullptr) << c.name;
        dlg->DestroyWindow();
    }
}

// The cursor dialog's own view pointer goes too, so that its spins and fields reach no view.
TEST(LinkedViewEnd, TheCursorDialogsViewGoesWithTheWindow) {
    Scene s(PairedOptions(true));
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    ASSERT_EQ(dlg.GetView(), s.view.get());
    s.NoView();
    s.view->DestroyWindow();
    s.view.reset();
    EXPECT_EQ(dlg.GetView(), nullptr);
    // A refresh after the view went finds nothing to show.
    dlg.UpdateFromActiveView(false);
    EXPECT_EQ(dlg.GetView(), nullptr);
}

// The voltage and section dialogs keep a view pointer of their own: it goes too.
TEST(LinkedViewEnd, TheVoltageAndSectionDialogsViewsGoWithTheWindow) {
    {
        Scene s(PairedOptions(true));
        CVoltCsrDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.Refresh();
        ASSERT_EQ(dlg.GetView(), s.view.get());
        s.NoView();
        s.view->DestroyWindow();
        s.view.reset();
        EXPECT_EQ(dlg.GetView(), nullptr);
        dlg.Refresh();
        EXPECT_EQ(dlg.GetView(), nullptr);
        dlg.DestroyWindow();
    }
    {
        Scene s(PairedOptions(true));
        CRngCsrDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.UpdateFromView();
        ASSERT_EQ(dlg.GetView(), s.view.get());
        s.NoView();
        s.view->DestroyWindow();
        s.view.reset();
        EXPECT_EQ(dlg.GetView(), nullptr);
        dlg.UpdateFromView();
        EXPECT_EQ(dlg.GetView(), nullptr);
        dlg.DestroyWindow();
    }
}

// Another view's end leaves the dialog's link alone.
TEST(LinkedViewEnd, AnotherViewsEndLeavesTheLinkAlone) {
    Scene s(PairedOptions(true));
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    CWaveView other;
    other.AttachDocument(s.doc.get());
    ASSERT_TRUE(other.Create(nullptr, "other", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0));
    other.DestroyWindow();
    EXPECT_EQ(dlg.GetView(), s.view.get());
    EXPECT_EQ(dlg.GetLinkedView(), s.view.get());
}
