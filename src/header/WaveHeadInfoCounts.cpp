// Channel counts, enumeration of used channels, graph membership and the storage
// positions of channel values inside a sample record.
#include "header/WaveHeadInfo.h"

#include <algorithm>
#include <iterator>

#include "common/ByteOrder.h"
#include "header/HeaderFields.h"

using namespace lm::header;

namespace {
// Negative values become 0 and values above hi become hi, so Clamp(300, 288) is 288 and Clamp(-5,
// 288) is 0.
int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
// Packs a unit block and an index into one int, with the unit in multiples of 65536; Pack(0, 5) is
// 5 and Pack(1, 5) is 65541, so the index must stay below 65536 for the two parts to stay apart.
constexpr int Pack(int unit, int index) { return unit * 65536 + index; }
// Per-graph limits used by SetGraphOf and the hasRoom checks; the logic limit is in bits, 4 per
// logic record, so 128 bits means 32 logic records.
constexpr int kGraphCapacityAnalog = 160;
constexpr int kGraphCapacityPulse = 16;
constexpr int kGraphCapacityLogic = 128;

// Formats whose logic records take part in graph groups; for the others the logic group counters
// return 0 and the logic finders return -1.
bool HasLogicGroups(int code) {
    switch (code) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return true;
    default:
        return false;
    }
}
} // namespace

// Channel counts from header texts are clamped to the record's capacity: a header that
// claims 9999 channels still addresses only the 288 (analog) or 128 (logic) slots.
int CWaveHeadInfo::GetAnalogChannelCount(int flag) const {
    const BYTE* b0 = m_HeaderBlock0.data();
    // Some codes read the count from a header field and clamp it; others use a fixed count. For
    // code 2 with field 26 at 200 and a "POW" function text, 2 * 200 = 400 is clamped back to the
    // analog slot count.
    switch (m_nDataFormat) {
    case 0: return Clamp(FieldAtoi(b0, 21), kAnalogSlots);
    // App files of codes 1 and 10 report 32 whatever the header says.
    case 1: case 10: return m_bAppFile ? 32 : Clamp(FieldAtoi(b0, 26), kAnalogSlots);
    case 2: {
        const int n = Clamp(FieldAtoi(b0, 26), kAnalogSlots);
        return GetFunctionSubText() == "POW" ? Clamp(2 * n, kAnalogSlots) : n;
    }
    case 3: return 16;
    // Code 8 reads the count as 4 characters at offset 110 of the 2048-byte header.
    case 8: return Clamp(TextAtoi(CStringAt(m_Header2048, 110, 4, kHeader2048Size)), kAnalogSlots);
    case 9: case 11: return 272;
    case 13: return Clamp(FieldAtoi(b0, 26), kAnalogSlots);
    // Only the low byte of flag matters: nonzero gives 60, zero gives 272; every caller in this
    // file passes 0.
    case 14: return (flag & 0xFF) != 0 ? 60 : 272;
    case 15: return 288;
    default: return 0;
    }
}

int CWaveHeadInfo::GetLogicChannelCount() const {
    const BYTE* b0 = m_HeaderBlock0.data();
    switch (m_nDataFormat) {
    case 0: return Clamp(FieldAtoi(b0, 22), kLogicSlots);
    case 1: case 10: case 2: case 9: case 13:
        return m_bAppFile ? 16 : Clamp(FieldAtoi(b0, 27), kLogicSlots);
    case 3: return 2;
    // Code 8 reads a group count from 3 characters at offset 113, with 4 logic channels per group;
    // "040" gives 40 * 4 = 160, which the outer Clamp cuts to the logic slot count.
    case 8: return Clamp(4 * Clamp(TextAtoi(CStringAt(m_Header2048, 113, 3, kHeader2048Size)), kLogicSlots), kLogicSlots);
    case 11: return 16;
    case 14: return 20;
    case 15: return 128;
    default: return 0;
    }
}

// Only code 3 (4 channels) and code 14 (2 channels) have pulse channels.
int CWaveHeadInfo::GetPulseChannelCount() const {
    return m_nDataFormat == 3 ? 4 : (m_nDataFormat == 14 ? 2 : 0);
}

int CWaveHeadInfo::GetCalcChannelCount() const {
    switch (m_nDataFormat) {
    case 11: case 15: return 16;
    case 14: return 8;
    default: return 0;
    }
}

// Code 11 has 16 calc channels but no wave-calc channels; code 15 has 16 of each and code 14 has 8
// of each.
int CWaveHeadInfo::GetWaveCalcChannelCount() const {
    return m_nDataFormat == 14 ? 8 : (m_nDataFormat == 15 ? 16 : 0);
}

int CWaveHeadInfo::CountUsedChannels() const {
    // The limit is the analog count for flag 0, so code 14 checks 272 indices here.
    const int n = GetAnalogChannelCount(0);
    int used = 0;
    for (int ch = 0; ch < n; ++ch)
        if (IsChannelUsed(ch))
            ++used;
    return used;
}

int CWaveHeadInfo::CountUsedCalcChannels() const {
    // Only code 11 counts; it checks indices 256..271, the last 16 of the 272 that
    // GetAnalogChannelCount gives for code 11.
    if (m_nDataFormat != 11)
        return 0;
    int used = 0;
    for (int ch = 256; ch <= 271; ++ch)
        if (IsChannelUsed(ch))
            ++used;
    return used;
}

namespace {
// Indices below the larger count where the analog or the logic channel is used.
template <typename Visit> void VisitUnion(const CWaveHeadInfo& h, Visit visit) {
    // Each kind is also bounded by its own slot count. An index where both kinds are used is
    // visited once. A visitor returning false ends the walk.
    const int a = h.GetAnalogChannelCount(0), l = h.GetLogicChannelCount();
    const int n = std::max(a, l);
    for (int i = 0; i < n; ++i) {
        const bool analog = i < kAnalogSlots && h.IsChannelUsed(i);
        const bool logic = i < kLogicSlots && h.IsLogicChannelUsed(i, true);
        if ((analog || logic) && !visit(i, analog, logic))
            return;
    }
}
} // namespace

int CWaveHeadInfo::CountUsedChannelsAll() const {
    int n = 0;
    // Counts indices where either kind is used, so one index used by both counts once.
    VisitUnion(*this, [&](int, bool, bool) { ++n; return true; });
    return n;
}

// k is a zero-based position in the shared list from VisitUnion. With analog used at 0, only logic
// at 1 and analog at 2, k = 1 gives -1 and k = 2 gives 2. A negative k, or a k past the end, never
// matches and gives -1.
int CWaveHeadInfo::FindUsedChannel(int k) const {
    int found = -1, seen = 0;
    VisitUnion(*this, [&](int i, bool analog, bool) {
        if (seen++ == k) {
            found = analog ? i : -1;
            return false;
        }
        return true;
    });
    return found;
}

int CWaveHeadInfo::FindUsedLogicChannel(int k) const {
    int found = -1, seen = 0;
    // Walks the same positions as FindUsedChannel, so a given k names the same index in both; this
    // one returns the index only when the logic channel is used there.
    VisitUnion(*this, [&](int i, bool, bool logic) {
        if (seen++ == k) {
            found = logic ? i : -1;
            return false;
        }
        return true;
    });
    return found;
}

// The record has one unit block; a header that claims more still has only its slots.
int CWaveHeadInfo::UnitBlocksToScan() const { return m_nUnitBlocks > 0 ? 1 : 0; }
// The min works on DWORD before the cast, so a huge unsigned count such as 0xFFFFFFFF becomes the
// slot count instead of a negative int.
int CWaveHeadInfo::UnitAnalogSlots() const { return Clamp(static_cast<int>(std::min<DWORD>(m_Unit.m_nUnitAnalogCount, kAnalogSlots)), kAnalogSlots); }
int CWaveHeadInfo::UnitPulseSlots() const { return Clamp(static_cast<int>(std::min<DWORD>(m_Unit.m_nUnitPulseCount, kPulseSlots)), kPulseSlots); }
int CWaveHeadInfo::UnitLogicSlots() const { return Clamp(static_cast<int>(std::min<DWORD>(m_Unit.m_nUnitLogicCount, kLogicSlots)), kLogicSlots); }

int CWaveHeadInfo::CountChannelsOfGroup(int n) const {
    int count = 0;
    // UnitBlocksToScan gives at most 1, so the outer loop runs once or not at all; with no unit
    // blocks the count is 0.
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitAnalogSlots(); ++ch)
            if (m_AnalogCh[ch].m_bStored && static_cast<int>(m_AnalogCh[ch].m_nGraph) == n)
                ++count;
    return count;
}

int CWaveHeadInfo::CountChannelsOfGroup2(int n) const {
    int count = 0;
    // Same count as CountChannelsOfGroup, but the channel must also have m_bShown[0] set.
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitAnalogSlots(); ++ch)
            if (m_AnalogCh[ch].m_bStored && m_AnalogCh[ch].m_bShown[0] &&
                static_cast<int>(m_AnalogCh[ch].m_nGraph) == n)
                ++count;
    return count;
}

bool CWaveHeadInfo::IsXyEntryAssigned(int i) const {
    const XyGraphEntry& e = m_XyGraph[i];
    // An entry counts only when both axes point at unit 0 with nonnegative channels. Both
    // referenced channels must also be stored. Kind 0 reads the analog table and any other kind
    // reads the pulse table.
    if (e.m_nXUnit != 0 || e.m_nYUnit != 0 || e.m_nXChannel < 0 || e.m_nYChannel < 0)
        return false;
    auto stored = [&](DWORD kind, int ch) {
        return kind == 0 ? AnalogCh(0, ch).m_bStored != 0 : PulseCh(0, ch).m_bStored != 0;
    };
    return stored(e.m_nXKind, e.m_nXChannel) && stored(e.m_nYKind, e.m_nYChannel);
}

int CWaveHeadInfo::CountAssignedOfGroup(int n) const {
    int count = 0;
    // Scans every XY entry once; the unit block count plays no part here, unlike
    // FindAssignedOfGroup.
    for (int i = 0; i < kXyGraphCount; ++i)
        if (static_cast<int>(m_XyGraph[i].m_nGraph) == n && IsXyEntryAssigned(i))
            ++count;
    return count;
}

int CWaveHeadInfo::CountPulseChannelsOfGroup(int n) const {
    int count = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitPulseSlots(); ++ch)
            if (m_PulseCh[ch].m_bStored && static_cast<int>(m_PulseCh[ch].m_nGraph) == n)
                ++count;
    return count;
}

int CWaveHeadInfo::CountLogicChannelsOfGroup(int n) const {
    // Each stored record in graph n adds 4, one per bit, whether or not its bits are enabled;
    // CountLogicBitsOfGroup counts only the enabled ones.
    if (!HasLogicGroups(m_nDataFormat))
        return 0;
    int count = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitLogicSlots(); ++ch)
            if (m_LogicCh[ch].m_bStored && static_cast<int>(m_LogicCh[ch].m_nGraph) == n)
                count += 4;
    return count;
}

int CWaveHeadInfo::CountLogicBitsOfGroup(int n) const {
    if (!HasLogicGroups(m_nDataFormat))
        return 0;
    int count = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitLogicSlots(); ++ch)
            if (m_LogicCh[ch].m_bStored && static_cast<int>(m_LogicCh[ch].m_nGraph) == n)
                for (const auto& bit : m_LogicCh[ch].m_Bits)
                    count += bit.m_bEnabled ? 1 : 0;
    return count;
}

int CWaveHeadInfo::FindChannelOfGroup(int n, int k) const {
    int seen = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitAnalogSlots(); ++ch)
            if (m_AnalogCh[ch].m_bStored && static_cast<int>(m_AnalogCh[ch].m_nGraph) == n && seen++ == k)
                return Pack(u, ch);
    return -1;
}

int CWaveHeadInfo::FindAssignedOfGroup(int n, int k) const {
    int seen = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int i = 0; i < kXyGraphCount; ++i)
            if (static_cast<int>(m_XyGraph[i].m_nGraph) == n && IsXyEntryAssigned(i) && seen++ == k)
                return Pack(u, i);
    return -1;
}

int CWaveHeadInfo::FindPulseOfGroup(int n, int k) const {
    // Codes 3, 5 and 14 are accepted here, while GetPulseChannelCount is nonzero only for codes 3
    // and 14.
    if (m_nDataFormat != 3 && m_nDataFormat != 5 && m_nDataFormat != 14)
        return -1;
    int seen = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitPulseSlots(); ++ch)
            if (m_PulseCh[ch].m_bStored && static_cast<int>(m_PulseCh[ch].m_nGraph) == n && seen++ == k)
                return Pack(u, ch);
    return -1;
}

int CWaveHeadInfo::FindLogicOfGroup(int n, int k) const {
    if (!HasLogicGroups(m_nDataFormat) || k < 0)
        return -1;
    int seen = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitLogicSlots(); ++ch)
            if (m_LogicCh[ch].m_bStored && static_cast<int>(m_LogicCh[ch].m_nGraph) == n)
                for (int b = 0; b < 4; ++b)
                    if (seen++ == k)
                        return Pack(u, ch * 4 + b);
    return -1;
}

int CWaveHeadInfo::FindEnabledLogicBitOfGroup(int n, int k) const {
    if (!HasLogicGroups(m_nDataFormat) || k < 0)
        return -1;
    int seen = 0;
    for (int u = 0; u < UnitBlocksToScan(); ++u)
        for (int ch = 0; ch < UnitLogicSlots(); ++ch)
            if (m_LogicCh[ch].m_bStored && static_cast<int>(m_LogicCh[ch].m_nGraph) == n)
                for (int b = 0; b < 4; ++b)
                    if (m_LogicCh[ch].m_Bits[b].m_bEnabled && seen++ == k)
                        return Pack(u, ch * 4 + b);
    return -1;
}

namespace {
std::int64_t EntryWord(const std::int64_t (&table)[kDataPosEntries][2], int entry, int word) {
    // An entry or word outside the table reads as 0, the same value a real position 0 would give.
    if (entry < 0 || entry >= kDataPosEntries || word < 0 || word > 1)
        return 0;
    return table[entry][word];
}
template <std::size_t N> std::int64_t TableAt(const std::int64_t (&table)[N], int i) {
    // A bounds-checked read that gives 0 for any index outside the array.
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? table[i] : 0;
}
} // namespace

// Gives a channel's position in the sample record, or 0 when there is none. unit matters only for
// codes 3 and 5. word picks one of two words for codes 9, 11, 13, 14 and 15.
std::int64_t CWaveHeadInfo::GetChannelDataPos(int unit, int ch, int word) const {
    if (ch < 0)
        return 0;
    switch (m_nDataFormat) {
    case 1: case 10: {
        // Channels from 288 up are shifted by 168 in the table, so channel 288 reads entry 456. An
        // envelope file doubles the position, so 100 becomes 200.
        const std::int64_t p = EntryWord(m_nDataPos, ch < 288 ? ch : ch + 168, 0);
        return m_bEnvelope ? 2 * p : p;
    }
    case 2: case 8:
        // Logic channels are numbered from 288 and kept by logic channel.
        return ch < 288 ? TableAt(m_nDataPos28, ch) : TableAt(m_nDataPosLogic28, ch - 288);
    case 3: case 5:
        if (unit < 0 || ch >= 22)
            return 0;
        // The logger table holds 22 entries per unit, so unit 1, channel 3 reads entry 25.
        return TableAt(m_nDataPosLogger, 22 * unit + ch);
    case 9:
        // For code 9, every logic channel reads the same m_nDataPosLogic9 entry, chosen by word
        // rather than by channel.
        return ch < 288 ? EntryWord(m_nDataPos, ch, word) : TableAt(m_nDataPosLogic9, word);
    case 11: case 13: case 15:
        return EntryWord(m_nDataPos, ch < 288 ? ch : ch + 168, word);
    case 14:
        // For code 14, channel 300 reads entry 468 (+168) and channel 416 reads entry 432 (+16).
        return EntryWord(m_nDataPos, ch < 288 ? ch : (ch < 416 ? ch + 168 : ch + 16), word);
    default:
        return 0;
    }
}

// Gives the bit position of bit b of logic channel ch within its data word; the unit is ignored.
int CWaveHeadInfo::GetLogicBitPos(int, int ch, int bit) const {
    static constexpr int kT8[16] = {12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
    static constexpr int kT11[16] = {4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11};
    static constexpr int kT13[16] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0};
    static constexpr int kT14[16] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
    const int c = ch, b = bit;
    // Maps any int, negatives included, into 0..15 so the table index stays inside the 16 entries;
    // -1 becomes 15.
    auto wrap16 = [](int v) { return ((v % 16) + 16) % 16; };
    switch (m_nDataFormat) {
    // Counts the used logic channels before ch, each taking 4 bits from bit 31 down. With ch 3 and
    // channels 0 and 2 used, k is 2, so bit 0 is at 31 - 8 = 23. If ch is not among the first n
    // channels, the result is 31 - b.
    case 1: case 10: {
        const int n = std::min<int>(static_cast<int>(m_nLogicCount), kLogicSlots);
        int k = 0;
        bool found = false;
        for (int i = 0; i < n; ++i) {
            if (i == c) {
                found = true;
                break;
            }
            if (IsLogicChannelUsed(i, true))
                ++k;
        }
        return found ? 31 - 4 * k - b : 31 - b;
    }
    // Channel 1, bit 2 gives 15 - 4 - 2 = 9.
    case 2: return 15 - 4 * c - b;
    // 4 * c % 16 groups as (4 * c) % 16; c = 5, b = 1 gives index 5, and kT8[5] is 9.
    case 8: return kT8[wrap16(4 * c % 16 + b)];
    // c mod 4 is made non-negative first; c = 6, b = 3 gives 3 + 4 * 2 = 11.
    case 9: return b + 4 * (((c % 4) + 4) % 4);
    // c = 1, b = 0 gives index 4, and kT11[4] is 0.
    case 11: case 15: return kT11[wrap16(b + 4 * c)];
    // kT13 entries 8..15 are all 0, so for code 13 channel 2, bit 0 gives index 8 and bit position
    // 0.
    case 13: return kT13[wrap16(b + 4 * c)];
    case 14: return kT14[wrap16(b + 4 * c)];
    default: return 0;
    }
}

// Raw reads of word 0 and word 1 of an m_nDataPos entry; both give 0 for an entry outside the
// table.
std::int64_t CWaveHeadInfo::GetDataPosEntry(int i) const { return EntryWord(m_nDataPos, i, 0); }
std::int64_t CWaveHeadInfo::GetDataPosEntry2(int i) const { return EntryWord(m_nDataPos, i, 1); }

// --- graph maintenance ----------------------------------------------------------------

int CWaveHeadInfo::CountGraphChannels(int graph) const {
    // Counts every analog record in the graph, stored or not, unlike CountChannelsOfGroup; the
    // capacity checks rely on these totals.
    int n = 0;
    for (const auto& r : m_AnalogCh)
        n += static_cast<int>(r.m_nGraph) == graph ? 1 : 0;
    return n;
}

int CWaveHeadInfo::CountPulseGraphChannels(int graph) const {
    int n = 0;
    for (const auto& r : m_PulseCh)
        n += static_cast<int>(r.m_nGraph) == graph ? 1 : 0;
    return n;
}

int CWaveHeadInfo::CountLogicGraphBits(int graph) const {
    int n = 0;
    // Each logic record counts 4 toward the graph's logic capacity in bits.
    for (const auto& r : m_LogicCh)
        n += static_cast<int>(r.m_nGraph) == graph ? 4 : 0;
    return n;
}

namespace {
// Puts record ch of a channel table into graph when the graph still has room.
template <typename Records> bool SetGraphOf(Records& records, int unit, int ch, int graph, int used, int capacity) {
    // Fails for any unit other than 0, a ch outside the table, a graph outside 0..kGraphCount-1,
    // or a graph whose used count has reached capacity.
    const int slots = static_cast<int>(std::size(records));
    if (unit != 0 || ch < 0 || ch >= slots || graph < 0 || graph >= kGraphCount || used >= capacity)
        return false;
    records[ch].m_nGraph = static_cast<DWORD>(graph);
    return true;
}
} // namespace

bool CWaveHeadInfo::SetChannelGraph(int unit, int ch, int graph) {
    // A graph already holding 160 analog records rejects the change.
    return SetGraphOf(m_AnalogCh, unit, ch, graph, CountGraphChannels(graph), kGraphCapacityAnalog);
}

bool CWaveHeadInfo::SetPulseGraph(int unit, int ch, int graph) {
    return SetGraphOf(m_PulseCh, unit, ch, graph, CountPulseGraphChannels(graph), kGraphCapacityPulse);
}

bool CWaveHeadInfo::SetLogicGraph(int unit, int ch, int graph) {
    return SetGraphOf(m_LogicCh, unit, ch, graph, CountLogicGraphBits(graph), kGraphCapacityLogic);
}

namespace {
// From graph n upward, then downward, the first graph for which hasRoom holds; -1 if none.
template <typename HasRoom> int FindFreeGraph(int n, HasRoom hasRoom) {
    // For n = 3 the order is 3, 4, ... up to the last graph, then 2, 1, 0. A negative n searches
    // upward from 0 and the downward loop does not run.
    for (int g = std::max(n, 0); g < kGraphCount; ++g)
        if (hasRoom(g))
            return g;
    for (int g = std::min(n, kGraphCount) - 1; g >= 0; --g)
        if (hasRoom(g))
            return g;
    return -1;
}

// Puts every record of one channel kind on the free graph found from n; the record
// holds unit block 0 only, so any other n moves nothing.
template <typename Records, typename HasRoom> bool MoveAllToFreeGraph(int n, Records& records, HasRoom hasRoom) {
    if (n != 0)
        return false;
    // Reached only with n = 0, so the search runs upward from graph 0; the room check is made
    // before any record moves.
    const int g = FindFreeGraph(n, hasRoom);
    if (g < 0)
        return false;
    for (auto& r : records)
        r.m_nGraph = static_cast<DWORD>(g);
    return true;
}
} // namespace

bool CWaveHeadInfo::MoveAnalogToFreeGraph(int n) {
    return MoveAllToFreeGraph(n, m_AnalogCh, [&](int g) { return CountGraphChannels(g) < kGraphCapacityAnalog; });
}

bool CWaveHeadInfo::MovePulseToFreeGraph(int n) {
    return MoveAllToFreeGraph(n, m_PulseCh, [&](int g) { return CountPulseGraphChannels(g) < kGraphCapacityPulse; });
}

bool CWaveHeadInfo::MoveLogicToFreeGraph(int n) {
    return MoveAllToFreeGraph(n, m_LogicCh, [&](int g) { return CountLogicGraphBits(g) < kGraphCapacityLogic; });
}

bool CWaveHeadInfo::MoveChannelsToFreeGraph(int n) {
    // All three moves run even if an earlier one fails; the result is true only when all three
    // succeed.
    const bool a = MoveAnalogToFreeGraph(n);
    const bool p = MovePulseToFreeGraph(n);
    const bool l = MoveLogicToFreeGraph(n);
    return a && p && l;
}

void CWaveHeadInfo::ResetGraphNumbers() {
    // Every analog record goes back to graph 0. Of the logic records only the first is reset, and
    // pulse records keep their graphs.
    for (auto& r : m_AnalogCh)
        r.m_nGraph = 0;
    m_LogicCh[0].m_nGraph = 0;
}

void CWaveHeadInfo::ClearGraphAssignment() { ResetGraphNumbers(); }
