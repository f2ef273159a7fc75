#pragma once
// A time-axis view over a document of a fixture file, shown as a top-level window of a
// fixed client size under the offscreen platform.
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveView.h"

namespace wavetest {

inline std::string WriteFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lm_waveview_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

inline std::string OutputPath(const char* name) { return std::string(TestOutputDir()) + "/" + name; }

struct ViewHarness {
    // The application comes first: the view sizes its image from the screens.
    int app = (EnsureApplication(), 0);
    CLmtrDoc doc;
    CWaveView view;
    bool Open(const std::string& path, int width, int height) {
        if (!doc.OnOpenDocument(path.c_str())) return false;
        view.AttachDocument(&doc);
        if (!view.Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, width, height), nullptr, 0)) return false;
        view.ShowWindow(SW_SHOW);
        PumpFor(10);
        view.OnInitialUpdate();
        PumpFor(10);
        return true;
    }
    QImage Grab() {
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        view.GetWidget()->repaint();
        return view.GetWindowSurface().copy();
    }
    // The off-screen image after a full composition (image coordinates = layout coordinates).
    QImage Composed() {
        view.RecalcLayout(false, false);
        view.DrawParts(kPartAll, 0);
        return view.GetOffscreenDC()->GetRasterImage()->copy();
    }
    ~ViewHarness() {
        if (view.GetSafeHwnd()) view.DestroyWindow();
    }
};

}  // namespace wavetest
