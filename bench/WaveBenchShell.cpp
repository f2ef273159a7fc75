#include "WaveBenchShell.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

#include "BenchData.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;

fs::path Dir() {
    static const fs::path d = fs::temp_directory_path() / "lm_bench_wave";
    fs::create_directories(d);
    return d;
}

// An application with the time-axis template and a main frame; files open in child frames.
struct Shell {
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
    Shell() {
        benchdata::EnsureScreen();
        app = std::make_unique<CWinApp>("Bench");
        tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                     RUNTIME_CLASS(CWaveView));
        app->AddDocTemplate(tmpl);
        main = new CMDIFrameWnd;
        main->LoadFrame(90);
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
    }
    ~Shell() {
        if (main && main->IsWindow()) main->DestroyWindow();
        app.reset();
        PumpFor(5);
    }
    // The frame of a newly opened file, sized so that its view's client is about w x h.
    // Every file opens on a fresh in-memory profile: the placement and bars an earlier
    // benchmark's frames saved must not decide this one's size.
    CWaveChildFrame* Open(const std::string& path, int w, int h) {
        SetProfileStore(nullptr);
        main->MoveWindow(0, 0, w + 60, h + 140);
        if (!app->OpenDocumentFile(path.c_str())) return nullptr;
        auto* frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
        Fit(frame, w, h);
        return frame;
    }
    // Brings a frame opened earlier back to the front, maximised in a main frame of the
    // size asked for: frames opened since may have resized the main frame or restored it.
    void Fit(CWaveChildFrame* frame, int w, int h) {
        if (!frame) return;
        main->MoveWindow(0, 0, w + 60, h + 140);
        main->MDIActivate(frame);
        main->MDIMaximize(frame);
        PumpFor(20);
    }
};

Shell& TheShell() {
    static Shell* s = new Shell;  // lives to the end: Qt objects outlive the benchmarks
    return *s;
}

std::map<std::string, CWaveChildFrame*>& Frames() {
    static std::map<std::string, CWaveChildFrame*> f;
    return f;
}

} // namespace

std::string Recording(std::uint32_t count, int channels, const std::string& model) {
    const fs::path p =
        Dir() / ("rec_" + std::to_string(count) + "_" + std::to_string(channels) + "_" + model + ".mem");
    if (!fs::exists(p)) {
        wavefix::Code1Options o;
        o.model = model;
        o.usedAnalog = std::string(static_cast<std::size_t>(channels), '1') + std::string(16 - channels, '0');
        o.usedLogic = "0000";
        o.dataCount = count;
        o.pattern = wavefix::Pattern::Ramp;
        wavefix::WriteBytesToFile(p.string(), wavefix::WriteCode1File(o));
    }
    return p.string();
}

CWaveChildFrame* FrameOf(const std::string& path, int w, int h, bool split) {
    // One frame per file, size and split: a benchmark never inherits another's frame.
    const std::string key = path + "#" + std::to_string(w) + "x" + std::to_string(h) + (split ? "#split" : "");
    auto& frames = Frames();
    if (auto it = frames.find(key); it != frames.end()) {
        TheShell().Fit(it->second, w, h);
        return it->second;
    }
    CWaveChildFrame* f = TheShell().Open(path, w, h);
    if (f && split) {
        f->ToggleSplit();
        PumpFor(20);
    }
    frames[key] = f;
    return f;
}

void StartShell() { TheShell(); }

CWaveChildFrame* OpenFrame(const std::string& path, int w, int h) { return TheShell().Open(path, w, h); }

} // namespace wavebench
