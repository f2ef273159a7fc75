// The two parser dispatchers of a load: after the blocks are in their slots, the text
// parser and then the binary parser of the record's family run over them.
#include "header/WaveHeadInfo.h"

bool CWaveHeadInfo::AnalyzeTextHeader() {
    switch (m_nDataFormat) {
    case 1:
    case 10:
        return m_bAppFile ? AnalyzeAppTextHeader() : AnalyzeTextHeaderFormat1();
    case 9:
        return AnalyzeTextHeaderFormat9();
    case 14:
        return AnalyzeTextHeaderFormat14();
    case 15:
        return AnalyzeTextHeaderFormat15();
    case 2:
        return AnalyzeTextHeaderFormat2();
    case 8:
        return AnalyzeTextHeaderFormat8();
    case 11:
        return AnalyzeTextHeaderFormat11();
    case 13:
        return AnalyzeTextHeaderFormat13();
    default:  // 0, 3 to 7, 12: no parser
        return false;
    }
}

bool CWaveHeadInfo::AnalyzeBinaryHeader() {
    switch (m_nDataFormat) {
    case 1:
    case 10:
        return m_bAppFile ? AnalyzeAppBinaryHeader() : AnalyzeBinaryHeaderFormat1();
    case 9:
        return AnalyzeBinaryHeaderFormat9();
    case 14:
    case 15:
        return true;  // the text parser did the whole work
    case 2:
        return AnalyzeBinaryHeaderFormat2();
    case 8:
        return AnalyzeBinaryHeaderFormat8();
    case 11:
        return AnalyzeBinaryHeaderFormat11();
    case 13:
        return AnalyzeBinaryHeaderFormat13();
    default:
        return false;
    }
}

bool CWaveHeadInfo::AnalyzeTextHeaderFormat9() {
    // The chunked family has no text header: fixed values that its binary parser
    // overwrites from the sections.
    m_Unit.m_nUnitAnalogCount = m_nAnalogCount;
    m_Unit.m_nUnitPulseCount = 0;
    m_Unit.m_nUnitLogicCount = m_nLogicCount;
    m_Unit.m_nUnitLogicBitCount = 4 * m_nLogicCount;
    m_Unit.m_nReserved[0] = m_Unit.m_nReserved[1] = 0;
    m_Unit.m_bFlag = 0;
    m_Unit.m_nUnitMemoryWords = 8388608;
    m_Unit.m_nVertDivisions = m_Unit.m_nVertDivisions2 = 20;
    const BYTE opts[6] = {1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) m_Unit.m_bUnitOptions[i] = opts[i];
    return true;
}
