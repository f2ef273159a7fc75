#pragma once
// Storage that the file readers and the settings-file codec of the formats layer fill in
// CWaveHeadInfo beside the channel records: the sample-record layout, trigger and timer
// settings, X-Y graph display values, the values of the chunked and QJ families that
// have no accessor of their own, and the display, search and measurement settings that
// the settings file (TPS/TPT) carries. Plain storage: every member starts in its reset
// state and the header record resets them with itself.
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

// Index of the first logic-channel entry in m_nDataPos (analog 0..287 come first; the
// position accessors address logic channel l as channel 288 + l, entry 288 + l + 168).
constexpr int kDataPosLogicBase = 456;
// First pulse entry of code 14 (pulse p is channel 416 + p, entry 416 + p + 16).
constexpr int kDataPosPulseBase = 432;

// Display values of one X-Y graph that the readers set beside m_XyGraph.
struct XyGraphDisplay {
    DWORD m_nNumber = 0;       // colour-table number shown for the graph
    DWORD m_crColor = 0;
    BYTE m_bEnabled = 0;
    DWORD m_nLineOption = 0;
    DWORD m_nLineStyle[2] = {};
    DWORD m_nWord1 = 0, m_nWord2 = 1;
};

// Trigger and timer settings of the block-header and chunked families.
struct TriggerSettings {
    DWORD m_nFuncTrigger1[5] = {};   // per recording function: first value
    DWORD m_nFuncTrigger2[5] = {};   // per recording function: second value
    DWORD m_nSettings[4] = {};       // the four trigger settings in record order
    WaveDateTime m_dtTimerStart, m_dtTimerStop;
    std::int64_t m_nTimerIntervalSeconds = 0;
    DWORD m_nHeaderSetting = 0;      // the header setting word
    DWORD m_nHeaderSettings2[2] = {};
    // Chunked family: analog and logic trigger records.
    std::int32_t m_nAnalogTrigger[8] = {};
    std::int32_t m_nLogicTrigger[10] = {};
    WaveDateTime m_dtTriggerTime[2];
    std::int64_t m_nTriggerSpanSeconds = 0;
};

// Per analog channel values of the readers that have no place in AnalogChannelRecord.
struct AnalogLoadExtra {
    std::int32_t m_nInputWord[2] = {};
    std::int32_t m_nAfterZeroWord = 0;   // the word after the zero position
    std::int32_t m_nAfterFilterWord = 0; // the word after the filter index
    std::int32_t m_nDisplayWord = 0;
    std::int32_t m_nChannelU16 = 0;
    std::int32_t m_nSettingWord[15] = {}; // setting words 1..14 (index 0 unused)
    // Chunked family
    std::int32_t m_nDisplaySetting = 0;
    double m_dDisplayFactor = 1.0;
    std::int32_t m_nUnitCodes[5] = {};
    double m_dScaleA = 1.0, m_dScaleB = 0.0;
    // QJ families
    std::int32_t m_nStreamKind = 0;
};

struct LogicLoadExtra {
    std::int32_t m_nWord[6] = {};        // words 1, 2 and 5 of the cleared area (by number)
    std::int32_t m_nBitColorFlag[4] = {};
    std::int32_t m_nBitLastWord[4] = {};
    std::int32_t m_nBitDisplayValue[4] = {};
    std::int32_t m_nValue = 0;
    std::int32_t m_nStreamGroup = -1;
};

// Where the comments of the QJ families come from, as the load found them. Code 14 keeps
// the texts the user edited on the instrument in blocks of their own ("HOF5915_03" for the
// title, "HOVA"/"HOVW"/"HOVL" blocks for channel and logic-bit comments) beside the plain
// fields; code 15 writes them as UTF-16 texts in the second channel and logic blocks.
struct QjCommentFlags {
    BYTE m_bTitleBlock = 0;                              // code 14
    BYTE m_bAnalog[lm::header::kAnalogSlots] = {};       // own block (14) / UTF-16 text (15)
    BYTE m_bLogicBit[lm::header::kLogicBitSlots] = {};   // code 14: own block of the bit
    BYTE m_bLogic[lm::header::kLogicSlots] = {};         // code 15: UTF-16 bit comments
};

// Values of the settings file's wave-view, search and measure blocks: the order and the
// widths are the file's; their meaning belongs to the views, the search and the
// calculation that read them. A channel entry nothing was stored in is all zero, as the
// file's builders lay out an empty entry.
struct WaveViewChannelValues {
    BYTE flags[2] = {};
    DWORD words[3] = {};
    BYTE bytes[2] = {};
    DWORD w1 = 0;
    BYTE b1 = 0;
    DWORD w2 = 0;
    BYTE b2 = 0;
    double values[5] = {};
    BYTE last = 0;
};
struct WaveViewLogicValues {
    BYTE divBytes[16] = {};
    BYTE posBytes[16] = {};
    BYTE flags[4] = {};
    DWORD words[4] = {};
};
struct WaveViewGraphValues {
    BYTE b0 = 0;
    DWORD w[7] = {};
    BYTE bytes[16] = {};
    DWORD w7 = 0;
    BYTE b1 = 0;
    DWORD w8 = 0;
};
struct WaveViewScreenValues {
    BYTE flag = 0;
    struct Sub {
        BYTE flags[2] = {};
        DWORD words[8] = {};
    } sub[3];
    DWORD w0 = 0;
    BYTE b0 = 0;
    DWORD w1 = 0, w2 = 0;
};
struct WaveViewSettings {
    BYTE headBytes[4] = {};            // bytes 0, 1, 2 and 15 of the head
    DWORD headWords[5] = {};           // words at 3, 7, 11, 16, 20
    BYTE headLast = 0;                 // byte 24
    struct Cursor {
        BYTE flag = 0;
        DWORD a = 0, b = 0;
    } cursors[48];
    DWORD viewValues[3] = {};
    WaveViewChannelValues analog[lm::header::kAnalogSlots];
    WaveViewChannelValues pulse[lm::header::kPulseSlots];
    BYTE logicValue = 0;
    WaveViewLogicValues logic[lm::header::kLogicSlots];
    WaveViewGraphValues graphs[16];
    WaveViewScreenValues screens[4];
};
struct SearchChannelValues {
    DWORD w0 = 0;
    BYTE f0 = 0;
    DWORD w1 = 0;
    double values[3] = {};
    DWORD w2 = 0, w3 = 0;
    BYTE f1 = 0;
};
struct MeasureChannelValues {
    BYTE flag = 0;
    double limits[2] = {};
    DWORD words[2] = {};
};
struct MeasureLogicValues {
    BYTE flag = 0;
    DWORD words[2] = {};
};
struct WaveSettingValues {
    CString m_strTitle2;               // the foundation block's second title (20 characters)
    WaveViewSettings view;
    SearchChannelValues search[lm::header::kAnalogSlots + lm::header::kPulseSlots +
                               lm::header::kLogicSlots];
    BYTE measureItems[30] = {};
    MeasureChannelValues measure[lm::header::kAnalogSlots + lm::header::kPulseSlots];
    MeasureLogicValues measureLogic[lm::header::kLogicSlots];
};
