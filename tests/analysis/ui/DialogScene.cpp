/*
 * Builds a small world for the dialog tests. A fixture document is opened, and a SceneWaveView
 * reads and writes a shared SceneView through IAnalysisView, so search marks, jumps and selections
 * land where tests can check them. SceneHost reports that view and its document as the active
 * ones. Each constructor installs the host with SetAppHost and keeps the previous host, which the
 * destructor puts back. Show replaces the document, resets the state and recreates the view in
 * that order.
 */
#include "DialogScene.h"

#include <filesystem>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/ChannelReader.h"
#include "host/AppHost.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CView.h"

namespace {

class SceneWaveView : public CView, public IAnalysisView {
public:
    SceneWaveView(CLmtrDoc* doc, SceneView& s) : doc(doc), s(s) {}
    CLmtrDoc* GetAnalysisDocument() const override { return doc; }
    std::int64_t GetDataStart() const override { return s.dataStart; }
    std::int64_t GetDataEnd() const override { return s.dataEnd; }
    std::int64_t GetSelectionStart() const override { return s.selStart; }
    std::int64_t GetSelectionEnd() const override { return s.selEnd; }
    // The cursor index is masked to the four slots, for example 5 reads slot 1.
    std::int64_t GetTimeCursor(int which) const override { return s.cursor[which & 3]; }
    bool IsTimeCursorShown(int which) const override { return s.cursorShown[which & 3]; }
    bool IsSearchMarkShown() const override { return s.markShown; }
    std::int64_t GetSearchMark() const override { return s.mark; }
    // Each mark is also appended to marks, so tests can compare the full list of hits, not just
    // the last one.
    void SetSearchMark(std::int64_t v) override {
        s.mark = v;
        s.markShown = true;
        s.marks.push_back(v);
    }
    void ClearSearchMarks() override {
        s.markShown = false;
        s.marks.clear();
    }
    void JumpTo(std::int64_t v, int mode) override {
        s.jumps.push_back(v);
        s.jumpModes.push_back(mode);
    }
    void SetSelectedEventMark(int index) override { s.selectedEvent = index; }
    CalcSettings& GetCalcSettings() override { return s.settings; }
    CLmtrDoc* doc;
    SceneView& s;
};

class SceneHost : public IAppHost {
public:
    CView* wave = nullptr;
    CDocument* doc = nullptr;
    CView* GetActiveWaveView() const override { return wave; }
    // A document is reported only while a view is active, so NoView hides both without deleting
    // them.
    CDocument* GetActiveViewDocument() const override { return wave ? doc : nullptr; }
    bool HasActiveChild() const override { return wave != nullptr; }
};

} // namespace

struct CDialogScene::Impl {
    std::unique_ptr<CLmtrDoc> doc;
    SceneView state;
    std::unique_ptr<SceneWaveView> view;
    SceneHost host;
    IAppHost* previous = nullptr;
    std::string longFile;  // removed at the end: its size is all hole

    void Open(const std::string& name, const std::vector<std::int16_t>& samples,
              const std::vector<std::uint8_t>& nibbles) {
        // The view keeps a raw pointer to the document, so it goes before Show replaces that
        // document.
        view.reset();
        Show(antest::Code1Doc(name, samples, {}, nibbles));
    }
    void Show(std::unique_ptr<CLmtrDoc> opened) {
        doc = std::move(opened);
        // A fresh state drops the previous file's marks, jumps and settings.
        state = SceneView{};
        const std::int64_t count = doc ? doc->GetHead(0).GetDataCount() : 0;
        // This is the index of the last sample, for example 200 samples give 199. No document, or
        // an empty one, gives 0.
        state.dataEnd = count > 0 ? count - 1 : 0;
        state.selEnd = state.dataEnd;
        // Without a document no view is made, so host.wave becomes null and there is no active
        // view.
        if (doc)
            view = std::make_unique<SceneWaveView>(doc.get(), state);
        host.wave = view.get();
        host.doc = doc.get();
    }
};

CDialogScene::CDialogScene(const std::string& name, const std::vector<std::int16_t>& samples,
                           const std::vector<std::uint8_t>& nibbles)
    : m(std::make_unique<Impl>()) {
    m->Open(name, samples, nibbles);
    // SetAppHost returns the host it replaces, which the destructor restores.
    m->previous = SetAppHost(&m->host);
}

CDialogScene::CDialogScene(const std::string& name, const SceneFile& file) : m(std::make_unique<Impl>()) {
    // If the bytes fail to open, doc stays null and Ok() reports false.
    m->Show(antest::OpenDoc(name, file.bytes));
    m->previous = SetAppHost(&m->host);
}

CDialogScene::CDialogScene(const std::string& name, const SceneLongFile& file)
    : m(std::make_unique<Impl>()) {
    // The path is kept even if writing or opening fails, so the destructor still removes the file.
    m->longFile = antest::OutDir() + "/" + name;
    auto doc = std::make_unique<CLmtrDoc>();
    if (wavefix::WriteSparseCode1File(m->longFile, wavefix::Code1Options{}, file.count) &&
        doc->OnOpenDocument(m->longFile.c_str()))
        m->Show(std::move(doc));
    m->previous = SetAppHost(&m->host);
}

CDialogScene::~CDialogScene() {
    // The previous host is restored first, so nothing reaches this scene's view while it is
    // destroyed.
    SetAppHost(m->previous);
    if (!m->longFile.empty()) {
        // The view and the document go before the file they read is removed.
        m->view.reset();
        m->doc.reset();
        std::filesystem::remove(m->longFile);
    }
}

bool CDialogScene::Ok() const { return m->doc != nullptr; }
SceneView& CDialogScene::State() { return m->state; }
IAnalysisView* CDialogScene::View() { return m->view.get(); }

void CDialogScene::SwitchTo(const std::string& name, const std::vector<std::int16_t>& samples) {
    m->Open(name, samples, {});
}

void CDialogScene::NoView() {
    // The view and the document stay alive, and View() still returns the view.
    m->host.wave = nullptr;
}

// The host forgets the view before the view is deleted; the document goes last, after the view
// that points to it.
void CDialogScene::CloseView(bool document) {
    m->host.wave = nullptr;
    m->view.reset();
    if (document) {
        m->host.doc = nullptr;
        m->doc.reset();
    }
}

void CDialogScene::AddEventMark(std::uint32_t sample, const char* text) {
    if (m->doc)
        m->doc->GetHead(0).AddEventMark(sample, 0, text);
}

// These values are 0 when no document is open.
double CDialogScene::SampleInterval() const { return m->doc ? m->doc->GetHead(0).GetSampleInterval() : 0.0; }

std::int64_t CDialogScene::TriggerSample() const { return m->doc ? m->doc->GetHead(0).m_nTriggerSample : 0; }
int CDialogScene::SamplesPerDiv() const { return m->doc ? m->doc->GetHead(0).GetSamplesPerDiv() : 0; }

// An analog value is (resolution·code + zero offset) · polarity · gain + scaling offset. For
// example, resolution 0.01, code 100, offset 0, polarity −1, gain 2 and scaling offset 1 give −1.
// The pulse formula has no polarity.
double CDialogScene::Physical(int kind, int ch, double code) const {
    if (!m->doc)
        return 0.0;
    const CWaveHeadInfo& h = m->doc->GetHead(0);
    if (kind == kCalcPulse)
        return (h.GetPulseResolution(0, ch) * code + h.GetPulseOffset(0, ch)) * h.GetPulseScalingGain(0, ch) +
               h.GetPulseScalingOffset(0, ch);
    return (h.GetResolution(0, ch) * code + h.GetZeroOffset(0, ch)) * h.GetPolaritySign(0, ch) *
               h.GetScalingGain(0, ch) +
           h.GetScalingOffset(0, ch);
}
