#pragma once
// The plain records that CWaveHeadInfo holds per channel, per X-Y graph and per event mark.
// They are storage only: the readers fill them once at load, the accessors of
// CWaveHeadInfo answer from them. Every record starts in its reset state.
#include <array>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace lm::header {
constexpr int kBlockSize = 512;          // one header block: 42 fields of 12 bytes + 8 bytes
constexpr int kFieldSize = 12;
constexpr int kFieldCount = 42;
constexpr int kAnalogSlots = 288;        // analog channel numbers 0..287
constexpr int kPulseSlots = 16;
constexpr int kLogicSlots = 128;         // logic channels of 4 bits each
constexpr int kLogicBitSlots = 512;      // channel * 4 + bit
constexpr int kBitsPerLogicChannel = 4;  // only the first four bits of a logic channel exist
constexpr int kGraphCount = 16;
constexpr int kXyGraphCount = 16;
constexpr int kDataPosEntries = 1024;    // entries of m_nDataPos (channels are placed up to ~600)
constexpr int kLwbbInfoSize = 0x50000;   // one copied "LWBBWINF" information chunk
constexpr int kLwbbInfoSlots = 2;
constexpr int kHeader2048Size = 2048;
constexpr int kMaxEventMarks = 10000;
constexpr int kEventMarkTextLen = 80;
} // namespace lm::header

using HeaderBlock = std::array<BYTE, lm::header::kBlockSize>;

// A calendar date and time as the header texts give it; the reset value is 2000-01-01.
struct WaveDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool valid = true;
};

struct AnalogChannelRecord {
    BYTE m_bStored = 0;
    BYTE m_bUsed2 = 0;
    DWORD m_nChType = 0;        // 0 not stored, 1 normal, 2 calc, 3 waveform calc, 4/5 unit type 36, 7 GPS
    DWORD m_nInputType = 0;
    DWORD m_nInputSel = 0;
    WORD m_nLwbbBaseCode = 0;   // base code of the chunked family
    DWORD m_nInputTable[10] = {};
    DWORD m_nReserved1[3] = {};
    DWORD m_nZeroPositionPercent = 0;
    DWORD m_nReserved2 = 0;
    DWORD m_nFilterIndex = 0;
    DWORD m_nReserved3 = 0;
    double m_dCountsPerDiv = 0.0;
    DWORD m_nBaseCode = 0;
    DWORD m_nThermocoupleType = 0;
    DWORD m_nReserved4[2] = {};
    DWORD m_nRtdType = 0;
    DWORD m_nReserved5[2] = {};
    DWORD m_nZoomIndex = 1;
    DWORD m_nGraphOfDivide[lm::header::kGraphCount] = {};
    DWORD m_nGraph = 0;
    DWORD m_nScalingKind = 0;
    DWORD m_nScalingMode = 0;   // 0 off; 1 and 2 on (two display forms)
    double m_dScalingGain = 1.0;
    double m_dScalingOffset = 0.0;
    double m_dScalingX1 = 1.0, m_dScalingX2 = 0.0;
    double m_dScalingY1 = 1.0, m_dScalingY2 = 0.0;
    CString m_strScalingUnit;
    DWORD m_bVariable = 0;
    double m_dVariableUpper = 1.0;
    double m_dVariableLower = -1.0;
    double m_dRangeValue = 1.0;
    DWORD m_bInverted = 0;
    BYTE m_bReserved6 = 0;
    double m_dResolutionEx = 1.0;
    double m_dPulseResolutionEx = 0.0;
    CString m_strComment;
    CString m_strComment2;      // calculation text of a calculation channel
    DWORD m_nReserved7[4] = {};
    CString m_strName, m_strName2;
    double m_dResolution = 1.0; // physical value per A/D count
    double m_dZeroOffset = 0.0; // physical units
    BYTE m_bColorSet = 0, m_bUsedCopy = 0;
    DWORD m_crColor = 0;
    DWORD m_nReserved8[2] = {};
    DWORD m_nChannel = 0;
    double m_dReserved9 = 0.0;
    double m_dZoom = 1.0;
    double m_dDisplayOffset = 0.0;
    double m_dVarGain = 1.0, m_dVarOffset = 0.0;
    DWORD m_nReserved10 = 0;
    std::int32_t m_nGpsMask = -1;
    DWORD m_nGpsShift = 0;
    BYTE m_bShown[3] = {1, 1, 1};
};

struct PulseChannelRecord {
    BYTE m_bStored = 0;
    BYTE m_bUsed2 = 0;
    DWORD m_nPulseMode = 0;     // 0 count, 1 revolve
    DWORD m_nCounter = 0;
    DWORD m_nPulseRangeIndex[2] = {};
    DWORD m_nCounters[4] = {};
    DWORD m_nPulsesPerRev = 0;
    DWORD m_nGraphOfDivide[lm::header::kGraphCount] = {};
    DWORD m_nGraph = 0;
    DWORD m_bTwoPoint0 = 0, m_bTwoPoint1 = 0; // two-point flag in count / revolve mode
    DWORD m_nScalingMode = 0;
    double m_dScalingGain = 1.0;
    double m_dScalingOffset = 0.0;
    double m_dScalingX1 = 1.0, m_dScalingX2 = 0.0;
    double m_dScalingY1 = 1.0, m_dScalingY2 = 0.0;
    CString m_strScalingUnit;
    CString m_strComment;
    double m_dVariableUpper = 1.0, m_dVariableLower = -1.0;
    DWORD m_nChannel = 0;
    // Display settings as the instrument had them (code 14); the views start from them.
    CString m_strName;
    BYTE m_bColorSet = 0, m_bUsedCopy = 0;   // display switch, copy of the used flag
    DWORD m_crColor = 0;
    DWORD m_nReserved8[2] = {};
    DWORD m_bVariable = 0;
    DWORD m_nZoomIndex = 1;
    double m_dZoom = 1.0;                     // effective display gain
    double m_dDisplayOffset = 0.0;            // effective display position
    double m_dVarGain = 1.0, m_dVarOffset = 0.0;
    DWORD m_nZeroPositionPercent = 0;         // 50 while the variable display is on
    double m_dRangeResolution = 1.0;          // the block's resolution and offset numbers
    double m_dRangeOffset = 0.0;
};

struct LogicBitEntry {
    BYTE m_bEnabled = 1;
    BYTE m_bUsed = 0;
    WORD m_nReserved = 0;
    DWORD m_nValue = 0;
    DWORD m_crColor = 0;
    CString m_strBitComment;
    DWORD m_nReserved2 = 0;
    CString m_strBitName;       // the bit's name as the readers store it
};

struct LogicChannelRecord {
    BYTE m_bStored = 0;
    DWORD m_nGraph = 0;
    DWORD m_nGraphOfDivide[lm::header::kGraphCount] = {};  // channel mod (k + 1)
    DWORD m_nGraphOfDivide2[lm::header::kGraphCount] = {}; // channel div (k + 1)
    DWORD m_nReserved[4] = {};
    DWORD m_nUnitNo = 0;        // unit number in code-11 logic names, 0 = none
    CString m_strText;
    LogicBitEntry m_Bits[lm::header::kBitsPerLogicChannel];
};

// One X-Y graph: an X and a Y channel (analog or pulse) drawn in a graph.
struct XyGraphEntry {
    DWORD m_nXKind = 0, m_nYKind = 0, m_nReserved = 0; // 0 analog, other pulse
    std::int32_t m_nXUnit = -1, m_nYUnit = -1;
    std::int32_t m_nXChannel = -1, m_nYChannel = -1;
    DWORD m_nGraphOfDivide[lm::header::kGraphCount] = {};
    DWORD m_nGraph = 0;
    DWORD m_nIndex = 0;
};

// The unit block: slot counts and display options of the (only) unit.
struct UnitBlockRecord {
    DWORD m_nUnitAnalogCount = 288;
    DWORD m_nUnitAnalogCount2 = 0;
    DWORD m_nUnitPulseCount = 0;
    DWORD m_nUnitLogicCount = 128;
    DWORD m_nUnitLogicBitCount = 512;
    DWORD m_nReserved[2] = {};
    BYTE m_bFlag = 0;
    DWORD m_nUnitMemoryWords = 0;
    BYTE m_bUnitOptions[6] = {1, 1, 0, 0, 0, 1};
    DWORD m_nVertDivisions = 10;
    DWORD m_nVertDivisions2 = 10;
    DWORD m_nFilterSetting = 0; // codes 3 and 5: filter of the unit (0 off, 1 average, 2 hard)
};

struct EventMark {
    DWORD m_nId = 0;
    DWORD m_nPosition = 0;       // sample index
    DWORD m_nValue = 0;          // the instrument's second number; 0 for user marks
    char m_szText[lm::header::kEventMarkTextLen] = {}; // not NUL-terminated when full
    CString GetText() const;
};
