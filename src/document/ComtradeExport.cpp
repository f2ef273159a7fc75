/*
 * Builds a COMTRADE export from the text conversion's column list and request. BuildComtradeLayout
 * picks the channels, the thin-out step and the row range, and that one ComtradeLayout then feeds
 * both writers. WriteComtradeData writes one line per kept sample, each with its own number,
 * microseconds and raw values. On a Cancel it lowers layout.rows, so the header that
 * WriteComtradeConfig writes from the same layout afterwards declares only the rows written. Times
 * in the header come from the document's trigger time, shifted by sample offsets times the sample
 * interval.
 */
#include "document/ComtradeExport.h"

#include <cmath>
#include <cstdio>

#include "common/RawFields.h"
#include "document/ConvertOptions.h"
#include "document/ConvertProgress.h"
#include "document/CsvColumns.h"
#include "document/LmtrDoc.h"
#include "document/OutputBuffer.h"
#include "header/WaveHeadInfo.h"

namespace {
// A field of a comma-separated line never holds a comma or a line break.
CString CleanField(CString s) {
    // A comma becomes ';' and CR or LF becomes a blank, then the ends are trimmed: "A,B\r\n" gives
    // "A;B".
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] == ',' || s[i] == '\r' || s[i] == '\n')
            s.SetAt(i, s[i] == ',' ? ';' : ' ');
    s.Trim();
    return s;
}

// A channel id holds at most 64 characters; a longer comment is cut there, never
// between the two bytes of a double-byte character.
CString ChannelId(const CString& s) { return TruncateMbcs(s, 64); }

void PutText(COutputBuffer& out, const CString& s) { out.Put(s.GetString(), static_cast<std::size_t>(s.GetLength())); }

// "dd/mm/yyyy,hh:mm:ss.ffffff" of base + whole seconds with the given microseconds.
void PutStamp(COutputBuffer& out, const COleDateTime& base, double wholeSeconds, long micro) {
    // COleDateTimeSpan counts days, so the seconds are divided by 86400.
    const COleDateTime dt = base + COleDateTimeSpan(wholeSeconds / 86400.0);
    char b[64];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d,%02d:%02d:%02d.%06ld\r\n", dt.GetDay(), dt.GetMonth(), dt.GetYear(),
                  dt.GetHour(), dt.GetMinute(), dt.GetSecond(), micro);
    out.Put(b);
}

// The stamp of base + t seconds, t split into whole seconds and microseconds.
void PutStampAfter(COutputBuffer& out, const COleDateTime& base, double t) {
    // The fraction is rounded to microseconds, and a rounding up to 1000000 carries into the
    // seconds: t = 2.9999996 gives whole 3, micro 0. A negative t gives a negative whole and a
    // positive fraction: -0.25 gives -1 s plus 750000.
    double whole = std::floor(t);
    long micro = std::lround((t - whole) * 1e6);
    if (micro >= 1000000) {
        whole += 1.0;
        micro -= 1000000;
    }
    PutStamp(out, base, whole, micro);
}
} // namespace

ComtradeLayout BuildComtradeLayout(const CWaveHeadInfo& h) {
    ComtradeLayout l;
    for (const CsvColumn& c : BuildCsvColumns(h)) {
        if (c.word != 0)
            continue;
        // Only plain single-word 16-bit analog columns that are neither calculation inputs nor
        // results become analog channels, and every logic column becomes a digital channel.
        if (c.kind == CsvColumn::kAnalog16 && c.group == CsvColumn::kPlain && !h.IsCalcChannel(c.ch) &&
            !h.IsCalcResultChannel(c.ch))
            l.analog.push_back(c.ch);
        else if (c.kind == CsvColumn::kLogic)
            l.digital.emplace_back(c.ch, c.bit);
    }
    const CsvRequest req = GetCsvRequest(h);
    l.step = req.thinOut ? req.thinOut : 1;
    // When the range does not resolve, rows stays 0 and an empty export is written. For example,
    // first 10, last 20 and step 3 give (10)/3 + 1 = 4 rows: 10, 13, 16 and 19.
    if (ResolveCsvRange(h, req, l.first, l.last))
        l.rows = (static_cast<std::uint64_t>(l.last) - l.first) / l.step + 1;
    return l;
}

void WriteComtradeConfig(const CLmtrDoc& doc, const CWaveHeadInfo& h, const ComtradeLayout& l, COutputBuffer& out) {
    PutText(out, CleanField(h.GetModelName(false)));
    out.Put(",1,1999\r\n");
    char b[128];
    // Total, analog and digital counts: 3 analog and 8 digital give "11,3A,8D".
    std::snprintf(b, sizeof b, "%zu,%zuA,%zuD\r\n", l.analog.size() + l.digital.size(), l.analog.size(),
                  l.digital.size());
    out.Put(b);
    const bool isSigned = CsvRawIsSigned(h.m_nDataFormat);
    int n = 0;
    for (int ch : l.analog) {
        double a = 1.0, off = 0.0;
        CsvLinearScaling(h, ch, a, off);
        const AnalogChannelRecord& r = h.AnalogCh(0, ch);
        // The channel comment names the channel, and the channel name is used when the comment is
        // empty.
        CString id = CleanField(r.m_strComment);
        if (id.IsEmpty())
            id = CleanField(h.GetChannelName(0, ch, 0));
        out.PutInt(++n);
        out.Put(',');
        PutText(out, ChannelId(id));
        out.Put(",,,");
        PutText(out, CleanField(h.GetChannelUnit(0, ch)));
        out.Put(',');
        out.PutGeneral(a, 9);
        out.Put(',');
        out.PutGeneral(off, 9);
        // The declared raw range follows the format's signedness, matching how the data rows print
        // each word.
        out.Put(isSigned ? ",0,-32768,32767,1,1,P\r\n" : ",0,0,65535,1,1,P\r\n");
    }
    // Digital channels are numbered from 1 again, separate from the analog ones.
    n = 0;
    for (const auto& [u, bit] : l.digital) {
        out.PutInt(++n);
        out.Put(',');
        CString id = CleanField(h.GetLogicBitComment(0, u, bit));
        if (id.IsEmpty())
            id = CleanField(h.GetLogicBitName(0, u, bit, 0));
        PutText(out, ChannelId(id));
        out.Put(",,,0\r\n");
    }
    // A line frequency of 60 and one sampling rate are always declared.
    out.Put("60\r\n1\r\n");
    const double interval = h.GetSampleInterval();
    // The thinned rate is 1/(interval*step), so 1 ms and step 2 give 500. An interval that is not
    // positive writes 0.
    out.PutGeneral(interval > 0 ? 1.0 / (interval * l.step) : 0.0, 9);
    out.Put(',');
    out.PutInt(static_cast<std::int64_t>(l.rows));
    out.Put("\r\n");
    // The first sample's time and the trigger's: the trigger's whole second moved by whole
    // seconds and a fraction (the trigger's own fraction of a second included).
    const COleDateTime trigger = doc.GetTriggerDateTime(0);
    const double fraction = h.GetTriggerFraction();
    // The offset of the first kept sample from the trigger: first 100, trigger sample 250 and 1 ms
    // give -0.15 s.
    const double t = (static_cast<double>(l.first) - static_cast<double>(h.m_nTriggerSample)) * interval;
    PutStampAfter(out, trigger, fraction + t);
    PutStampAfter(out, trigger, fraction);
    out.Put("ASCII\r\n1\r\n");
}

bool WriteComtradeData(CLmtrDoc& doc, const CWaveHeadInfo& h, ComtradeLayout& l, COutputBuffer& out) {
    const CSampleReader& reader = doc.GetReader(0);
    const bool isSigned = CsvRawIsSigned(h.m_nDataFormat);
    const bool keepZero = !isSigned;
    const bool swap = h.m_nDataFormat != 15;
    const double interval = h.GetSampleInterval();
    IConvertProgress& progress = GetConvertProgress();
    progress.SetSubStatus(doc.ProgressText());
    // Progress counts thousands of rows, plus one so the range is never empty: 2500 rows give 3.
    progress.SetRange(0, static_cast<int>(l.rows / 1000 + 1));
    unsigned counter = 0;
    std::uint64_t row = 0;
    // The loop is bounded by the row count, not by last, so sample i is always first + k*step.
    for (std::uint64_t i = l.first; row < l.rows; i += l.step) {
        const std::int64_t index = static_cast<std::int64_t>(i);
        out.PutInt(static_cast<std::int64_t>(++row));
        out.Put(',');
        // The time column is in microseconds from the first kept sample: an index 4 past first at
        // 1 ms gives 4000.
        out.PutInt(std::llround(static_cast<double>(i - l.first) * interval * 1e6));
        for (int ch : l.analog) {
            const WORD raw = reader.AnalogRaw(ch, index, 0, keepZero, swap);
            out.Put(',');
            // Signed formats read the word as two's complement, so 0xFFFF prints -1.
            out.PutInt(isSigned ? static_cast<std::int16_t>(raw) : raw);
        }
        for (const auto& [u, bit] : l.digital) {
            out.Put(',');
            out.Put(static_cast<char>('0' + reader.LogicBit(u, bit, index, 0)));
        }
        out.Put("\r\n", 2);
        // Interrupted returns without setting the cancel flag, so the caller keeps nothing. Any
        // other stop is a Cancel that keeps the rows written and closes them like a complete file.
        if (const ConvertStep next = ServiceConvertProgress(counter); next != ConvertStep::Go) {
            if (next == ConvertStep::Interrupted)
                return false; // nothing is kept
            doc.m_bConvertCancelled = 1;
            l.rows = row;
            out.Put("\x1a\r\n");
            return false;
        }
    }
    out.Put("\x1a\r\n");
    progress.SetPos(static_cast<int>(l.rows / 1000 + 1));
    return true;
}
