#include "document/CsvRowWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/AppServices.h"
#include "document/ConvertOptions.h"
#include "document/ConvertProgress.h"
#include "document/CsvColumns.h"
#include "document/LmtrDoc.h"
#include "document/OutputBuffer.h"
#include "document/SampleReader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsDiskFull = 20118; // "The disk is full."

// How a column's value is read, decided once per column.
enum class ValueSource : unsigned char {
    kDocument,  // the document's own physical value
    kFloat,     // a stored IEEE single as it stands
    kOffset32,  // 32-bit word minus the channel's base code (mod 2^32, signed), gain, scaling offset
    kLinear32,  // unsigned 32-bit (or bit field) × gain + offset
};

// A column with everything that depends only on its channel worked out before the rows.
struct PreparedColumn {
    CsvColumn col;
    ValueSource source = ValueSource::kDocument;
    std::int64_t base = 0;
    double gain = 1.0, offset = 0.0;
    int precision = 5;
    bool signedRaw = false;
    bool keepZero = false;
    bool swapInverted = true;
    // Code 9 counting inputs: whole counts first, then the stored scaling.
    bool wholeCounts = false;
    double resolution = 1.0, zero = 0.0;
};

// Code 9 counts pulses in whole counts with the instrument's rounding before it scales
// them (input kind other than 2 with the codes 4 and 3).
bool CountsWholeUnits(const CWaveHeadInfo& h, int ch) {
    const AnalogChannelRecord& r = h.AnalogCh(0, ch);
    return h.m_nDataFormat == 9 && r.m_nChType != 2 && r.m_nInputType == 4 && r.m_nInputSel == 3;
}

bool IsFamilyA(int code) { return CsvRawIsSigned(code); }

// The slot-described families write their 32-bit, float and bit-field channels by the
// record's own layout: floats unscaled (an inverted float is not negated), 32-bit values
// and GPS fields linear (no whole-count stage), and the waveform-calculation integers of
// code 14 signed, less their base code, with the scaling offset alone. 16-bit slots of
// other groups keep the document's value.
void PrepareSlotColumn(const CWaveHeadInfo& h, PreparedColumn& p) {
    const int code = h.m_nDataFormat;
    if ((code != 14 && code != 15) || p.col.kind != CsvColumn::kAnalogAny)
        return;
    const int ch = p.col.ch;
    switch (CSampleReader::StorageKind(h, ch)) {
    case CSampleReader::kindFloat:
        p.source = ValueSource::kFloat;
        break;
    case CSampleReader::kindInt32:
        if (code == 14 && h.IsWaveCalcChannel(ch)) {
            p.source = ValueSource::kOffset32;
            p.base = h.GetChannelBaseCode(ch);
            p.offset = h.GetScalingOffset(0, ch);
        } else {
            p.source = ValueSource::kLinear32;
        }
        break;
    case CSampleReader::kindBitField:
        p.source = ValueSource::kLinear32;
        break;
    default:
        break;
    }
}

std::vector<PreparedColumn> Prepare(const CWaveHeadInfo& h) {
    std::vector<PreparedColumn> out;
    const int code = h.m_nDataFormat;
    for (const CsvColumn& c : BuildCsvColumns(h)) {
        PreparedColumn p;
        p.col = c;
        if (c.kind == CsvColumn::kAnalog16 || c.kind == CsvColumn::kAnalogAny) {
            CsvLinearScaling(h, c.ch, p.gain, p.offset);
            p.precision = h.GetValuePrecision(c.ch);
            if (c.kind == CsvColumn::kAnalog16 && CountsWholeUnits(h, c.ch)) {
                const AnalogChannelRecord& r = h.AnalogCh(0, c.ch);
                p.wholeCounts = true;
                p.resolution = r.m_dResolution;
                p.zero = r.m_dZeroOffset;
                p.gain = (r.m_bInverted ? -1.0 : 1.0) * r.m_dScalingGain;
                p.offset = r.m_dScalingOffset;
            }
            PrepareSlotColumn(h, p);
        } else if (c.kind == CsvColumn::kPulse) {
            p.precision = h.GetPrecisionOfFormat(c.ch);
        }
        p.signedRaw = IsFamilyA(code);
        p.keepZero = !IsFamilyA(code);
        p.precision = std::clamp(p.precision, 0, 40);
        // A pair of code 15 keeps its stored order also for an inverted channel.
        p.swapInverted = code != 15;
        out.push_back(p);
    }
    return out;
}
} // namespace

CString ConvertFileErrorText(const CFileException& e) {
    // A full disk or a quota names the file, as every other failure does.
    return e.m_cause == CFileException::diskFull && e.m_strFileName.IsEmpty() ? LoadStringResource(kIdsDiskFull)
                                                                              : e.GetErrorMessage();
}

void SerializeStoreRows(CLmtrDoc& doc, CArchive& ar, CWaveHeadInfo& h, const BYTE* data) {
    (void)data; // the readers know where the samples lie
    doc.m_bConvertCancelled = 0;
    const int slot = doc.GetCurrentRecord();
    const CSampleReader& reader = doc.GetReader(slot);
    const CsvRequest req = GetCsvRequest(h);
    std::uint64_t first = 0, last = 0;
    const bool any = ResolveCsvRange(h, req, first, last);
    const std::uint64_t step = req.thinOut ? req.thinOut : 1;
    const std::vector<PreparedColumn> cols = Prepare(h);
    const char sep = doc.m_separator;
    const int notation = req.timeNotation;
    const int timeDigits = h.GetTimePrecision();
    const double interval = h.GetSampleInterval();
    const std::int64_t trigger = h.m_nTriggerSample;
    const double t0 = -static_cast<double>(trigger) * interval;
    const COleDateTime triggerTime = doc.GetTriggerDateTime(slot);
    const bool zeroTiny = h.m_nDataFormat == 9;

    IConvertProgress& progress = GetConvertProgress();
    const std::uint64_t rows = any ? (static_cast<std::uint64_t>(last) - first) / step : 0;
    progress.SetSubStatus(doc.ProgressText());
    progress.SetRange(0, static_cast<int>(rows / 1000 + 1));
    if (ar.GetFile())
        progress.SetStatus(doc.ConvertMessageText(ar.GetFile()->GetFilePath()));

    try {
        ar.Flush(); // the header lines first, then the rows straight to the file
        COutputBuffer out(ar.GetFile(), GetAppServices().GetDecimalChar());
        unsigned counter = 0;
        std::size_t rowWidth = 128;
        for (const PreparedColumn& p : cols)
            rowWidth += static_cast<std::size_t>(p.precision) + 34;
        for (std::uint64_t i = first; any && i <= last; i += step) {
            const std::int64_t index = static_cast<std::int64_t>(i);
            double t = static_cast<double>(index) * interval + t0;
            if (std::fabs(t) < 1e-10)
                t = 0.0;
            switch (notation) {
            case kCsvPoint:
                out.PutInt(index - trigger);
                break;
            case kCsvDate:
            case kCsvTriggerTime: {
                const CString cell = CsvQuoteIfNeeded(
                    CLmtrDoc::FormatCsvTimeCell(notation, &triggerTime, &interval, &t, index - trigger, timeDigits), sep);
                out.Put(cell.GetString(), static_cast<std::size_t>(cell.GetLength()));
                break;
            }
            default:
                out.PutExp(t, timeDigits, false);
                break;
            }
            out.Reserve(rowWidth);
            for (const PreparedColumn& p : cols) {
                out.PutReserved(sep);
                const CsvColumn& c = p.col;
                double v = 0.0;
                switch (c.kind) {
                case CsvColumn::kLogic:
                    out.PutReserved(static_cast<char>('0' + reader.LogicBit(c.ch, c.bit, index, c.word)));
                    continue;
                case CsvColumn::kAnalog16: {
                    const WORD raw = reader.AnalogRaw(c.ch, index, c.word, p.keepZero, p.swapInverted);
                    const double x = p.signedRaw ? static_cast<double>(static_cast<std::int16_t>(raw))
                                                 : static_cast<double>(raw);
                    v = p.wholeCounts ? p.gain * std::trunc(x * p.resolution + p.zero + 0.9) + p.offset
                                      : x * p.gain + p.offset;
                    break;
                }
                case CsvColumn::kAnalogAny:
                    switch (p.source) {
                    case ValueSource::kFloat:
                        v = reader.FloatRaw(c.ch, index, c.word);
                        break;
                    case ValueSource::kOffset32: {
                        // In 32-bit two's complement, as the instrument forms it: with the
                        // base code -2^31 the word 2^31 is zero and the words on both sides
                        // of it are the small values, not 2^32 apart.
                        const std::uint32_t raw = reader.Raw32(c.ch, index, c.word);
                        const auto counts = static_cast<std::int32_t>(raw - static_cast<std::uint32_t>(p.base));
                        v = static_cast<double>(counts) * p.gain + p.offset;
                        break;
                    }
                    case ValueSource::kLinear32:
                        v = static_cast<double>(reader.Raw32(c.ch, index, c.word)) * p.gain + p.offset;
                        break;
                    default:
                        v = doc.GetValue(0, c.ch, index, c.word, slot);
                        break;
                    }
                    break;
                case CsvColumn::kPulse:
                    v = doc.GetPulseValue(0, c.ch, index, 0, slot);
                    break;
                }
                if (zeroTiny && std::fabs(v) < 1e-11)
                    v = 0.0;
                out.PutExpReserved(v, p.precision, true);
            }
            out.PutReserved('\r');
            out.PutReserved('\n');
            if (const ConvertStep next = ServiceConvertProgress(counter); next != ConvertStep::Go) {
                if (next == ConvertStep::Interrupted) {
                    doc.m_bConvertFailed = 1; // the driver drops the output
                    return;
                }
                doc.m_bConvertCancelled = 1;
                out.Flush(); // the rows so far stay
                return;
            }
            if (last - i < step)
                break; // the next step would pass the last sample (and maybe 2^32)
        }
        out.Flush();
    } catch (const CFileException&) {
        // Told by the driver once the output is dropped, so that its temporary is gone
        // when the user reads of the failure.
        doc.m_bConvertFailed = 1;
        throw;
    }
    progress.SetPos(static_cast<int>(rows / 1000 + 1));
}
