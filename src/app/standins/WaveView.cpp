/*
 * Answers the time/DIV texts from a fixed table and records each store and update call directly in
 * the shared log. HintOperation names the four document hints that CStandInView::OnUpdate records.
 */
#include "app/standins/WaveView.h"

#include "app/standins/StandInLog.h"
#include "document/ui/DocViewHints.h"

IMPLEMENT_DYNCREATE(CWaveView, CStandInView)

CWaveView::CWaveView() = default;

CString CWaveView::GetRatioText(int index) const {
    static const char* const texts[] = {"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "100ms", "200ms", "500ms", "1s"};
    // Indices 0..9 give "1ms" to "1s"; any other index gives "?".
    return index >= 0 && index < 10 ? CString(texts[index]) : CString("?");
}

void CWaveView::StoreDisplayRange(CWaveHeadInfo*) { StandInRecord("CWaveView::StoreDisplayRange"); }
void CWaveView::StoreSettings(CWaveHeadInfo*) { StandInRecord("CWaveView::StoreSettings"); }
void CWaveView::StoreCursorSettings(CWaveHeadInfo*) { StandInRecord("CWaveView::StoreCursorSettings"); }
// UpdateView(10) is recorded as "CWaveView::UpdateView(10)", the same text the redraw-all hint
// produces.
void CWaveView::UpdateView(int what) { StandInRecord("CWaveView::UpdateView(" + std::to_string(what) + ")"); }

const char* CWaveView::HintOperation(LPARAM hint) const {
    switch (hint) {
    case kHintRedrawAll: return "UpdateView(10)";
    case kHintRedrawTitle: return "RedrawTitle";
    case kHintLoggingBroadcast: return "UpdateView(13)";
    case kHintApplySettings: return "ApplyHeaderChange(0,1,1)";
    default: return nullptr;
    }
}
