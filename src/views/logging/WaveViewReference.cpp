/*
 * Forwards each reference query to the followed time-axis view's marks, and each cursor, section
 * or jump operation to the view itself. The only state is the view pointer, which every call
 * dereferences, so it must stay valid for as long as the reference is used.
 */
#include "views/logging/WaveViewReference.h"

#include "views/wave/WaveView.h"

std::int64_t CWaveViewReference::GetDataFirstSample() const { return m_view->Marks().dataStart; }
std::int64_t CWaveViewReference::GetDataLastSample() const { return m_view->Marks().dataEnd; }
std::int64_t CWaveViewReference::GetSectionStart() const { return m_view->Marks().sectionStart; }
std::int64_t CWaveViewReference::GetSectionEnd() const { return m_view->Marks().sectionEnd; }

bool CWaveViewReference::IsTimeCursorShown(int which) const {
    const lm::wave::CWaveMarks& m = m_view->Marks();
    // The shown flags are indexed first by the marks' current time set, then by cursor. Any
    // nonzero which selects slot 1, and 0 selects slot 0.
    return m.timeShown[m.timeSet][which ? 1 : 0];
}

std::int64_t CWaveViewReference::GetTimeCursor(int which) const { return m_view->Marks().GetTimeCursor(which); }
bool CWaveViewReference::IsSearchMarkShown() const { return m_view->Marks().searchShown; }
std::int64_t CWaveViewReference::GetSearchMark() const { return m_view->Marks().searchMark; }
int CWaveViewReference::GetSearchHitCount() const { return m_view->Marks().historyCount; }
std::int64_t CWaveViewReference::GetSearchHistory(int i) const { return m_view->Marks().GetSearchHistory(i); }

// Each change is passed on with the same two true arguments; what they mean is up to the view.
void CWaveViewReference::ShowTimeCursor(int which, bool show) { m_view->ShowTimeCursor(which, show, true, true); }
void CWaveViewReference::SetTimeCursor(int which, std::int64_t position) {
    m_view->SetTimeCursor(which, position, true, true);
}
void CWaveViewReference::SetSectionRange(std::int64_t start, std::int64_t end) {
    m_view->SetSectionRange(start, end, true, true);
}
void CWaveViewReference::JumpTo(std::int64_t sample, int markMode) { m_view->JumpTo(sample, markMode); }
