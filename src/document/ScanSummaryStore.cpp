/*
 * Add and Clear keep m_used equal to the sum of the held entries' bytes, and the store owns every
 * entry it holds.
 */
#include "document/ScanSummaryStore.h"

void CScanSummaryStore::SetBudget(std::uint64_t bytes) {
    m_budget = bytes;
    if (m_used > m_budget) Clear();
}

CScanSummaryStore::Entry* CScanSummaryStore::Find(const Key& key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.entry.get();
}

CScanSummaryStore::Entry* CScanSummaryStore::Add(const Key& key, std::unique_ptr<Entry> entry,
                                                 std::uint64_t bytes) {
    if (Entry* held = Find(key)) return held;
    // The check is written as a subtraction so the sum cannot overflow: budget 100, used 60, bytes
    // 50 gives 60 > 50, so the entry is refused.
    if (!entry || bytes > m_budget || m_used > m_budget - bytes) return nullptr;
    Entry* e = entry.get();
    m_entries.emplace(key, Held{std::move(entry), bytes});
    m_used += bytes;
    return e;
}

void CScanSummaryStore::Clear() {
    m_entries.clear();
    m_used = 0;
}
