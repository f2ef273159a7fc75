#pragma once
// An X-Y view over a document of a fixture file, shown as a top-level window of a fixed
// client size under the offscreen platform.
#include <unistd.h>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <memory>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "platform/base/Profile.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "UiTestSupport.h"
#include "views/xy/XyView.h"

namespace xytest {

inline std::string WriteFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lm_xyview_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

inline std::string OutputPath(const char* name) { return std::string(TestOutputDir()) + "/" + name; }

struct XyHarness {
    int app = (EnsureApplication(), 0);
    CLmtrDoc doc;
    CXyView view;
    bool Open(const std::string& path, int width = 900, int height = 640) {
        if (!doc.OnOpenDocument(path.c_str())) return false;
        view.AttachDocument(&doc);
        if (!view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, width, height), nullptr, 0)) return false;
        view.ShowWindow(SW_SHOW);
        PumpFor(10);
        view.OnInitialUpdate();
        PumpFor(10);
        return true;
    }
    // One graph of channels 0 and 1 at the first position, drawn in `style` and `colour`.
    void ShowOneGraph(int style, COLORREF colour) {
        view.SetXyGraphCount(0, 1);
        view.ShowGraph(0, true, false);
        view.SetGraphPosition(0, 0);
        view.SetGraphStyle(0, style);
        view.SetGraphColor(0, colour);
    }
    // The off-screen image after a full composition (image coordinates = layout coordinates).
    QImage Composed() {
        view.RecalcLayout(true, false);
        view.DrawParts(kXyPartAll, 0);
        return view.GetOffscreenDC()->GetRasterImage()->copy();
    }
    ~XyHarness() {
        if (view.GetSafeHwnd()) view.DestroyWindow();
    }
};

// A code-1 recording whose channels 0 and 1 hold the sine pattern (phases 0 and 1 rad).
inline wavefix::Code1Options SineOptions(std::uint32_t samples = 200) {
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.dataCount = samples;
    o.pattern = wavefix::Pattern::Sine;
    return o;
}

// Two channels of a code-1 recording: noise that sends every pair far across the graph, or
// a sine and a cosine of a few turns (a circle).
inline std::string PairsRecording(const char* name, std::uint32_t pairs, bool noise) {
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.dataCount = pairs;
    o.analogValue = [noise, pairs](int ch, std::int64_t i) {
        if (noise) {
            std::uint32_t x = static_cast<std::uint32_t>(2 * i + ch) * 2654435761u + 0x9E3779B9u;
            x ^= x >> 15;
            x *= 2246822519u;
            x ^= x >> 13;
            return static_cast<std::int16_t>(x >> 16);
        }
        const double a =
            2 * 3.14159265358979 * 3.0 * static_cast<double>(i) / pairs + (ch ? 1.5707963 : 0.0);
        return static_cast<std::int16_t>(std::lround(12000 * std::sin(a)));
    };
    return WriteFixture(name, wavefix::WriteCode1File(o));
}

// A test on a profile of its own: the views write their settings when they go.
class FreshProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        m_oldProfile = SetProfileStore(std::make_unique<CMemoryProfileStore>());
    }
    void TearDown() override { SetProfileStore(std::move(m_oldProfile)); }

private:
    std::unique_ptr<CProfileStore> m_oldProfile;
};

}  // namespace xytest
