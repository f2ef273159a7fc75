// Where a stored channel's data lies and how much of it there is (the data tables of code
// 2, the fixed layout of code 8), and the "Saved ... CH" lines of the waveform
// information list.
#include "header/WaveHeadInfo.h"

#include <algorithm>

#include "header/HeaderTextAccess.h"

using namespace lm::header;

namespace {

// Locates a stored channel's samples and counts them, and builds the "Saved" lines of the waveform
// information list. For format 2 the count, first block and width come from the "HBA", "HBP" and
// "HBL" data tables through FindCode2Entry. Format 8 positions are computed from a fixed layout:
// 2048 header bytes, one run per stored analog channel, then logic. Other formats use the
// file-wide m_nDataCount and offset 0. The Saved lines read each family's used-channel strings or
// hexadecimal masks and mostly end in TrimmedOrDash, so an empty line shows "-".
int Capped(DWORD count, int cap) {
    return count > static_cast<DWORD>(cap) ? cap : static_cast<int>(count);
}

// An entry of a code-2 data table: 8 entries of 48 bytes from byte 12 of an "HBA", "HBP"
// or "HBL" block, four 12-byte decimal fields each.
constexpr int kEntriesPerBlock = 8;
// Entry e of a block starts at 12 + 48 * e, so the eighth entry (e = 7) lies at bytes 348 to 395.
constexpr int kEntryFirst = 12;
constexpr int kEntrySize = 48;

// " -" style lines end with a blank; the list shows them trimmed, "-" when empty.
CString TrimmedOrDash(const CString& line) {
    CString t = TrimString(line.c_str());
    return t.IsEmpty() ? CString("-") : t;
}

} // namespace

// The entry whose own channel field (1-based, at +0) names channel ch, searched in the
// present blocks of one table in order; the search ends at the first absent block. The
// logic table is searched the same way: its entries carry their own channel numbers.
const BYTE* CWaveHeadInfo::FindCode2Entry(const HeaderBlock* blocks, const BYTE* present,
                                          int ch) const {
    // Each table has at most 4 blocks of 8 entries, so at most 32 channels can be found per table;
    // a match does not depend on the entries' order.
    for (int b = 0; b < 4; ++b) {
        if (!present[b])
            return nullptr;
        for (int e = 0; e < kEntriesPerBlock; ++e) {
            const BYTE* entry = blocks[b].data() + kEntryFirst + kEntrySize * e;
            // The 1-based text is compared as a 64-bit value so subtracting 1 cannot overflow; a
            // field "5" matches channel 4, and a field of 0 gives -1, which never matches since
            // callers pass ch from 0 up.
            if (std::int64_t{AtoiAt(entry, 0, kEntrySize)} - 1 == ch)
                return entry;
        }
    }
    return nullptr;
}

const BYTE* CWaveHeadInfo::FindCode2AnalogEntry(int ch) const {
    if (m_nDataFormat != 2 || ch < 0)
        return nullptr;
    // Analog channels are looked up in the "HBA" table first, then in "HBP", so a channel present
    // in both gets its "HBA" entry.
    if (const BYTE* e = FindCode2Entry(m_BaBlock, m_bBaBlock, ch))
        return e;
    return FindCode2Entry(m_BpBlock, m_bBpBlock, ch);
}

const BYTE* CWaveHeadInfo::FindCode2LogicEntry(int ch) const {
    if (m_nDataFormat != 2 || ch < 0)
        return nullptr;
    return FindCode2Entry(m_BlBlock, m_bBlBlock, ch);
}

namespace {
// Field k (0 channel, 1 count, 2 first block, 3 width) of an entry; negative texts read 0.
std::int64_t EntryValue(const BYTE* entry, int k) {
    // Field k starts at byte 12 * k of the entry: count at 12, first block at 24, width at 36;
    // negative values become 0 so no count or offset turns negative.
    const int v = AtoiAt(entry, 12 * k, kEntrySize);
    return v < 0 ? 0 : v;
}
} // namespace

DWORD CWaveHeadInfo::GetChannelDataCount(int ch) const {
    switch (m_nDataFormat) {
    case 2: {
        // Pulse-slot channels ("P" in the used text) hold pulse data, counted elsewhere.
        if (IsPulseSlotChannel(ch))
            return 0;
        const BYTE* e = FindCode2AnalogEntry(ch);
        // A channel without an entry has no data here and counts 0.
        return e ? static_cast<DWORD>(EntryValue(e, 1)) : 0;
    }
    case 0: case 1: case 10: case 8: case 9: case 11: case 13: case 14: case 15: case 3:
        // These families give every channel the file-wide m_nDataCount.
        return m_nDataCount;
    default:
        return 0;
    }
}

DWORD CWaveHeadInfo::GetLogicDataCount(int ch) const {
    switch (m_nDataFormat) {
    case 2: {
        const BYTE* e = FindCode2LogicEntry(ch);
        return e ? static_cast<DWORD>(EntryValue(e, 1)) : 0;
    }
    case 0: case 1: case 10: case 8: case 9: case 11: case 13: case 14: case 15: case 3:
        return m_nDataCount;
    default:
        return 0;
    }
}

DWORD CWaveHeadInfo::GetPulseDataCount(int ch) const {
    // Only formats 3 and 14 have pulse data, and every pulse channel then has m_nDataCount
    // samples.
    return m_nDataFormat == 3 || m_nDataFormat == 14 ? m_nDataCount : 0;
}

int CWaveHeadInfo::CountStoredAnalogBefore(int ch) const {
    int n = 0;
    // Counts the used analog channels below ch, limited to the file's analog count and
    // kAnalogSlots; passing kAnalogSlots counts every stored analog channel.
    const int end = std::min(ch, Capped(m_nAnalogCount, kAnalogSlots));
    for (int i = 0; i < end; ++i)
        if (IsChannelUsed(i))
            ++n;
    return n;
}

std::int64_t CWaveHeadInfo::ChannelToDataIndex(int ch) const {
    if (m_nDataFormat == 2) {
        const BYTE* e = FindCode2AnalogEntry(ch);
        // Format-2 data starts at the entry's first block in 512-byte units, e.g. first block 3
        // gives byte 1536; no entry gives 0.
        return e ? EntryValue(e, 2) * 512 : 0;
    }
    if (m_nDataFormat == 8) {
        const std::int64_t f = (m_nFunction == 1 || m_nFunction == 2) ? 2 : 1;
        // Format 8 stores analog channels one after another after the 2048-byte header, each run
        // m_nDataCount * f * 2 bytes, with f = 2 for functions 1 and 2. With 1000 samples,
        // function 1 and two used channels before ch, the data starts at 2048 + 1000 * 2 * 2 * 2 =
        // 10048.
        return 2048 + static_cast<std::int64_t>(m_nDataCount) * f * 2 * CountStoredAnalogBefore(ch);
    }
    return 0;
}

std::int64_t CWaveHeadInfo::LogicToDataIndex(int ch) const {
    if (m_nDataFormat == 2) {
        const BYTE* e = FindCode2LogicEntry(ch);
        return e ? EntryValue(e, 2) * 512 : 0;
    }
    if (m_nDataFormat == 8) {
        const std::int64_t f = (m_nFunction == 1 || m_nFunction == 2) ? 2 : 1;
        const int analog = CountStoredAnalogBefore(kAnalogSlots);
        const int before = (ch < 4 && IsLogicChannelUsed(0, true)) ? 1 : 0;
        // Format-8 logic data follows all stored analog runs, and channels below 4 add one more
        // run when logic channel 0 is used; with 1000 samples, f = 1, three analog channels and
        // before = 1 the index is 2048 + 4 * 1000 * 1 * 2 = 10048.
        return 2048 + static_cast<std::int64_t>(analog + before) * m_nDataCount * f * 2;
    }
    return 0;
}

int CWaveHeadInfo::GetChannelDataWidth(int ch) const {
    const BYTE* e = FindCode2AnalogEntry(ch);
    // The width comes from the format-2 entry; channels without one, and all other formats, get 1.
    return e ? static_cast<int>(EntryValue(e, 3)) : 1;
}

int CWaveHeadInfo::GetLogicDataWidth(int ch) const {
    const BYTE* e = FindCode2LogicEntry(ch);
    return e ? static_cast<int>(EntryValue(e, 3)) : 1;
}

// ---------------------------------------------------------------------------------------
// Information-list lines
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetSavedAnalogText(int line) const {
    // A line number picks a group per family: eight units for format 9, two units of 15 channels
    // for format 14, fifteen used-string characters for format 15, 128 channels for app files and
    // 16 channels otherwise.
    if (line < 0)
        return "-";
    CString out;
    const int code = m_nDataFormat;
    if (code == 9) {
        const CString s = GetUsedChannelString();
        for (int u = 8 * line; u < 8 * line + 8 && u < 16; ++u) {
            // Format 9 gives unit u two characters of the used string, at 2u and 2u + 1. 'S' in
            // both shows "S3" for unit 3, only the first "S3-1", only the second "S3-9". Otherwise
            // the used channels 16u to 16u + 3 are listed as "3-1", "3-2" and so on.
            const bool s1 = CharAt(s, 2 * u) == 'S', s2 = CharAt(s, 2 * u + 1) == 'S';
            if (s1 && s2)
                out.AppendFormat("S%d ", u + 1);
            else if (s1)
                out.AppendFormat("S%d-1 ", u + 1);
            else if (s2)
                out.AppendFormat("S%d-9 ", u + 1);
            else
                for (int k = 0; k < 4; ++k)
                    if (IsChannelUsed(16 * u + k))
                        out.AppendFormat("%d-%d ", u + 1, k + 1);
        }
        return TrimmedOrDash(out);
    }
    if (code == 14) {
        for (int u = 2 * line; u <= 2 * line + 1; ++u)
            for (int k = 0; k < 15; ++k)
                if (IsChannelUsed(15 * u + k))
                    out.AppendFormat("%d-%d ", u + 1, k + 1);
        return TrimmedOrDash(out);
    }
    if (code == 15) {
        const CString s = GetUsedChannelString();
        for (int i = 15 * line; i < 15 * line + 15 && i < s.GetLength(); ++i)
            if (s[i] != '0' && s[i] != 'L')
                out.AppendFormat(" U%d", i + 1);
        return TrimmedOrDash(out);
    }
    const int count = Capped(m_nAnalogCount, kAnalogSlots);
    if (m_bAppFile) {
        // App files label channels unit-channel with m_nAppChPerUnit per unit, 0 taken as 1, so
        // channel 9 with 8 per unit is "2-2".
        const int per = m_nAppChPerUnit > 0 ? static_cast<int>(m_nAppChPerUnit) : 1;
        for (int ch = 128 * line; ch < 128 * line + 128 && ch < count; ++ch)
            if (IsChannelUsed(ch))
                out.AppendFormat("%d-%d ", ch / per + 1, ch % per + 1);
        return out; // shown as it stands
    }
    if (16 * line > count)
        return CString();
    if (line > 0) {
        const CString model = GetModelName(false);
        if (model == "5762" || model == "QJ5235")
            return CString();
    }
    for (int ch = 16 * line; ch < 16 * line + 16 && ch < count; ++ch) {
        // Unused channels keep their place as "-", so a line reads like "1 - 3 4".
        if (IsChannelUsed(ch))
            out.AppendFormat("%d ", ch + 1);
        else
            out += "- ";
    }
    return TrimmedOrDash(out);
}

CString CWaveHeadInfo::GetSavedLogicText() const {
    CString out;
    const int count = Capped(m_nLogicCount, kLogicSlots);
    switch (m_nDataFormat) {
    case 11:
        for (int i = 0; i < count; ++i) {
            if (!IsLogicChannelUsed(i, true))
                continue;
            const DWORD unitNo = m_LogicCh[i].m_nUnitNo;
            if (unitNo != 0)
                out.AppendFormat("L%u%c ", static_cast<unsigned>(unitNo), 'A' + i % 4);
            else
                out.AppendFormat("L%c ", 'A' + i % 4);
        }
        break;
    case 14: {
        const CString s = GetUsedLogicString();
        for (int i = 0; i < s.GetLength(); ++i)
            if (s[i] == '1') {
                // In format 14 position 0 of the used logic string is the plain "L", and later
                // positions are "L1", "L2" and so on.
                if (i == 0)
                    out += "L ";
                else
                    out.AppendFormat("L%d ", i);
            }
        break;
    }
    case 15: {
        const CString s = GetUsedChannelString();
        for (int i = 0; i < s.GetLength(); ++i)
            if (s[i] == 'L')
                out.AppendFormat("L%d ", i + 1);
        break;
    }
    default:
        if (m_bAppFile) {
            // App files group m_nAppLogicPerUnit channels per unit, 0 taken as 1, with letters
            // from 'A', so channel 5 with 4 per unit is "2B".
            const int n = m_nAppLogicPerUnit > 0 ? static_cast<int>(m_nAppLogicPerUnit) : 1;
            for (int ch = 0; ch < count; ++ch)
                if (IsLogicChannelUsed(ch, true))
                    out.AppendFormat("%d%c ", ch / n + 1, 'A' + ch % n);
            break;
        }
        for (int ch = 0; ch < count; ++ch) {
            // Otherwise each channel gets a letter from 'A', and unused ones keep their place as
            // "-".
            if (IsLogicChannelUsed(ch, true))
                out.AppendFormat("%c ", 'A' + ch);
            else
                out += "- ";
        }
        break;
    }
    return TrimmedOrDash(out);
}

CString CWaveHeadInfo::GetSavedPulseText() const {
    int n = 0;
    // Format 3 has four pulse channels and format 14 two; other formats list none and show "-".
    if (m_nDataFormat == 3)
        n = 4;
    else if (m_nDataFormat == 14)
        n = 2;
    CString out;
    for (int ch = 0; ch < n; ++ch)
        if (IsPulseChannelUsed(ch))
            out.AppendFormat("P%d ", ch + 1);
    return TrimmedOrDash(out);
}

CString CWaveHeadInfo::GetSavedCalcText() const {
    CString out;
    switch (m_nDataFormat) {
    case 9: {
        const unsigned long mask = HexMask(GetUsedCalcString());
        for (int i = 0; i < 16; ++i)
            if (MaskBit(mask, 12 + i % 4 - 4 * (i / 4)))
                out.AppendFormat("Z%d ", i + 1);
        break;
    }
    case 11: case 15: {
        const unsigned long mask = HexMask(GetUsedCalcString());
        for (int i = 0; i < 16; ++i)
            if (MaskBit(mask, 15 - i))
                out.AppendFormat("Z%d ", i + 1);
        break;
    }
    case 14: {
        const CString s = GetUsedCalcString();
        for (int i = 0; i < s.GetLength(); ++i)
            if (s[i] == '1')
                out.AppendFormat("Z%d ", i + 1);
        break;
    }
    default:
        // Families without these channels give an empty text, not "-".
        return CString();
    }
    return TrimmedOrDash(out);
}

CString CWaveHeadInfo::GetSavedWaveCalcText() const {
    CString out;
    switch (m_nDataFormat) {
    case 14: {
        const CString s = GetUsedWaveCalcString();
        for (int i = 0; i < s.GetLength(); ++i)
            if (s[i] == '1')
                out += GetChannelName(0, 256 + i, 0) + " ";
        break;
    }
    case 15: {
        const unsigned long mask = HexMask(GetUsedWaveCalcString());
        for (int i = 0; i < 16; ++i)
            if (MaskBit(mask, 15 - i))
                out.AppendFormat("W%d ", i + 1);
        break;
    }
    default:
        return CString();
    }
    return TrimmedOrDash(out);
}

CString CWaveHeadInfo::GetSavedGpsText() const {
    if (m_nDataFormat != 14 || CharAt(GetUsedGpsString(), 0) != '1')
        return CString();
    CString out;
    // When the first character of the used GPS string is '1', all six GPS channels 240 to 245 are
    // listed by name.
    for (int ch = 240; ch <= 245; ++ch)
        out += GetChannelName(0, ch, 0) + " ";
    return TrimmedOrDash(out);
}
