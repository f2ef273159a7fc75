/*
 * Supplies the plot callbacks that read raw sample values for print and preview out of one mapped
 * data block, plus the abort checks run while they are called. Every callback takes a
 * PrintSampleSource as its void* context. The caller fills it (data base and size, row bases and
 * strides, last index, draw mode) and loads the channel's offsets with LoadSlot. GetPrintCallbacks
 * picks a family of four callbacks by storage kind, each reading through bounds-checked helpers
 * that yield 0 outside the data. The abort procs share the global source and hooks and consult the
 * hooks only on every 100th call.
 */
#include "print/engine/PrintSampleSource.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"
#include "print/plot/GraphPlotter.h"

namespace {

// The one source the abort procs use; GetPrintSampleSource hands it out and ResetPrintSampleSource
// clears it.
PrintSampleSource g_source;
PrintAbortHooks g_hooks;

// --- bounded reads ------------------------------------------------------------------------------

inline const std::uint8_t* At(const PrintSampleSource& s, std::int64_t offset, int width) {
    // Rejects any read that would touch a byte outside [0, dataSize), negative offsets included;
    // the readers below turn a null into 0.
    if (offset < 0 || offset > s.dataSize - width)
        return nullptr;
    return s.dataBase + offset;
}
// Byte offset of row i of unit block u; far below 0 outside the samples, so that no
// channel offset brings it back into the data.
constexpr std::int64_t kNoRow = INT64_MIN / 2;
// Masking the unit index with 3 selects one of the four row blocks; an index past lastIndex yields
// kNoRow, which At rejects after any offset is added.
inline std::int64_t Row(const PrintSampleSource& s, std::int64_t i, int u) {
    if (i < 0 || i > s.lastIndex)
        return kNoRow;
    return s.rowBase[u & 3] + static_cast<std::int64_t>(s.rowStride[u & 3]) * i;
}
// S16 and U16 read big-endian words, signed and unsigned; Native16 reads the low byte first.
inline std::int32_t S16(const PrintSampleSource& s, std::int64_t o) {
    const std::uint8_t* p = At(s, o, 2);
    return p ? static_cast<std::int16_t>(GetBEUInt16(p)) : 0;
}
inline std::uint32_t U16(const PrintSampleSource& s, std::int64_t o) {
    const std::uint8_t* p = At(s, o, 2);
    return p ? GetBEUInt16(p) : 0;
}
inline std::uint32_t Native16(const PrintSampleSource& s, std::int64_t o) {
    const std::uint8_t* p = At(s, o, 2);
    return p ? static_cast<std::uint32_t>(p[0] | (p[1] << 8)) : 0;
}
inline std::uint32_t U32(const PrintSampleSource& s, std::int64_t o) {
    const std::uint8_t* p = At(s, o, 4);
    return p ? static_cast<std::uint32_t>(GetBEInt32(p)) : 0;
}
inline double F32(const PrintSampleSource& s, std::int64_t o) {
    const std::uint8_t* p = At(s, o, 4);
    if (!p)
        return 0;
    // NaN and infinite floats read as 0, so minimum and maximum results stay finite.
    const double v = GetBEFloat32(p);
    return std::isfinite(v) ? v : 0;
}

inline void Poll(PrintSampleSource& s) {
    // Every value, range and logic callback calls this first, so the abort procedure runs once per
    // callback call.
    if (s.abortProc)
        s.abortProc(s.abortArg);
}

// --- analog values ------------------------------------------------------------------------------

template <int K> double Decode(const PrintSampleSource& s, std::int64_t i) {
    if (i < 0 || i > s.lastIndex)
        return 0;
    // valueOffset counts 16-bit words for kinds 0, 1, 2 and 5 and bytes for the others.
    switch (K) {
    case 1:
        // Kind 1 stores each channel's words contiguously, one per sample, at word valueOffset +
        // i; zeroOffset is taken from the signed word.
        return S16(s, 2 * (static_cast<std::int64_t>(s.valueOffset) + i)) - s.zeroOffset;
    case 2:
        return S16(s, 2 * (static_cast<std::int64_t>(s.valueOffset) + i));
    case 3:
        // Kind 3 words are little-endian, inside the row of the channel's unit block.
        return Native16(s, Row(s, i, s.unitIndex) + s.valueOffset);
    case 4: {
        // Floats: the values of unit block 2, and the calculation channels' singles of
        // whatever block the view keeps them in.
        if (s.unitIndex == 2 || s.valueType == 4)
            return F32(s, Row(s, i, s.unitIndex) + s.valueOffset);
        if (s.valueType == 3) {
            // 32-bit values span two rows: the high word in the even row, the low in the odd.
            const std::int64_t even = i & ~static_cast<std::int64_t>(1);
            const std::uint32_t hi = U16(s, Row(s, even, s.unitIndex) + s.valueOffset);
            const std::uint32_t lo = U16(s, Row(s, even + 1, s.unitIndex) + s.valueOffset);
            return static_cast<double>((hi << 16) | lo);
        }
        return U16(s, Row(s, i, s.unitIndex) + s.valueOffset);
    }
    case 5:
        // Only the low 12 bits carry the value; the top four are masked off before the zero offset
        // is subtracted.
        return static_cast<double>(U16(s, Row(s, i, 0) + 2 * static_cast<std::int64_t>(s.valueOffset)) & 0x0FFF) -
               s.zeroOffset;
    case 6:
        return U16(s, Row(s, i, 0) + s.valueOffset);
    case 7: {
        const std::int64_t o = Row(s, i, 0) + s.valueOffset;
        switch (s.valueType) {
        case 3: return U32(s, o);
        // Type 6 is a bit field: the 32-bit word is masked and shifted right, with the shift held
        // to 0..31.
        case 6: return static_cast<double>((U32(s, o) & s.bitMask) >> (s.bitShift & 31));
        case 4: return F32(s, o);
        default: return U16(s, o);
        }
    }
    case 8: {
        const std::int64_t o = Row(s, i, s.unitIndex) + s.valueOffset;
        switch (s.valueType) {
        case 3: return U32(s, o);
        case 4: return F32(s, o);
        default: return U16(s, o);
        }
    }
    default:
        // Kind 0: a signed big-endian word at word valueOffset of the row in unit block 0.
        return S16(s, Row(s, i, 0) + 2 * static_cast<std::int64_t>(s.valueOffset));
    }
}

template <int K> double Value(void* context, std::int64_t index) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    return Decode<K>(s, index);
}

// The envelope pair of row i, for the kinds that store one.
template <int K> bool Envelope(const PrintSampleSource& s, std::int64_t i, double& hi, double& lo) {
    // Each supported kind yields the pair as (hi, lo); false means the kind stores no envelope,
    // and Range then reads plain values.
    switch (K) {
    case 0: case 1: case 2: case 5: {
        // For kinds 0, 1, 2 and 5 the pair is two adjacent words, the high one first, at the
        // value's own address.
        const std::int64_t a = K == 1 || K == 2 ? 2 * (static_cast<std::int64_t>(s.valueOffset) + i)
                                                : Row(s, i, 0) + 2 * static_cast<std::int64_t>(s.valueOffset);
        if (K == 5) {
            hi = static_cast<double>(U16(s, a) & 0x0FFF) - s.zeroOffset;
            lo = static_cast<double>(U16(s, a + 2) & 0x0FFF) - s.zeroOffset;
        } else {
            hi = S16(s, a) - (K == 1 ? s.zeroOffset : 0);
            lo = S16(s, a + 2) - (K == 1 ? s.zeroOffset : 0);
        }
        return true;
    }
    case 3: {
        const std::int64_t r = Row(s, i, s.unitIndex);
        hi = Native16(s, r + s.maxOffset), lo = Native16(s, r + s.minOffset);
        return true;
    }
    case 4:
        // Kind 4 floats and split 32-bit values have no envelope words.
        if (s.unitIndex == 2 || s.valueType == 3 || s.valueType == 4)
            return false;
        hi = U16(s, Row(s, i, s.unitIndex) + s.maxOffset), lo = U16(s, Row(s, i, s.unitIndex) + s.minOffset);
        return true;
    case 6:
        hi = U16(s, Row(s, i, 0) + s.maxOffset), lo = U16(s, Row(s, i, 0) + s.minOffset);
        return true;
    case 8: {
        const std::int64_t r = Row(s, i, s.unitIndex);
        if (s.valueType == 4)
            return false;
        if (s.valueType == 3)
            hi = U32(s, r + s.maxOffset), lo = U32(s, r + s.minOffset);
        else
            hi = U16(s, r + s.maxOffset), lo = U16(s, r + s.minOffset);
        return true;
    }
    default:
        return false;
    }
}

// The raw samples of a run whose 16-bit words lie at a fixed step: the hot path of
// column-mode traces. False when the kind's words are not of that form or the run is not
// wholly inside the mapping (the checked loop reads it then).
template <int K> bool ScanWords(const PrintSampleSource& s, std::int64_t first, std::int64_t last, double& lo,
                                double& hi) {
    std::int64_t at, step;
    switch (K) {
    case 0: case 5:
        at = Row(s, first, 0) + 2 * static_cast<std::int64_t>(s.valueOffset), step = s.rowStride[0];
        break;
    case 1: case 2:
        at = 2 * (static_cast<std::int64_t>(s.valueOffset) + first), step = 2;
        break;
    case 3:
        at = Row(s, first, s.unitIndex) + s.valueOffset, step = s.rowStride[s.unitIndex & 3];
        break;
    case 6:
        at = Row(s, first, 0) + s.valueOffset, step = s.rowStride[0];
        break;
    case 4: case 8:
        if (s.valueType == 3 || s.valueType == 4 || (K == 4 && s.unitIndex == 2))
            return false;
        at = Row(s, first, s.unitIndex) + s.valueOffset, step = s.rowStride[s.unitIndex & 3];
        break;
    default:
        return false;
    }
    const std::int64_t n = last - first + 1;
    // The check asks whether the last word, n - 1 steps on, still fits: at + (n - 1) * step <=
    // dataSize - 2, written as a division so large counts cannot overflow. Example: dataSize 1000,
    // at 10 and step 20 allow (1000 - 2 - 10) / 20 = 49 steps, so 50 rows, the last at bytes 990
    // and 991. A kNoRow start is negative and fails.
    if (at < 0 || step < 0 || n < 1 || (n - 1) > (s.dataSize - 2 - at) / (step > 0 ? step : 1) ||
        at > s.dataSize - 2)
        return false;
    const std::uint8_t* p = s.dataBase + at;
    std::int32_t a, b;
    // The word decoding matches Decode for each kind here, so the scan and the checked loop give
    // the same minimum and maximum.
    auto word = [&](const std::uint8_t* q) -> std::int32_t {
        if (K == 3)
            return q[0] | (q[1] << 8);
        if (K == 0 || K == 1 || K == 2)
            return static_cast<std::int16_t>((q[0] << 8) | q[1]);
        if (K == 5)
            return ((q[0] << 8) | q[1]) & 0x0FFF;
        return (q[0] << 8) | q[1];
    };
    a = b = word(p);
    for (std::int64_t i = 1; i < n; ++i) {
        p += step;
        const std::int32_t v = word(p);
        a = v < a ? v : a;
        b = v > b ? v : b;
    }
    const int zero = K == 1 || K == 5 ? s.zeroOffset : 0;
    lo = static_cast<double>(a) - zero, hi = static_cast<double>(b) - zero;
    return true;
}

template <int K> void Range(void* context, std::int64_t first, std::int64_t last, double* minimum, double* maximum) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    // A run outside the samples, or a reversed one, gives 0 for both.
    if (first < 0 || last > s.lastIndex || first > last) {
        *minimum = *maximum = 0;
        return;
    }
    double lo, hi;
    // Draw mode 0 tries the single-check scan first; when it declines, the checked loop at the end
    // reads the run.
    if (s.drawMode == 0 && ScanWords<K>(s, first, last, lo, hi)) {
        *minimum = lo, *maximum = hi;
        return;
    }
    // Modes 1 and 2 combine the envelope pairs of every row, taking the largest high and the
    // smallest low; a kind without an envelope drops to the plain loop. Any draw mode other than
    // 0, 1 and 2 reports the run's last index as both bounds.
    if (s.drawMode == 1 || s.drawMode == 2) {
        if (Envelope<K>(s, first, hi, lo)) {
            for (std::int64_t i = first + 1; i <= last; ++i) {
                double h, l;
                Envelope<K>(s, i, h, l);
                hi = std::max(hi, h);
                lo = std::min(lo, l);
            }
            *minimum = lo, *maximum = hi;
            return;
        }
    } else if (s.drawMode != 0) {
        *minimum = *maximum = static_cast<double>(last);
        return;
    }
    lo = hi = Decode<K>(s, first);
    for (std::int64_t i = first + 1; i <= last; ++i) {
        const double v = Decode<K>(s, i);
        // A value below lo cannot also be above hi, so the else-if misses nothing.
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    }
    *minimum = lo, *maximum = hi;
}

// --- logic --------------------------------------------------------------------------------------

// The logic word of row i that holds the channel's bit, as the document's reader reads it
// (the item's offsets are bytes from the data start); `minimum` picks the second value of
// an envelope.
template <int K> std::uint32_t LogicWord(const PrintSampleSource& s, std::int64_t i, bool minimum) {
    if (i < 0 || i > s.lastIndex)
        return 0;
    // Draw modes 1 and 2 store two logic values per sample; minimum selects the second.
    const bool envelope = s.drawMode == 1 || s.drawMode == 2;
    switch (K) {
    case 0: {
        // One byte: a nibble a channel, or with envelopes the first value high and the
        // second low, moved up to the first's place.
        const std::uint8_t* p = At(s, Row(s, i, 0) + s.maxOffset, 1);
        if (!p)
            return 0;
        if (!envelope)
            return *p;
        // Example: byte 0xA5 with envelopes gives 0xA0 as the first value and 0x50 as the second,
        // both in the high nibble.
        return minimum ? (*p & 0x0Fu) << 4 : *p & 0xF0u;
    }
    case 5:
        return U16(s, Row(s, i, 0) + s.maxOffset);
    case 1: case 2: {
        // Channel-contiguous words; with envelopes a pair a sample.
        if (!envelope)
            return U16(s, static_cast<std::int64_t>(s.maxOffset) + 2 * i);
        // Envelope pairs take four bytes a sample, so sample i's pair starts 4 * i bytes past
        // maxOffset.
        const std::int64_t at = static_cast<std::int64_t>(s.maxOffset) + 4 * i;
        const std::uint32_t a = U16(s, at), b = U16(s, at + 2);
        if (K == 2)
            return minimum ? b : a;
        // Kind 1 folds the pair: the first value is the OR of both words, the second is the first
        // word with the second's bits cleared; kind 2 returns them as stored.
        return minimum ? (a & ~b) : (a | b);
    }
    case 3: case 4: case 8:
        // Kinds 3, 4 and 8 read a little-endian word in their unit block, the others in block 0;
        // the envelope's second word sits at minOffset.
        return Native16(s, Row(s, i, s.unitIndex) + (minimum ? s.minOffset : s.maxOffset));
    default:
        return Native16(s, Row(s, i, 0) + (minimum ? s.minOffset : s.maxOffset));
    }
}

inline unsigned BitOf(const PrintSampleSource& s, std::uint32_t w) {
    // Bit numbers outside 0..31 read as 0, so the shift stays within the 32-bit word.
    return s.logicBit >= 0 && s.logicBit < 32 ? (w >> s.logicBit) & 1u : 0u;
}

template <int K> unsigned LogicBit(void* context, std::int64_t index) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    return BitOf(s, LogicWord<K>(s, index, false));
}

template <int K> unsigned LogicRange(void* context, std::int64_t first, std::int64_t last) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    if (first < 0 || last > s.lastIndex)
        return 0;
    // Kind 5 has no envelope words, so it is compared value by value.
    const bool envelope = (s.drawMode == 1 || s.drawMode == 2) && K != 5;
    // The result is the bit's value when it holds across the run and 0xFFFFFFFF when it changes; a
    // reversed run inside the samples counts as changing, while one reaching outside them gives 0.
    if (first > last)
        return 0xFFFFFFFFu;
    if (envelope) {
        // With envelopes, the bit is constant only when the OR of all first words and the AND of
        // all second words agree. Example: a bit set in some first word but clear in one second
        // word gives 1 against 0, so the run is mixed.
        std::uint32_t orWord = 0, andWord = ~std::uint32_t{0};
        for (std::int64_t i = first; i <= last; ++i) {
            orWord |= LogicWord<K>(s, i, false);
            andWord &= LogicWord<K>(s, i, true);
        }
        const unsigned a = BitOf(s, orWord), b = BitOf(s, andWord);
        return a == b ? a : 0xFFFFFFFFu;
    }
    const unsigned bit = BitOf(s, LogicWord<K>(s, first, false));
    for (std::int64_t i = first + 1; i <= last; ++i)
        if (BitOf(s, LogicWord<K>(s, i, false)) != bit)
            return 0xFFFFFFFFu;
    return bit;
}

// --- pulse --------------------------------------------------------------------------------------

double PulseValue(void* context, std::int64_t index) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    if (index < 0 || index > s.lastIndex)
        return 0;
    // Pulse counts are unsigned big-endian words at a byte offset in row 0.
    return U16(s, Row(s, index, 0) + s.valueOffset);
}

void PulseRange(void* context, std::int64_t first, std::int64_t last, double* minimum, double* maximum) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    Poll(s);
    if (first < 0 || last > s.lastIndex || first > last) {
        *minimum = *maximum = 0;
        return;
    }
    // Pulse runs have no fast path or envelope: every row is read.
    std::uint32_t lo = U16(s, Row(s, first, 0) + s.valueOffset), hi = lo;
    for (std::int64_t i = first + 1; i <= last; ++i) {
        const std::uint32_t v = U16(s, Row(s, i, 0) + s.valueOffset);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    *minimum = lo, *maximum = hi;
}

template <int K> PrintCallbacks Family() {
    // The value, range, logic-bit and logic-range callbacks of one storage kind.
    return PrintCallbacks{&Value<K>, &Range<K>, &LogicBit<K>, &LogicRange<K>};
}

void Stop(PrintSampleSource& s, int arg) {
    // With a nonzero argument and a plotter, the plotter's job is aborted; otherwise only the
    // aborted flag is raised.
    if (arg && s.plotter)
        s.plotter->Abort();
    else
        s.aborted = 1;
}

// Counts the call; true on every 100th.
bool DueForCheck(PrintSampleSource& s) {
    // Clearing aborted on every call means a flag set by Stop lasts only until the next abort-proc
    // call.
    s.aborted = 0;
    // Example: the hooks are consulted on calls 100, 200, 300 and so on; the 99 calls in between
    // return at once.
    if (++s.abortCounter < 100)
        return false;
    s.abortCounter = 0;
    return true;
}

} // namespace

void PrintSampleSource::LoadSlot(const PrintChannelSlot& c) {
    // Only the channel's offsets and decoding fields are copied; kind, logicBit, drawMode and the
    // row layout stay as they were set.
    valueOffset = c.valueOffset, maxOffset = c.maxOffset, minOffset = c.minOffset;
    zeroOffset = c.zeroOffset;
    valueType = c.valueType;
    unitIndex = c.unitIndex;
    bitMask = c.bitMask, bitShift = c.bitShift;
}

PrintSampleSource& GetPrintSampleSource() { return g_source; }

void ResetPrintSampleSource() {
    CGraphPlotter* plotter = g_source.plotter;
    // Every field returns to its default except the plotter, which survives the reset.
    g_source = PrintSampleSource{};
    g_source.plotter = plotter;
}

PrintCallbacks GetPrintCallbacks(int kind) {
    // Kinds outside 1..8 get the kind 0 family.
    switch (kind) {
    case 1: return Family<1>();
    case 2: return Family<2>();
    case 3: return Family<3>();
    case 4: return Family<4>();
    case 5: return Family<5>();
    case 6: return Family<6>();
    case 7: return Family<7>();
    case 8: return Family<8>();
    default: return Family<0>();
    }
}

// Pulse channels have no logic callbacks; both of those slots are null.
PrintCallbacks GetPrintPulseCallbacks() { return PrintCallbacks{&PulseValue, &PulseRange, nullptr, nullptr}; }

double CallWithXChannel(void* context, std::int64_t index) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    // An X-Y trace reads two channels through one source: each call loads the X slot's fields
    // before the saved value callback decodes, and the Y call reloads its own. Without a saved
    // callback the value is 0.
    s.LoadSlot(s.x);
    return s.savedValueCallback ? s.savedValueCallback(context, index) : 0.0;
}

double CallWithYChannel(void* context, std::int64_t index) {
    PrintSampleSource& s = *static_cast<PrintSampleSource*>(context);
    s.LoadSlot(s.y);
    return s.savedValueCallback ? s.savedValueCallback(context, index) : 0.0;
}

bool PrintChannelFitsRow(const PrintSampleSource& s, bool logic) {
    // Kinds outside 1..8 are checked as kind 0, matching GetPrintCallbacks.
    const int k = s.kind >= 1 && s.kind <= 8 ? s.kind : 0;
    if (logic && (k == 1 || k == 2))
        return s.maxOffset >= 0 && s.logicBit >= 0 && s.logicBit < 16;
    if (k == 1 || k == 2)  // channel-contiguous: no row to fit
        return s.valueOffset >= 0;
    const int unit = k == 3 || k == 4 || k == 8 ? s.unitIndex : 0;
    if (unit < 0 || unit > 3)
        return false;
    const std::int64_t stride = s.rowStride[unit];
    if (stride <= 0)
        return false;
    // An item fits when its bytes end within one row. Example: with stride 24, offset 22 fits a
    // 2-byte word (22 + 2 = 24) but not a 4-byte one.
    auto fits = [&](std::int64_t offset, int width) { return offset >= 0 && offset + width <= stride; };
    const bool envelope = s.drawMode == 1 || s.drawMode == 2;
    if (logic) {
        // Kind 0 logic is a single byte, so only bits 0..7 are valid there.
        if (s.logicBit < 0 || s.logicBit >= (k == 0 ? 8 : 16))
            return false;
        switch (k) {
        case 0: return fits(s.maxOffset, 1);
        case 5: return fits(s.maxOffset, 2);
        default: return fits(s.maxOffset, 2) && (!envelope || fits(s.minOffset, 2));
        }
    }
    // Kinds 0 and 5 count valueOffset in words; with envelopes the pair needs four bytes.
    if (k == 0 || k == 5)
        return fits(2 * static_cast<std::int64_t>(s.valueOffset), envelope ? 4 : 2);
    // 32-bit, float and bit-field types take four bytes, except for kinds 3 and 6, which Decode
    // reads as 16-bit words.
    const int width = (s.valueType == 3 || s.valueType == 4 || s.valueType == 6) && k != 3 && k != 6 ? 4 : 2;
    // Kind 4's split 32-bit values read one 16-bit word per row.
    if (k == 4 && s.valueType == 3)
        return fits(s.valueOffset, 2);
    if (k == 4 && (s.unitIndex == 2 || s.valueType == 4))
        return fits(s.valueOffset, 4);  // floats have no envelope words
    if (!fits(s.valueOffset, width))
        return false;
    // Kinds 3, 4, 6 and 8 keep their envelope words at their own offsets, and those must fit as
    // well; kind 7 has none.
    if (envelope && (k == 3 || k == 6 || k == 8 || k == 4))
        return fits(s.maxOffset, width) && fits(s.minOffset, width);
    return true;
}

bool PrintChannelInData(const PrintSampleSource& s, bool logic) {
    // With no samples, there is nothing to read.
    if (s.lastIndex < 0)
        return true;
    const int k = s.kind >= 1 && s.kind <= 8 ? s.kind : 0;
    const std::int64_t rows = static_cast<std::int64_t>(s.lastIndex) + 1;
    if (k == 1 || k == 2) {
        const bool envelope = s.drawMode == 1 || s.drawMode == 2;
        if (logic)  // a logic run's offset counts bytes
            return s.maxOffset >= 0 && s.maxOffset + (envelope ? 4 : 2) * rows <= s.dataSize;
        // The envelope pair of the last row reaches one word past that row's value, hence the
        // extra word.
        const std::int64_t words = static_cast<std::int64_t>(s.valueOffset) + rows + (envelope ? 1 : 0);
        return s.valueOffset >= 0 && 2 * words <= s.dataSize;
    }
    const int unit = k == 3 || k == 4 || k == 8 ? s.unitIndex : 0;
    if (unit < 0 || unit > 3)
        return false;
    const std::int64_t stride = s.rowStride[unit];
    const std::int64_t base = s.rowBase[unit];
    // All rows must end inside the data. Example: dataSize 1000, base 40 and stride 96 allow (1000
    // - 40) / 96 = 10 rows.
    return stride > 0 && base >= 0 && base <= s.dataSize && rows <= (s.dataSize - base) / stride;
}

int PrinterAbortProc(int arg) {
    PrintSampleSource& s = g_source;
    if (!DueForCheck(s))
        return 0;
    // A missing hook never stops the job; a printerContinue that returns false does, and 1 is
    // returned.
    if (g_hooks.printerContinue && !g_hooks.printerContinue()) {
        Stop(s, arg);
        return 1;
    }
    return 0;
}

int PreviewAbortProc(int arg) {
    PrintSampleSource& s = g_source;
    if (!DueForCheck(s))
        return 0;
    // The preview stops when previewEscape reports true.
    if (g_hooks.previewEscape && g_hooks.previewEscape()) {
        Stop(s, arg);
        return 1;
    }
    return 0;
}

int MetafileAbortProc(int arg) {
    PrintSampleSource& s = g_source;
    if (!DueForCheck(s))
        return 0;
    // Pumping messages ends the job when it returns false; a cancel request also stops it, but it
    // is looked at only on the checked calls.
    bool stop = g_hooks.pumpMessages && !g_hooks.pumpMessages();
    if (s.cancelRequested)
        stop = true;
    if (stop) {
        Stop(s, arg);
        return 1;
    }
    return 0;
}

// The hooks are copied; the abort procs read the copy.
void SetPrintAbortHooks(const PrintAbortHooks& hooks) { g_hooks = hooks; }
const PrintAbortHooks& GetPrintAbortHooks() { return g_hooks; }
