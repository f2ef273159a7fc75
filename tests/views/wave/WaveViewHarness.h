#pragma once
// A time-axis view over a document of a fixture file, shown as a top-level window of a
// fixed client size under the offscreen platform.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestPaths.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/UiTestSupport.h"
#include "ViewPrintSource.h"
#include "views/wave/WaveView.h"

namespace wavetest {

// A folder of this test process: the test cases run as parallel processes, and a fixture
// rewritten by one while another maps it would be read half-written.
// The folders go when the process ends.
inline std::filesystem::path ProcessTempDir(const char* name) {
    struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup() {
            std::error_code ec;
            for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Cleanup cleanup;
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    if (std::find(cleanup.dirs.begin(), cleanup.dirs.end(), dir) == cleanup.dirs.end()) cleanup.dirs.push_back(dir);
    return dir;
}

inline std::string WriteFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const std::filesystem::path dir = wavetest::ProcessTempDir("lm_waveview_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

// A key as the user types it, to the widget with the focus (or `fallback` without one).
inline void TypeKey(QWidget* fallback, int key) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
}

inline std::string OutputPath(const char* name) { return std::string(TestOutputDir()) + "/" + name; }

using WavePrintSource = ViewPrintSource<CWaveView>;

// No remark box, gauges or title: the graphs take most of the view.
inline void MakeBare(CWaveView& view) {
    view.m_style.remark = 0;
    view.m_style.gageType = 0;
    view.m_style.title = false;
    view.RecalcLayout(true, false);
}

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
    // What the window's paint shows of the client area (child controls left out), asking
    // for no repaint: parts the view lent the window stay lent.
    QImage Shown() {
        CRect c;
        view.GetClientRect(&c);
        const CPoint o = view.GetClientOrigin();
        QImage all(view.GetWidget()->size(), QImage::Format_RGB32);
        view.GetWidget()->render(&all, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return all.copy(o.x, o.y, c.Width(), c.Height());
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
