// Arbitrary layout template texts through the template check, the page count and the
// layout of every block on the first pages, with a fake view and a fixture header; a
// layout that counts pages is then printed, its first page on a recording printer. The
// first byte picks the settings that steer the interpreters.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "fixtures/HeadRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrtGraph.h"

namespace {

constexpr int kStride = 16;
constexpr int kSamples = 10000;

struct FuzzView : IPrintView {
    PrintViewState state;
    const PrintViewState* GetActivePrintView() const override { return &state; }
    FuzzView() {
        state.dataEnd = state.lastVisible = 9999;
        state.rowStrides = {kStride, kStride, kStride, kStride};
        for (int ch = 0; ch < 6; ++ch) {
            PrintDisplayItem item;
            item.channel = ch;
            item.shown = true;
            item.order = ch;
            item.graph[0] = ch % 2, item.graph[1] = ch % 4, item.graph[2] = ch % 8, item.graph[3] = ch;
            item.dataOffset = ch;  // 16-bit words of a row of kStride bytes
            state.analog.push_back(item);
            item.logicSlot[0] = ch / 4;
            state.logic.push_back(item);
        }
        state.pulse.push_back(state.analog[0]);
        for (int g = 0; g < 4; ++g) {
            PrintXyGraph& x = state.xyGraphs[g];
            x.on = true;
            x.xChannel = g, x.yChannel = g + 1, x.layout4 = g, x.layout2Portrait = g % 2;
        }
        state.xyEnd = 999;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Texts are measured with the platform's fonts: a GUI application without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzView view;
    static std::unique_ptr<CWaveHeadInfo> header = [] {
        auto h = NewHeadRecord(15);
        h->m_nSampleCount = 10000;
        h->m_nTriggerSample = 1234;
        return h;
    }();
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    view.state.kind = (mode & 0x80) ? PrintViewState::Xy : PrintViewState::TimeAxis;
    CPrtGraph engine;
    engine.AttachHeader(header.get());
    engine.SetViewSource(&view);
    engine.SetPrintDataKind(mode & 0x7 ? (mode & 0x7) + 1 : 0);
    PrintSettings s;
    s.Fit1Page = (mode >> 3) & 1;
    s.UseTemplateFile = 1;
    s.MultiplesOf5Div = (mode >> 4) & 1;
    s.PrtTemplate = (mode >> 5) & 3 ? 5 + ((mode >> 5) & 3) : 0;
    s.PrtSection = (mode >> 6) & 1;
    s.ZeroPosComment = mode & 1;
    s.VGaugeFlag |= (mode & 2) ? 0x100 : 0;
    engine.SetSettings(s);
    engine.SetTemplateText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!engine.ParseTemplate())
        return 0;
    engine.BeginJob();
    const int pages = engine.CountPages();
    if (pages < 1)
        return 0;
    auto vt = std::make_unique<PrintGraphBlock>();
    auto xy = std::make_unique<PrintXyGraphBlock>();
    for (int page = 1; page <= pages && page <= 3; ++page) {
        for (int b = 0; b < engine.GetVtGraphCount(); ++b) {
            engine.InitVtBlockGauges(*vt);
            int shown = 0;
            if (!engine.LayoutVtBlock(b, page, *vt, shown))
                break;
        }
        for (int b = 0; b < engine.GetXyGraphCount() && b < 64; ++b) {
            engine.InitXyBlockGauges(*xy);
            int shown = 0;
            if (!engine.LayoutXyBlock(b, page, *xy, shown))
                break;
        }
    }
    for (int x = 0; x < 3; ++x)
        engine.TemplateToPage(x * 1000, x * 2000);

    // The first page printed: every sample differs from its neighbours.
    static const std::vector<std::uint8_t> samples = [] {
        std::vector<std::uint8_t> d(static_cast<size_t>(kSamples) * kStride);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<std::uint8_t>(i * 37 + i / kStride);
        return d;
    }();
    // A print reads its layout from the template file.
    const FuzzScratchFile layout("template", "", data + 1, size - 1);
    if (!layout.ok())
        return 0;
    s.TemplateFilePath = layout.path().c_str();
    CPrtGraph printer;
    printer.AttachHeader(header.get());
    printer.SetViewSource(&view);
    printer.SetPrintDataKind(mode & 0x7 ? (mode & 0x7) + 1 : 0);
    printer.SetSettings(s);
    printer.SetDataSize(static_cast<std::int64_t>(samples.size()));
    CRecordingDC dc;
    dc.SetPrinter(300, 3508, 2480);
    CPrintInfo info;
    info.m_pd.orientation = 2;
    if (printer.BeginPrint(&dc, &info, header.get(), view.state.kind == PrintViewState::Xy ? 2 : 1)) {
        info.m_nCurPage = 1;
        printer.PrintGraph(&dc, &info, samples.data(), nullptr);
        printer.OnAfterPrint();
    }
    return 0;
}
