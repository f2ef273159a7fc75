// A detail preview page renders once, inside nothing: the preview's abort procedure asks for
// Esc without dispatching events, so neither the preview's own pending paint nor a queued
// call runs while the page draws (a paint that rendered the page again inside the first
// render ended the program). Esc during the page stops it and leaves the preview open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "UiTestSupport.h"
#include "platform/base/Profile.h"
#include "platform/ui/CPreviewView.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/PrintUi.h"
#include "views/wave/WaveViewHarness.h"

namespace {

// Wraps the installed preview hook: counts its calls and how deeply they nest (a page
// rendered inside a page asks again before the outer call has returned), and on the call
// `escAt` sends Esc to the preview as a user's key would arrive.
struct PreviewProbe {
    static inline PreviewProbe* current = nullptr;
    bool (*installed)() = nullptr;
    int calls = 0;
    int escAt = -1;
    int depth = 0;
    int deepest = 0;

    explicit PreviewProbe(int esc = -1) : escAt(esc) {
        current = this;
        PrintAbortHooks hooks = GetPrintAbortHooks();
        installed = hooks.previewEscape;
        hooks.previewEscape = &Hook;
        SetPrintAbortHooks(hooks);
    }
    ~PreviewProbe() {
        PrintAbortHooks hooks = GetPrintAbortHooks();
        hooks.previewEscape = installed;
        SetPrintAbortHooks(hooks);
        current = nullptr;
    }
    static bool Hook() {
        PreviewProbe& p = *current;
        if (p.calls++ == p.escAt)
            if (CPreviewView* open = CPreviewView::GetOpen()) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(open->GetWidget(), &esc);
            }
        p.deepest = std::max(p.deepest, ++p.depth);
        const bool stop = p.installed && p.installed();
        --p.depth;
        return stop;
    }
};

struct Harness {
    wavetest::ViewHarness h;
    CPrtGraph engine;
    wavetest::WavePrintSource source;

    Harness() {
        SetProfileStore(nullptr);
        wavefix::Code1Options o;
        o.usedAnalog = "1111000000000000";
        o.dataCount = 400000;
        o.pattern = wavefix::Pattern::Sine;
        EXPECT_TRUE(h.Open(wavetest::WriteFixture("preview-render.mem", wavefix::WriteCode1File(o)),
                           900, 500));
        h.Composed();
        source.view = &h.view;
        engine.SetViewSource(&source);
        CWaveView::SetPrintEngine(&engine);
        InstallPrintUi(engine);
    }
    ~Harness() {
        if (CPreviewView* open = CPreviewView::GetOpen())
            open->Close();
        engine.SetJobHost(nullptr);
        SetPrintAbortHooks(PrintAbortHooks{});
        CWaveView::SetPrintEngine(nullptr);
    }
    void Settings(bool portrait) {
        PrintSettings s = engine.GetSettings();
        s.Portrait = portrait;
        s.Fit1Page = 1;
        engine.SetSettings(s);
    }
};

} // namespace

// Portrait and landscape, fit to one page, several times each: every preview renders its
// page once, never inside another render, and nothing queued runs during the page.
TEST(PreviewRender, PageRendersOnceAndDispatchesNothing) {
    Harness t;
    for (int round = 0; round < 6; ++round) {
        const bool portrait = round % 2 == 0;
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        t.Settings(portrait);
        PreviewProbe probe;
        int queued = 0;
        QTimer::singleShot(0, [&queued] { ++queued; });
        t.h.view.SendMessage(WM_COMMAND, 33410, 0); // detail print preview
        EXPECT_EQ(queued, 0) << "a queued call ran during the page";
        CPreviewView* preview = CPreviewView::GetOpen();
        ASSERT_TRUE(preview);
        EXPECT_GT(probe.calls, 10) << "the page never asked for Esc";
        EXPECT_EQ(preview->GetRenderCount(), 1);
        EXPECT_EQ(probe.deepest, 1) << "a page rendered inside another";
        const QImage* page = preview->GetPageImage(1);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->height() > page->width(), portrait);
        // The preview's paints show the page and render nothing.
        preview->GetWidget()->repaint();
        preview->GetWidget()->resize(700, 650);
        PumpFor(20);
        EXPECT_EQ(preview->GetRenderCount(), 1);
        EXPECT_EQ(queued, 1);
        preview->Close();
        PumpFor(5);
    }
}

// Esc during the page stops it silently (no box); the preview stays open with the page
// as far as it got.
TEST(PreviewRender, EscStopsThePageAndKeepsThePreview) {
    Harness t;
    t.Settings(false);
    MessageBoxRecorder boxes;
    PreviewProbe probe(3);
    t.h.view.SendMessage(WM_COMMAND, 33410, 0);
    CPreviewView* preview = CPreviewView::GetOpen();
    ASSERT_TRUE(preview);
    EXPECT_LT(probe.calls, 10) << "Esc did not stop the page";
    EXPECT_EQ(t.engine.GetError(), kPrintInterrupted);
    PumpFor(20);
    EXPECT_EQ(CPreviewView::GetOpen(), preview)
        << "the Esc that stopped the page closed the preview";
    EXPECT_TRUE(boxes.texts.empty());
}
