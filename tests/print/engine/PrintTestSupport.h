#pragma once
// A fake print view, a header record of a chosen sample count, and an engine wired to both.
#include <memory>
#include <string>

#include "fixtures/HeadRecord.h"
#include "platform/base/Profile.h"
#include "print/engine/PrtGraph.h"

struct FakePrintView : IPrintView {
    PrintViewState state;
    bool active = true;
    const PrintViewState* GetActivePrintView() const override { return active ? &state : nullptr; }

    // Analog channels 0..n-1 shown, each in graph `graph` (0-based) of every split.
    void ShowAnalog(int n, int graph = 0) {
        for (int ch = 0; ch < n; ++ch) {
            PrintDisplayItem item;
            item.channel = ch;
            item.shown = true;
            item.colour = RGB(10 * ch, 0, 0);
            item.order = 1000 - ch;
            for (int& g : item.graph)
                g = graph;
            state.analog.push_back(item);
        }
    }
    void ShowLogic(int bits) {
        for (int bit = 0; bit < bits; ++bit) {
            PrintDisplayItem item;
            item.channel = bit;
            item.shown = true;
            item.logicSlot[0] = bit / 4;
            state.logic.push_back(item);
        }
    }
    // A time-axis view showing samples [first, last] of data [0, end].
    void Range(std::int64_t first, std::int64_t last, std::int64_t end) {
        state.kind = PrintViewState::TimeAxis;
        state.dataOrigin = 0;
        state.dataEnd = end;
        state.firstVisible = first;
        state.lastVisible = last;
    }
};

struct EngineFixture {
    std::unique_ptr<CWaveHeadInfo> header = NewHeadRecord(15);
    FakePrintView view;
    CPrtGraph engine;
    EngineFixture() {
        SetProfileStore(nullptr);
        header->m_nSampleCount = 10000;
        header->m_nTriggerSample = 0;
        header->m_nModelFamily = 4;
        engine.AttachHeader(header.get());
        engine.SetViewSource(&view);
        view.Range(0, 9999, 9999);
        view.ShowAnalog(2);
    }
    // Parses a template and starts a job with the given settings.
    bool Start(const std::string& text, const PrintSettings& settings = PrintSettings()) {
        engine.SetSettings(settings);
        engine.SetTemplateText(text);
        const bool ok = engine.ParseTemplate();
        engine.BeginJob();
        return ok;
    }
};

// A block of the template language: opener, BEGIN, items, END.
inline std::string TemplateBlock(const std::string& opener, std::initializer_list<std::string> items) {
    std::string s = opener + "\nBEGIN\n";
    for (const std::string& i : items)
        s += i + "\n";
    return s + "END\n";
}
