#pragma once
// IAnalysisView: what calculation and search need of a time-axis view (its ranges,
// cursors, search mark and history, display inversion, item colours and calculation
// settings). The time-axis view implements it; tests fill it with a fake. Positions are
// sample indexes of record 0 of the view's document.
#include <cstdint>

#include "formats/CalcSettingsLayout.h"
#include "platform/base/Colour.h"

class CLmtrDoc;

class IAnalysisView {
public:
    virtual ~IAnalysisView() = default;
    virtual CLmtrDoc* GetAnalysisDocument() const = 0;
    // The invert flag of the analog display item of a channel in the current sheet.
    virtual bool IsAnalogShownInverted(int ch) const { return false; }
    // The displayed data range and the selection range, both ends included.
    virtual std::int64_t GetDataStart() const { return 0; }
    virtual std::int64_t GetDataEnd() const { return 0; }
    virtual std::int64_t GetSelectionStart() const { return 0; }
    virtual std::int64_t GetSelectionEnd() const { return 0; }
    virtual std::int64_t GetTimeCursor(int which) const { return 0; }
    virtual bool IsTimeCursorShown(int which) const { return false; }
    virtual bool IsSearchMarkShown() const { return false; }
    virtual std::int64_t GetSearchMark() const { return 0; }
    virtual void SetSearchMark(std::int64_t sample) {}
    virtual void ClearSearchMarks() {}
    // Centres the sample; mode 1 also makes it the search mark.
    virtual void JumpTo(std::int64_t sample, int mode) {}
    virtual CalcSettings& GetCalcSettings() = 0;
    virtual COLORREF GetItemColor(int kind, int ch) const { return 0; }
};
