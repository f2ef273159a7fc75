// Physical values of the stored samples: the raw reader of the family, then the channel's
// resolution, zero, scaling, divisor and polarity. Const and lock-free like the readers.
#include "document/LmtrDoc.h"

#include <cmath>

#include "common/NumberFormat.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"

namespace {
// Family A takes the signed 16-bit reading and a single formula; family B adds per-channel kinds,
// an optional zero and counting inputs.
bool IsFamilyA(int code) { return code == 1 || code == 2 || code == 8 || code == 10; }
bool IsFamilyB(int code) { return code == 9 || code == 11 || code == 13 || code == 14 || code == 15; }
} // namespace

double CLmtrDoc::GetValue(int unit, int ch, std::int64_t index, int word, int slot) const {
    if (!ValidSlot(slot))
        return 0.0;
    const CSampleReader& r = m_slot[slot].reader;
    // A withdrawn or empty slot gives 0 here without reading the header.
    if (r.GetSampleCount() == 0 || !r.GetData())
        return 0.0;
    const CWaveHeadInfo& h = *m_head[slot];
    const int code = h.m_nDataFormat;
    if (IsFamilyA(code)) {
        // The word is read as signed: 0xFFFF becomes -1, not 65535.
        const double raw = static_cast<std::int16_t>(r.AnalogRaw(ch, index, word, false, true));
        return RawToPhysical(unit, ch, raw, slot, false, false, false);
    }
    if (code == 9 || code == 13) {
        // Codes 9 and 13 keep the word unsigned (0..65535).
        const double raw = r.AnalogRaw(ch, index, word, true, true);
        return RawToPhysical(unit, ch, raw, slot, false, false, false);
    }
    if (code == 11 || code == 14 || code == 15) {
        const int kind = r.GetKind(ch);
        double raw = 0.0;
        // A channel's kind picks its reader; bit-field channels read as 32-bit integers only in
        // code 14, and in 11 and 15 they fall to the 16-bit reader.
        if (kind == CSampleReader::kindInt32 || (code == 14 && kind == CSampleReader::kindBitField)) {
            raw = r.Raw32(ch, index, word);
        } else if (kind == CSampleReader::kindFloat) {
            // Float channels skip RawToPhysical: the value goes through float, is rounded to 6
            // digits and only its sign follows the polarity.
            const double v = RoundToDigits(static_cast<float>(r.FloatRaw(ch, index, word)), 6);
            return h.IsInverted(unit, ch) ? -v : v;
        } else {
            raw = r.AnalogRaw(ch, index, word, true, true);
        }
        return RawToPhysical(unit, ch, raw, slot, false, false, false);
    }
    // Any other data format gives 0.
    return 0.0;
}

double CLmtrDoc::RawToPhysical(int unit, int ch, double raw, int slot, bool noZero, bool useDivisor,
                               bool noPolarity) const {
    if (!ValidSlot(slot))
        return 0.0;
    const CWaveHeadInfo& h = *m_head[slot];
    const int code = h.m_nDataFormat;
    const double r = h.GetResolution(unit, ch);
    const double k = h.GetScalingGain(unit, ch);
    const double o = h.GetScalingOffset(unit, ch);
    double d = 1.0;
    if (useDivisor) {
        const int divisor = h.GetRangeDivisor(unit, ch);
        d = divisor != 0 ? divisor : 1.0; // a divisor field of 0 divides by 1
    }
    // Polarity multiplies the whole value except the scaling offset o; noPolarity forces s = 1.
    const double s = (!noPolarity && h.IsInverted(unit, ch)) ? -1.0 : 1.0;
    // Family A ignores noZero and divides only the raw term. With r 0.001, k 2, o 0, zero 10, raw
    // -1, d 1: 2*(-0.001) + 10*2 = 19.998.
    if (IsFamilyA(code))
        return s * r * k * raw / d + s * h.GetZeroOffset(unit, ch) * k + o;
    if (IsFamilyB(code)) {
        // In family B the zero is divided by d together with the raw term: s*k*(z + r*raw)/d + o.
        const double z = noZero ? 0.0 : h.GetZeroOffset(unit, ch);
        const AnalogChannelRecord& c = h.AnalogCh(unit, ch);
        if (c.m_nInputType == 4 && c.m_nInputSel == 3) {
            // Counting inputs: whole counts, with the instrument's rounding.
            const double n = std::trunc((r * raw + z) / d + 0.9);
            return s * k * n + o;
        }
        return s * k * z / d + o + s * k * r * raw / d;
    }
    return 0.0;
}

double CLmtrDoc::ScaleValue(int unit, int ch, double x, int slot) const {
    if (!ValidSlot(slot))
        return 0.0;
    const CWaveHeadInfo& h = *m_head[slot];
    const AnalogChannelRecord& c = h.AnalogCh(unit, ch);
    // A scale position in divisions becomes A/D counts, shifted by the count of zero.
    const double y = c.m_dCountsPerDiv * x;
    const std::int32_t b = static_cast<std::int32_t>(c.m_nBaseCode);
    const DWORD kind = c.m_nChType;
    // Codes outside the switch subtract the base code; 9, 11 and 15 add it instead unless the
    // channel kind is 2.
    double v = y - b;
    bool noZero = false;
    switch (h.m_nDataFormat) {
    case 9:
        noZero = kind == 2;
        v = noZero ? y : y + b;
        break;
    case 11: case 15:
        noZero = kind == 2;
        // Kind 6 adds the base code converted straight to double, without the signed 32-bit
        // conversion that b went through.
        v = noZero ? y : (kind == 6 ? y + static_cast<double>(c.m_nBaseCode) : y + b);
        break;
    case 13: case 14:
        noZero = true;
        v = y;
        break;
    default:
        break;
    }
    // Scale positions always use the range divisor and never apply polarity.
    return RawToPhysical(unit, ch, v, slot, noZero, true, true);
}

double CLmtrDoc::PulseToPhysical(int unit, int ch, double raw, int slot) const {
    // Pulse values exist only for code 14; every other format gives 0.
    if (!ValidSlot(slot) || m_head[slot]->m_nDataFormat != 14)
        return 0.0;
    const CWaveHeadInfo& h = *m_head[slot];
    const double k = h.GetPulseScalingGain(unit, ch);
    const double o = h.GetPulseScalingOffset(unit, ch);
    // Polarity and divisor play no part here: zero*k + o + r*k*raw.
    return h.GetPulseZeroOffset(ch) * k + o + h.GetPulseResolution(unit, ch) * k * raw;
}

double CLmtrDoc::GetPulseValue(int unit, int ch, std::int64_t index, int word, int slot) const {
    if (!ValidSlot(slot) || m_head[slot]->m_nDataFormat != 14)
        return 0.0;
    return PulseToPhysical(unit, ch, m_slot[slot].reader.PulseRaw(ch, index), slot);
}

double CLmtrDoc::ScaleCountValue(int unit, int ch, double value, int slot) const {
    // The channel index is checked against the pulse slot count before m_nPulseSetting is indexed.
    if (!ValidSlot(slot) || m_head[slot]->m_nDataFormat != 14 || ch < 0 || ch >= lm::header::kPulseSlots)
        return 0.0;
    // The count is first multiplied by the channel's pulse setting, then converted like a pulse
    // reading.
    return PulseToPhysical(unit, ch, value * m_head[slot]->m_nPulseSetting[ch], slot);
}

bool CLmtrDoc::HasPairedSamples() const { return m_head[0]->m_bEnvelope != 0; }

double CLmtrDoc::GetChannelValue(int ch, std::int64_t index, int mode) const {
    // Without paired samples every mode reads word 0. With them, mode 1 reads word 1 and any other
    // nonzero mode averages both: 1.0 and 3.0 give 2.0.
    if (!HasPairedSamples() || mode == 0)
        return GetValue(0, ch, index, 0, 0);
    if (mode == 1)
        return GetValue(0, ch, index, 1, 0);
    return (GetValue(0, ch, index, 0, 0) + GetValue(0, ch, index, 1, 0)) / 2.0;
}

double CLmtrDoc::GetChannelValueEx(int ch, std::int64_t index, int mode) const {
    if (!HasPairedSamples() || mode == 0)
        return GetPulseValue(0, ch, index, 0, 0);
    if (mode == 1)
        return GetPulseValue(0, ch, index, 1, 0);
    return (GetPulseValue(0, ch, index, 0, 0) + GetPulseValue(0, ch, index, 1, 0)) / 2.0;
}

int CLmtrDoc::GetLogicChannelBit(int packedCh, std::int64_t index, int mode) const {
    if (packedCh < 0)
        return 0;
    // Only mode 1 of a paired file reads word 1; the mean mode reads word 0, since a bit has no
    // mean.
    const int word = (HasPairedSamples() && mode == 1) ? 1 : 0;
    // Four bits per logic channel: packed channel 9 is logic channel 2, bit 1.
    return GetLogicBit(0, packedCh / 4, packedCh % 4, index, word, 0);
}

bool CLmtrDoc::IsFrequencyChannel(int ch) const {
    const CWaveHeadInfo& h = *m_head[0];
    const CString input = h.GetCalcOrInputText(0, ch, false);
    // Both texts are compared exactly, so any other spelling or case is not a frequency channel.
    if (input != "6425 F_V" && input != "6663 F_V")
        return false;
    const CString mode = h.GetInputModeText(0, ch, false);
    return mode == "FREQUENCY" || mode == "REVOLUTION" || mode == "DUTY" || mode == "POWER CYCLE" ||
           mode == "WIDTH";
}
