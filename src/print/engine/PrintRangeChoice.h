#pragma once
// The range section of the detail print dialog without its window: which range kinds and
// section ends it offers for the active view's cursors, what it selects for the stored
// "PrtSection" and "PrtRange", how it keeps the start before the end, and the "PrtRange"
// that a start and an end give back.
#include <cstdint>
#include <vector>

// Codes of the section ends, in data order.
enum PrintRangeCode : int { kRangeHead = 0, kRangeCursorA = 1, kRangeCursorB = 2, kRangeTail = 3 };

struct PrintRangeChoice {
    bool noView = true;  // no active time-axis view (an X-Y print)
    bool cursorAShown = true, cursorBShown = true;
    std::int64_t cursorAPos = 0, cursorBPos = 1;
    bool useTemplateFile = false;

    // "Section" is offered for a shown cursor, or for an X-Y print with a built-in layout.
    bool OffersSection() const;
    // The range kinds offered: 0 "Display", 1 "All", 2 "Section".
    int KindCount() const { return OffersSection() ? 3 : 2; }
    // The codes of the start and the end box, in their order.
    std::vector<int> StartCodes() const;
    std::vector<int> EndCodes() const;
    // Position along the data of a code: Head 0, the earlier cursor 1, the later 2, Tail 3.
    int Rank(int code) const;
    // The selections for the stored values.
    int KindIndexFor(int prtSection) const;
    int StartFor(int prtRange) const;
    int EndFor(int prtRange) const;
    // The range controls are all disabled (an X-Y print with a built-in layout); else the
    // section boxes are enabled for kind 2 only.
    bool RangeControlsDisabled() const { return noView && !useTemplateFile; }
    bool SectionBoxesEnabled(int kindIndex) const { return !RangeControlsDisabled() && kindIndex == 2; }
    // After the start box changed: the end to select (unchanged when it lies after the
    // start). After the end box changed: the start to select.
    int EndAfterStartChanged(int start, int end) const;
    int StartAfterEndChanged(int start, int end) const;
    // The "PrtRange" of a start and an end.
    static int PrtRangeOf(int start, int end);
};
