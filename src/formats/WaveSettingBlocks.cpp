// Builders and appliers of the typed blocks of the settings file (TPS) and the
// display-condition template (TPT). Builders write the newest layout; appliers read
// every revision the file has had, take at most the channels their revision holds and
// step over the further entries a block stores, so the fields after them are read
// from where they were written.
#include <algorithm>
#include <cstring>

#include "formats/SettingsCursor.h"
#include "formats/WaveSettingLayout.h"
#include "header/WaveHeadInfo.h"

using namespace settingsfile;

namespace {
// Creates the settings values on first use, so every builder and applier can reach them. The
// const_cast lets the const builders create them too; the record owns them through m_pSettings.
WaveSettingValues& Values(const CWaveHeadInfo& r) {
    auto& self = const_cast<CWaveHeadInfo&>(r);
    if (!self.m_pSettings) self.m_pSettings = std::make_unique<WaveSettingValues>();
    return *self.m_pSettings;
}

// Picks the longest title a family or format allows. Model families 1 and 2 give 24 whatever the
// format. Otherwise format 8 gives 20, format 9 gives 80 and every other format gives 40.
int TitleLimit(const CWaveHeadInfo& r) {
    if (r.m_nModelFamily == 1 || r.m_nModelFamily == 2) return 24;
    if (r.m_nDataFormat == 8) return 20;
    if (r.m_nDataFormat == 9) return 80;
    return 40;
}

// Writes one channel's view entry in the order ReadChannelView reads it. Only the low byte of each
// of the 16 graphOfDivide values is stored. The appliers skip unused entries by a fixed size: 82
// bytes for an analog entry (5 doubles), 83 with the trailing byte, and 74 for a pulse entry (4
// doubles). A field added here must also change those sizes.
void WriteChannelView(CSettingsWriter& w, const WaveViewChannelValues& v, const DWORD* graphOfDivide,
                      int doubles, bool last) {
    w.U8(v.flags[0]);
    w.U8(v.flags[1]);
    for (DWORD x : v.words) w.U32(x);
    w.U8(v.bytes[0]);
    w.U8(v.bytes[1]);
    for (int k = 0; k < 16; ++k) w.U8(static_cast<BYTE>(graphOfDivide[k]));
    w.U32(v.w1);
    w.U8(v.b1);
    w.U32(v.w2);
    w.U8(v.b2);
    for (int k = 0; k < doubles; ++k) w.F64(v.values[k]);
    if (last) w.U8(v.last);
}

// Mirrors WriteChannelView field for field. Each stored graphOfDivide byte is widened back into
// its DWORD.
void ReadChannelView(CSettingsReader& rd, WaveViewChannelValues& v, DWORD* graphOfDivide, int doubles,
                     bool last) {
    v.flags[0] = rd.U8();
    v.flags[1] = rd.U8();
    for (DWORD& x : v.words) x = rd.U32();
    v.bytes[0] = rd.U8();
    v.bytes[1] = rd.U8();
    for (int k = 0; k < 16; ++k) graphOfDivide[k] = rd.U8();
    v.w1 = rd.U32();
    v.b1 = rd.U8();
    v.w2 = rd.U32();
    v.b2 = rd.U8();
    for (int k = 0; k < doubles; ++k) v.values[k] = rd.F64();
    if (last) v.last = rd.U8();
}

// The scaling values, scaling unit and comment of an analog or a pulse channel, which
// the machine block lays out alike after each kind's own mode bytes.
template <typename Channel>
void WriteScaling(CSettingsWriter& w, const Channel& c, int unitSize, int commentSize) {
    // Six doubles (48 bytes) come first, then two text fields. Each text field takes its width
    // plus one byte, as the machine applier's skip sizes show: a wide analog entry is 2 mode bytes
    // + 48 + 15 + 81 = 146.
    w.F64(c.m_dScalingGain);
    w.F64(c.m_dScalingOffset);
    w.F64(c.m_dScalingX1);
    w.F64(c.m_dScalingX2);
    w.F64(c.m_dScalingY1);
    w.F64(c.m_dScalingY2);
    w.Text(c.m_strScalingUnit, unitSize);
    w.Text(c.m_strComment, commentSize);
}

// Reads the fields in the same order and widths as WriteScaling, so the two must change together.
template <typename Channel> void ReadScaling(CSettingsReader& rd, Channel& c, int unitSize, int commentSize) {
    c.m_dScalingGain = rd.F64();
    c.m_dScalingOffset = rd.F64();
    c.m_dScalingX1 = rd.F64();
    c.m_dScalingX2 = rd.F64();
    c.m_dScalingY1 = rd.F64();
    c.m_dScalingY2 = rd.F64();
    c.m_strScalingUnit = rd.Text(unitSize);
    c.m_strComment = rd.Text(commentSize);
}
} // namespace

// The base block has a fixed size per revision. It is zero-filled, and that size is returned
// rather than the writer's position. A template writes only the two marker bytes and leaves the
// count, trigger time, name and size as zeros. Returns -1 when room is short of the revision's
// size.
int CWaveHeadInfo::PrepareFileBaseBuffer(BYTE* content, int room, int rev, bool tpt) const {
    const int size = MinContentSize(kBlockBase, rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    CSettingsWriter w(content, room);
    // These are the two marker bytes that CheckWaveSettingFile tests through
    // ExtractFileBaseBuffer.
    w.U8(1);
    w.U8(1);
    if (!tpt) {
        w.U32(m_nDataCount);
        w.Text(GetTriggerTimeText(true, true, false), 30);
        w.Text(m_strFileName, 260);
        w.U32(m_nFileSize);
    }
    return size;
}

// When loading (compare false), only the length is checked. When comparing, the block must carry
// the markers and this record's data count, trigger time, file name (case ignored) and file size.
// This tells whether a settings file was saved for the loaded waveform.
bool CWaveHeadInfo::ExtractFileBaseBuffer(const BYTE* content, int length, int rev, bool compare) {
    if (length < MinContentSize(kBlockBase, rev)) return false;
    if (!compare) return true;  // nothing of the base block is applied to the record
    CSettingsReader rd(content, length);
    if (rd.U8() != 1 || rd.U8() != 1) return false;
    if (rd.U32() != m_nDataCount) return false;
    const CString trigger = rd.Text(30);
    const CString name = rd.Text(260);
    const DWORD size = rd.U32();
    CString ownTrigger = GetTriggerTimeText(true, true, false);
    // The record's own strings are cut to the stored widths (30 and 260). A name or trigger text
    // longer than its field was stored cut, and still matches after this.
    if (ownTrigger.GetLength() > 30) ownTrigger = ownTrigger.Left(30);
    CString ownName = m_strFileName;
    if (ownName.GetLength() > 260) ownName = ownName.Left(260);
    return trigger == ownTrigger && name.CompareNoCase(ownName) == 0 && size == m_nFileSize;
}

// The title field is 80 wide from revision 1 and 40 wide before it. The title is first cut to the
// smaller of TitleLimit and the field width. For example, model family 1 with a 30-character title
// stores 24 characters, and format 9 at revision 0 stores min(80, 40) = 40.
int CWaveHeadInfo::PrepareFileFoundationBuffer(BYTE* content, int room, int rev) const {
    const int size = MinContentSize(kBlockFoundation, rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    CSettingsWriter w(content, room);
    const int field = rev >= 1 ? 80 : 40;
    CString title = m_strTitleComment;
    const int limit = std::min(TitleLimit(*this), field);
    if (title.GetLength() > limit) title = title.Left(limit);
    w.Text(title, field);
    w.Text(Values(*this).m_strTitle2, 20);
    return size;
}

// The title is read at its revision's width. No TitleLimit is applied on load.
bool CWaveHeadInfo::ExtractFileFoundationBuffer(const BYTE* content, int length, int rev) {
    if (length < MinContentSize(kBlockFoundation, rev)) return false;
    CSettingsReader rd(content, length);
    m_strTitleComment = rd.Text(rev >= 1 ? 80 : 40);
    Values(*this).m_strTitle2 = rd.Text(20);
    return true;
}

// The machine block is sized by WrittenMachineSize and zero-filled. The builder returns the bytes
// actually written, or -1 if the writer overflowed. Revision 2 and later use the wide text fields
// (14 and 80 instead of 7 and 40).
int CWaveHeadInfo::PrepareFileMachineBuffer(BYTE* content, int room, int rev) const {
    const int size = WrittenMachineSize(rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    CSettingsWriter w(content, room);
    const bool wide = rev >= 2;
    const int analog = MachineAnalogCount(rev);
    // The count byte holds the channels above 256 once a layout has more than 256 (from
    // revision 1, whose 272 channels a byte cannot hold otherwise).
    w.U8(static_cast<BYTE>(analog > 256 ? analog - 256 : analog));
    // Each analog entry is a kind byte, a mode byte and the scaling. That makes 99 bytes narrow
    // and 146 wide, which are the sizes the applier skips.
    for (int ch = 0; ch < analog; ++ch) {
        const AnalogChannelRecord& c = m_AnalogCh[ch];
        w.U8(static_cast<BYTE>(c.m_nScalingKind));
        w.U8(static_cast<BYTE>(c.m_nScalingMode));
        WriteScaling(w, c, wide ? 14 : 7, wide ? 80 : 40);
    }
    // From revision 4, a 32-bit count is followed by every pulse slot. Each slot takes three mode
    // bytes plus wide scaling, 147 bytes.
    if (rev >= 4) {
        w.U32(lm::header::kPulseSlots);
        for (const PulseChannelRecord& p : m_PulseCh) {
            w.U8(static_cast<BYTE>(p.m_bTwoPoint0));
            w.U8(static_cast<BYTE>(p.m_bTwoPoint1));
            w.U8(static_cast<BYTE>(p.m_nScalingMode));
            WriteScaling(w, p, 14, 80);
        }
    }
    // A logic-channel count is written, then the constant 4 bits per channel, then each bit's
    // comment text.
    const int logic = WrittenLogicCount(rev);
    w.U8(static_cast<BYTE>(logic));
    w.U8(4);
    for (int l = 0; l < logic; ++l)
        for (int k = 0; k < 4; ++k) w.Text(m_LogicCh[l].m_Bits[k].m_strBitComment, wide ? 80 : 40);
    // On overflow this returns -1, and PrepareFileBuffer then abandons the whole image.
    return w.Overflow() ? -1 : w.Position();
}

// The stored count is the byte plus 256 from revision 1, so a byte of 16 means 272 entries.
// Entries beyond MachineAnalogCount(rev) are stepped over at 99 or 146 bytes each, so the pulse
// and logic sections are read from where they were written.
bool CWaveHeadInfo::ExtractFileMachineBuffer(const BYTE* content, int length, int rev) {
    if (length < MinContentSize(kBlockMachine, rev)) return false;
    CSettingsReader rd(content, length);
    const bool wide = rev >= 2;
    const int stored = rd.U8() + (rev >= 1 ? 256 : 0);
    const int entrySize = wide ? 146 : 99;
    for (int ch = 0; ch < stored; ++ch) {
        if (ch >= MachineAnalogCount(rev)) {
            rd.Skip(entrySize);
            continue;
        }
        AnalogChannelRecord& c = m_AnalogCh[ch];
        c.m_nScalingKind = rd.U8();
        c.m_nScalingMode = rd.U8();
        ReadScaling(rd, c, wide ? 14 : 7, wide ? 80 : 40);
    }
    if (rev >= 4) {
        const std::uint32_t pulses = rd.U32();
        // The loop also ends when the reader reaches the content's end, so a count larger than the
        // data does not keep it going. Pulses beyond the slots are skipped at 147 bytes (3 + 48 +
        // 15 + 81).
        for (std::uint32_t p = 0; p < pulses && rd.Position() < length; ++p) {
            if (p >= static_cast<std::uint32_t>(lm::header::kPulseSlots)) {
                rd.Skip(147);
                continue;
            }
            PulseChannelRecord& c = m_PulseCh[p];
            c.m_bTwoPoint0 = rd.U8();
            c.m_bTwoPoint1 = rd.U8();
            c.m_nScalingMode = rd.U8();
            ReadScaling(rd, c, 14, 80);
        }
    }
    // The logic-channel count and the bits per channel both come from the file. Channels past
    // kLogicSlots and bits past 4 are skipped at the text width plus one, 41 or 81 bytes.
    const int logic = rd.U8();
    const int texts = rd.U8();
    const int textSize = wide ? 81 : 41;
    for (int l = 0; l < logic && rd.Position() < length; ++l)
        for (int k = 0; k < texts; ++k) {
            if (l >= lm::header::kLogicSlots || k >= 4) {
                rd.Skip(textSize);
                continue;
            }
            m_LogicCh[l].m_Bits[k].m_strBitComment = rd.Text(wide ? 80 : 40);
        }
    return true;
}

// Writes the display settings section by section in the exact order ExtractFileWaveViewBuffer
// reads them. A field moved in one of the two must move in the other.
int CWaveHeadInfo::PrepareFileWaveViewBuffer(BYTE* content, int room, int rev) const {
    const int size = WrittenWaveViewSize(rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    const WaveViewSettings& v = Values(*this).view;
    CSettingsWriter w(content, room);
    w.U8(v.headBytes[0]);
    w.U8(v.headBytes[1]);
    w.U8(v.headBytes[2]);
    w.U32(v.headWords[0]);
    w.U32(v.headWords[1]);
    w.U32(v.headWords[2]);
    w.U8(v.headBytes[3]);
    w.U32(v.headWords[3]);
    w.U32(v.headWords[4]);
    w.U8(v.headLast);
    // The revision decides how many cursors are stored, and no count is written for them.
    for (int i = 0; i < CursorCount(rev); ++i) {
        w.U8(v.cursors[i].flag);
        w.U32(v.cursors[i].a);
        w.U32(v.cursors[i].b);
    }
    for (DWORD x : v.viewValues) w.U32(x);
    // The analog count is stored as 32 bits ahead of the entries. The trailing byte of each entry
    // exists only from revision 3.
    const int analog = AnalogCount(rev);
    w.U32(static_cast<std::uint32_t>(analog));
    for (int ch = 0; ch < analog; ++ch)
        WriteChannelView(w, v.analog[ch], m_AnalogCh[ch].m_nGraphOfDivide, 5, rev >= 3);
    // Pulse view entries exist only from revision 4, as 74-byte entries with four doubles.
    if (rev >= 4) {
        w.U32(lm::header::kPulseSlots);
        for (int p = 0; p < lm::header::kPulseSlots; ++p)
            WriteChannelView(w, v.pulse[p], m_PulseCh[p].m_nGraphOfDivide, 4, false);
    }
    // Each logic entry is 16 + 16 + 4 × (1 + 4) = 52 bytes, the size the applier skips.
    const int logic = WrittenLogicCount(rev);
    w.U8(static_cast<BYTE>(logic));
    w.U8(4);
    w.U8(v.logicValue);
    for (int l = 0; l < logic; ++l) {
        const WaveViewLogicValues& e = v.logic[l];
        w.Bytes(e.divBytes, 16);
        w.Bytes(e.posBytes, 16);
        for (int k = 0; k < 4; ++k) {
            w.U8(e.flags[k]);
            w.U32(e.words[k]);
        }
    }
    // The graph count is always written as 16. The words w[1] and w[4] exist only from revision 4,
    // so a graph entry is 46 bytes before it and 54 from it.
    w.U8(16);
    for (const WaveViewGraphValues& g : v.graphs) {
        w.U8(g.b0);
        w.U32(g.w[0]);
        if (rev >= 4) w.U32(g.w[1]);
        w.U32(g.w[2]);
        w.U32(g.w[3]);
        if (rev >= 4) w.U32(g.w[4]);
        w.U32(g.w[5]);
        w.U32(g.w[6]);
        w.Bytes(g.bytes, 16);
        w.U32(g.w7);
        w.U8(g.b1);
        w.U32(g.w8);
    }
    // Screens are written from revision 2 with no count, so both sides take the count from the
    // array's size.
    if (rev >= 2)
        for (const WaveViewScreenValues& s : v.screens) {
            w.U8(s.flag);
            for (const auto& sub : s.sub) {
                w.U8(sub.flags[0]);
                w.U8(sub.flags[1]);
                for (DWORD x : sub.words) w.U32(x);
            }
            w.U32(s.w0);
            w.U8(s.b0);
            w.U32(s.w1);
            w.U32(s.w2);
        }
    return w.Overflow() ? -1 : w.Position();
}

// The head, cursors and view values are read at fixed positions. The analog, pulse, logic and
// graph sections each use the count stored in the file, and the surplus entries are stepped over.
bool CWaveHeadInfo::ExtractFileWaveViewBuffer(const BYTE* content, int length, int rev, bool tpt) {
    if (length < MinContentSize(kBlockWaveView, rev)) return false;
    WaveViewSettings& v = Values(*this).view;
    CSettingsReader rd(content, length);
    v.headBytes[0] = rd.U8();
    v.headBytes[1] = rd.U8();
    v.headBytes[2] = rd.U8();
    v.headWords[0] = rd.U32();
    v.headWords[1] = rd.U32();
    v.headWords[2] = rd.U32();
    v.headBytes[3] = rd.U8();
    v.headWords[3] = rd.U32();
    v.headWords[4] = rd.U32();
    v.headLast = rd.U8();
    for (int i = 0; i < CursorCount(rev); ++i) {
        v.cursors[i].flag = rd.U8();
        v.cursors[i].a = rd.U32();
        v.cursors[i].b = rd.U32();
    }
    for (DWORD& x : v.viewValues) x = rd.U32();
    const std::uint32_t analog = rd.U32();
    // The entry size is 83 from revision 3, because of the trailing byte, and 82 before it.
    const int entry = rev >= 3 ? 83 : 82;
    for (std::uint32_t ch = 0; ch < analog && rd.Position() < length; ++ch) {
        if (ch >= static_cast<std::uint32_t>(AnalogCount(rev))) {
            rd.Skip(entry);
            continue;
        }
        ReadChannelView(rd, v.analog[ch], m_AnalogCh[ch].m_nGraphOfDivide, 5, rev >= 3);
    }
    if (rev >= 4) {
        const std::uint32_t pulses = rd.U32();
        for (std::uint32_t p = 0; p < pulses && rd.Position() < length; ++p) {
            if (p >= static_cast<std::uint32_t>(lm::header::kPulseSlots)) {
                rd.Skip(74);
                continue;
            }
            ReadChannelView(rd, v.pulse[p], m_PulseCh[p].m_nGraphOfDivide, 4, false);
        }
    }
    // Logic channels past kLogicSlots are skipped at 52 bytes each.
    const int logic = rd.U8();
    rd.U8();  // bit entries per channel: the entry layout holds four whatever it says
    v.logicValue = rd.U8();
    for (int l = 0; l < logic && rd.Position() < length; ++l) {
        if (l >= lm::header::kLogicSlots) {
            rd.Skip(52);
            continue;
        }
        WaveViewLogicValues& e = v.logic[l];
        rd.Bytes(e.divBytes, 16);
        rd.Bytes(e.posBytes, 16);
        for (int k = 0; k < 4; ++k) {
            e.flags[k] = rd.U8();
            e.words[k] = rd.U32();
        }
    }
    // Graphs past 16 are read into a scratch entry and dropped, not skipped by size. The same code
    // then consumes 46 or 54 bytes, whichever the revision uses.
    const int graphs = rd.U8();
    for (int g = 0; g < graphs && rd.Position() < length; ++g) {
        WaveViewGraphValues scratch;
        WaveViewGraphValues& e = g < 16 ? v.graphs[g] : scratch;
        e.b0 = rd.U8();
        e.w[0] = rd.U32();
        if (rev >= 4) e.w[1] = rd.U32();
        e.w[2] = rd.U32();
        e.w[3] = rd.U32();
        if (rev >= 4) e.w[4] = rd.U32();
        e.w[5] = rd.U32();
        e.w[6] = rd.U32();
        rd.Bytes(e.bytes, 16);
        e.w7 = rd.U32();
        e.b1 = rd.U8();
        e.w8 = rd.U32();
    }
    // The screen section has no stored count, so the array's size decides how many are read, as in
    // the builder.
    if (rev >= 2)
        for (WaveViewScreenValues& s : v.screens) {
            s.flag = rd.U8();
            for (auto& sub : s.sub) {
                sub.flags[0] = rd.U8();
                sub.flags[1] = rd.U8();
                for (DWORD& x : sub.words) x = rd.U32();
            }
            s.w0 = rd.U32();
            s.b0 = rd.U8();
            s.w1 = rd.U32();
            s.w2 = rd.U32();
        }
    (void)tpt;
    return true;
}

// The search block has a fixed size per revision. Pulse and logic entries sit at fixed bases
// within the array, so an entry's index does not depend on how many analog channels a revision
// holds.
int CWaveHeadInfo::PrepareFileSearchBuffer(BYTE* content, int room, int rev) const {
    const int size = MinContentSize(kBlockSearch, rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    const auto& s = Values(*this).search;
    CSettingsWriter w(content, room);
    // Each entry is two words around a flag, the doubles, two more words and a flag. No count is
    // written; the revision's channel counts decide the number of entries.
    auto put = [&](const SearchChannelValues& e) {
        w.U32(e.w0);
        w.U8(e.f0);
        w.U32(e.w1);
        for (double d : e.values) w.F64(d);
        w.U32(e.w2);
        w.U32(e.w3);
        w.U8(e.f1);
    };
    // The entries go analog first, then pulse, then logic, and the applier reads them in the same
    // order.
    for (int i = 0; i < AnalogCount(rev); ++i) put(s[i]);
    for (int i = 0; i < PulseCount(rev); ++i) put(s[kSearchPulseBase + i]);
    for (int i = 0; i < SearchLogicCount(rev); ++i) put(s[kSearchLogicBase + i]);
    return w.Overflow() ? -1 : w.Position();
}

// Only the minimum size is checked. The revision's counts decide how many entries are read, and
// nothing is skipped.
bool CWaveHeadInfo::ExtractFileSearchBuffer(const BYTE* content, int length, int rev) {
    if (length < MinContentSize(kBlockSearch, rev)) return false;
    auto& s = Values(*this).search;
    CSettingsReader rd(content, length);
    auto get = [&](SearchChannelValues& e) {
        e.w0 = rd.U32();
        e.f0 = rd.U8();
        e.w1 = rd.U32();
        for (double& d : e.values) d = rd.F64();
        e.w2 = rd.U32();
        e.w3 = rd.U32();
        e.f1 = rd.U8();
    };
    for (int i = 0; i < AnalogCount(rev); ++i) get(s[i]);
    for (int i = 0; i < PulseCount(rev); ++i) get(s[kSearchPulseBase + i]);
    for (int i = 0; i < SearchLogicCount(rev); ++i) get(s[kSearchLogicBase + i]);
    return true;
}

// Thirty measurement item bytes come first. Each analog and pulse entry follows at 25 bytes (a
// flag, two limits, two words), with pulse entries stored after kAnalogSlots in the array. Each
// logic entry is 9 bytes, a flag and two words without limits.
int CWaveHeadInfo::PrepareFileMeasureBuffer(BYTE* content, int room, int rev) const {
    const int size = MinContentSize(kBlockMeasure, rev);
    if (room < size) return -1;
    std::memset(content, 0, static_cast<std::size_t>(size));
    const WaveSettingValues& v = Values(*this);
    CSettingsWriter w(content, room);
    w.Bytes(v.measureItems, 30);
    auto put = [&](const MeasureChannelValues& e) {
        w.U8(e.flag);
        w.F64(e.limits[0]);
        w.F64(e.limits[1]);
        w.U32(e.words[0]);
        w.U32(e.words[1]);
    };
    for (int i = 0; i < AnalogCount(rev); ++i) put(v.measure[i]);
    for (int i = 0; i < PulseCount(rev); ++i) put(v.measure[lm::header::kAnalogSlots + i]);
    for (int i = 0; i < SearchLogicCount(rev); ++i) {
        w.U8(v.measureLogic[i].flag);
        w.U32(v.measureLogic[i].words[0]);
        w.U32(v.measureLogic[i].words[1]);
    }
    return w.Overflow() ? -1 : w.Position();
}

// Mirrors PrepareFileMeasureBuffer in order and widths.
bool CWaveHeadInfo::ExtractFileMeasureBuffer(const BYTE* content, int length, int rev) {
    if (length < MinContentSize(kBlockMeasure, rev)) return false;
    WaveSettingValues& v = Values(*this);
    CSettingsReader rd(content, length);
    rd.Bytes(v.measureItems, 30);
    auto get = [&](MeasureChannelValues& e) {
        e.flag = rd.U8();
        e.limits[0] = rd.F64();
        e.limits[1] = rd.F64();
        e.words[0] = rd.U32();
        e.words[1] = rd.U32();
    };
    for (int i = 0; i < AnalogCount(rev); ++i) get(v.measure[i]);
    for (int i = 0; i < PulseCount(rev); ++i) get(v.measure[lm::header::kAnalogSlots + i]);
    for (int i = 0; i < SearchLogicCount(rev); ++i) {
        v.measureLogic[i].flag = rd.U8();
        v.measureLogic[i].words[0] = rd.U32();
        v.measureLogic[i].words[1] = rd.U32();
    }
    return true;
}
