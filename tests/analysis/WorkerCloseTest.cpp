// A document closed while a calculation or a search runs on it (the wait box's updates let
// the rest of the program run): the close stops the worker and waits for its end before the
// mapping and the header go, and the run ends at that update without reading the document
// or the view again. The search worker asks the view only while it is set up, on the
// owner's thread.
//
// The recording holds two thousand million samples (a sparse file of zeros: no disk), so no
// worker can end on its own before the close: the close lands while it runs, every time.
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/CalcModel.h"
#include "analysis/LevelConditions.h"
#include "analysis/SearchRunner.h"
#include "analysis/WorkerRun.h"
#include "document/DocumentHost.h"

namespace {

constexpr std::int64_t kSamples = 2'000'000'000;
// Updates after which a run that the close did not end is given up as cancelled (about three
// seconds of the box's 100 ms updates), so that a failing run ends too.
constexpr int kGiveUp = 30;

// The wait box: its first update closes the document, as a close that the program handles
// during the run does.
class ClosingBox : public IWaitBox {
public:
    explicit ClosingBox(std::function<void()> close) : m_close(std::move(close)) {}
    void SetPos(std::int64_t) override {
        if (++updates == 1)
            m_close();
    }
    bool CheckCancelButton() override { return gaveUp = updates >= kGiveUp; }
    int updates = 0;
    bool gaveUp = false;

private:
    std::function<void()> m_close;
};

// No settings file is written beside the test's recording when it closes.
class NoAutoSave : public IDocumentHost {
public:
    NoAutoSave() { m_previous = SetDocumentHost(this); }
    ~NoAutoSave() override { SetDocumentHost(m_previous); }
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }

private:
    IDocumentHost* m_previous = nullptr;
};

struct Work {
    const char* name;
    // Runs the work over the view; false: nothing was found or calculated.
    std::function<bool(antest::FakeView&, IWaitBox&)> run;
};

struct Close {
    const char* name;
    std::function<void(std::unique_ptr<CLmtrDoc>&)> close;
};

TEST(WorkerClose, AClosedDocumentStopsTheWorkerAndEndsTheRunAtOnce) {
    NoAutoSave host;
    antest::MessageRecorder msgs;
    CLevelConditions never; // a level no sample reaches
    never.analog[0].enabled = true;
    never.analog[0].method = 0;
    never.analog[0].level = 1e12;
    auto search = [&never](int tab, int method) {
        return [&never, tab, method](antest::FakeView& view, IWaitBox& box) {
            CSearchRunner run;
            run.tab = tab;
            run.maxMethod = method;
            run.maxWindow = 10;
            run.conditions = &never;
            return run.Search(view, box, false, false);
        };
    };
    const Work works[] = {
        {"calculation",
         [](antest::FakeView& view, IWaitBox& box) {
             CCalcModel model;
             const bool done = model.Calculate(view, box);
             EXPECT_FALSE(model.Current().hasResults);
             return done;
         }},
        {"maximum search", search(CSearchRunner::kMaxTab, 0)},
        {"minimum search", search(CSearchRunner::kMaxTab, 1)},
        {"peak search", search(CSearchRunner::kMaxTab, 2)},
        {"valley search", search(CSearchRunner::kMaxTab, 3)},
        {"peak or valley search", search(CSearchRunner::kMaxTab, 4)},
        {"level search", search(CSearchRunner::kLevelTab, 0)},
    };
    const Close closes[] = {
        {"its destruction", [](std::unique_ptr<CLmtrDoc>& doc) { doc.reset(); }},
        {"OnCloseDocument", [](std::unique_ptr<CLmtrDoc>& doc) { doc->OnCloseDocument(); }},
    };
    for (const Work& work : works)
        for (const Close& close : closes) {
            SCOPED_TRACE(std::string(work.name) + ", closed by " + close.name);
            const std::string path = antest::OutDir() + "/closed.mem";
            ASSERT_TRUE(wavefix::WriteSparseCode1File(path, wavefix::Code1Options{}, kSamples));
            auto doc = std::make_unique<CLmtrDoc>();
            ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
            antest::FakeView view(doc.get());
            view.dataEnd = view.selEnd = kSamples - 1;
            ClosingBox box([&] { close.close(doc); });
            EXPECT_FALSE(work.run(view, box));
            // The run ended at the update that closed the document, not by giving up.
            EXPECT_EQ(box.updates, 1);
            EXPECT_FALSE(box.gaveUp);
            // Nothing was marked, jumped to or said.
            EXPECT_TRUE(view.history.empty());
            EXPECT_TRUE(view.jumps.empty());
            EXPECT_TRUE(msgs.texts.empty());
            msgs.texts.clear();
            doc.reset();
            std::filesystem::remove(path);
        }
}

// The view a search runs for is asked on the thread that sets the search up, never by the
// worker (the view may close while the worker runs).
class ThreadRecordingView : public antest::FakeView {
public:
    using FakeView::FakeView;
    bool IsAnalogShownInverted(int ch) const override {
        askedOn.push_back(std::this_thread::get_id());
        return FakeView::IsAnalogShownInverted(ch);
    }
    mutable std::vector<std::thread::id> askedOn;
};

TEST(WorkerClose, TheSearchWorkerNeverAsksTheView) {
    antest::MessageRecorder msgs;
    std::vector<std::int16_t> samples(1000, 0);
    samples[700] = 500;
    samples[300] = -500;
    auto doc = antest::Code1Doc("asked.dat", samples);
    ASSERT_TRUE(doc);
    // Shown inverted, the maximum of the screen is the stored minimum.
    for (const bool inverted : {false, true}) {
        ThreadRecordingView view(doc.get());
        view.dataEnd = 999;
        view.inverted = inverted;
        CSearchRunner run;
        run.tab = CSearchRunner::kMaxTab;
        run.maxMethod = 0;
        class NoBox : public IWaitBox {
            void SetPos(std::int64_t) override {}
            bool CheckCancelButton() override { return false; }
        } box;
        ASSERT_TRUE(run.Search(view, box, false, false));
        EXPECT_EQ(view.mark, inverted ? 300 : 700);
        ASSERT_FALSE(view.askedOn.empty());
        for (const std::thread::id id : view.askedOn)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
}

} // namespace
