// Parsers of the combined waveform file (TPW): several model-5881 source files joined
// under one header. The per-file strides of channels, "HPF" slots and "HPV" rows were
// fixed when its blocks were placed.
#include <algorithm>

#include "common/ByteOrder.h"
#include "formats/FileRecognition.h"
#include "formats/ParserCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

using namespace parsercommon;

namespace {
// Source files the record can hold: at most 8 name and file blocks were kept.
int SourceFiles(const CWaveHeadInfo& r) {
    // The file count is m_nAppScreenDivide clamped to 0..8 and to the number of whole files of
    // perUnit channels that fit the analog slots; a zero channels-per-unit counts as 1 here, so
    // the division is never by zero.
    const int perUnit = static_cast<int>(std::max<DWORD>(r.m_nAppChPerUnit, 1));
    return std::clamp<int>(static_cast<int>(r.m_nAppScreenDivide), 0, std::min(8, lm::header::kAnalogSlots / perUnit));
}
} // namespace

bool CWaveHeadInfo::AnalyzeAppTextHeader() {
    SetUnitBlockDefaults(*this, 1u << 23);
    m_Unit.m_nVertDivisions = m_Unit.m_nVertDivisions2 = m_nModelFamily == 15 ? 10 : 20;
    // Each stored channel takes v consecutive positions, with v 2 unless m_nFunction is 0 or 3;
    // with v 2, the third used channel (stored 2) gets positions 4 to 5.
    const int v = (m_nFunction != 0 && m_nFunction != 3) ? 2 : 1;
    const int files = SourceFiles(*this);
    const int perUnit = static_cast<int>(m_nAppChPerUnit);
    for (int i = 0; i < lm::header::kAnalogSlots; ++i) SetAnalogPos(*this, i, -1, -1);
    for (int i = 0; i < lm::header::kLogicSlots; ++i) SetLogicPos(*this, i, -1, -1);
    int stored = 0;
    for (int f = 0; f < files; ++f)
        for (int c = 0; c < perUnit; ++c) {
            const int ch = f * perUnit + c;
            if (!IsChannelUsed(ch)) continue;
            SetAnalogPos(*this, ch, v * stored, v * stored + v - 1);
            m_nAnalogOrder[stored] = static_cast<DWORD>(ch);
            ++stored;
        }
    // Logic units are placed at w/2, which is v*stored, the first position after the analog ones;
    // for example, 3 stored channels with v 2 give w 12 and logic position 6.
    const int w = 2 * v * stored;
    int ordinal = 0, storedLogic = 0;
    // There is one logic unit per source file, tested by its file index f; unlike the analog
    // table, m_nLogicOrder is indexed by the unit and holds its ordinal among the used units.
    for (int f = 0; f < files && f < lm::header::kLogicSlots; ++f)
        if (IsLogicChannelUsed(f, true)) {
            SetLogicPos(*this, f, w / 2, w / 2);
            m_nLogicOrder[f] = static_cast<DWORD>(ordinal++);
            ++storedLogic;
        }
    m_nStoredAnalog = m_nStoredAnalog2 = static_cast<DWORD>(stored);
    m_nStoredLogic = static_cast<DWORD>(storedLogic);
    m_nSampleRecordSize = m_nSampleRecordSize2 = static_cast<DWORD>(std::max(0, FieldAtoi(m_AppBlock0.data(), 10)));
    m_nSampleCount = GetDataCount();
    m_bExternalSampling = IsExternalSampling() ? 1 : 0;
    m_strTitleComment = GetTitleComment();
    FillTextComments(*this);
    return true;
}

// Fails before any field is set unless F block 0 is loaded and tagged exactly HPF5881_1 with a NUL
// after it.
bool CWaveHeadInfo::AnalyzeAppBinaryHeader() {
    if (!m_bFBlock[0] || !TagEquals(m_FBlock[0].data(), "HPF5881_1")) return false;
    const BYTE* b = m_FBlock[0].data();
    // Header bytes are read as signed 8-bit values and then widened, so a byte 0xFF is stored as
    // 0xFFFFFFFF.
    m_nTimeBaseIndex[0] = static_cast<DWORD>(static_cast<std::int8_t>(b[60]));
    m_nRecordingTable1[0] = static_cast<DWORD>(static_cast<std::int8_t>(b[61]));
    m_nDisplayFormat = 0;
    m_bTwoPointScaling = 1;
    m_dtTrigger = BinaryDate(b + 156);
    m_dtTrigger2 = BinaryDate(b + 164);
    m_nTriggerFraction = m_nTriggerFraction2 = 0;
    // When field 40 of header block 0 reads CONT_ROUND, the second date, read from byte 164,
    // becomes the trigger date.
    if (GetFieldString(m_HeaderBlock0.data(), 40) == "CONT_ROUND") {
        m_dtTrigger = m_dtTrigger2;
        m_bTriggerFraction2 = 1;
    }
    m_Trigger.m_nFuncTrigger1[0] = static_cast<DWORD>(static_cast<std::int8_t>(b[63]));
    m_Trigger.m_nFuncTrigger2[0] = static_cast<DWORD>(static_cast<std::int8_t>(b[65]));
    m_Trigger.m_nSettings[0] = static_cast<DWORD>(static_cast<std::int8_t>(b[64]));
    const int logic = std::min<int>(static_cast<int>(m_nLogicCount), lm::header::kLogicSlots);
    for (int i = 0; i < logic; ++i) {
        LogicLoadExtra& x = m_LogicExtra[i];
        for (int k = 0; k < 4; ++k) {
            x.m_nBitColorFlag[k] = static_cast<std::int8_t>(b[336]);
            // per-bit bytes 340 + 4i .. 343 + 4i; past the block for large i
            const int at = 340 + 4 * i + k;
            // An offset at or past kBlockSize reads as 0 rather than past the block.
            x.m_nBitLastWord[k] = at < lm::header::kBlockSize ? static_cast<std::int8_t>(b[at]) : 0;
        }
        const int w1 = 338 + i, w2 = 339 + i;
        x.m_nWord[1] = w1 < lm::header::kBlockSize ? static_cast<std::int8_t>(b[w1]) : 0;
        x.m_nWord[2] = w2 < lm::header::kBlockSize ? static_cast<std::int8_t>(b[w2]) : 0;
    }
    // The first and second used channels are the fallback XY pair: with no channel used both are
    // 0, and with one used the second repeats the first.
    int first = -1, second = -1;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (IsChannelUsed(ch)) {
            if (first < 0) first = ch;
            else if (second < 0) { second = ch; break; }
        }
    if (first < 0) first = 0;
    if (second < 0) second = first;
    const int perUnit = static_cast<int>(m_nAppChPerUnit);
    const int files = SourceFiles(*this);
    // Graph g pairs channels g*perUnit and g*perUnit+1 and falls back to the pair above when
    // either is out of range or unused; it is enabled only below the file count, and its colours
    // cycle through 1 to 16.
    for (int g = 0; g < lm::header::kXyGraphCount; ++g) {
        int x = g * perUnit, y = x + 1;
        if (x >= lm::header::kAnalogSlots || !IsChannelUsed(x)) x = first;
        if (y >= lm::header::kAnalogSlots || !IsChannelUsed(y)) y = second;
        SetXyEntry(*this, g, x, y);
        m_XyDisplay[g].m_bEnabled = g < files;
        m_XyDisplay[g].m_nNumber = static_cast<DWORD>(g + 1);
        m_XyDisplay[g].m_crColor = XyTableColour(g % 16 + 1);
    }
    for (int f = 0; f < files; ++f) {
        // The HPV block of file f sits at slot 60*f; slots from 480 on are skipped, as are slots
        // not loaded or not tagged HPV5881.
        const int slot = 15 * (4 * f);
        if (slot >= 480 || !m_bVBlock[slot]) continue;
        const BYTE* v = m_VBlock[slot].data();
        if (!TagStartsWith(v, "HPV5881")) continue;
        // At most two rows are read: a big-endian count at byte 12 is clamped to 0..2, and rows
        // are never read past perUnit.
        const int n = std::clamp<std::int32_t>(GetBEInt32(v + 12), 0, 2);
        for (int j = 0; j < n && j < perUnit; ++j) {
            const int ch = f * perUnit + j;
            ReadHpv5881Channel(*this, v, ch, j);
            m_AnalogCh[ch].m_dResolutionEx = 1.0;
        }
    }
    m_nUnitBlocks = 1;
    m_dTimePerDiv = GetTimePerDiv();
    RecoverTriggerDates(*this);
    SetAnalogDisplayDefaults(*this);
    SetLogicDisplayDefaults(*this);
    return true;
}
