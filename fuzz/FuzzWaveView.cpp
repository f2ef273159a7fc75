// Arbitrary bytes opened as a recording and shown in a time-axis view, as a user meets a
// file: the view is laid out and its whole picture composed (grid, gauges, markers, every
// trace from the mapping). Seeded with the fixture files of every family.
#include <unistd.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "platform/base/MessageBox.h"
#include "views/wave/WaveView.h"

namespace {

struct FuzzHost : IDocumentHost {
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
    int GetLogicWaveNotation() const override { return 0; }
    bool IsShiftKeyDown() const override { return false; }
    void PostOpenPendingFile(const CString&) override {}
};

} // namespace

// The font configuration library keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    static FuzzHost host;
    SetDocumentHost(&host);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDCANCEL; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scratch = "/tmp/lm_fuzz_view_" + std::to_string(::getpid()) + ".MEM";
    std::FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        CLmtrDoc doc;
        if (doc.OnOpenDocument(scratch.c_str())) {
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
    std::remove(scratch.c_str());
    return 0;
}
