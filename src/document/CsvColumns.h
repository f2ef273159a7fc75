#pragma once
// The column list of a text conversion: which channel, logic bit or pair value each cell
// of a row holds, in column order, with its title. The text header writes its channel
// table and column titles from this list and the row writer its value cells, so every
// data row has exactly as many cells as the title row, whatever the family.
#include <vector>

#include "platform/base/CString.h"

class CWaveHeadInfo;

struct CsvColumn {
    enum Kind : unsigned char {
        kAnalog16,   // a 16-bit sample, scaled linearly
        kAnalogAny,  // a 32-bit, float or bit-field channel (the document's own scaling)
        kPulse,      // a pulse count channel (code 14)
        kLogic,      // one logic bit: 0 or 1
    };
    enum Group : unsigned char { kPlain, kScaledCalc, kFloatCalc, kGps };
    Kind kind = kAnalog16;
    Group group = kPlain;
    int ch = 0;    // analog channel, pulse channel or logic unit
    int bit = 0;   // logic bit 0..3
    int word = 0;  // value of a pair: 0 first, 1 second (after the inversion swap)
    bool firstOfChannel = true; // the first cell of its channel (the table lists it once)
};

// True when a family writes two values per sample for its plain channels and logic bits.
bool CsvWritesPairs(const CWaveHeadInfo& head);
// Title variant: 1 for code 9, 2 for codes 11, 13, 14 and 15, 0 for the others.
int CsvTitleVariant(int dataFormatCode);
// Probe formats add a "Probe" column to the channel table.
bool CsvIsProbeFormat(int dataFormatCode);
// Whether bit `bit` of logic unit `unit` is stored. A combined file of model family 15
// keeps the bit's colour flag where the others keep its used flag: there every bit of a
// stored unit is stored, whatever palette it is drawn with.
bool IsLogicBitStored(const CWaveHeadInfo& head, int unit, int bit);
// Every cell of a row after the time cell, in order. Empty for a code without rows.
std::vector<CsvColumn> BuildCsvColumns(const CWaveHeadInfo& head);

// value = raw × gain + offset of a 16-bit column, raw as the document's readers give it
// (signed for codes 1, 2, 8 and 10, unsigned with its base kept for the others).
void CsvLinearScaling(const CWaveHeadInfo& head, int ch, double& gain, double& offset);
bool CsvRawIsSigned(int dataFormatCode);

// A header cell in double quotes, with any '"' inside doubled.
CString CsvQuote(const CString& text);
// An unquoted cell, quoted (as above) only when it holds the separator, a quote or a
// line break.
CString CsvQuoteIfNeeded(const CString& text, char separator);
