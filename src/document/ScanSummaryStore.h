#pragma once
// The summaries that the views make of a recording's samples while they read them for a
// picture (per channel, the extremes of each block of samples as the view's scan reads
// them), kept so that later pictures of the same recording read the summary instead of the
// samples. The document owns the store and empties it whenever a mapping goes, so a summary
// never outlives the bytes it describes; nothing is written to disk.
//
// The store does not know what a summary holds: a view keys its summaries by everything
// its scan reads through (its own key) and hands them over as entries. Together they stay
// within a budget of the mapped bytes / 1024: an entry that would pass it is refused, and
// the view then reads the samples as before. User-interface thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>

class CScanSummaryStore {
public:
    class Entry {
    public:
        virtual ~Entry() = default;
    };
    using Key = std::array<std::uint64_t, 16>;

    // Bytes the entries may hold together; a lower budget than what they hold empties it.
    void SetBudget(std::uint64_t bytes);
    std::uint64_t GetBudget() const { return m_budget; }
    std::uint64_t GetUsedBytes() const { return m_used; }

    Entry* Find(const Key& key) const;
    // Keeps `entry` under `key` when `bytes` more fit the budget and answers it; otherwise
    // null (the entry is dropped). A key already held answers the entry it holds.
    Entry* Add(const Key& key, std::unique_ptr<Entry> entry, std::uint64_t bytes);
    void Clear();
    bool IsEmpty() const { return m_entries.empty(); }

private:
    struct Held {
        std::unique_ptr<Entry> entry;
        std::uint64_t bytes = 0;
    };
    std::map<Key, Held> m_entries;
    std::uint64_t m_budget = 0;
    std::uint64_t m_used = 0;
};
