/*
 * Decides which columns a text conversion writes for a header record, in what order, and supplies
 * helpers its writers use. BuildCsvColumns walks the plain analog channels below PlainEnd, then
 * code 14's pulse channels, then each used and stored logic bit, then the calculated and GPS
 * groups in the slots above the plain channels. A plain analog channel or logic bit gives two
 * columns when CsvWritesPairs holds, otherwise one. Every lookup reads set 0 of the header.
 */
#include "document/CsvColumns.h"

#include <algorithm>

#include "document/SampleReader.h"
#include "header/WaveHeadInfo.h"

namespace {
// First channel number of the extra groups, and the end of the plain channels.
int PlainEnd(const CWaveHeadInfo& h) {
    const int code = h.m_nDataFormat;
    const int extras = static_cast<int>(h.m_nCalcCount + h.m_nWaveCalcCount + h.m_nGpsCount);
    // Extras sit at the top of the analog count; e.g. 300 analog with 20 extras gives 280, capped
    // to 256 for code 11.
    int r = static_cast<int>(h.m_nAnalogCount) - extras;
    if (code == 11 || code == 15)
        r = std::min(r, 256);
    else if (code == 14)
        r = std::min(r, 240);
    return std::clamp(r, 0, lm::header::kAnalogSlots);
}

// Codes 2 and 8 keep position tables that start at 0: a stored channel has a run.
bool HasSamples(const CWaveHeadInfo& h, int ch) {
    if (h.m_nDataFormat == 2 || h.m_nDataFormat == 8)
        return true;
    return h.GetChannelDataPos(0, ch, 0) >= 0;
}

bool AnalogSelected(const CWaveHeadInfo& h, int ch) {
    const AnalogChannelRecord& r = h.AnalogCh(0, ch);
    // A channel needs the stored or used mark and m_bUsed2 as well.
    if (!(r.m_bStored || h.IsChannelUsed(ch)) || !r.m_bUsed2)
        return false;
    // Code 14 leaves out channels whose GPS field was not recorded.
    if (h.m_nDataFormat == 14 && !r.m_bShown[2])
        return false;
    return HasSamples(h, ch);
}

bool Is16Bit(const CWaveHeadInfo& h, int ch) {
    const int code = h.m_nDataFormat;
    // Codes other than 11, 14 and 15 count as 16-bit without asking the reader.
    if (code != 11 && code != 14 && code != 15)
        return true;
    return CSampleReader::StorageKind(h, ch) == CSampleReader::kind16;
}

void AddAnalog(std::vector<CsvColumn>& out, const CWaveHeadInfo& h, int ch, CsvColumn::Group group, int n) {
    if (!AnalogSelected(h, ch))
        return;
    CsvColumn c;
    c.ch = ch;
    c.group = group;
    // Only plain columns get kAnalog16; every calculated or GPS column is kAnalogAny.
    c.kind = group == CsvColumn::kPlain && Is16Bit(h, ch) ? CsvColumn::kAnalog16 : CsvColumn::kAnalogAny;
    // Extra groups never write pairs, whatever n is.
    const int values = group == CsvColumn::kPlain ? n : 1;
    for (int w = 0; w < values; ++w) {
        c.word = w;
        c.firstOfChannel = w == 0;
        out.push_back(c);
    }
}
} // namespace

bool IsLogicBitStored(const CWaveHeadInfo& h, int unit, int bit) {
    if (unit < 0 || unit >= lm::header::kLogicSlots || bit < 0 || bit >= lm::header::kBitsPerLogicChannel)
        return false;
    const LogicChannelRecord& r = h.LogicCh(0, unit);
    // Family 15 answers from the unit's stored flag for all its bits; others read each bit's own
    // enable flag.
    return h.m_nModelFamily == 15 ? r.m_bStored != 0 : r.m_Bits[bit].m_bEnabled != 0;
}

bool CsvWritesPairs(const CWaveHeadInfo& h) {
    // Code 14, and code 1 with m_bRealMem, give one value per channel even with an envelope.
    if (h.m_nDataFormat == 14 || (h.m_nDataFormat == 1 && h.m_bRealMem))
        return false;
    return h.m_bEnvelope != 0;
}

int CsvTitleVariant(int code) {
    if (code == 9)
        return 1;
    return (code == 11 || code == 13 || code == 14 || code == 15) ? 2 : 0;
}

bool CsvIsProbeFormat(int code) { return code == 2 || code == 9 || code == 11 || code == 14 || code == 15; }

std::vector<CsvColumn> BuildCsvColumns(const CWaveHeadInfo& h) {
    std::vector<CsvColumn> out;
    const int code = h.m_nDataFormat;
    switch (code) {
    // Any other code yields no columns at all.
    case 1: case 2: case 8: case 9: case 11: case 13: case 14: case 15: break;
    default: return out;
    }
    const int n = CsvWritesPairs(h) ? 2 : 1;
    for (int ch = 0; ch < PlainEnd(h); ++ch)
        AddAnalog(out, h, ch, CsvColumn::kPlain, n);

    if (code == 14) {
        // Pulse columns exist only for code 14 and are single, with no word split.
        const int pulses = std::min<int>(h.m_nPulseCount, lm::header::kPulseSlots);
        for (int p = 0; p < pulses; ++p) {
            const PulseChannelRecord& r = h.PulseCh(0, p);
            if (r.m_bStored && r.m_bUsed2) {
                CsvColumn c;
                c.kind = CsvColumn::kPulse;
                c.ch = p;
                out.push_back(c);
            }
        }
    }

    const int units = std::min<int>(h.m_nLogicCount, lm::header::kLogicSlots);
    for (int u = 0; u < units; ++u) {
        const LogicChannelRecord& r = h.LogicCh(0, u);
        if (!r.m_bStored || !h.IsLogicChannelUsed(u, true))
            continue;
        for (int b = 0; b < lm::header::kBitsPerLogicChannel; ++b) {
            if (!r.m_Bits[b].m_bUsed || !IsLogicBitStored(h, u, b))
                continue;
            CsvColumn c;
            c.kind = CsvColumn::kLogic;
            c.ch = u;
            c.bit = b;
            for (int w = 0; w < n; ++w) {
                c.word = w;
                c.firstOfChannel = w == 0;
                out.push_back(c);
            }
        }
    }

    auto range = [&](int from, int to, CsvColumn::Group g) {
        // Stops at kAnalogSlots, so a count reaching past the table is cut.
        for (int ch = from; ch < to && ch < lm::header::kAnalogSlots; ++ch)
            AddAnalog(out, h, ch, g, 1);
    };
    // Code 15 splits slots 256..287: the first m_nWaveCalcCount are scaled, the rest float.
    if (code == 15) {
        range(256, 256 + static_cast<int>(h.m_nWaveCalcCount), CsvColumn::kScaledCalc);
        range(256 + static_cast<int>(h.m_nWaveCalcCount), 288, CsvColumn::kFloatCalc);
    } else if (code == 14) {
        // Code 14 lists float calcs before scaled ones and GPS last, though GPS slots are lowest.
        range(264, 272, CsvColumn::kFloatCalc);
        range(256, 264, CsvColumn::kScaledCalc);
        range(240, 256, CsvColumn::kGps);
    } else {
        range(256, 256 + static_cast<int>(h.m_nCalcCount), CsvColumn::kFloatCalc);
    }
    return out;
}

void CsvLinearScaling(const CWaveHeadInfo& h, int ch, double& gain, double& offset) {
    // Inversion flips both the resolution term and the zero offset, not the scaling offset:
    // resolution 0.01, factor 2, zero 5, scaling offset 1 gives gain 0.02 and offset 11, or -0.02
    // and -9 when inverted.
    const double s = h.IsInverted(0, ch) ? -1.0 : 1.0;
    const double k = h.GetScalingGain(0, ch);
    gain = s * h.GetResolution(0, ch) * k;
    offset = s * h.GetZeroOffset(0, ch) * k + h.GetScalingOffset(0, ch);
}

bool CsvRawIsSigned(int code) { return code == 1 || code == 2 || code == 8 || code == 10; }

CString CsvQuote(const CString& text) {
    CString out("\"");
    for (int i = 0; i < text.GetLength(); ++i) {
        // A quote is doubled: a"b becomes "a""b".
        if (text[i] == '"')
            out += '"';
        out += text[i];
    }
    out += '"';
    return out;
}

CString CsvQuoteIfNeeded(const CString& text, char separator) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // Text without separator, quote or line break is returned bare.
        if (c == separator || c == '"' || c == '\r' || c == '\n')
            return CsvQuote(text);
    }
    return text;
}
