/*
 * Adapts a time-axis view (CWaveView) to the IAnalysisView interface that the analysis code uses.
 * Each query is forwarded to the view's marks or to its item getters. AnalysisOfWaveView keeps one
 * adapter per view in a static map keyed by the view's address. It makes the adapter on the first
 * request and returns the same pointer after that. The adapter itself holds the level-page row,
 * which the view does not store.
 */
#include "analysis/ui/WaveViewAnalysis.h"

#include <map>
#include <memory>

#include <QObject>
#include <QWidget>

#include "analysis/AnalysisView.h"
#include "document/LmtrDoc.h"
#include "views/wave/WaveView.h"

namespace {

class CWaveViewAnalysis : public IAnalysisView {
public:
    explicit CWaveViewAnalysis(CWaveView* v) : m_view(v) {}
    CLmtrDoc* GetAnalysisDocument() const override { return dynamic_cast<CLmtrDoc*>(m_view->GetDocument()); }
    bool IsAnalogShownInverted(int ch) const override { return m_view->GetAnaItemInvert(0, ch) != 0; }
    std::int64_t GetDataStart() const override { return m_view->Marks().dataStart; }
    std::int64_t GetDataEnd() const override { return m_view->Marks().dataEnd; }
    // The section cursors can be set in either order, so min and max give start ≤ end. For
    // example, sectionStart 500 and sectionEnd 200 give the selection 200..500.
    std::int64_t GetSelectionStart() const override {
        const auto& m = m_view->Marks();
        return std::min(m.sectionStart, m.sectionEnd);
    }
    std::int64_t GetSelectionEnd() const override {
        const auto& m = m_view->Marks();
        return std::max(m.sectionStart, m.sectionEnd);
    }
    // `which & 1` keeps only the low bit, so any index reads cursor 0 or 1 (3 reads cursor 1).
    // IsTimeCursorShown instead reports any index outside 0..1 as not shown.
    std::int64_t GetTimeCursor(int which) const override { return m_view->Marks().GetTimeCursor(which & 1); }
    bool IsTimeCursorShown(int which) const override {
        const auto& m = m_view->Marks();
        // The shown flags are looked up in the current cursor set, timeSet, so switching sets
        // changes the answer without touching the cursors.
        return which >= 0 && which < 2 && m.timeShown[m.timeSet][which];
    }
    bool IsSearchMarkShown() const override { return m_view->Marks().searchShown; }
    std::int64_t GetSearchMark() const override { return m_view->Marks().searchMark; }
    void SetSearchMark(std::int64_t sample) override { m_view->SetSearchMark(sample, true, true); }
    void ClearSearchMarks() override { m_view->ClearSearchMarks(true, true); }
    void JumpTo(std::int64_t sample, int mode) override { m_view->JumpTo(sample, mode); }
    void SetSelectedEventMark(int index) override {
        // The view is redrawn right after the index is stored, so the new selection shows at once.
        m_view->Marks().selectedEvent = index;
        m_view->UpdateView(0);
    }
    int GetLevelPageRow() const override { return m_levelRow; }
    // The row lives only in the adapter, so it lasts as long as the adapter's map entry.
    void SetLevelPageRow(int row) override { m_levelRow = row; }
    CalcSettings& GetCalcSettings() override { return m_view->GetCalcSettings(); }
    // Kind 0 reads analog colours and kind 2 pulse colours. Every other kind reads logic colours
    // with the channel divided by 4, so ch 9 gives logic item 2.
    COLORREF GetItemColor(int kind, int ch) const override {
        switch (kind) {
        case 0: return m_view->GetAnaItemColor(0, ch);
        case 2: return m_view->GetPlsItemColor(0, ch);
        default: return m_view->GetLogItemColor(0, ch / 4);
        }
    }

private:
    CWaveView* m_view;
    CalcSettings m_settings = MakeDefaultCalcSettings();
    int m_levelRow = 0;
};

std::map<CView*, std::unique_ptr<CWaveViewAnalysis>>& Adapters() {
    // This is a function-local static, built on the first call and shared by every later lookup.
    static std::map<CView*, std::unique_ptr<CWaveViewAnalysis>> adapters;
    return adapters;
}

} // namespace

namespace analysisui {

IAnalysisView* AnalysisOfWaveView(CView* view) {
    auto* wave = dynamic_cast<CWaveView*>(view);
    // A view of another class, or one without a widget, gets null and no map entry.
    if (!wave || !wave->GetWidget())
        return nullptr;
    auto& all = Adapters();
    auto it = all.find(view);
    if (it == all.end()) {
        // An adapter goes when its view's window is destroyed, before the view is deleted
        // and its address can be reused.
        static CViewEndWatch forget([](CView* ended) { Adapters().erase(ended); });
        it = all.emplace(view, std::make_unique<CWaveViewAnalysis>(wave)).first;
    }
    // The map keeps ownership; callers get a borrowed pointer that is good until the view's window
    // ends.
    return it->second.get();
}

} // namespace analysisui
