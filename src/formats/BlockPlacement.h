#pragma once
// CBlockPlacer: puts each header block that follows the first one into its slot of the
// header record, by the tag table of the record's family (code 14, code 15, the combined
// file, or every other block-header family). A block whose slot would lie outside its
// table is skipped, so the record is never written outside its tables whatever the
// numbers in a hostile block say.
#include <vector>

#include "platform/base/Types.h"

class CWaveHeadInfo;

class CBlockPlacer {
public:
    explicit CBlockPlacer(CWaveHeadInfo& rec);
    void Place(const BYTE* block);
    void PlaceCombined(const BYTE* block);

private:
    void PlaceDefault(const BYTE* b);
    void PlaceCode14(const BYTE* b);
    void PlaceCode15(const BYTE* b);
    void PlaceCode14Channel(const BYTE* b, bool second);

    CWaveHeadInfo& m_rec;
    std::vector<int> m_usedAnalog, m_usedPulse, m_usedLogic;
    int m_nHc = 0, m_nHc02 = 0, m_nHj = 0, m_nHl = 0;
    int m_nBa = 0, m_nBl = 0, m_nBp = 0, m_nM = 0, m_nX = 0, m_nW1 = 0;
    int m_nAppFile = -1, m_nAppName = 0;
};
