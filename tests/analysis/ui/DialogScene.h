#pragma once
// The scene of the dialog tests: a fixture document, a time-axis view over it that the
// analysis sees through IAnalysisView, and a host whose active view it is. The dialog
// tests cannot include the document's header (it clashes with the list control's), so the
// scene keeps the document behind this interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisView.h"

struct SceneView {
    std::int64_t dataStart = 0, dataEnd = 0, selStart = 0, selEnd = 0, mark = 0;
    bool markShown = false;
    std::int64_t cursor[4] = {};
    bool cursorShown[4] = {};
    std::vector<std::int64_t> jumps, marks;
    std::vector<int> jumpModes;
    int selectedEvent = -1;
    CalcSettings settings = MakeDefaultCalcSettings();
};

// The bytes of a whole fixture file, for a scene of any file family.
struct SceneFile {
    std::vector<std::uint8_t> bytes;
};

// A code 1 recording of `count` samples that read as zeros (a sparse file: no disk).
struct SceneLongFile {
    std::uint64_t count = 0;
};

class CDialogScene {
public:
    // A one-channel code-1 file of the samples (and logic nibbles); the view shows all of it.
    CDialogScene(const std::string& name, const std::vector<std::int16_t>& samples,
                 const std::vector<std::uint8_t>& nibbles = {});
    CDialogScene(const std::string& name, const SceneFile& file);
    CDialogScene(const std::string& name, const SceneLongFile& file);
    ~CDialogScene();
    bool Ok() const;
    SceneView& State();
    IAnalysisView* View();
    // Another file's view becomes active (or none with an empty name).
    void SwitchTo(const std::string& name, const std::vector<std::int16_t>& samples);
    void NoView();
    // The view goes (deleted, as when its window closes); with `document` its document is
    // deleted after it, as the close of its last view does.
    void CloseView(bool document);
    void AddEventMark(std::uint32_t sample, const char* text);
    double SampleInterval() const;
    std::int64_t TriggerSample() const;
    int SamplesPerDiv() const;
    // A stored code of an analog or pulse channel in its physical unit, by the header's
    // resolution, offsets and scaling.
    double Physical(int kind, int ch, double code) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
