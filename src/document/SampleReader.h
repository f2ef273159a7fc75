#pragma once
// CSampleReader: turns (channel, sample index) into bytes of one mapped waveform file and
// reads the stored value in the family's byte order. The document builds one per record
// slot when it maps a file, from the header record's layout facts (positions, record
// sizes, zero offsets, storage kinds, inversion) copied into flat tables, so that a read is
// a few integer operations and one bounds test.
//
// Every reader is const and lock-free: the user-interface thread and the calculation and
// search workers call them at the same time while the document is open. A read never
// touches a byte outside the mapping; it answers 0 there, as it does without a mapping,
// without samples or for a channel that is not stored. Positions are 64-bit.
//
// When the file changes on disk the document withdraws the samples (a flag the reader
// watches, and the mapping's pages turn to zeros): GetData then answers null and
// GetFastLayout false, so that code reading runs of samples in place, which asks once per
// run, reads none; the per-sample readers read the zeros.
#include <atomic>
#include <cstdint>

#include "common/ByteOrder.h"
#include "header/WaveHeadRecords.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

// Where the values of one channel lie in the data, for code that reads runs of samples in
// place (the views' scans, the printed traces): the first byte of sample i is at
// offset + i x stride from GetData(); a pair's second member lies pairDistance bytes after
// its first. A logic spot names the word that holds the bit and the bit within that word as
// read in its byte order. The readers of CSampleReader read exactly these bytes.
struct SampleSpot {
    bool stored = false;
    std::int64_t offset = 0;
    std::int64_t stride = 0;
    std::int64_t pairDistance = 0;
    int group = 0;              // timebase group whose record size is the stride
    int width = 2;              // bytes of the value or logic word: 1, 2 or 4
    bool littleEndian = false;
    int bit = 0;                // logic: the bit in the word
    WORD rawBase = 0;           // subtracted from every 16-bit value (real-time and code 8)
    std::uint32_t mask = 0xFFFFFFFFu;  // bit field: (value & mask) >> shift
    int shift = 0;
};

class CSampleReader {
public:
    static constexpr int kAnalog = lm::header::kAnalogSlots;
    static constexpr int kLogic = lm::header::kLogicSlots;
    static constexpr int kPulse = lm::header::kPulseSlots;

    // How one value of a channel is stored: 16-bit count, 32-bit integer, IEEE single, or a
    // bit field cut from a shared 32-bit word (the GPS items of code 14).
    enum Kind : BYTE { kind16 = 1, kindInt32 = 3, kindFloat = 4, kindBitField = 6 };
    // The storage kind of analog channel `ch`, from the member each family keeps it in:
    // code 11 its data code (3 a 32-bit pair, 4 a calculation float) and input kind 6
    // (32-bit), codes 14 and 15 the stream kind of its data slot; kind16 for the rest.
    static Kind StorageKind(const CWaveHeadInfo& head, int ch);

    CSampleReader() = default;

    // Takes the layout of `head` over the mapped bytes [base, base + size); the samples
    // begin at dataOffset. `head` must stay unchanged while the reader is used. `withdrawn`,
    // when given, is the owner's flag of samples withdrawn; it must outlive the reader.
    void Attach(const CWaveHeadInfo& head, const BYTE* base, std::uint64_t size, std::uint64_t dataOffset,
                const std::atomic<bool>* withdrawn = nullptr);
    void Detach() { *this = CSampleReader(); }

    // Samples of one channel that the mapped bytes hold in full, by the file's layout
    // (for the record families: whole records behind the header, none when a record has
    // no bytes; code 9: the fewest over the groups its stored channels use). The header's
    // count is clamped to this when the file is opened.
    std::int64_t SamplesThatFit() const;
    void SetSampleCount(std::int64_t count) {
        m_count = count > 0 ? count : 0;
        m_fastSingle = m_fastEligible && m_count > 0;
    }
    std::int64_t GetSampleCount() const { return m_count; }

    std::uint32_t GetRecordSize(int group) const { return group >= 0 && group < 4 ? m_record[group] : 0; }
    // Null when there is no mapping or its samples were withdrawn.
    const BYTE* GetData() const { return IsWithdrawn() ? nullptr : m_data; }
    bool IsWithdrawn() const { return m_withdrawn && m_withdrawn->load(std::memory_order_relaxed); }
    std::uint64_t GetDataSize() const { return m_dataSize; }
    bool HasPairs() const { return m_paired; }

    // The stored 16-bit value (callers read it signed for codes 1, 2, 8, 10).
    inline WORD AnalogRaw(int ch, std::int64_t index, int word, bool keepZero, bool swapInverted) const;
    std::uint32_t Raw32(int ch, std::int64_t index, int word) const;
    double FloatRaw(int ch, std::int64_t index, int word) const;
    WORD PulseRaw(int ch, std::int64_t index) const;
    int LogicBit(int ch, int bit, std::int64_t index, int word) const;

    // Where the values the readers above read lie: AnalogRaw/Raw32/FloatRaw of analog
    // channel ch, PulseRaw of pulse channel ch, LogicBit of logic channel ch bit b (word 0).
    // Not stored (or outside the tables): stored false.
    SampleSpot AnalogSpot(int ch) const;
    SampleSpot PulseSpot(int ch) const;
    SampleSpot LogicSpot(int ch, int bit) const;

    BYTE GetKind(int ch) const { return ch >= 0 && ch < kAnalog ? m_ch[ch].kind : 0; }
    // The layout of the fast path (codes 1 and 10 with single values), for scans that read
    // runs of samples: sample i of channel ch is the big-endian word at GetData() +
    // i * stride + offset while that offset is below limit (0 past it). False when the
    // channel is not read that way.
    bool GetFastLayout(int ch, std::uint64_t& stride, std::uint64_t& offset, std::uint64_t& limit) const {
        if (!m_fastSingle || static_cast<unsigned>(ch) >= static_cast<unsigned>(kAnalog) || IsWithdrawn())
            return false;
        stride = m_record[0];
        offset = m_fastPos[ch];
        limit = m_fastLimit;
        return true;
    }

private:
    struct Channel {
        std::int64_t pos[2] = {-1, -1}; // bytes, or 16-bit words for codes 1, 2, 8, 10
        std::uint32_t mask = 0xFFFFFFFFu;
        BYTE shift = 0;
        BYTE group = 0;
        BYTE kind = 0;
        bool bitField = false; // Raw32 cuts the value by mask and shift
        bool inverted = false;
        WORD zero = 0;        // the channel's 16-bit raw base
    };
    struct Logic {
        std::int64_t pos[2] = {-1, -1};
        std::int32_t ordinal = 0; // place among the stored logic channels (code 1)
        BYTE group = 0;
        BYTE bitPos[4] = {};
    };

    // The n bytes at offset `off` of the data, or null when they are not all mapped.
    const BYTE* At(std::uint64_t off, std::uint64_t n) const {
        return off < m_dataSize && n <= m_dataSize - off ? m_data + off : nullptr;
    }
    // Offset of a value of record `index` in group g at byte position p; UINT64_MAX
    // (which At refuses) for a negative position or index.
    std::uint64_t RecordOffset(int g, std::int64_t index, std::int64_t p) const;
    WORD Word16(std::uint64_t off, bool littleEndian) const {
        const BYTE* q = At(off, 2);
        return q ? (littleEndian ? GetLE16(q) : GetBE16(q)) : 0;
    }
    WORD AnalogRawSlow(int ch, std::int64_t index, int word, bool keepZero) const;
    std::int64_t Code9SamplesThatFit() const;

    // Fast path of codes 1 and 10 with single values: byte position of each channel in the
    // record (past any record for a channel that is not stored) and the first offset at
    // which a 16-bit value no longer fits.
    bool m_fastEligible = false;
    bool m_fastSingle = false;
    std::uint64_t m_fastLimit = 0;
    std::uint64_t m_fastPos[kAnalog] = {};

    const BYTE* m_data = nullptr;
    const std::atomic<bool>* m_withdrawn = nullptr;
    std::uint64_t m_dataSize = 0;
    std::uint64_t m_dataOffset = 0;
    std::uint64_t m_mapSize = 0;
    std::int64_t m_count = 0;
    int m_code = 0;
    bool m_paired = false;
    bool m_realTime = false;
    std::uint32_t m_record[4] = {};
    std::uint64_t m_groupBase[4] = {}; // code 9: where each group's records begin in the data
    std::int64_t m_secondStart = 0; // code 9: first sample of the slower group
    std::int64_t m_secondRatio = 1;
    std::int32_t m_storedAnalog = 0;
    Channel m_ch[kAnalog];
    Logic m_logic[kLogic];
    std::int64_t m_pulsePos[kPulse] = {};
};

inline WORD CSampleReader::AnalogRaw(int ch, std::int64_t index, int word, bool keepZero,
                                     bool swapInverted) const {
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kAnalog) || index < 0)
        return 0;
    // Codes 1 and 10 with single values are the common case of large recordings: one
    // multiply, one bounds test and one load, so that the plotting loops inline it.
    if (m_fastSingle) {
        const std::uint64_t off = static_cast<std::uint64_t>(index) * m_record[0] + m_fastPos[ch];
        return off < m_fastLimit ? GetBE16(m_data + off) : 0;
    }
    if (m_count == 0)
        return 0;
    if (m_paired && swapInverted && m_ch[ch].inverted)
        word = word ? 0 : 1; // an inverted envelope's upper value is its stored lower one
    return AnalogRawSlow(ch, index, word, keepZero);
}
