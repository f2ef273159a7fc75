/*
 * Writes a text conversion's header to an archive in a fixed order: title block, channel table,
 * event marks, a blank line, then the column title line. The table and the titles both walk the
 * column list from BuildCsvColumns, the table taking only each channel's first column, so table
 * rows follow the titles' channel order. Every line ends in CR LF, and cells are split by the
 * header's m_cSeparator.
 */
#include "document/TextExportHeader.h"

#include <vector>

#include "common/TimeFormat.h"
#include "document/ConvertOptions.h"
#include "document/CsvColumns.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"

namespace {
const char* const kCrLf = "\r\n";

// Quoted cells joined by the separator, then CR LF.
CString QuotedLine(const std::vector<CString>& cells, char sep) {
    CString line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += sep;
        line += CsvQuote(cells[i]);
    }
    line += kCrLf;
    return line;
}

// Takes a copy, so the caller's string stays untrimmed.
CString Trimmed(CString s) {
    s.Trim();
    return s;
}

// Names are read from unit 0, like most header fields in this file.
CString PulseName(const CWaveHeadInfo& h, int p) { return h.GetPulseChannelName(0, p, 0); }
CString BitName(const CWaveHeadInfo& h, int u, int b) { return h.GetLogicBitName(0, u, b, 0); }

// Pair suffixes of the titles by variant: analog first, analog second, logic first,
// logic second.
const char* const kPairSuffix[3][4] = {
    {"(Max)", "(Min)", "(Max)", "(Min)"},
    {"(MAX)", "(MIN)", "(OR)", "(AND)"},
    {"(Max)", "(Min)", "(Or)", "(And)"},
};

void WriteTitleBlock(const CWaveHeadInfo& h, CArchive& ar, char sep) {
    ar.WriteString(QuotedLine({Trimmed(h.GetTitleComment()), h.m_bAppFile ? CString() : h.m_strPathName}, sep));
    ar.WriteString(QuotedLine({"Shot", "(Data Num)", "Trig Date", "Trig Time"}, sep));
    // Each pair of cells comes from one getter with different flags, one cell for each title of
    // the preceding line.
    ar.WriteString(QuotedLine({h.GetShotText(true, false, true), h.GetShotText(false, true, false),
                               h.GetTriggerTimeText(true, false, false), h.GetTriggerTimeText(false, true, false)},
                              sep));
    // An empty line closes the section, as it does after the channel table.
    ar.WriteString(kCrLf);
}

void WriteChannelTable(const CWaveHeadInfo& h, const std::vector<CsvColumn>& cols, CArchive& ar, char sep) {
    const int code = h.m_nDataFormat;
    // A probe format adds a Probe title, and plain analog rows then get an eleventh cell holding
    // the ratio text with a leading space.
    const bool probe = CsvIsProbeFormat(code);
    std::vector<CString> head = {"CH", "Unit", "Mode", "Range", "Comment", "Scaling", "Ratio", "Offset", "EU", "Filter"};
    if (probe)
        head.push_back("Probe");
    ar.WriteString(QuotedLine(head, sep));
    for (const CsvColumn& c : cols) {
        // A channel spanning several columns gets a single row.
        if (!c.firstOfChannel)
            continue;
        std::vector<CString> row;
        switch (c.kind) {
        case CsvColumn::kPulse:
            row = {PulseName(h, c.ch), h.GetPulseModeText(0, c.ch), h.GetPulseSettingText(0, c.ch, true),
                   h.GetCouplingText(c.ch), h.GetPulseComment(0, c.ch), h.GetPulseScalingModeText(0, c.ch, false),
                   h.GetPulseScalingGainText(0, c.ch, true), h.GetPulseScalingOffsetText(0, c.ch, true),
                   h.GetPulseUnit(0, c.ch), h.GetSettingText1(0, c.ch), "-"};
            break;
        case CsvColumn::kLogic:
            row = {BitName(h, c.ch, c.bit), "-", "-", "-", h.GetLogicBitComment(0, c.ch, c.bit)};
            // Logic bits have only a name and a comment, so dashes fill the row to the head's
            // width: 10 cells, or 11 with the Probe column.
            while (row.size() < head.size())
                row.push_back("-");
            break;
        default:
            // Plain channels show their input mode, range and filter, while the other groups show
            // dashes there.
            if (c.group == CsvColumn::kPlain) {
                row = {CsvChannelName(h, c.ch), h.GetCalcOrInputText(0, c.ch, false), h.GetInputModeText(0, c.ch, true),
                       h.GetRangeText(0, c.ch, true), h.AnalogCh(0, c.ch).m_strComment,
                       h.GetScalingModeText(0, c.ch, false), h.GetScalingGainText(0, c.ch, true),
                       h.GetScalingOffsetText(0, c.ch, true), h.GetChannelUnit(0, c.ch), h.GetFilterText(0, c.ch)};
                if (probe)
                    row.push_back(" " + h.GetRatioText(0, c.ch));
            } else {
                const AnalogChannelRecord& r = h.AnalogCh(0, c.ch);
                // Falls back to the second comment field when the first is empty.
                const CString comment = r.m_strComment.IsEmpty() ? r.m_strComment2 : r.m_strComment;
                // Scaled calc channels keep their scaling cells, and other non-plain groups show
                // dashes there too.
                if (c.group == CsvColumn::kScaledCalc)
                    row = {CsvChannelName(h, c.ch), h.GetCalcOrInputText(0, c.ch, false), "-", "-", comment,
                           h.GetScalingModeText(0, c.ch, false), h.GetScalingGainText(0, c.ch, true),
                           h.GetScalingOffsetText(0, c.ch, true), h.GetChannelUnit(0, c.ch), "-", "-"};
                else
                    row = {CsvChannelName(h, c.ch), h.GetCalcOrInputText(0, c.ch, false), "-", "-", comment, "-",
                           "-", "-", h.GetChannelUnit(0, c.ch), "-", "-"};
            }
            break;
        }
        // Rows of the extra groups have eleven cells in every family that has them.
        ar.WriteString(QuotedLine(row, sep));
    }
    ar.WriteString(kCrLf);
}
} // namespace

CString CsvChannelName(const CWaveHeadInfo& h, int ch) {
    const CString& stored = h.AnalogCh(0, ch).m_strName;
    // An empty stored name falls back to GetChannelName for unit 0.
    return stored.IsEmpty() ? h.GetChannelName(0, ch, 0) : stored;
}

void WriteTextEventMarks(const CWaveHeadInfo& h, CArchive& ar) {
    // With no marks, nothing is written, not even the Event title line.
    if (h.m_EventMarks.empty())
        return;
    const char sep = h.m_cSeparator;
    CString line;
    line.Format("\"Event\"%c\"Time\"%c\"Comment\"\r\n", sep, sep);
    ar.WriteString(line);
    const double interval = h.GetSampleInterval();
    int n = 0;
    for (const auto& mark : h.m_EventMarks) {
        // Null entries are skipped without using up a number, so the events are numbered 1, 2, 3
        // over the marks present.
        if (!mark)
            continue;
        // Both operands are converted to double before subtracting, so a mark before the trigger
        // gets a negative time. Position 1100, trigger sample 1000 and interval 0.001 s give 0.1
        // s.
        const double t = (static_cast<double>(mark->m_nPosition) - static_cast<double>(h.m_nTriggerSample)) * interval;
        // Time and comment are quoted only when CsvQuoteIfNeeded calls for it, unlike the
        // always-quoted cells of the other sections.
        const CString time = CsvQuoteIfNeeded(FormatTimeSpanMultiline(t, interval, false), sep);
        const CString text = CsvQuoteIfNeeded(mark->GetText(), sep);
        line.Format("%d%c%s%c%s\r\n", ++n, sep, time.GetString(), sep, text.GetString());
        ar.WriteString(line);
    }
}

CString BuildColumnTitleLine(const CWaveHeadInfo& h) {
    const char sep = h.m_cSeparator;
    const CsvRequest req = GetCsvRequest(h);
    // The time title comes first; each column then adds a separator and its quoted title.
    CString line = req.timeNotation == kCsvPoint ? "\"Point\"" : "\"Time[s]\"";
    const bool pairs = CsvWritesPairs(h);
    // The variant picks a row of kPairSuffix. Analog pairs use entries 0 and 1 by c.word and logic
    // pairs use 2 and 3, so variant 1 with logic word 1 gives (AND).
    const char* const* suffix = kPairSuffix[CsvTitleVariant(h.m_nDataFormat)];
    for (const CsvColumn& c : BuildCsvColumns(h)) {
        CString title;
        switch (c.kind) {
        case CsvColumn::kLogic:
            title = BitName(h, c.ch, c.bit);
            if (pairs)
                title += suffix[2 + c.word];
            break;
        case CsvColumn::kPulse:
            // Pulse titles never get a pair suffix, only the trimmed unit in brackets.
            title = PulseName(h, c.ch) + "[" + Trimmed(h.GetPulseUnit(0, c.ch)) + "]";
            break;
        default:
            title = CsvChannelName(h, c.ch);
            // Only plain analog channels get a suffix, placed before the unit brackets, as in
            // name(Max)[unit].
            if (pairs && c.group == CsvColumn::kPlain)
                title += suffix[c.word];
            title += "[" + Trimmed(h.GetChannelUnit(0, c.ch)) + "]";
            break;
        }
        line += sep;
        line += CsvQuote(title);
    }
    return line;
}

void WriteTextHeaderLines(CWaveHeadInfo& h, CArchive& ar) {
    const char sep = h.m_cSeparator;
    WriteTitleBlock(h, ar, sep);
    // BuildCsvColumns runs here and again inside BuildColumnTitleLine, so the table and the titles
    // agree only while it gives the same list for the same header.
    WriteChannelTable(h, BuildCsvColumns(h), ar, sep);
    WriteTextEventMarks(h, ar);
    // A blank line before the titles, which then end in CR LF because BuildColumnTitleLine leaves
    // the line end off.
    ar.WriteString(kCrLf);
    ar.WriteString(BuildColumnTitleLine(h) + kCrLf);
}
