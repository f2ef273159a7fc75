#pragma once
// ILoggingReference: what a logging view reads of the time-axis view it follows (its data
// range, cursors, section, search hits and search mark). The time-axis view implements it;
// the tests fake it. All positions are sample indexes of the file.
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
};
