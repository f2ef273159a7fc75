#pragma once
// The scene of the measurement dialog tests: a fixture file opened as a document, a real
// time-axis view over it, and a recording host whose active time-axis view it is.
#include <unistd.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "host/RecordingAppHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveView.h"

namespace measuretest {

inline std::string WriteFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lm_tooldialogs_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

// A code-1 file: analog channels 0 and 2, the four bits of logic channel 0, ramps;
// "REC" stores pairs (the second word 100 counts below the first).
inline wavefix::Code1Options PairedOptions(bool pairs, std::uint32_t count = 200) {
    wavefix::Code1Options o;
    o.function = pairs ? "REC" : "MEM";
    o.dataCount = count;
    o.channels = {{0, "Inlet", "V"}, {2, "Outlet", "A"}};
    return o;
}

// The recording host, also recording the printed cursor options.
struct MeasureHost : CRecordingAppHost {
    void SetPrintCursorOptions(int valueFormat, bool average, bool showUnit) override {
        calls.push_back("print " + std::to_string(valueFormat) + " " + (average ? "1" : "0") + " " +
                        (showUnit ? "1" : "0"));
    }
};

struct Scene {
    int app = (EnsureApplication(), 0);
    MeasureHost host;
    IAppHost* previous = nullptr;
    std::unique_ptr<CLmtrDoc> doc;
    std::unique_ptr<CWaveView> view;
    wavefix::Code1Options options;

    explicit Scene(const wavefix::Code1Options& o, const char* name = "measure.mem") : options(o) {
        SetProfileStore(nullptr);  // every test starts from the dialogs' defaults
        previous = SetAppHost(&host);
        Open(WriteFixture(name, wavefix::WriteCode1File(o)));
    }
    explicit Scene(const std::string& path) {
        SetProfileStore(nullptr);
        previous = SetAppHost(&host);
        Open(path);
    }
    ~Scene() {
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        doc.reset();
        SetAppHost(previous);
    }
    bool Open(const std::string& path) {
        doc = std::make_unique<CLmtrDoc>();
        if (!doc->OnOpenDocument(path.c_str())) return false;
        doc->SetPathName(path.c_str(), FALSE);
        view = std::make_unique<CWaveView>();
        view->AttachDocument(doc.get());
        if (!view->Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 800, 500), nullptr, 0)) return false;
        view->ShowWindow(SW_SHOW);
        PumpFor(5);
        view->OnInitialUpdate();
        Activate();
        return true;
    }
    void Activate() {
        host.frameKind = 0;
        host.waveView = view.get();
        host.viewDocument = doc.get();
    }
    void NoView() {
        host.frameKind = -1;
        host.waveView = nullptr;
        host.viewDocument = nullptr;
    }
    const CWaveHeadInfo& Head() const { return doc->GetHead(0); }
    std::int64_t Trigger() const { return Head().m_nTriggerSample; }
    // The fixture's physical value of an analog channel: its raw formula through the
    // header's scaling (word 1 of a pair is 100 counts lower).
    double Physical(int ch, std::int64_t i, int word = 0) const {
        const double raw = wavefix::PatternValue(options.pattern, ch, i) - (word ? 100 : 0);
        const CWaveHeadInfo& h = Head();
        return (h.GetResolution(0, ch) * raw + h.GetZeroOffset(0, ch)) * h.GetScalingGain(0, ch) +
               h.GetScalingOffset(0, ch);
    }
    void ShowCursors(std::int64_t a, std::int64_t b) {
        view->ShowTimeCursor(0, true, false);
        view->ShowTimeCursor(1, true, false);
        view->SetTimeCursor(0, a, false);
        view->SetTimeCursor(1, b, false);
    }
};

// Holds Ctrl down as the window layer's key state sees it.
class HeldControl {
public:
    explicit HeldControl(QWidget* w) : m_w(w) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QCoreApplication::sendEvent(m_w, &down);
    }
    ~HeldControl() {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QCoreApplication::sendEvent(m_w, &up);
    }

private:
    QWidget* m_w;
};

inline std::vector<std::string> Lines(const CString& text) {
    std::vector<std::string> lines;
    std::stringstream in(text.GetString());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::string Text(double v, const char* format) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

}  // namespace measuretest

// Line 1 of a two-line field.
inline std::string FieldLine0(const CString& text) {
    const std::string t = text.GetString();
    return t.substr(0, t.find("\r\n"));
}
