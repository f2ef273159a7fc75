/*
 * Derives the range section's contents from the cursor fields of the struct: the start and end box
 * codes, their data-order ranks, and the mapping both ways between the stored PrtSection and
 * PrtRange numbers and the selected codes. No member keeps state of its own; each result is
 * computed afresh from the fields.
 */
#include "print/engine/PrintRangeChoice.h"

#include <algorithm>

namespace {
bool Holds(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
} // namespace

bool PrintRangeChoice::OffersSection() const {
    return cursorAShown || cursorBShown || (noView && !useTemplateFile);
}

std::vector<int> PrintRangeChoice::StartCodes() const {
    std::vector<int> codes{kRangeHead};
    // The start box lists the shown cursors earlier first; at equal positions A comes first,
    // matching Rank.
    const bool bFirst = cursorAPos > cursorBPos;
    for (int code : bFirst ? std::vector<int>{kRangeCursorB, kRangeCursorA} : std::vector<int>{kRangeCursorA, kRangeCursorB})
        if ((code == kRangeCursorA && cursorAShown) || (code == kRangeCursorB && cursorBShown))
            codes.push_back(code);
    return codes;
}

std::vector<int> PrintRangeChoice::EndCodes() const {
    // The end box offers the same cursors without Head and with Tail at the end, so a start is
    // never Tail and an end never Head.
    std::vector<int> codes = StartCodes();
    codes.erase(codes.begin());
    codes.push_back(kRangeTail);
    return codes;
}

int PrintRangeChoice::Rank(int code) const {
    switch (code) {
    case kRangeHead: return 0;
    case kRangeTail: return 3;
    case kRangeCursorA: return cursorAPos <= cursorBPos ? 1 : 2;
    default: return cursorAPos <= cursorBPos ? 2 : 1;
    }
}

int PrintRangeChoice::KindIndexFor(int prtSection) const {
    if (!OffersSection())
        return prtSection == 1 ? 1 : 0;
    return prtSection == 1 || prtSection == 2 ? prtSection : 0;
}

int PrintRangeChoice::StartFor(int prtRange) const {
    int code = kRangeHead;
    switch (prtRange) {
    case 1: code = cursorAPos > cursorBPos ? kRangeCursorB : kRangeCursorA; break;
    case 4: code = kRangeCursorA; break;
    case 5: code = kRangeCursorB; break;
    default: break;
    }
    // A range naming a hidden cursor falls back to Head. PrtRange 4 is A to Tail, 5 is B to Tail,
    // and 1 runs from the earlier cursor to the later.
    return Holds(StartCodes(), code) ? code : kRangeHead;
}

int PrintRangeChoice::EndFor(int prtRange) const {
    int code = kRangeTail;
    switch (prtRange) {
    case 1: code = cursorAPos > cursorBPos ? kRangeCursorA : kRangeCursorB; break;
    case 2: code = kRangeCursorA; break;
    case 3: code = kRangeCursorB; break;
    default: break;
    }
    return Holds(EndCodes(), code) ? code : kRangeTail;
}

int PrintRangeChoice::EndAfterStartChanged(int start, int end) const {
    if (Rank(start) < Rank(end))
        return end;
    const std::vector<int> codes = EndCodes();
    // Otherwise the first offered code in the order Head, A, B, Tail that ranks after the start is
    // taken; Tail is the last resort.
    for (int code : {kRangeHead, kRangeCursorA, kRangeCursorB, kRangeTail})
        if (Holds(codes, code) && Rank(code) > Rank(start))
            return code;
    return kRangeTail;
}

int PrintRangeChoice::StartAfterEndChanged(int start, int end) const {
    if (Rank(start) < Rank(end))
        return start;
    const std::vector<int> codes = StartCodes();
    for (int code : {kRangeTail, kRangeCursorB, kRangeCursorA, kRangeHead})
        if (Holds(codes, code) && Rank(code) < Rank(end))
            return code;
    return kRangeHead;
}

int PrintRangeChoice::PrtRangeOf(int s, int e) {
    if (s == e)
        return 0;
    if (s == kRangeHead)
        return e == kRangeTail ? 0 : e == kRangeCursorA ? 2 : e == kRangeCursorB ? 3 : 5;
    if (s == kRangeCursorA)
        return e == kRangeCursorB ? 1 : e == kRangeTail ? 4 : 5;
    if (s == kRangeCursorB && e == kRangeCursorA)
        return 1;
    return 5;
}
