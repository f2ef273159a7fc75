// The trigger and post-trigger points of the open record, as the time-axis view marks them,
// jumps to them and shows positions relative to the trigger.
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/WaveView.h"

void CWaveView::LoadTriggerPoint() {
    const CLmtrDoc* doc = GetLmtrDoc();
    m_trigger = doc ? doc->GetHead(0).m_nTriggerSample : -1;
}

std::int64_t CWaveView::PostTriggerSample() const {
    const CLmtrDoc* doc = GetLmtrDoc();
    return doc ? doc->GetHead(0).GetPostTriggerSample() : -1;
}
