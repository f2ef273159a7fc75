// Arbitrary bytes opened as a recording and shown in a time-axis view, as a user meets a
// file: the view is laid out and its whole picture composed (grid, gauges, markers, every
// trace from the mapping). Seeded with the fixture files of every family.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "document/LmtrDoc.h"
#include "views/wave/WaveView.h"

// The font configuration library keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    InstallQuietDocumentHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzScratchFile recording("view", ".MEM", data, size);
    if (!recording.ok())
        return 0;
    {
        CLmtrDoc doc;
        if (doc.OnOpenDocument(recording.path().c_str())) {
            CWaveView view;
            view.AttachDocument(&doc);
            if (view.Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 640, 400), nullptr, 0)) {
                view.OnInitialUpdate();
                view.RecalcLayout(true, false);
                view.DrawParts(kPartAll, 0);
                view.DestroyWindow();
            }
        }
    }
    return 0;
}
