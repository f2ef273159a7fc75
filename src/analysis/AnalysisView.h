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
    // The event mark the view marks as selected (list position, -1 none).
    virtual void SetSelectedEventMark(int index) {}
    // The row of the Level page's list the view remembers for this page.
    virtual int GetLevelPageRow() const { return 0; }
    virtual void SetLevelPageRow(int row) {}
    virtual CalcSettings& GetCalcSettings() = 0;
    virtual COLORREF GetItemColor(int kind, int ch) const { return 0; }
};

// IXySearchView: what the time search needs of an X-Y view: its document, its displayed
// range and its trace cursor. The X-Y view implements it.
class IXySearchView {
public:
    virtual ~IXySearchView() = default;
    virtual CLmtrDoc* GetAnalysisDocument() const = 0;
    virtual std::int64_t GetDataStart() const { return 0; }
    virtual std::int64_t GetDataEnd() const { return 0; }
    virtual bool IsTraceCursorShown() const { return false; }
    virtual std::int64_t GetTraceCursor() const { return 0; }
    // Switches to the trace cursors when another cursor mode is on, shows the trace
    // cursor and moves it to the sample.
    virtual void MoveTraceCursor(std::int64_t sample) {}
};
