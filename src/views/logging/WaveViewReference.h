#pragma once
// CWaveViewReference: the time-axis view (CWaveView) seen as a logging view's reference:
// its data range, cursors, section and search hits from its marks, and its own cursor,
// section and jump operations. One per followed view, owned by the logging view, which
// only uses it after finding the time-axis view among its document's views.
#include "views/logging/LoggingReference.h"

class CWaveView;

class CWaveViewReference : public ILoggingReference {
public:
    explicit CWaveViewReference(CWaveView* view) : m_view(view) {}

    std::int64_t GetDataFirstSample() const override;
    std::int64_t GetDataLastSample() const override;
    std::int64_t GetSectionStart() const override;
    std::int64_t GetSectionEnd() const override;
    bool IsTimeCursorShown(int which) const override;
    std::int64_t GetTimeCursor(int which) const override;
    bool IsSearchMarkShown() const override;
    std::int64_t GetSearchMark() const override;
    int GetSearchHitCount() const override;
    std::int64_t GetSearchHistory(int i) const override;
    void ShowTimeCursor(int which, bool show) override;
    void SetTimeCursor(int which, std::int64_t position) override;
    void SetSectionRange(std::int64_t start, std::int64_t end) override;
    void JumpTo(std::int64_t sample, int markMode) override;

private:
    CWaveView* m_view;
};
