// The calculation and search dialogs when the view a run is for closes while its worker runs,
// alone or with its document: the run ends then (the document's close stops the worker and
// waits for it), nothing of the view or the document is touched afterwards, and nothing is
// said. The close comes from the program's own event handling while the wait box shows, as a
// close by the user does.
//
// The recording holds two thousand million samples (a sparse file of zeros: no disk), so no
// worker can end on its own before the close.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "DialogScene.h"
#include "analysis/ui/CalcDlg.h"
#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchLevelPage.h"
#include "analysis/ui/SrchMaxPage.h"
#include "common/controls/CColorListCtrl.h"
#include "platform/base/Profile.h"
#include "platform/ui/UiTestSupport.h"

namespace {

constexpr std::uint64_t kSamples = 2'000'000'000;

QWidget* ShownWaitBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Please wait...")
            return w;
    return nullptr;
}

// Makes the close once the wait box shows. A run that the close does not end is given up by
// the box's Cancel a few seconds later, so that a failing run ends too.
class CloseDuringRun {
public:
    explicit CloseDuringRun(std::function<void()> close) : m_close(std::move(close)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(10);
    }
    bool closed = false, gaveUp = false;

private:
    void Tick() {
        QWidget* box = ShownWaitBox();
        if (!box)
            return;
        if (!closed) {
            closed = true;
            m_closedAt = std::chrono::steady_clock::now();
            m_close();
        } else if (!gaveUp &&
                   std::chrono::steady_clock::now() - m_closedAt > std::chrono::seconds(3)) {
            gaveUp = true;
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == "Cancel")
                    b->click();
        }
    }
    std::function<void()> m_close;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_closedAt;
};

// The dialogs keep their pages and conditions in the profile: a store of the test's own.
class OwnProfile {
public:
    OwnProfile() { m_old = SetProfileStore(nullptr); }
    ~OwnProfile() { SetProfileStore(std::move(m_old)); }

private:
    std::unique_ptr<CProfileStore> m_old;
};

bool NeverEsc() {
    return false;
}

struct Work {
    const char* name;
    // Runs the work in its dialog over the scene's view.
    std::function<void(CDialogScene&)> run;
};

TEST(WorkerCloseUi, AViewClosedDuringARunEndsItAndIsNotTouchedAgain) {
    EnsureApplication();
    OwnProfile profile;
    const Work works[] = {
        {"calculation",
         [](CDialogScene&) {
             CCalcDlg dlg;
             ASSERT_TRUE(dlg.Create(nullptr));
             dlg.ClickButton(CCalcDlg::IDC_CALC);
             // The list follows the active view, and there is none now.
             EXPECT_EQ(dlg.List().GetItemCount(), 0);
             dlg.Close();
         }},
        {"maximum search",
         [](CDialogScene&) {
             CSrchDlg dlg;
             ASSERT_TRUE(dlg.Create(nullptr));
             dlg.m_pEscHeld = &NeverEsc;
             dlg.SetPage(CSrchDlg::kMaxTab);
             dlg.MaxPage().MethodCombo().SetCurSel(0);
             EXPECT_FALSE(dlg.Search(false, false));
             dlg.SavePlacement();
         }},
        {"level search",
         [](CDialogScene&) {
             CSrchDlg dlg;
             ASSERT_TRUE(dlg.Create(nullptr));
             dlg.m_pEscHeld = &NeverEsc;
             dlg.SetPage(CSrchDlg::kLevelTab);
             // Level Up over a level that no sample reaches.
             dlg.LevelPage().SetChannelCondition(0, 0, 0, 1e12, 1e12, -1e12, true);
             EXPECT_FALSE(dlg.Search(false, true));
             dlg.SavePlacement();
         }},
    };
    for (const Work& work : works)
        for (const bool withDocument : {true, false}) {
            SCOPED_TRACE(std::string(work.name) +
                         (withDocument ? ", view and document closed" : ", view closed"));
            CDialogScene scene("closed.mem", SceneLongFile{kSamples});
            ASSERT_TRUE(scene.Ok());
            MessageBoxRecorder msgs;
            CloseDuringRun closer([&] { scene.CloseView(withDocument); });
            work.run(scene);
            EXPECT_TRUE(closer.closed);
            // The run ended at the close, not by the Cancel that gives it up.
            EXPECT_FALSE(closer.gaveUp);
            EXPECT_TRUE(scene.State().marks.empty());
            EXPECT_TRUE(scene.State().jumps.empty());
            EXPECT_TRUE(msgs.texts.empty());
            EXPECT_EQ(ShownWaitBox(), nullptr);
        }
}

} // namespace
