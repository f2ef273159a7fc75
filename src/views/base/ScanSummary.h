#pragma once
// The block summary of one channel's scan: the extremes of every block of samples, as the
// channel's own scan finds them, made while a picture reads the samples anyway and then
// read in place of the samples for every block that a later column covers whole. A column
// reads its samples only at its ends (up to the first and from the last block boundary),
// and whole runs of ten blocks through a coarser level, so a zoomed-out picture costs the
// columns, not the samples.
//
// Exactness: a scan's extreme of a run is the extreme of its parts' extremes (the maximum
// and minimum of values, compared as the scan compares them; the OR and AND of logic
// words), so a column gives the very values its scan gives, whatever the layout, the
// sample type or the value mapping that follows. A block is summarised by the same scan
// the column would run over it.
//
// Size: a 4-byte entry per 2,500 samples (8-byte entries per 5,000 or 10,000), and a tenth
// of that again for the coarser levels: below 1/1024 of the bytes of the samples. The
// summaries live in the document's CScanSummaryStore, which refuses one past its budget;
// the column scan then reads the samples as before. User-interface thread only.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "document/ScanSummaryStore.h"
#include "views/base/WaveScans.h"

namespace lm::wave {

template <typename R> class CBlockSummary : public CScanSummaryStore::Entry {
public:
    static constexpr std::int64_t kFan = 10;  // blocks of one level per block of the next

    // Blocks of `block` samples over samples 0 .. capacity - 1 (a partial last block is never
    // summarised).
    CBlockSummary(std::int64_t capacity, std::int64_t block) : m_capacity(capacity) {
        for (std::int64_t size = block; size > 0 && capacity / size >= 1; size *= kFan) {
            Level l;
            l.size = size;
            const auto blocks = static_cast<std::size_t>(capacity / size);
            // Zero pages from the system, touched only where a picture stores a block: a
            // summary of a long recording costs the memory of what has been drawn.
            l.value.reset(static_cast<R*>(std::calloc(blocks, sizeof(R))));
            if (!l.value) throw std::bad_alloc();
            l.valid.assign(blocks, false);
            if (!m_levels.empty()) l.children.assign(blocks, 0);
            m_levels.push_back(std::move(l));
            if (size > capacity / kFan) break;
        }
    }
    // What such a summary holds, for the store's budget.
    static std::uint64_t BytesFor(std::int64_t capacity, std::int64_t block) {
        std::uint64_t bytes = sizeof(CBlockSummary);
        for (std::int64_t size = block; size > 0 && capacity / size >= 1; size *= kFan) {
            const auto blocks = static_cast<std::uint64_t>(capacity / size);
            bytes += blocks * sizeof(R) + blocks / 8 + 1 + (size == block ? 0 : blocks);
            if (size > capacity / kFan) break;
        }
        return bytes;
    }

    // The extremes of samples first .. first + count - 1 (count >= 1), starting from
    // `empty`: `scan(from, n)` reads n samples, `combine(r, part)` folds a part into r.
    template <typename Scan, typename Combine>
    R Run(std::int64_t first, std::int64_t count, const R& empty, const Scan& scan, const Combine& combine) {
        R r = empty;
        if (m_levels.empty() || first < 0) {
            combine(r, scan(first, count));
            return r;
        }
        const std::int64_t block = m_levels[0].size;
        const std::int64_t end = first + count;
        const std::int64_t head = (first + block - 1) / block * block;
        if (head + block > end || head + block > m_capacity) {
            combine(r, scan(first, count));
            return r;
        }
        if (head > first) combine(r, scan(first, head - first));
        std::int64_t s = head;
        while (s + block <= end && s + block <= m_capacity) {
            bool done = false;
            for (std::size_t k = m_levels.size() - 1; k >= 1 && !done; --k) {
                const Level& l = m_levels[k];
                const std::int64_t i = s / l.size;
                if (s % l.size == 0 && s + l.size <= end && i < static_cast<std::int64_t>(l.valid.size()) &&
                    l.valid[static_cast<std::size_t>(i)]) {
                    combine(r, l.value[static_cast<std::size_t>(i)]);
                    s += l.size;
                    done = true;
                }
            }
            if (done) continue;
            const auto i = static_cast<std::size_t>(s / block);
            if (!m_levels[0].valid[i]) {
                m_levels[0].value[i] = scan(s, block);
                MarkValid(0, i, empty, combine);
            }
            combine(r, m_levels[0].value[i]);
            s += block;
        }
        if (s < end) combine(r, scan(s, end - s));
        return r;
    }

    // Makes every block that lies whole inside samples from .. to - 1 (and below the
    // capacity), as Run would when a column covers it.
    template <typename Scan, typename Combine>
    void Fill(std::int64_t from, std::int64_t to, const R& empty, const Scan& scan, const Combine& combine) {
        if (m_levels.empty() || from < 0) return;
        const std::int64_t block = m_levels[0].size;
        for (std::int64_t b = (from + block - 1) / block * block; b + block <= std::min(to, m_capacity); b += block) {
            const auto i = static_cast<std::size_t>(b / block);
            if (m_levels[0].valid[i]) continue;
            m_levels[0].value[i] = scan(b, block);
            MarkValid(0, i, empty, combine);
        }
    }

    // Stores blocks b, b + size, .. (n of them) that are not made yet, value(j) giving block
    // j's extremes as a scan of the caller's finds them (the values the block's own scan
    // gives).
    template <typename Value, typename Combine>
    void PutRun(std::int64_t b, std::int64_t n, const Value& value, const R& empty, const Combine& combine) {
        if (m_levels.empty() || b < 0 || n < 1 || b % m_levels[0].size != 0) return;
        Level& l = m_levels[0];
        const auto i0 = static_cast<std::size_t>(b / l.size);
        const std::size_t end = std::min(l.valid.size(), i0 + static_cast<std::size_t>(n));
        for (std::size_t i = i0; i < end; ++i) {
            if (l.valid[i]) continue;
            l.value[i] = value(static_cast<std::int64_t>(i - i0));
            MarkValid(0, i, empty, combine);
        }
    }
    std::int64_t BlockSize() const { return m_levels.empty() ? 0 : m_levels[0].size; }

    // The first sample of the first block lying whole inside samples from .. to - 1 that
    // is not made yet (the coarser levels answer for their blocks); `to` when there is none.
    std::int64_t FirstMissing(std::int64_t from, std::int64_t to) const {
        if (m_levels.empty() || from < 0) return to;
        const std::int64_t block = m_levels[0].size;
        std::int64_t b = (from + block - 1) / block * block;
        while (b + block <= std::min(to, m_capacity)) {
            std::int64_t step = 0;
            for (std::size_t k = m_levels.size(); k-- > 0 && step == 0;) {
                const Level& l = m_levels[k];
                const auto i = static_cast<std::size_t>(b / l.size);
                if (b % l.size == 0 && b + l.size <= to && i < l.valid.size() && l.valid[i]) step = l.size;
            }
            if (step == 0) return b;
            b += step;
        }
        return to;
    }

private:
    static_assert(std::is_trivially_copyable_v<R> && std::is_aggregate_v<R>, "held in zeroed memory");
    struct Free {
        void operator()(R* p) const { std::free(p); }
    };
    struct Level {
        std::int64_t size = 0;
        std::unique_ptr<R[], Free> value;
        std::vector<bool> valid;
        std::vector<std::uint8_t> children;  // valid blocks of the level below
    };

    // A block became valid: its parent is made once all its children are.
    template <typename Combine> void MarkValid(std::size_t level, std::size_t i, const R& empty, const Combine& combine) {
        m_levels[level].valid[i] = true;
        if (level + 1 >= m_levels.size()) return;
        Level& up = m_levels[level + 1];
        const std::size_t p = i / kFan;
        if (p >= up.valid.size() || ++up.children[p] < kFan) return;
        R r = empty;
        for (std::size_t c = p * kFan; c < (p + 1) * kFan; ++c) combine(r, m_levels[level].value[c]);
        up.value[p] = r;
        MarkValid(level + 1, p, empty, combine);
    }

    std::vector<Level> m_levels;
    std::int64_t m_capacity = 0;
};

// The summary under `key`, found in the store or added to it for samples 0 .. capacity - 1;
// null without a store, for fewer samples than two blocks, or when the store is full.
template <typename R>
CBlockSummary<R>* FindOrAddSummary(CScanSummaryStore* store, const CScanSummaryStore::Key& key,
                                   std::int64_t capacity, std::int64_t block) {
    if (!store || capacity < 2 * block) return nullptr;
    if (auto* held = store->Find(key)) return dynamic_cast<CBlockSummary<R>*>(held);
    const std::uint64_t bytes = CBlockSummary<R>::BytesFor(capacity, block);
    if (bytes > store->GetBudget()) return nullptr;  // checked before the arrays are made
    auto made = std::make_unique<CBlockSummary<R>>(capacity, block);
    return dynamic_cast<CBlockSummary<R>*>(store->Add(key, std::move(made), bytes));
}

// A channel's min/max scan that reads whole blocks from its summary (when the store holds
// or takes one) and the samples only at a column's ends. Same contract as the ScanFn.
template <typename V> class CColumnScan {
public:
    CColumnScan(ScanFn<V> scan, const ScanArgs& a, std::int64_t count, CScanSummaryStore* store)
        : m_scan(scan), m_args(a) {
        if (!scan) return;
        CScanSummaryStore::Key key{};
        key[0] = 1;  // an analog or pulse scan
        key[1] = reinterpret_cast<std::uintptr_t>(scan);
        key[2] = reinterpret_cast<std::uintptr_t>(a.base);
        key[3] = static_cast<std::uint64_t>(a.stride);
        key[4] = static_cast<std::uint64_t>(a.pairDistance);
        key[5] = a.rawOffset;
        key[6] = a.mask;
        key[7] = static_cast<std::uint64_t>(a.shift);
        m_summary = FindOrAddSummary<Extremes>(store, key, count, sizeof(V) == 2 ? 2500 : 5000);
    }
    void operator()(std::int64_t first, std::int64_t count, V* max, V* min) const {
        if (!m_summary || count < kMinRun) return m_scan(m_args, first, count, max, min);
        const Extremes r = m_summary->Run(first, count, Empty(), BlockScan(), Combine);
        *max = r.max;
        *min = r.min;
    }
    // Makes the blocks lying whole inside samples from .. to - 1 that a column of at least
    // kMinRun samples over them would make.
    void Fill(std::int64_t from, std::int64_t to) const {
        if (m_summary) m_summary->Fill(from, to, Empty(), BlockScan(), Combine);
    }
    std::int64_t FirstMissing(std::int64_t from, std::int64_t to) const {
        return m_summary ? m_summary->FirstMissing(from, to) : to;
    }
    // Block-wise access for a scan of whole rows that finds several channels' extremes at
    // once: the summary's blocks of Block() samples; PutRun stores n blocks from b that are
    // not made yet, value(j, &max, &min) giving block j's extremes (found as the channel's
    // own scan finds them).
    std::int64_t Block() const { return m_summary ? m_summary->BlockSize() : 0; }
    template <typename Value> void PutRun(std::int64_t b, std::int64_t n, const Value& value) const {
        if (!m_summary) return;
        m_summary->PutRun(
            b, n,
            [&](std::int64_t j) {
                Extremes e;
                value(j, &e.max, &e.min);
                return e;
            },
            Empty(), Combine);
    }
    bool HasSummary() const { return m_summary != nullptr; }
    // Runs shorter than this read the samples.
    static constexpr std::int64_t kMinRun = 2500;

private:
    struct Extremes {
        V max{}, min{};
    };
    Extremes Empty() const {
        Extremes e;
        m_scan(m_args, 0, 0, &e.max, &e.min);  // the scan's own empty result
        return e;
    }
    auto BlockScan() const {
        return [this](std::int64_t f, std::int64_t n) {
            Extremes e;
            m_scan(m_args, f, n, &e.max, &e.min);
            return e;
        };
    }
    // As every scan compares: a later equal value never replaces the held one.
    static void Combine(Extremes& r, const Extremes& part) {
        if (part.max > r.max) r.max = part.max;
        if (part.min < r.min) r.min = part.min;
    }

    ScanFn<V> m_scan;
    ScanArgs m_args;
    CBlockSummary<Extremes>* m_summary = nullptr;
};

}  // namespace lm::wave
