#pragma once
// The X-Y benchmarks' view: an X-Y recording open in a 1600 x 900 view on the bench screen,
// one graph shown at the first position.
#include <cstdint>
#include <filesystem>

#include "BenchData.h"
#include "document/LmtrDoc.h"
#include "platform/ui/UiTestSupport.h"
#include "views/xy/XyView.h"

namespace benchdata {

struct XyBenchView {
    CLmtrDoc doc;
    CXyView view;
    XyBenchView(const std::filesystem::path& dir, bool noise, std::uint32_t samples) {
        EnsureScreen();
        doc.OnOpenDocument(XyRecording(dir, noise, samples).c_str());
        view.AttachDocument(&doc);
        view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 1600, 900), nullptr, 0);
        view.ShowWindow(SW_SHOW);
        PumpFor(10);
        view.OnInitialUpdate();
        view.SetXyGraphCount(0, 1);
        view.ShowGraph(0, true, false);
        view.SetGraphPosition(0, 0);
    }
    ~XyBenchView() {
        if (view.GetSafeHwnd())
            view.DestroyWindow();
    }
    XyBenchView(const XyBenchView&) = delete;
    XyBenchView& operator=(const XyBenchView&) = delete;
};

} // namespace benchdata
