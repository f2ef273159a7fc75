/*
 * Sets up, resets and copies CWaveHeadInfo, and gives bounds-checked access to its raw header
 * storage. The constructor and Reset run ResetFields, which restores every parsed field, copies
 * the application's settings and rebuilds the default channel records. Reset also zeroes the raw
 * blocks through ClearRawBlocks and frees the comment buffers. Slot views and channel-record
 * accessors check the index and hand back a shared zero block or a default record when it is out
 * of range, so callers can read without testing bounds. Fixed-field readers cut kFieldSize-byte
 * fields from a block and turn them into strings, integers or decimals.
 */
#include "header/WaveHeadInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "common/AppServices.h"
#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "platform/base/StringTable.h"

using namespace lm::header;

namespace {
// These shared defaults are what out-of-range slot and channel lookups return, so a caller always
// gets readable bytes or a default record.
const HeaderBlock kZeroBlock{};
const AnalogChannelRecord kResetAnalog{};
const PulseChannelRecord kResetPulse{};
const LogicChannelRecord kResetLogic{};

// For example, FBlock(40) on a 40-slot table (0–39) returns the zero block.
template <typename Table> const BYTE* SlotOrZero(const Table& table, int n, int i) {
    return (i >= 0 && i < n) ? table[i].data() : kZeroBlock.data();
}
// A slot outside 0..n-1 reports "not present" instead of reading outside the flags.
template <typename Flags> bool FlagAt(const Flags& flags, int n, int i) {
    return i >= 0 && i < n && flags[i] != 0;
}
} // namespace

CWaveHeadInfo::CWaveHeadInfo() {
    // The raw blocks start zero from their initialisers.
    ResetFields();
    // The graph-name flag is set only here, because ResetFields deliberately leaves the graph
    // names as they are.
    m_nEventMarkNextId = 0;
    m_bGraphNamesFlag = 0;
}

CWaveHeadInfo::~CWaveHeadInfo() {
    FreeCommentBuffers();
    m_EventMarks.clear();
}

// The pointer is nulled and the length zeroed after each free. A second call, such as Reset
// followed by the destructor, then finds nothing to free.
void CWaveHeadInfo::FreeCommentBuffers() {
    for (int i = 0; i < 4; ++i) {
        if (m_pCommentBuf[i])
            FreeChecked(m_pCommentBuf[i]);
        m_pCommentBuf[i] = nullptr;
        m_nCommentBufLen[i] = 0;
    }
}

// Every slot gets a default record, and channel records get their slot number. Entry k of
// m_nGraphOfDivide is i mod (k+1): slot 5 with k=2 gives 2. Logic slots also store i/(k+1) in the
// second table, so slot 5 with k=2 gives 1. X-Y entry k uses modulus (k%4+1)*(k/4+1): k=5 gives
// 2×2 = 4, so slot 6 gets 2.
void CWaveHeadInfo::ResetChannelRecords() {
    for (int i = 0; i < kAnalogSlots; ++i) {
        m_AnalogCh[i] = AnalogChannelRecord{};
        m_AnalogCh[i].m_nChannel = static_cast<DWORD>(i);
        for (int k = 0; k < kGraphCount; ++k)
            m_AnalogCh[i].m_nGraphOfDivide[k] = static_cast<DWORD>(i % (k + 1));
    }
    for (int i = 0; i < kPulseSlots; ++i) {
        m_PulseCh[i] = PulseChannelRecord{};
        m_PulseCh[i].m_nChannel = static_cast<DWORD>(i);
        for (int k = 0; k < kGraphCount; ++k)
            m_PulseCh[i].m_nGraphOfDivide[k] = static_cast<DWORD>(i % (k + 1));
    }
    for (int i = 0; i < kLogicSlots; ++i) {
        m_LogicCh[i] = LogicChannelRecord{};
        for (int k = 0; k < kGraphCount; ++k) {
            m_LogicCh[i].m_nGraphOfDivide[k] = static_cast<DWORD>(i % (k + 1));
            m_LogicCh[i].m_nGraphOfDivide2[k] = static_cast<DWORD>(i / (k + 1));
        }
    }
    for (int i = 0; i < kXyGraphCount; ++i) {
        m_XyGraph[i] = XyGraphEntry{};
        m_XyGraph[i].m_nIndex = static_cast<DWORD>(i);
        for (int k = 0; k < kGraphCount; ++k)
            m_XyGraph[i].m_nGraphOfDivide[k] =
                static_cast<DWORD>(i % ((k % 4 + 1) * (k / 4 + 1)));
    }
}

// Fields are reset first, then the raw blocks and their presence flags are zeroed, then the
// comment buffers are freed.
void CWaveHeadInfo::Reset() {
    ResetFields();
    ClearRawBlocks();
    // 12. Comment buffers
    FreeCommentBuffers();
}

void CWaveHeadInfo::ResetFields() {
    // 1. Identification
    m_bLoaded = 0;
    m_nLoadCounter = 0;
    // Until a header sets them, the defaults are data format 1 and model family 4, so the text
    // getters take their format-1 branches.
    m_nDataFormat = 1;
    m_bAppFile = 0;
    m_nAppScreenDivide = 0;
    m_bRealMem = 0;
    m_bEnvelope = 0;
    m_nModelFamily = 4;
    m_nUnitBlocks = 0;
    m_nDataCount = 0;
    m_nDataCount2 = 0;
    m_strIdentText.Empty();

    // 2. Copies of the application's settings; later changes reach us at the next reset.
    const IAppServices& app = GetAppServices();
    m_cSeparator = app.GetCsvSeparator();
    m_cDecimalChar = app.GetDecimalChar();
    m_bHackMode = app.GetHackMode() ? 1 : 0;
    m_bWaveDispWideSize = app.GetWaveDispWideSize() ? 1 : 0;

    // 3. Per-channel byte tables, data positions, counts
    std::fill(std::begin(m_bAnalogFlags), std::end(m_bAnalogFlags), BYTE{1});
    std::fill(std::begin(m_bPulseFlags), std::end(m_bPulseFlags), BYTE{1});
    std::fill(std::begin(m_bLogicBitFlags), std::end(m_bLogicBitFlags), BYTE{1});
    std::fill(std::begin(m_bFlags28), std::end(m_bFlags28), BYTE{1});
    m_nValue257 = 257;
    for (auto& e : m_nDataPos)
        e[0] = e[1] = 0;
    std::fill(std::begin(m_nDataPosLogger), std::end(m_nDataPosLogger), 0);
    std::fill(std::begin(m_nDataPosLogic9), std::end(m_nDataPosLogic9), 0);
    std::fill(std::begin(m_nDataPos28), std::end(m_nDataPos28), 0);
    std::fill(std::begin(m_nDataPosLogic28), std::end(m_nDataPosLogic28), 0);
    std::fill(std::begin(m_nLwbbChAxis), std::end(m_nLwbbChAxis), 0u);
    std::fill(std::begin(m_nLwbbLogicAxis), std::end(m_nLwbbLogicAxis), 0u);
    m_nLwbbDataPos = 0;
    std::fill(std::begin(m_nLwbbAxisDataPos), std::end(m_nLwbbAxisDataPos), 0);
    std::fill(std::begin(m_bLwbbAxisData), std::end(m_bLwbbAxisData), BYTE{0});
    m_nAnalogCount = m_nCalcCount = m_nWaveCalcCount = m_nGpsCount = 0;
    m_nPulseCount = m_nLogicCount = m_nLogicBitCount = 0;
    m_nExtraCounts[0] = m_nExtraCounts[1] = 0;
    m_nAppChPerUnit = 16;
    m_nAppLogicPerUnit = 1;
    m_nAppFBlocksPerUnit = 4;
    m_nAppVRowsPerUnit = 4;

    // 4. Recording fields and the unit block
    m_nFunction = 0;
    m_strRecordingText.Empty();
    m_nRecordingCounters[0] = m_nRecordingCounters[1] = 0;
    m_nSampleIntervalIndex = 0;
    std::fill(std::begin(m_nTimeBaseIndex), std::end(m_nTimeBaseIndex), 0u);
    m_dTimePerDiv = 0.0;
    m_nPointsPerDiv = 100;
    m_bRecordingFlag = 1;
    std::fill(std::begin(m_nRecordingTable1), std::end(m_nRecordingTable1), 0u);
    std::fill(std::begin(m_nRecordingTable2), std::end(m_nRecordingTable2), 0u);
    m_dTimeSpan = 0.0;
    m_nDisplayFormat = 0;
    std::fill(std::begin(m_nScreenDivideNum), std::end(m_nScreenDivideNum), 0u);
    m_bTwoPointScaling = 0;
    m_strRecordingText2.Empty();
    m_strRecordingText3.Empty();
    m_bDivision24 = 0;
    m_nLogicWidth = 0;
    m_bLogicWide = 0;
    m_bLengthInSamples = 0;
    m_Unit = UnitBlockRecord{};

    // 5, 6. Channel records and X-Y graphs
    ResetChannelRecords();
    for (auto& s : m_UnitNames)
        s.Empty();

    // 7, 8. Dates, spans, ranges
    m_dtTrigger = WaveDateTime{};
    m_dtTrigger2 = WaveDateTime{};
    for (auto& d : m_dtDates)
        d = WaveDateTime{};
    std::fill(std::begin(m_dSpans), std::end(m_dSpans), 0.0);
    m_nTriggerFraction = m_nTriggerFraction2 = 0;
    m_bTriggerFraction2 = 0;
    m_bTriggerTimeSet = 0;
    m_nSampleCount = 0;
    m_nTriggerSample = 0;
    m_bExternalSampling = 0;
    m_strTitleComment.Empty();
    m_bTitleCommentSet = false;
    m_strTimeAxisLabel.Empty();
    m_nHeaderNumber = 0;
    std::fill(std::begin(m_nLimits), std::end(m_nLimits), 0);
    // The limits start as the pair 400 and -400, with all other entries 0.
    m_nLimits[0] = 400;
    m_nLimits[1] = -400;
    // All-ones at both ends means "no range set", and GetDataRange then falls back to the whole
    // data.
    m_nRangeStart = m_nRangeEnd = 0xFFFFFFFFu;
    m_nRangeStart2 = m_nRangeEnd2 = 0xFFFFFFFFu;
    std::fill(std::begin(m_nRangeTable), std::end(m_nRangeTable), 0);
    m_nRangeTable[0] = m_nRangeTable[1] = -1;

    // 9. Event marks
    ClearEventMarks();

    // 10. Graph names survive a reset: they are the user's, not the file's.

    // 11. Counts and flags that go with the raw blocks
    m_bHeaderBlockS = m_bHeaderBlockQ = m_bHeaderBlockT = 0;
    m_bPModelBlock = 0;
    m_nEBlockCount = 0;
    m_nLwbbInfoCount = 0;
    m_QjComments = QjCommentFlags{};
}

// Zeroes every raw block together with its presence flag, so each Is...Present check reports
// absent. The X, M, Ba, Bl and Bp flag tables have 4 entries each.
void CWaveHeadInfo::ClearRawBlocks() {
    auto clearBlocks = [](auto& table) {
        for (auto& b : table)
            b.fill(0);
    };
    m_HeaderBlock0.fill(0);
    m_HeaderBlockW0.fill(0);
    clearBlocks(m_HeaderBlockW1);
    std::fill(std::begin(m_bHeaderBlockW1), std::end(m_bHeaderBlockW1), BYTE{0});
    m_HeaderBlockS.fill(0);
    m_HeaderBlockQ.fill(0);
    m_HeaderBlockT.fill(0);
    clearBlocks(m_ChBlock);
    clearBlocks(m_ChBlock2);
    clearBlocks(m_PulseBlock);
    clearBlocks(m_PulseBlock2);
    clearBlocks(m_LogicBlock);
    clearBlocks(m_LogicBlock2);
    clearBlocks(m_XBlock);
    clearBlocks(m_MBlock);
    clearBlocks(m_AppFileBlock);
    clearBlocks(m_AppNameBlock);
    clearBlocks(m_FBlock);
    clearBlocks(m_VBlock);
    clearBlocks(m_EBlock);
    clearBlocks(m_BaBlock);
    clearBlocks(m_BlBlock);
    clearBlocks(m_BpBlock);
    m_PModelBlock.fill(0);
    m_AppBlock0.fill(0);
    std::fill(std::begin(m_Header2048), std::end(m_Header2048), BYTE{0});
    for (auto* flags : {m_bChStored, m_bChBlock2})
        std::fill(flags, flags + kAnalogSlots, BYTE{0});
    for (auto* flags : {m_bPulseStored, m_bPulseBlock2})
        std::fill(flags, flags + kPulseSlots, BYTE{0});
    for (auto* flags : {m_bLogicBlock, m_bLogicBlock2})
        std::fill(flags, flags + kLogicSlots, BYTE{0});
    for (auto* flags : {m_bXBlock, m_bMBlock, m_bBaBlock, m_bBlBlock, m_bBpBlock})
        std::fill(flags, flags + 4, BYTE{0});
    std::fill(std::begin(m_bFBlock), std::end(m_bFBlock), BYTE{0});
    std::fill(std::begin(m_bVBlock), std::end(m_bVBlock), BYTE{0});
    std::fill(std::begin(m_bEBlock), std::end(m_bEBlock), BYTE{0});
    for (auto& image : m_LwbbInfo)
        std::fill(std::begin(image), std::end(image), BYTE{0});
}

// After the self-assignment guard, this copies identification, counts, flags, graph names, channel
// records, unit names, block 0, and the S, T, Q and P-model blocks with their flags. Fields not
// listed keep the target's own values. These include the W0 and channel blocks, the 2048-byte
// header, the range, the event marks and the comment buffers. Event marks have their own
// CopyEventMarksTo.
CWaveHeadInfo& CWaveHeadInfo::operator=(const CWaveHeadInfo& o) {
    if (this == &o)
        return *this;
    m_bLoaded = o.m_bLoaded;
    m_nLoadCounter = o.m_nLoadCounter;
    m_nDataFormat = o.m_nDataFormat;
    m_bAppFile = o.m_bAppFile;
    m_nAppScreenDivide = o.m_nAppScreenDivide;
    m_bRealMem = o.m_bRealMem;
    m_bEnvelope = o.m_bEnvelope;
    m_nModelFamily = o.m_nModelFamily;
    m_nUnitBlocks = o.m_nUnitBlocks;
    m_nDataCount = o.m_nDataCount;
    m_cSeparator = o.m_cSeparator;
    m_cDecimalChar = o.m_cDecimalChar;
    m_nDataCount2 = o.m_nDataCount2;
    m_strIdentText = o.m_strIdentText;
    m_bGraphNamesFlag = o.m_bGraphNamesFlag;
    std::copy(std::begin(o.m_strGraphName), std::end(o.m_strGraphName), std::begin(m_strGraphName));
    std::copy(&o.m_nDataPos[0][0], &o.m_nDataPos[0][0] + 2 * kDataPosEntries, &m_nDataPos[0][0]);
    m_nAnalogCount = o.m_nAnalogCount;
    m_nCalcCount = o.m_nCalcCount;
    m_nWaveCalcCount = o.m_nWaveCalcCount;
    m_nGpsCount = o.m_nGpsCount;
    m_nPulseCount = o.m_nPulseCount;
    m_nLogicCount = o.m_nLogicCount;
    m_nLogicBitCount = o.m_nLogicBitCount;
    std::copy(std::begin(o.m_bAnalogFlags), std::end(o.m_bAnalogFlags), std::begin(m_bAnalogFlags));
    std::copy(std::begin(o.m_bPulseFlags), std::end(o.m_bPulseFlags), std::begin(m_bPulseFlags));
    std::copy(std::begin(o.m_bLogicBitFlags), std::end(o.m_bLogicBitFlags), std::begin(m_bLogicBitFlags));
    m_strPathName = o.m_strPathName;
    m_nFunction = o.m_nFunction;
    m_strRecordingText = o.m_strRecordingText;
    m_nSampleIntervalIndex = o.m_nSampleIntervalIndex;
    std::copy(std::begin(o.m_nTimeBaseIndex), std::end(o.m_nTimeBaseIndex), std::begin(m_nTimeBaseIndex));
    m_dTimePerDiv = o.m_dTimePerDiv;
    m_nPointsPerDiv = o.m_nPointsPerDiv;
    m_nDisplayFormat = o.m_nDisplayFormat;
    std::copy(std::begin(o.m_nScreenDivideNum), std::end(o.m_nScreenDivideNum), std::begin(m_nScreenDivideNum));
    m_bTwoPointScaling = o.m_bTwoPointScaling;
    m_Unit = o.m_Unit;
    for (int i = 0; i < kAnalogSlots; ++i)
        m_AnalogCh[i] = o.m_AnalogCh[i];
    for (int i = 0; i < kPulseSlots; ++i)
        m_PulseCh[i] = o.m_PulseCh[i];
    for (int i = 0; i < kLogicSlots; ++i)
        m_LogicCh[i] = o.m_LogicCh[i];
    std::copy(std::begin(o.m_UnitNames), std::end(o.m_UnitNames), std::begin(m_UnitNames));
    m_HeaderBlock0 = o.m_HeaderBlock0;
    m_HeaderBlockS = o.m_HeaderBlockS;
    m_bHeaderBlockS = o.m_bHeaderBlockS;
    m_HeaderBlockT = o.m_HeaderBlockT;
    m_bHeaderBlockT = o.m_bHeaderBlockT;
    m_HeaderBlockQ = o.m_HeaderBlockQ;
    m_bHeaderBlockQ = o.m_bHeaderBlockQ;
    m_PModelBlock = o.m_PModelBlock;
    m_bPModelBlock = o.m_bPModelBlock;
    return *this;
}

// Returns the name the user set, if any. Otherwise the number is formatted 1-based through
// resource 25505, or "G%d" when that resource is empty, so i=2 gives "G3". An out-of-range i also
// gets a generated name.
CString CWaveHeadInfo::GetGraphName(int i) const {
    if (i >= 0 && i < kGraphCount && !m_strGraphName[i].IsEmpty())
        return m_strGraphName[i];
    CString fmt = LoadStringResource(25505);
    if (fmt.IsEmpty())
        fmt = "G%d";
    CString s;
    s.Format(fmt.c_str(), i + 1);
    return s;
}

void CWaveHeadInfo::SetGraphName(int i, const CString& name) {
    // Names of 21 or more characters, and out-of-range indexes, are ignored without any signal to
    // the caller.
    if (i >= 0 && i < kGraphCount && name.GetLength() < 21)
        m_strGraphName[i] = name;
}

// The stored range is used only when both ends are set. Otherwise the whole data is returned: 1000
// samples give 0..999.
void CWaveHeadInfo::GetDataRange(std::uint32_t& start, std::uint32_t& end) const {
    if (m_nRangeStart != 0xFFFFFFFFu && m_nRangeEnd != 0xFFFFFFFFu) {
        start = m_nRangeStart;
        end = m_nRangeEnd;
        return;
    }
    // With no data the range is empty (0, 0), not 0 to 4294967295.
    start = 0;
    end = m_nDataCount > 0 ? m_nDataCount - 1 : 0;
}

void CWaveHeadInfo::SetDataRange(std::uint32_t a, std::uint32_t b) {
    // Both ends all-ones is ignored, so the stored range cannot be cleared through this call. The
    // ends are clamped to the last sample and then ordered. With 100 samples, (150, 20) gives
    // 20..99, and (0xFFFFFFFF, 10) gives 10..99.
    if (a == 0xFFFFFFFFu && b == 0xFFFFFFFFu)
        return;
    const std::uint32_t last = m_nDataCount > 0 ? m_nDataCount - 1 : 0;
    a = std::min(a, last);
    b = std::min(b, last);
    m_nRangeStart = std::min(a, b);
    m_nRangeEnd = std::max(a, b);
}

CString CWaveHeadInfo::GetUnitEntryText(int unit, int i) const {
    // Only unit 0 has entries; other units read an empty string and their writes are dropped.
    return (unit == 0 && i >= 0 && i < kGraphCount) ? m_UnitNames[i] : CString();
}

void CWaveHeadInfo::SetUnitEntryText(int unit, int i, const CString& text) {
    if (unit == 0 && i >= 0 && i < kGraphCount)
        m_UnitNames[i] = text;
}

// These go through the checked record accessors, so unknown units or channels return the default
// record's stored flag.
BYTE CWaveHeadInfo::GetStoredFlag(int unit, int ch) const { return AnalogCh(unit, ch).m_bStored; }
BYTE CWaveHeadInfo::GetPulseStoredFlag(int unit, int ch) const { return PulseCh(unit, ch).m_bStored; }
BYTE CWaveHeadInfo::GetLogicStoredFlag(int unit, int ch, int) const { return LogicCh(unit, ch).m_bStored; }

// --- checked slot views -------------------------------------------------------------

const BYTE* CWaveHeadInfo::ChBlock(int ch) const { return SlotOrZero(m_ChBlock, kAnalogSlots, ch); }
// Each view returns the slot's bytes, or the zero block when the index is outside the table size
// passed to SlotOrZero.
const BYTE* CWaveHeadInfo::ChBlock2(int ch) const { return SlotOrZero(m_ChBlock2, kAnalogSlots, ch); }
const BYTE* CWaveHeadInfo::PulseBlock(int ch) const { return SlotOrZero(m_PulseBlock, kPulseSlots, ch); }
const BYTE* CWaveHeadInfo::PulseBlock2(int ch) const { return SlotOrZero(m_PulseBlock2, kPulseSlots, ch); }
const BYTE* CWaveHeadInfo::LogicBlock(int ch) const { return SlotOrZero(m_LogicBlock, kLogicSlots, ch); }
const BYTE* CWaveHeadInfo::LogicBlock2(int ch) const { return SlotOrZero(m_LogicBlock2, kLogicSlots, ch); }
const BYTE* CWaveHeadInfo::FBlock(int i) const { return SlotOrZero(m_FBlock, 40, i); }
const BYTE* CWaveHeadInfo::VBlock(int i) const { return SlotOrZero(m_VBlock, 480, i); }
const BYTE* CWaveHeadInfo::EBlock(int i) const { return SlotOrZero(m_EBlock, 200, i); }
const BYTE* CWaveHeadInfo::XBlock(int i) const { return SlotOrZero(m_XBlock, 4, i); }
bool CWaveHeadInfo::IsChBlockPresent(int ch) const { return FlagAt(m_bChStored, kAnalogSlots, ch); }
bool CWaveHeadInfo::IsChBlock2Present(int ch) const { return FlagAt(m_bChBlock2, kAnalogSlots, ch); }
bool CWaveHeadInfo::IsPulseBlockPresent(int ch) const { return FlagAt(m_bPulseStored, kPulseSlots, ch); }
bool CWaveHeadInfo::IsPulseBlock2Present(int ch) const { return FlagAt(m_bPulseBlock2, kPulseSlots, ch); }
bool CWaveHeadInfo::IsLogicBlockPresent(int ch) const { return FlagAt(m_bLogicBlock, kLogicSlots, ch); }
bool CWaveHeadInfo::IsFBlockPresent(int i) const { return FlagAt(m_bFBlock, 40, i); }
bool CWaveHeadInfo::IsVBlockPresent(int i) const { return FlagAt(m_bVBlock, 480, i); }
bool CWaveHeadInfo::IsXBlockPresent(int i) const { return FlagAt(m_bXBlock, 4, i); }

// Only unit 0 keeps records. Other units and bad channels get the shared reset record, which is
// never written.
const AnalogChannelRecord& CWaveHeadInfo::AnalogCh(int unit, int ch) const {
    return (unit == 0 && ch >= 0 && ch < kAnalogSlots) ? m_AnalogCh[ch] : kResetAnalog;
}
const PulseChannelRecord& CWaveHeadInfo::PulseCh(int unit, int ch) const {
    return (unit == 0 && ch >= 0 && ch < kPulseSlots) ? m_PulseCh[ch] : kResetPulse;
}
const LogicChannelRecord& CWaveHeadInfo::LogicCh(int unit, int ch) const {
    return (unit == 0 && ch >= 0 && ch < kLogicSlots) ? m_LogicCh[ch] : kResetLogic;
}

// --- fixed-field readers --------------------------------------------------------------

CString CWaveHeadInfo::GetFieldString(const BYTE* block, int i) const {
    // A negative index gives an empty string. Otherwise field i is the kFieldSize bytes starting
    // at i × kFieldSize.
    if (i < 0)
        return CString();
    return CStringAt(block, kFieldSize * i, kFieldSize);
}

int CWaveHeadInfo::GetFieldInt(const BYTE* block, int i) const { return FieldAtoi(block, i); }

double CWaveHeadInfo::ParseDecimal(const CString& text) const {
    // The instruments write '.'; the system converted after swapping in the locale's
    // decimal character. We convert independently of the process locale, which gives the
    // same value for either spelling.
    CString t = text;
    // For example, with ',' as the decimal character, "1,5" becomes "1.5" before conversion.
    if (m_cDecimalChar != '.')
        t.Replace(m_cDecimalChar, '.');
    return ParseCDouble(t);
}

double CWaveHeadInfo::GetFieldDouble(const BYTE* block, int i) const {
    return ParseDecimal(GetFieldString(block, i));
}

int CWaveHeadInfo::GetHeaderBlockCount() const { return FieldAtoi(m_HeaderBlock0.data(), 1); }

CString CWaveHeadInfo::GetChannelFieldText(int ch) const {
    return TrimString(CStringFromField(ChBlock(ch), 39));
}

std::int64_t CWaveHeadInfo::GetFixedFieldInt64() const { return m_nSampleCount; }

// Reads field 11 of the logic block for formats 1, 10, 11, 13 and 15. An out-of-range slot reads
// the zero block.
CString CWaveHeadInfo::GetFormatText(int i) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 11: case 13: case 15:
        return TrimString(CStringFromField(LogicBlock(i), 11));
    default:
        return "-";
    }
}

namespace {
// Each getter below picks the short or the long field of the Q block. The long index is always 18
// above the short one, for example 6 and 24. When no Q block was stored, the block is zero-filled.
CString FixedTextOf(const HeaderBlock& q, bool shortForm, int shortField, int longField) {
    return TrimString(CStringFromField(q.data(), shortForm ? shortField : longField));
}
} // namespace

CString CWaveHeadInfo::GetFixedFieldText(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 6, 24); }
CString CWaveHeadInfo::GetFixedText(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 9, 27); }
CString CWaveHeadInfo::GetFixedText1(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 10, 28); }
CString CWaveHeadInfo::GetFixedText2(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 11, 29); }
CString CWaveHeadInfo::GetFixedText3(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 12, 30); }
CString CWaveHeadInfo::GetFixedText4(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 14, 32); }
CString CWaveHeadInfo::GetFixedText5(bool s) const { return FixedTextOf(m_HeaderBlockQ, s, 21, 39); }
