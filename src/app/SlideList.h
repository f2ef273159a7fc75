#pragma once
// CSlideList: the waveform files of one folder in the order the slide function steps
// through them, with the position of the shown file and the page of the dialog bar's
// file menu. Plain data and algorithms (no windows): the slide commands of the
// application (SlideFunction.h) keep one and open the files it names. UI thread.
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/FolderListing.h"

enum SlideSortKind : int { kSlideSortNone = 0, kSlideSortName = 1, kSlideSortType = 2, kSlideSortDate = 3 };
enum SlideSortDir : int { kSlideAscending = 0, kSlideDescending = 1 };

class CSlideList {
public:
    // "MEM", "REC", "RMS", "POW", "XYC" and "WAV" in any case.
    static bool IsWaveFileExt(const CString& ext);
    // Names compared without regard to case; the two bytes of a double-byte character are
    // compared as they stand.
    static int CompareNoCaseMbcs(const CString& a, const CString& b);
    // The stable order of the slide list: kind 0 keeps the given order; kind 2 compares
    // extensions, 3 modification times (an entry without one is the oldest), any other
    // kind names. Each entry's time is the one read by the listing: O(n log n).
    static void SortEntries(std::vector<FolderEntry>& entries, int kind, int dir);
    // The per-page count of the dialog bar menu: 1..100, 0 counting as 1 and a negative
    // value as 100.
    static int MenuPageSize(int slideMenuNum);

    // Lists the waveform files of `folder` (a trailing '/' removed; "" is "/") in the
    // folder's order, by name without regard to case, and sorts them. False, with nothing changed, when the folder does not exist or cannot be
    // listed. The index becomes 0 and the menu page -1.
    bool Scan(const CString& folder, int kind, int dir);
    void Clear();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CString& GetFolder() const { return m_folder; }
    // The name at `index`, or folder + "/" + name; "" outside the list.
    CString GetName(int index, bool withFolder) const;
    // Index of `name` (byte comparison), or -1.
    int Find(const CString& name) const;

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // The index that a step leads to, clamped to the list; -1 when it is the current one
    // or the list is empty (nothing to open).
    int StepTarget(int step, bool absolute) const;

    // Advances the menu page (wrapping to the first after the last) and gives the indices
    // [first, end) that it shows.
    void NextMenuPage(int slideMenuNum, int& first, int& end);
    int GetMenuPage() const { return m_menuPage; }
    void SetMenuPage(int page) { m_menuPage = page; }

private:
    std::vector<FolderEntry> m_entries;
    CString m_folder;
    int m_index = 0;
    int m_menuPage = -1;
};
