#pragma once
// ILoggingReference: what a logging view reads of and does to the time-axis view it
// follows (its data range, cursors, section, search hits and search mark; moving cursors,
// setting the section and jumping). The time-axis view implements it next to its view
// class, and the logging view finds it among the document's views by this interface;
// tests fake it. All positions are sample indexes of the file.
#include <cstdint>

class ILoggingReference {
public:
    virtual ~ILoggingReference() = default;
    // First and last sample on the reference view's time axis (inclusive).
    virtual std::int64_t GetDataFirstSample() const = 0;
    virtual std::int64_t GetDataLastSample() const = 0;
    virtual std::int64_t GetSectionStart() const = 0;
    virtual std::int64_t GetSectionEnd() const = 0;
    // which: 0 cursor A, 1 cursor B.
    virtual bool IsTimeCursorShown(int which) const = 0;
    virtual std::int64_t GetTimeCursor(int which) const = 0;
    virtual bool IsSearchMarkShown() const = 0;
    virtual std::int64_t GetSearchMark() const = 0;
    // The hits of the search history, oldest first (at most 1000).
    virtual int GetSearchHitCount() const = 0;
    virtual std::int64_t GetSearchHistory(int i) const = 0;

    // The view's own operations the logging view calls (ShowTimeCursor, SetTimeCursor,
    // SetSectionRange and JumpTo of the time-axis view); each redraws the view.
    virtual void ShowTimeCursor(int which, bool show) { (void)which, (void)show; }
    virtual void SetTimeCursor(int which, std::int64_t position) { (void)which, (void)position; }
    virtual void SetSectionRange(std::int64_t start, std::int64_t end) { (void)start, (void)end; }
    // markMode 0 only scrolls, 1 makes the sample the search mark, 2 the second mark.
    virtual void JumpTo(std::int64_t sample, int markMode) { (void)sample, (void)markMode; }
};
