#pragma once
// CChannelReader: one channel of a document resolved once for a scan. The per-sample
// accessors of the document decide on every call the format code, storage kind, pair side
// and scaling; the calculation and search kernels instead ask this reader for runs of up
// to kBlock samples, which it fills from the sample reader with the scaling folded into
// two constants. The values are bit for bit those of CLmtrDoc::GetValue, GetPulseValue,
// GetLogicBit and the raw readers (tests compare every sample); forms without a linear
// scaling (calculation floats, counting inputs) call the document per sample.
//
// Const after construction and lock-free: a worker thread owns its readers; the document
// must stay open while they are used.
#include <cstdint>

class CLmtrDoc;
class CWaveHeadInfo;

// The kinds of the calculation (ChannelKind): 0 analog, 1 logic, 2 pulse.
enum CalcChannelKind : int { kCalcAnalog = 0, kCalcLogic = 1, kCalcPulse = 2 };

// How the search compares a channel's stored samples.
enum class RawForm : int { None, Signed16, Unsigned16, Unsigned32, Float, Pulse16 };

class CChannelReader {
public:
    static constexpr int kBlock = 4096;

    // kind as CalcChannelKind; for logic, ch is the bit number (logic channel x 4 + bit).
    CChannelReader(const CLmtrDoc& doc, int kind, int ch);

    std::int64_t GetSampleCount() const { return m_count; }
    bool HasPairs() const { return m_paired; }
    RawForm GetRawForm() const { return m_form; }

    // Physical values (logic: the bit) of samples first .. first + n - 1, n <= kBlock, of
    // pair side `side` (0 first value, 1 second; both the same without pairs).
    void Values(std::int64_t first, int n, int side, double* out) const;
    double Value(std::int64_t i, int side) const;
    // The stored samples in the search's raw form, widened to double without loss.
    void Raws(std::int64_t first, int n, int side, double* out) const;
    double Raw(std::int64_t i, int side) const;
    // The 4096-bin histogram bin of each sample in the calculation's first pass, -1 where
    // the channel's form adds no bin there (floats and 32-bit values are binned later
    // from physical values).
    void HistBins(std::int64_t first, int n, std::int32_t* out) const;
    // True when the calculation bins this channel from physical values in a second pass.
    bool BinsPhysicalValues() const;
    // Single 16-bit words read straight from the mapping, whose value is
    // ValueOfWord(word): the calculation then works on counts per word.
    bool HasFastWords() const { return m_fast; }
    double ValueOfWord(std::int16_t w) const { return (m_mul * static_cast<double>(w) + m_c1) + m_c2; }
    // The histogram bin of a word (see HistBins).
    std::int32_t HistBinOfWord(std::int16_t w) const;

private:
    enum class Path { Zero, FamilyA, FamilyB16, FamilyB32, Pulse, Logic, PerSample };
    const CLmtrDoc& m_doc;
    int m_kind;
    int m_ch;
    int m_code = 0;
    bool m_paired = false;
    std::int64_t m_count = 0;
    Path m_path = Path::Zero;
    RawForm m_form = RawForm::None;
    // value = (m * raw + c1) + c2 for family A, c1 + m * raw for the others
    double m_mul = 0.0, m_c1 = 0.0, m_c2 = 0.0;
    // Codes 1 and 10 with single values: the channel's words straight from the mapping.
    bool m_fast = false;
    const unsigned char* m_data = nullptr;
    std::uint64_t m_stride = 0, m_offset = 0, m_limit = 0;

public:
    // Samples first .. first + n - 1 as signed words (0 past the mapping), by the fast layout.
    void FastWords(std::int64_t first, int n, std::int16_t* out) const;

private:
    // How many of the n samples from first lie inside the mapping (the rest read 0).
    int FastFit(std::int64_t first, int n) const;
};
