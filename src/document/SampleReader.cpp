#include "document/SampleReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"

namespace {
constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();

// Bytes of one code-14 data slot by its kind (16-bit inputs, logic and pulses; 32-bit
// calculation, float and GPS values).
int Code14SlotWidth(int kind) {
    switch (kind) {
    case 1: case 3: case 4: case 5: return 2;
    default: return 4;
    }
}
int Code15SlotWidth(int kind) { return (kind == 1 || kind == 3) ? 2 : 4; }

// The record size of codes 14 and 15: the end of the furthest data slot (the slots
// describe the whole record; an envelope keeps its second value right after the first).
std::uint32_t SlotRecordSize(const CWaveHeadInfo& h) {
    std::int64_t end = 0;
    if (h.m_nDataFormat == 14) {
        for (int s = 0; s < 120; ++s) {
            int kind = 0, unit = 0, ch = 0, word = 0;
            if (h.GetDataSlot(s, kind, unit, ch, word) && word >= 0)
                end = std::max<std::int64_t>(end, 2 * static_cast<std::int64_t>(word) + Code14SlotWidth(kind));
        }
    } else {
        const int pairs = h.m_nFunction == 0 ? 1 : 2;
        for (int s = 0; s < 160; ++s) {
            int kind = 0, unit = 0, ch = 0, pos = 0;
            if (h.GetDataSlotInfo(s, kind, unit, ch, pos) && pos >= 0)
                end = std::max<std::int64_t>(end, pos + static_cast<std::int64_t>(pairs) * Code15SlotWidth(kind));
        }
    }
    return static_cast<std::uint32_t>(std::min<std::int64_t>(end, 0xFFFFFFFF));
}

// Code 9: the bytes per record of each of the four groups, from the sub-section heads
// of the data chunk (16-bit count at byte 48), walked inside the mapping only.
void Code9RecordSizes(const CWaveHeadInfo& h, const BYTE* base, std::uint64_t size, std::uint32_t out[4]) {
    const std::int64_t chunk = h.m_nLwbbDataPos;
    for (int k = 0; k < 4; ++k) {
        out[k] = 0;
        if (chunk <= 0)
            continue;
        std::uint64_t sub = static_cast<std::uint64_t>(chunk) + 32;
        for (int n = 0; n < 5; ++n) {
            if (sub > size || size - sub < 64)
                break;
            const BYTE* sh = base + sub;
            const std::uint32_t len = GetLE32(sh + 12);
            if (sh[8] == (k & 1) && sh[9] == (k >= 2 ? 'b' : 0)) {
                out[k] = GetLE16(sh + 48);
                break;
            }
            if (len == 0)
                break;
            sub += len;
        }
    }
}
} // namespace

CSampleReader::Kind CSampleReader::StorageKind(const CWaveHeadInfo& h, int ch) {
    if (ch < 0 || ch >= kAnalog)
        return kind16;
    switch (h.m_nDataFormat) {
    case 11:
        if (h.m_nChDataCode[ch] == 4)
            return kindFloat;
        return (h.m_nChDataCode[ch] == 3 || h.m_AnalogCh[ch].m_nChType == 6) ? kindInt32 : kind16;
    case 14: case 15:
        switch (h.m_AnalogExtra[ch].m_nStreamKind) {
        case 3: return kindInt32;
        case 4: return kindFloat;
        case 6: return h.m_nDataFormat == 14 ? kindBitField : kind16;
        default: return kind16;
        }
    default:
        return kind16;
    }
}

void CSampleReader::Attach(const CWaveHeadInfo& h, const BYTE* base, std::uint64_t size,
                           std::uint64_t dataOffset, const std::atomic<bool>* withdrawn) {
    *this = CSampleReader();
    if (!base)
        return;
    m_withdrawn = withdrawn;
    m_mapSize = size;
    m_dataOffset = dataOffset;
    if (dataOffset <= size) {
        m_data = base + dataOffset;
        m_dataSize = size - dataOffset;
    }
    m_code = h.m_nDataFormat;
    m_paired = h.m_bEnvelope != 0;
    m_realTime = h.m_bRealMem != 0 && (m_code == 1 || m_code == 10);
    m_count = h.m_nSampleCount > 0 ? h.m_nSampleCount : 0;
    m_storedAnalog = static_cast<std::int32_t>(h.m_nStoredAnalog);

    switch (m_code) {
    case 9:
        // Bytes per sample of each group as its layout descriptor states them; a group
        // without one takes the size from its data sub-section's head.
        Code9RecordSizes(h, base, size, m_record);
        for (int g = 0; g < 4; ++g)
            if (h.m_nLwbbAxisValueA[g] != 0)
                m_record[g] = h.m_nLwbbAxisValueA[g];
        // Each group's records begin where its data sub-section's do (the positions of its
        // channels count from the first group's data).
        for (int g = 0; g < 4; ++g) {
            const std::int64_t first = h.m_nLwbbAxisDataPos[0] > 0 ? h.m_nLwbbAxisDataPos[0] : 0;
            const std::int64_t at = h.m_nLwbbAxisDataPos[g];
            m_groupBase[g] = at > first ? static_cast<std::uint64_t>(at - first) : 0;
        }
        m_secondStart = h.m_nSectionSampleCount;
        m_secondRatio = h.m_nRecordTimeRatio > 0 ? h.m_nRecordTimeRatio : 1;
        break;
    case 14: case 15: {
        // The data slots describe the record; a header without them keeps its stored size.
        const std::uint32_t size = SlotRecordSize(h);
        m_record[0] = m_record[1] = m_record[2] = m_record[3] = size ? size : h.m_nSampleRecordSize;
        break;
    }
    case 11: case 13:
        // One record per sample (both frames of an envelope); code 11 keeps its calculation
        // channels in records of their own behind all main records (group 1 here).
        m_record[0] = m_record[2] = m_record[3] = h.m_nSampleRecordSize;
        m_record[1] = m_code == 11 ? h.m_nCalcFrameBytes[0] : h.m_nSampleRecordSize;
        break;
    default:
        m_record[0] = m_record[2] = h.m_nSampleRecordSize;
        m_record[1] = m_record[3] = h.m_nSampleRecordSize2 ? h.m_nSampleRecordSize2 : h.m_nSampleRecordSize;
        break;
    }

    for (int ch = 0; ch < kAnalog; ++ch) {
        Channel& c = m_ch[ch];
        const AnalogChannelRecord& r = h.m_AnalogCh[ch];
        switch (m_code) {
        case 1: case 10:
            // Word positions; the pair's second word is addressed by `word`.
            c.pos[0] = c.pos[1] = h.GetChannelDataPos(0, ch, 0);
            break;
        case 2: case 8:
            // These position tables start at 0, not -1: only a stored channel has a run.
            c.pos[0] = c.pos[1] =
                (h.IsChannelUsed(ch) || r.m_bStored) ? h.GetChannelDataPos(0, ch, 0) : -1;
            break;
        default:
            c.pos[0] = h.GetChannelDataPos(0, ch, 0);
            c.pos[1] = h.GetChannelDataPos(0, ch, 1);
            break;
        }
        c.kind = StorageKind(h, ch);
        if (m_code == 9)
            c.group = static_cast<BYTE>(h.m_nLwbbChAxis[ch] & 3);
        else if (m_code == 11)
            c.group = c.kind == kindFloat ? 1 : 0;
        c.inverted = r.m_bInverted != 0;
        // The record keeps one 16-bit raw base per channel; the chunked family's parser
        // stores it as its base code, the others beside the channel record.
        c.zero = m_code == 9 ? r.m_nLwbbBaseCode : static_cast<WORD>(h.m_AnalogExtra[ch].m_nChannelU16);
        // Only the packed GPS items carry a mask (code 15 leaves its masks at 0).
        c.bitField = m_code == 14 && (r.m_nChType == 7 || c.kind == kindBitField);
        c.mask = static_cast<std::uint32_t>(r.m_nGpsMask);
        c.shift = static_cast<BYTE>(std::min<DWORD>(r.m_nGpsShift, 31));
    }
    m_fastEligible = (m_code == 1 || m_code == 10) && !m_paired && !m_realTime;
    m_fastSingle = m_fastEligible && m_count > 0;
    m_fastLimit = m_dataSize >= 2 ? m_dataSize - 1 : 0;
    for (int ch = 0; ch < kAnalog; ++ch) {
        const std::int64_t p = m_ch[ch].pos[0];
        // A channel that is not stored gets a position that no offset reaches.
        m_fastPos[ch] = (p >= 0 && static_cast<std::uint64_t>(p) < m_dataSize)
                            ? 2 * static_cast<std::uint64_t>(p)
                            : std::numeric_limits<std::uint64_t>::max() / 2;
    }
    for (int l = 0; l < kLogic; ++l) {
        Logic& g = m_logic[l];
        g.pos[0] = h.GetDataPosEntry(kDataPosLogicBase + l);
        g.pos[1] = h.GetDataPosEntry2(kDataPosLogicBase + l);
        if (m_code == 2 || m_code == 8)
            g.pos[0] = g.pos[1] = (h.IsLogicChannelUsed(l, true) || h.m_LogicCh[l].m_bStored)
                                      ? h.GetChannelDataPos(0, 288 + l, 0)
                                      : -1;
        g.ordinal = static_cast<std::int32_t>(h.m_nLogicOrder[l]);
        g.group = m_code == 9 ? static_cast<BYTE>(h.m_nLwbbLogicAxis[l] & 3) : 0;
        for (int b = 0; b < 4; ++b)
            g.bitPos[b] = static_cast<BYTE>(h.GetLogicBitPos(0, l, b) & 15);
    }
    for (int p = 0; p < kPulse; ++p)
        m_pulsePos[p] = h.m_PulseCh[p].m_bStored ? h.GetDataPosEntry(kDataPosPulseBase + p) : -1;
}

SampleSpot CSampleReader::AnalogSpot(int ch) const {
    SampleSpot s;
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kAnalog))
        return s;
    const Channel& c = m_ch[ch];
    switch (m_code) {
    case 1: case 10:
        s.offset = 2 * c.pos[0];
        s.stride = m_record[0];
        s.pairDistance = 2;
        if (m_realTime && !m_paired)
            s.rawBase = c.zero, s.mask = 0x0FFF;
        break;
    case 2: case 8:
        s.offset = 2 * c.pos[0];
        s.stride = m_paired ? 4 : 2;
        s.pairDistance = 2;
        if (m_code == 8)
            s.rawBase = c.zero;
        break;
    case 9: case 11: case 13: case 14: case 15:
        s.offset = c.pos[0];
        s.pairDistance = c.pos[1] - c.pos[0];
        s.group = c.group;
        s.stride = m_record[c.group & 3];
        s.littleEndian = m_code == 9;
        s.width = c.kind == kindFloat || ((c.kind == kindInt32 || c.kind == kindBitField) && m_code != 11) ? 4 : 2;
        if (c.bitField)
            s.mask = c.mask, s.shift = c.shift;
        break;
    default:
        return s;
    }
    s.stored = c.pos[0] >= 0;
    return s;
}

SampleSpot CSampleReader::PulseSpot(int ch) const {
    SampleSpot s;
    if (m_code != 14 || static_cast<unsigned>(ch) >= static_cast<unsigned>(kPulse))
        return s;
    s.offset = m_pulsePos[ch];
    s.stride = m_record[0];
    s.stored = s.offset >= 0;
    return s;
}

SampleSpot CSampleReader::LogicSpot(int ch, int bit) const {
    SampleSpot s;
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kLogic) || static_cast<unsigned>(bit) > 3)
        return s;
    const Logic& l = m_logic[ch];
    switch (m_code) {
    case 1: case 10:
        s.stride = m_record[0];
        if (m_realTime) {
            s.offset = 2 * l.pos[0];
            s.bit = 15 - bit;
            break;
        }
        // Nibbles packed two to a byte behind the analog values (one a byte with pairs:
        // the first value high, the second low).
        s.width = 1;
        s.offset = static_cast<std::int64_t>(m_storedAnalog) * (m_paired ? 4 : 2) +
                   (m_paired ? l.ordinal : l.ordinal / 2);
        s.bit = (m_paired || l.ordinal % 2 == 0) ? 7 - bit : 3 - bit;
        s.stored = l.pos[0] >= 0;
        return s;
    case 2: case 8:
        s.offset = 2 * l.pos[0];
        s.stride = m_paired ? 4 : 2;
        s.pairDistance = 2;
        s.bit = l.bitPos[bit];
        break;
    case 9: case 11: case 13: case 14: case 15:
        s.offset = l.pos[0];
        s.pairDistance = l.pos[1] - l.pos[0];
        s.group = l.group;
        s.stride = m_record[l.group & 3];
        s.littleEndian = true;
        s.bit = l.bitPos[bit];
        break;
    default:
        return s;
    }
    s.stored = l.pos[0] >= 0;
    return s;
}

std::int64_t CSampleReader::SamplesThatFit() const {
    if (!m_data)
        return 0;
    const std::uint64_t avail = m_dataSize;
    switch (m_code) {
    case 2: case 8: {
        // Channel-major: each stored channel's run must fit behind its start.
        std::int64_t fit = std::numeric_limits<std::int64_t>::max();
        const std::uint64_t per = m_paired ? 4 : 2;
        bool any = false;
        auto run = [&](std::int64_t pos) {
            if (pos < 0)
                return;
            any = true;
            const std::uint64_t start = 2 * static_cast<std::uint64_t>(pos);
            fit = std::min<std::int64_t>(fit, start >= avail ? 0 : static_cast<std::int64_t>((avail - start) / per));
        };
        for (const Channel& c : m_ch)
            run(c.pos[0]);
        for (const Logic& l : m_logic)
            run(l.pos[0]);
        return any ? fit : static_cast<std::int64_t>(avail / per);
    }
    case 9:
        return Code9SamplesThatFit();
    case 1: case 10: case 11: case 13: case 14: case 15: {
        // A record of no bytes holds no value: the header's count, whatever it says, has
        // nothing behind it (and would make a conversion write rows of zeros without end).
        const std::uint32_t r = m_record[0];
        return r == 0 ? 0 : static_cast<std::int64_t>(avail / r);
    }
    default:
        return m_count; // the readers read nothing of these families
    }
}

std::int64_t CSampleReader::Code9SamplesThatFit() const {
    // Only the groups that hold a stored channel count; a group whose record has no bytes
    // holds no value at all.
    bool used[4] = {};
    for (const Channel& c : m_ch)
        if (c.pos[0] >= 0 || c.pos[1] >= 0)
            used[c.group & 3] = true;
    for (const Logic& l : m_logic)
        if (l.pos[0] >= 0 || l.pos[1] >= 0)
            used[l.group & 3] = true;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t fit = kMax;
    for (int g = 0; g < 4; ++g) {
        if (!used[g] || m_record[g] == 0)
            continue;
        const std::uint64_t base = m_groupBase[g];
        const std::int64_t rows =
            base >= m_dataSize ? 0 : static_cast<std::int64_t>((m_dataSize - base) / m_record[g]);
        std::int64_t samples = rows;
        if (g & 1) {
            // The slower group's row r holds the samples from start + r x ratio on.
            const std::int64_t start = m_secondStart > 0 ? m_secondStart : 0;
            samples = rows > (kMax - start) / m_secondRatio ? kMax : start + rows * m_secondRatio;
        }
        fit = std::min(fit, samples);
    }
    return fit == kMax ? 0 : fit;
}

std::uint64_t CSampleReader::RecordOffset(int g, std::int64_t index, std::int64_t p) const {
    if (p < 0 || index < 0 || static_cast<std::uint64_t>(p) >= m_dataSize)
        return kNowhere;
    return static_cast<std::uint64_t>(index) * m_record[g & 3] + static_cast<std::uint64_t>(p);
}

WORD CSampleReader::AnalogRawSlow(int ch, std::int64_t index, int word, bool keepZero) const {
    const Channel& c = m_ch[ch];
    const int w = word ? 1 : 0;
    switch (m_code) {
    case 1: case 10: {
        const std::int64_t p = c.pos[0];
        if (p < 0 || static_cast<std::uint64_t>(p) >= m_dataSize)
            return 0;
        const std::uint64_t rec = static_cast<std::uint64_t>(index) * m_record[0];
        // Pairs are read whole in a real-time file too: only a single value is cut to 12
        // bits.
        if (m_paired)
            return Word16(rec + 2 * static_cast<std::uint64_t>(p) + 2 * w, false);
        const BYTE* q = At(rec + 2 * static_cast<std::uint64_t>(p), 2);
        if (!q)
            return 0;
        return m_realTime ? static_cast<WORD>((GetBE16(q) & 0x0FFF) - c.zero) : GetBE16(q);
    }
    case 2: case 8: {
        const std::int64_t p = c.pos[0];
        if (p < 0 || static_cast<std::uint64_t>(p) >= m_dataSize)
            return 0;
        const std::uint64_t i = static_cast<std::uint64_t>(index);
        const std::uint64_t k = m_paired ? 2 * i + w : i;
        const BYTE* q = At(2 * static_cast<std::uint64_t>(p) + 2 * k, 2);
        if (!q)
            return 0;
        return m_code == 8 ? static_cast<WORD>(GetBE16(q) - c.zero) : GetBE16(q);
    }
    case 9: {
        const int g = c.group;
        std::int64_t row = index;
        if (g & 1) {
            row = index - m_secondStart;
            if (row < 0)
                return 0;
            row /= m_secondRatio;
        }
        const BYTE* q = At(RecordOffset(g, row, c.pos[w]), 2);
        if (!q)
            return 0;
        return keepZero ? GetLE16(q) : static_cast<WORD>(GetLE16(q) - c.zero);
    }
    case 11: case 13: case 14: case 15: {
        const BYTE* q = At(RecordOffset(c.group, index, c.pos[w]), 2);
        if (!q)
            return 0;
        return keepZero ? GetBE16(q) : static_cast<WORD>(GetBE16(q) - c.zero);
    }
    default:
        return 0;
    }
}

std::uint32_t CSampleReader::Raw32(int ch, std::int64_t index, int word) const {
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kAnalog) || m_count == 0 || index < 0)
        return 0;
    const Channel& c = m_ch[ch];
    const std::int64_t p = c.pos[word ? 1 : 0];
    switch (m_code) {
    case 14: case 15: {
        const BYTE* q = At(RecordOffset(c.group, index, p), 4);
        if (!q)
            return 0;
        const std::uint32_t v = GetBEUInt32(q);
        if (c.bitField)
            return (v & c.mask) >> c.shift;
        return v;
    }
    case 11: {
        // A 32-bit value spans a record pair: high half in the even record, low half in
        // the odd one, so both indexes of a pair give the same value.
        const std::int64_t even = index & ~std::int64_t{1};
        const BYTE* hi = At(RecordOffset(c.group, even, p), 2);
        const BYTE* lo = At(RecordOffset(c.group, even + 1, p), 2);
        if (!hi || !lo)
            return 0;
        return (static_cast<std::uint32_t>(GetBE16(hi)) << 16) | GetBE16(lo);
    }
    default:
        return 0;
    }
}

double CSampleReader::FloatRaw(int ch, std::int64_t index, int word) const {
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kAnalog) || m_count == 0 || index < 0)
        return 0.0;
    if (m_code != 11 && m_code != 14 && m_code != 15)
        return 0.0;
    const Channel& c = m_ch[ch];
    const BYTE* q = At(RecordOffset(c.group, index, c.pos[word ? 1 : 0]), 4);
    return q ? GetBEFloat(q) : 0.0;
}

WORD CSampleReader::PulseRaw(int ch, std::int64_t index) const {
    if (m_code != 14 || static_cast<unsigned>(ch) >= static_cast<unsigned>(kPulse) || m_count == 0)
        return 0;
    return Word16(RecordOffset(0, index, m_pulsePos[ch]), false);
}

int CSampleReader::LogicBit(int ch, int bit, std::int64_t index, int word) const {
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(kLogic) || static_cast<unsigned>(bit) > 3 ||
        m_count == 0 || index < 0)
        return 0;
    const Logic& l = m_logic[ch];
    const int w = word ? 1 : 0;
    switch (m_code) {
    case 1: case 10: {
        const std::uint64_t rec = static_cast<std::uint64_t>(index) * m_record[0];
        if (m_realTime) {
            if (l.pos[0] < 0 || static_cast<std::uint64_t>(l.pos[0]) >= m_dataSize)
                return 0;
            const WORD v = Word16(rec + 2 * static_cast<std::uint64_t>(l.pos[0]), false);
            return (v >> (15 - bit)) & 1;
        }
        if (l.pos[0] < 0)
            return 0; // not stored
        const std::uint64_t logicStart = static_cast<std::uint64_t>(m_storedAnalog) * (m_paired ? 4 : 2);
        const std::uint64_t pos = static_cast<std::uint64_t>(l.ordinal);
        if (!m_paired) {
            const BYTE* q = At(rec + logicStart + pos / 2, 1);
            if (!q)
                return 0;
            const int shift = (pos % 2 == 0) ? 7 - bit : 3 - bit;
            return (*q >> shift) & 1;
        }
        const BYTE* q = At(rec + logicStart + pos, 1);
        if (!q)
            return 0;
        return (*q >> (w == 0 ? 7 - bit : 3 - bit)) & 1;
    }
    case 2: case 8: {
        const std::int64_t p = l.pos[0];
        if (p < 0 || static_cast<std::uint64_t>(p) >= m_dataSize)
            return 0;
        const std::uint64_t i = static_cast<std::uint64_t>(index);
        const int shift = l.bitPos[bit];
        if (m_code == 2) {
            const std::uint64_t k = (m_paired ? 2 : 1) * i + static_cast<std::uint64_t>(p) + w;
            return (Word16(2 * k, false) >> shift) & 1;
        }
        if (!m_paired)
            return (Word16(2 * (i + static_cast<std::uint64_t>(p) + w), false) >> shift) & 1;
        const std::uint64_t k = 2 * i + static_cast<std::uint64_t>(p);
        const int a = (Word16(2 * k, false) >> shift) & 1;
        const int b = (Word16(2 * (k + 1), false) >> shift) & 1;
        return w == 0 ? (a | b) : (a & (b ^ 1));
    }
    case 9: case 11: case 13: case 14: case 15: {
        int g = l.group;
        std::int64_t row = index;
        if (m_code == 9 && (g & 1)) {
            row = index - m_secondStart;
            if (row < 0)
                return 0;
            row /= m_secondRatio;
        }
        const WORD v = Word16(RecordOffset(g, row, l.pos[w]), true);
        return (v >> l.bitPos[bit]) & 1;
    }
    default:
        return 0;
    }
}
