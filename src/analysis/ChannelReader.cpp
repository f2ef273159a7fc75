/*
 * Resolves one channel of the document's first head and sample reader into a path and a raw form
 * once, at construction, and then serves blocks of physical values, raw codes and histogram bins
 * without deciding the format again for each sample. The constructor picks the path from the
 * channel kind, the data format code, the storage kind and the input type. It folds resolution,
 * gain, offset, inversion and zero offset into m_mul, m_c1 and m_c2. Values and Raws first try the
 * fast layout through FastFit, reading big-endian words straight from the mapping; otherwise
 * Values switches on the path, Raws on the form, and both call the sample reader per sample.
 */
#include "analysis/ChannelReader.h"

#include <algorithm>

#include "common/ByteOrder.h"

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"

namespace {
// Format codes 1, 2, 8 and 10 hold signed 16-bit codes and use the three-constant grouping (m *
// raw + c1) + c2; every other code uses c1 + m * raw.
bool IsFamilyA(int code) { return code == 1 || code == 2 || code == 8 || code == 10; }
} // namespace

CChannelReader::CChannelReader(const CLmtrDoc& doc, int kind, int ch) : m_doc(doc), m_kind(kind), m_ch(ch) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    const CSampleReader& r = doc.GetReader(0);
    m_code = h.m_nDataFormat;
    m_paired = doc.HasPairedSamples();
    // Without data the reader keeps Path::Zero and RawForm::None, so Values and Raws give zeros
    // and HistBins gives -1.
    m_count = r.GetData() ? r.GetSampleCount() : 0;
    if (m_count == 0)
        return;
    // Logic needs no scaling constants, and m_form stays None, so Raws gives zeros for a logic
    // channel while Values gives its bit.
    if (kind == kCalcLogic) {
        m_path = Path::Logic;
        return;
    }
    if (kind == kCalcPulse) {
        // Pulse channels exist only under format 14; any other code or an out-of-range channel
        // leaves the zero path.
        if (m_code != 14 || ch < 0 || ch >= CSampleReader::kPulse)
            return;
        m_path = Path::Pulse;
        m_form = RawForm::Pulse16;
        const double k = h.GetPulseScalingGain(0, ch);
        const double o = h.GetPulseScalingOffset(0, ch);
        m_c1 = h.GetPulseZeroOffset(ch) * k + o;
        m_mul = h.GetPulseResolution(0, ch) * k;
        return;
    }
    if (kind != kCalcAnalog || ch < 0 || ch >= CSampleReader::kAnalog)
        return;
    // The same grouping of products and sums as the document's conversion, so that the
    // folded constants give the same bits.
    const double res = h.GetResolution(0, ch);
    const double k = h.GetScalingGain(0, ch);
    const double o = h.GetScalingOffset(0, ch);
    const double s = h.IsInverted(0, ch) ? -1.0 : 1.0;
    const double z = h.GetZeroOffset(0, ch);
    // Only this branch sets m_data and may set m_fast, so the direct word layout is used only for
    // family A codes.
    if (IsFamilyA(m_code)) {
        m_path = Path::FamilyA;
        m_form = RawForm::Signed16;
        m_mul = s * res * k;
        m_c1 = s * z * k;
        m_c2 = o;
        m_fast = r.GetFastLayout(ch, m_stride, m_offset, m_limit);
        m_data = r.GetData();
        return;
    }
    const AnalogChannelRecord& c = h.AnalogCh(0, ch);
    // Input type 4 with selection 3 is a counting input: its values come per sample from GetValue
    // (PerSample), while m_form still records the stored width for Raws.
    const bool counting = c.m_nInputType == 4 && c.m_nInputSel == 3;
    m_mul = s * k * res;
    m_c1 = s * k * z + o;
    if (m_code == 9 || m_code == 13) {
        m_path = counting ? Path::PerSample : Path::FamilyB16;
        m_form = RawForm::Unsigned16;
        return;
    }
    if (m_code == 11 || m_code == 14 || m_code == 15) {
        const int sk = r.GetKind(ch);
        if (sk == CSampleReader::kindFloat) {
            m_path = Path::PerSample;
            m_form = RawForm::Float;
        } else if (sk == CSampleReader::kindInt32 || (m_code == 14 && sk == CSampleReader::kindBitField)) {
            m_path = counting ? Path::PerSample : Path::FamilyB32;
            m_form = RawForm::Unsigned32;
        } else {
            m_path = counting ? Path::PerSample : Path::FamilyB16;
            m_form = RawForm::Unsigned16;
        }
        return;
    }
    // Any other code reads its values per sample and its raws as signed 16-bit words.
    m_path = Path::PerSample;
    m_form = RawForm::Signed16;
}

// Example: stride 4, offset 2, limit 20, first 2 gives off = 10 and fit = (20 - 10 - 1) / 4 + 1 =
// 3 (offsets 10, 14, 18), so a request for n = 5 returns 3; a negative first or an offset at or
// past the limit returns 0.
int CChannelReader::FastFit(std::int64_t first, int n) const {
    if (first < 0)
        return 0;
    const std::uint64_t off = static_cast<std::uint64_t>(first) * m_stride + m_offset;
    if (off >= m_limit)
        return 0;
    const std::uint64_t fit = (m_limit - off - 1) / m_stride + 1;
    return fit < static_cast<std::uint64_t>(n) ? static_cast<int>(fit) : n;
}

void CChannelReader::FastWords(std::int64_t first, int n, std::int16_t* out) const {
    const int m = FastFit(first, n);
    // When nothing fits, p is the start of the mapping, is never read, and all n words become 0.
    const unsigned char* p = m_data + (m > 0 ? static_cast<std::uint64_t>(first) * m_stride + m_offset : 0);
    if (m_stride == 2) {
        // One channel alone in its records: the words lie side by side.
        for (int k = 0; k < m; ++k) out[k] = static_cast<std::int16_t>(GetBE16(p + 2 * k));
    } else {
        for (int k = 0; k < m; ++k, p += m_stride) out[k] = static_cast<std::int16_t>(GetBE16(p));
    }
    for (int k = m; k < n; ++k) out[k] = 0;
}

void CChannelReader::Values(std::int64_t first, int n, int side, double* out) const {
    const CSampleReader& r = m_doc.GetReader(0);
    // Side 1 selects the second word only when the document has pairs; without pairs both sides
    // read word 0.
    const int w = (m_paired && side) ? 1 : 0;
    if (m_fast) {
        const int m = FastFit(first, n);
        const unsigned char* p = m_data + (m > 0 ? static_cast<std::uint64_t>(first) * m_stride + m_offset : 0);
        for (int k = 0; k < m; ++k, p += m_stride)
            out[k] = (m_mul * static_cast<double>(static_cast<std::int16_t>(GetBE16(p))) + m_c1) + m_c2;
        // Samples past the mapping take the value of word 0, i.e. (0 + c1) + c2, while Raws gives
        // 0.0 for them.
        for (int k = m; k < n; ++k) out[k] = (m_mul * 0.0 + m_c1) + m_c2;
        return;
    }
    switch (m_path) {
    case Path::Zero:
        std::fill(out, out + n, 0.0);
        return;
    case Path::FamilyA:
        for (int k = 0; k < n; ++k) {
            // The raw is reinterpreted as a signed 16-bit code before scaling.
            const double raw = static_cast<std::int16_t>(r.AnalogRaw(m_ch, first + k, w, false, true));
            out[k] = (m_mul * raw + m_c1) + m_c2;
        }
        return;
    case Path::FamilyB16:
        for (int k = 0; k < n; ++k)
            out[k] = m_c1 + m_mul * static_cast<double>(r.AnalogRaw(m_ch, first + k, w, true, true));
        return;
    case Path::FamilyB32:
        for (int k = 0; k < n; ++k)
            out[k] = m_c1 + m_mul * static_cast<double>(r.Raw32(m_ch, first + k, w));
        return;
    case Path::Pulse:
        for (int k = 0; k < n; ++k)
            out[k] = m_c1 + m_mul * static_cast<double>(r.PulseRaw(m_ch, first + k));
        return;
    case Path::Logic:
        for (int k = 0; k < n; ++k)
            out[k] = r.LogicBit(m_ch / 4, m_ch % 4, first + k, w);
        return;
    case Path::PerSample:
        for (int k = 0; k < n; ++k)
            out[k] = m_doc.GetValue(0, m_ch, first + k, w, 0);
        return;
    }
}

double CChannelReader::Value(std::int64_t i, int side) const {
    double v;
    Values(i, 1, side, &v);
    return v;
}

void CChannelReader::Raws(std::int64_t first, int n, int side, double* out) const {
    const CSampleReader& r = m_doc.GetReader(0);
    const int w = (m_paired && side) ? 1 : 0;
    if (m_fast) {
        const int m = FastFit(first, n);
        const unsigned char* p = m_data + (m > 0 ? static_cast<std::uint64_t>(first) * m_stride + m_offset : 0);
        for (int k = 0; k < m; ++k, p += m_stride) out[k] = static_cast<std::int16_t>(GetBE16(p));
        for (int k = m; k < n; ++k) out[k] = 0.0;
        return;
    }
    // Raws switches on the form, not the path, so per-sample channels such as counting inputs
    // still return their stored codes here.
    switch (m_form) {
    case RawForm::Signed16:
        for (int k = 0; k < n; ++k)
            out[k] = static_cast<std::int16_t>(r.AnalogRaw(m_ch, first + k, w, false, false));
        return;
    case RawForm::Unsigned16:
        for (int k = 0; k < n; ++k)
            out[k] = r.AnalogRaw(m_ch, first + k, w, true, false);
        return;
    case RawForm::Unsigned32:
        for (int k = 0; k < n; ++k)
            out[k] = r.Raw32(m_ch, first + k, w);
        return;
    case RawForm::Float:
        for (int k = 0; k < n; ++k)
            out[k] = r.FloatRaw(m_ch, first + k, w);
        return;
    case RawForm::Pulse16:
        for (int k = 0; k < n; ++k)
            out[k] = r.PulseRaw(m_ch, first + k);
        return;
    case RawForm::None:
        std::fill(out, out + n, 0.0);
        return;
    }
}

double CChannelReader::Raw(std::int64_t i, int side) const {
    // Raws writes every form it knows; a form it does not reads as zero, as None does.
    double v = 0.0;
    Raws(i, 1, side, &v);
    return v;
}

bool CChannelReader::BinsPhysicalValues() const {
    return m_kind == kCalcAnalog && (m_code == 11 || m_code == 14 || m_code == 15) &&
           (m_form == RawForm::Float || m_form == RawForm::Unsigned32);
}

std::int32_t CChannelReader::HistBinOfWord(std::int16_t w) const {
    const std::int32_t v = w;
    // Format 2 spreads the whole signed range over 4096 bins: -32768 goes to bin 0 and 32767 to
    // bin 4095. Other codes shift by 2048 and clamp: -2048 goes to bin 0, and 3000 gives 5048,
    // clamped to 4095.
    const std::int32_t b = m_code == 2 ? (v + 32768) >> 4 : v + 2048;
    return b < 0 ? 0 : b > 4095 ? 4095 : b;
}

void CChannelReader::HistBins(std::int64_t first, int n, std::int32_t* out) const {
    const CSampleReader& r = m_doc.GetReader(0);
    auto clampBin = [](std::int32_t b) { return b < 0 ? 0 : b > 4095 ? 4095 : b; };
    if (m_kind == kCalcPulse) {
        for (int k = 0; k < n; ++k) {
            const WORD raw = r.PulseRaw(m_ch, first + k);
            // Under format 14 the top 12 bits of the unsigned word are the bin, at most 4095, so
            // no clamp is needed.
            out[k] = m_code == 14 ? raw >> 4 : clampBin((static_cast<std::int16_t>(raw) + 32768) >> 4);
        }
        return;
    }
    // Logic channels and channels left on the zero path add no bins.
    if (m_kind != kCalcAnalog || m_path == Path::Zero) {
        std::fill(out, out + n, -1);
        return;
    }
    // For these codes only unsigned 16-bit forms are binned here, by their top 12 bits; floats and
    // 32-bit values get -1 and are binned later from physical values (see BinsPhysicalValues).
    if (m_code == 9 || m_code == 11 || m_code == 14 || m_code == 15) {
        if (m_form != RawForm::Unsigned16) {
            std::fill(out, out + n, -1);
            return;
        }
        for (int k = 0; k < n; ++k)
            out[k] = r.AnalogRaw(m_ch, first + k, 0, true, false) >> 4;
        return;
    }
    // Signed codes relative to the channel's zero code.
    if (m_fast) {
        std::int16_t words[kBlock];
        // The fast path reads through a buffer in chunks of at most kBlock words, so this loop
        // handles any n.
        for (int done = 0; done < n; done += kBlock) {
            const int m = std::min(kBlock, n - done);
            FastWords(first + done, m, words);
            for (int k = 0; k < m; ++k) {
                const std::int32_t v = words[k];
                out[done + k] = clampBin(m_code == 2 ? (v + 32768) >> 4 : v + 2048);
            }
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        // Every histogram branch reads side 0 only, so with pairs the second value of a pair never
        // adds a bin.
        const std::int32_t v = static_cast<std::int16_t>(r.AnalogRaw(m_ch, first + k, 0, false, false));
        out[k] = clampBin(m_code == 2 ? (v + 32768) >> 4 : v + 2048);
    }
}
