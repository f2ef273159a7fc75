/*
 * Computes the logging list's rows, columns, cell texts and row icons on demand, from the document
 * header and the optional reference view. UpdateRowCount must run after the mode, factor or
 * reference range changes, because RowToSample, SampleToRow, IsRowSampleValid and MeanOrValue read
 * the first and last sample, the row count and the event-mark rows it stores; it also refreshes
 * the section rows. BuildColumnPlan must run after the shown flags change, because GetColumnTitle
 * and GetCellText index the plan it leaves. The settings are public fields, read afresh at each
 * call.
 */
#include "views/logging/LoggingRowModel.h"

#include <algorithm>
#include <cmath>

#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "views/logging/LoggingModes.h"
#include "views/logging/LoggingReference.h"

namespace logging {
namespace {
// Marks section rows as absent when there is no reference view.
constexpr std::int64_t kNoRow = -1;

// Floor and ceiling of a / n for n > 0 and any sign of a.
std::int64_t FloorDiv(std::int64_t a, std::int64_t n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }
// For example, FloorDiv(-7, 3) is -3, CeilDiv(-7, 3) is -2 and CeilDiv(7, 3) is 3, whereas plain
// division would give -2 for both negative cases.
std::int64_t CeilDiv(std::int64_t a, std::int64_t n) { return a >= 0 ? (a + n - 1) / n : -((-a) / n); }
} // namespace

// Every shown flag starts at 1, so every channel counts as shown until InitShownFlags or the
// profile overwrites the flags.
CLoggingRowModel::CLoggingRowModel(const CLmtrDoc* doc)
    : analogShown(kAnalogChannels, 1), pulseShown(kPulseChannels, 1), logicShown(kLogicBits, 1), m_doc(doc) {}

int CLoggingRowModel::AnalogCount() const {
    // The header counts are clamped to the sizes of the shown-flag vectors, so loops indexing
    // those vectors stay in range. Without a document there are no channels.
    return m_doc ? std::clamp(static_cast<int>(m_doc->GetHead().m_nAnalogCount), 0, kAnalogChannels) : 0;
}
int CLoggingRowModel::PulseCount() const {
    return m_doc ? std::clamp(static_cast<int>(m_doc->GetHead().m_nPulseCount), 0, kPulseChannels) : 0;
}
int CLoggingRowModel::LogicBitCount() const {
    if (!m_doc)
        return 0;
    const CWaveHeadInfo& h = m_doc->GetHead();
    // Takes the larger of the header's bit count and four bits per logic record. For example, 3
    // records and a bit count of 10 give 12.
    const int bits = std::max(static_cast<int>(h.m_nLogicBitCount), static_cast<int>(h.m_nLogicCount) * 4);
    return std::clamp(bits, 0, kLogicBits);
}

bool CLoggingRowModel::IsAnalogUsed(const CWaveHeadInfo& h, int ch) { return h.AnalogCh(0, ch).m_bStored != 0; }
bool CLoggingRowModel::IsAnalogListed(const CWaveHeadInfo& h, int ch) {
    return IsAnalogUsed(h, ch) && h.AnalogCh(0, ch).m_bShown[kLoggingDisplayFlag] != 0;
}
bool CLoggingRowModel::IsPulseUsed(const CWaveHeadInfo& h, int ch) { return h.PulseCh(0, ch).m_bStored != 0; }
bool CLoggingRowModel::IsLogicBitUsed(const CWaveHeadInfo& h, int bit) {
    // Each logic record holds four bits. For example, bit 13 is bit 1 of record 3.
    const LogicChannelRecord& r = h.LogicCh(0, bit / 4);
    return r.m_bStored != 0 && r.m_Bits[bit % 4].m_bUsed != 0;
}

// The header's rule, shared with the time-axis view.
std::int64_t CLoggingRowModel::PostTriggerSample(const CWaveHeadInfo& h) { return h.GetPostTriggerSample(); }

// Only entries below the current counts are overwritten; the others keep their value.
void CLoggingRowModel::InitShownFlags(const ShownTest& analog, const ShownTest& pulse, const ShownTest& logic) {
    if (!m_doc)
        return;
    const CWaveHeadInfo& h = m_doc->GetHead();
    for (int ch = 0; ch < AnalogCount(); ++ch)
        analogShown[static_cast<size_t>(ch)] = IsAnalogListed(h, ch) && analog(ch);
    for (int ch = 0; ch < PulseCount(); ++ch)
        pulseShown[static_cast<size_t>(ch)] = IsPulseUsed(h, ch) && pulse(ch);
    for (int b = 0; b < LogicBitCount(); ++b)
        logicShown[static_cast<size_t>(b)] = IsLogicBitUsed(h, b) && logic(b);
}

// --- rows ----------------------------------------------------------------------------

std::int64_t CLoggingRowModel::UpdateRowCount() {
    // The event-mark rows are rebuilt on every call, so they track marks added or removed since
    // the last call.
    m_markRows.clear();
    const std::int64_t samples = m_doc ? m_doc->GetHead().m_nSampleCount : 0;
    if (displayMode == kModeEventMark) {
        const CWaveHeadInfo& h = m_doc->GetHead();
        const int marks = h.GetEventMarkCount();
        for (int i = 0; i < marks; ++i) {
            const EventMark* m = h.FindEventMark(static_cast<DWORD>(i), true);
            // A mark's list index is kept only when its position lies inside the file.
            if (m && static_cast<std::int64_t>(m->m_nPosition) < samples)
                m_markRows.push_back(i);
        }
        m_rowCount = static_cast<std::int64_t>(m_markRows.size());
    } else if (displayMode == kModeSearch) {
        // A negative hit count from the reference gives no rows.
        m_rowCount = m_ref ? std::max(m_ref->GetSearchHitCount(), 0) : 0;
    } else {
        if (m_ref) {
            m_firstSample = m_ref->GetDataFirstSample();
            m_lastSample = m_ref->GetDataLastSample();
        } else {
            m_firstSample = 0;
            m_lastSample = samples - 1;
        }
        // An empty or reversed range gives 0 rows. Thinning keeps the first sample of each group:
        // for samples 100..109 with N = 4, (9 / 4) + 1 = 3 rows, showing samples 100, 104 and 108.
        std::int64_t rows = std::max<std::int64_t>(m_lastSample - m_firstSample + 1, 0);
        if (thinFactor > 0 && rows > 0)
            rows = (rows - 1) / thinFactor + 1;
        m_rowCount = rows;
    }
    UpdateSectionRows();
    return m_rowCount;
}

std::int64_t CLoggingRowModel::RowToSample(std::int64_t row) const {
    // A row beyond the hits maps to its own number, and IsRowSampleValid reports it as invalid.
    if (displayMode == kModeSearch)
        return m_ref && row >= 0 && row < m_ref->GetSearchHitCount() ? m_ref->GetSearchHistory(static_cast<int>(row))
                                                                      : row;
    if (displayMode == kModeEventMark) {
        if (row >= 0 && row < static_cast<std::int64_t>(m_markRows.size())) {
            if (const EventMark* m = m_doc->GetHead().FindEventMark(static_cast<DWORD>(m_markRows[row]), true))
                return m->m_nPosition;
        }
        return row;
    }
    // For example, firstSample 100, N = 4 and row 2 give sample 108.
    return m_firstSample + row * (thinFactor > 0 ? thinFactor : 1);
}

bool CLoggingRowModel::IsRowSampleValid(std::int64_t row) const {
    if (displayMode == kModeSearch)
        return m_ref && row >= 0 && row < m_ref->GetSearchHitCount();
    if (displayMode == kModeEventMark)
        return row >= 0 && row < static_cast<std::int64_t>(m_markRows.size());
    return row >= 0 && row < m_rowCount;
}

std::int64_t CLoggingRowModel::SampleToRow(std::int64_t sample) const {
    // With no rows, every sample maps to row 0.
    if (m_rowCount <= 0)
        return 0;
    if (displayMode == kModeSearch || displayMode == kModeEventMark) {
        // At most 1000 hits or 10000 marks, in list order (not sorted): the first row at or
        // after the position, the last row when none is.
        for (std::int64_t r = 0; r < m_rowCount; ++r)
            if (RowToSample(r) >= sample)
                return r;
        return m_rowCount - 1;
    }
    const std::int64_t n = thinFactor > 0 ? thinFactor : 1;
    // For example, firstSample 100 and N = 4 put sample 107 in row floor(7 / 4) = 1. Sample 95
    // gives floor(-5 / 4) = -2, which is clamped to row 0.
    return std::clamp<std::int64_t>(FloorDiv(sample - m_firstSample, n), 0, m_rowCount - 1);
}

int CLoggingRowModel::GetModeKind() const {
    if (displayMode == kModeEventMark)
        return 2;
    return displayMode == kModeSearch ? 1 : 0;
}

void CLoggingRowModel::UpdateSectionRows() {
    if (!m_ref) {
        m_sectionStartRow = m_sectionEndRow = kNoRow;
        return;
    }
    // The section rows are the rows whose samples lie inside the section: the start rounds up and
    // the end rounds down. For example, section 101..108 with firstSample 100 and N = 4 gives
    // offsets 1..8, hence rows 1..2 (samples 104 and 108). The results are not clamped to the row
    // count.
    std::int64_t start = m_ref->GetSectionStart() - m_firstSample;
    std::int64_t end = m_ref->GetSectionEnd() - m_firstSample;
    if (thinFactor > 0) {
        start = CeilDiv(start, thinFactor);
        end = FloorDiv(end, thinFactor);
    }
    m_sectionStartRow = start;
    m_sectionEndRow = end;
}

// --- columns -------------------------------------------------------------------------

void CLoggingRowModel::AddChannelColumns(int kind, int channel) {
    // Paired samples give choice 0 a maximum column followed by a minimum column. Choice 1 gives
    // the average, choice 2 the maximum, and any other choice the minimum.
    if (m_doc && m_doc->HasPairedSamples()) {
        if (pairedChoice == 0) {
            m_columns.push_back({channel, kind, kVarMax});
            m_columns.push_back({channel, kind, kVarMin});
            return;
        }
        const int variant = pairedChoice == 1 ? kVarAverage : pairedChoice == 2 ? kVarMax : kVarMin;
        m_columns.push_back({channel, kind, variant});
        return;
    }
    m_columns.push_back({channel, kind, kVarSingle});
}

void CLoggingRowModel::BuildColumnPlan() {
    m_columns.clear();
    // The time column is always column 0, even without a document. Then come the analog channels,
    // the pulse channels and the logic bits, each kind in channel order.
    m_columns.push_back({0, kColTime, kVarSingle});
    if (!m_doc)
        return;
    const CWaveHeadInfo& h = m_doc->GetHead();
    for (int ch = 0; ch < AnalogCount(); ++ch)
        if (IsAnalogListed(h, ch) && analogShown[static_cast<size_t>(ch)])
            AddChannelColumns(kColAnalog, ch);
    for (int ch = 0; ch < PulseCount(); ++ch)
        if (IsPulseUsed(h, ch) && pulseShown[static_cast<size_t>(ch)])
            AddChannelColumns(kColPulse, ch);
    for (int b = 0; b < LogicBitCount(); ++b)
        if (IsLogicBitUsed(h, b) && logicShown[static_cast<size_t>(b)])
            AddChannelColumns(kColLogic, b);
}

CString CLoggingRowModel::GetTimeColumnTitle() const {
    static const UINT kIds[4] = {15023, 15022, 15025, 15024};
    // A notation outside 0..3 gives an empty title.
    return timeNotation >= 0 && timeNotation < 4 ? LoadStringResource(kIds[timeNotation]) : CString();
}

CString CLoggingRowModel::GetColumnTitle(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return CString();
    const LoggingColumn& c = m_columns[static_cast<size_t>(column)];
    if (c.kind == kColTime || !m_doc)
        return GetTimeColumnTitle();
    const CWaveHeadInfo& h = m_doc->GetHead();
    // The variant is clamped before it indexes the title tables.
    const int v = std::clamp(c.variant, 0, 3);
    CString title;
    if (c.kind == kColLogic) {
        // The "average" of a logic column is titled as its maximum.
        static const UINT kLogicIds[4] = {15135, 15136, 15135, 15134};
        const int lch = c.channel / 4, bit = c.channel % 4;
        // A logic title is formatted with the bit's name and comment. An analog or pulse title is
        // formatted with the channel's name, unit and comment.
        title.Format(LoadStringResource(kLogicIds[v]).GetString(),
                     h.LogicCh(0, lch).m_Bits[bit].m_strBitName.GetString(),
                     h.GetLogicBitComment(0, lch, bit).GetString());
        return title;
    }
    static const UINT kIds[4] = {15139, 15140, 15141, 15138};
    const bool analog = c.kind == kColAnalog;
    const CString name = analog ? h.AnalogCh(0, c.channel).m_strName : h.PulseCh(0, c.channel).m_strName;
    const CString unit = analog ? h.GetChannelUnit(0, c.channel) : h.GetPulseUnit(0, c.channel);
    const CString comment = analog ? h.GetChannelComment(0, c.channel, false) : h.GetPulseComment(0, c.channel);
    title.Format(LoadStringResource(kIds[v]).GetString(), name.GetString(), unit.GetString(), comment.GetString());
    return title;
}

// --- cells ---------------------------------------------------------------------------

CString CLoggingRowModel::FormatValue(double value) const {
    switch (valueFormat) {
    case 0:
        return FormatSiFixed(value, false, true, 5);
    case 1:
        return FormatExp(value, false, 6);
    default: {
        CString text;
        // Shows a sign and eight decimals. For example, 1.5 gives "+1.50000000".
        text.Format("%+.*f", 8, value);
        return text;
    }
    }
}

double CLoggingRowModel::ColumnValue(const LoggingColumn& c, std::int64_t sample) const {
    // Analog columns read GetChannelValue; pulse and logic columns read GetChannelValueEx. Both
    // receive the column's variant.
    return c.kind == kColAnalog ? m_doc->GetChannelValue(c.channel, sample, c.variant)
                                : m_doc->GetChannelValueEx(c.channel, sample, c.variant);
}

double CLoggingRowModel::MeanOrValue(const LoggingColumn& c, std::int64_t sample) const {
    // Averaging applies only to thinned rows in modes 0..6. Search and event-mark rows, or N = 0,
    // show the single sample.
    const bool thinned = displayMode <= kModeSpecify && thinFactor > 0;
    if (!meanValue || !thinned)
        return ColumnValue(c, sample);
    // The group of a row is s .. s+k-1, the last group cut at lastSample (which it holds).
    const std::int64_t k = std::max<std::int64_t>(std::min<std::int64_t>(thinFactor, m_lastSample - sample + 1), 1);
    double sum = 0.0;
    for (std::int64_t i = 0; i < k; ++i)
        sum += ColumnValue(c, sample + i);
    return sum / static_cast<double>(k);
}

CString CLoggingRowModel::GetCellText(std::int64_t row, int column) const {
    if (!m_doc || column < 0 || column >= GetColumnCount())
        return CString();
    const std::int64_t sample = RowToSample(row);
    const LoggingColumn& c = m_columns[static_cast<size_t>(column)];
    switch (c.kind) {
    case kColTime:
        // Notations 1, 2 and 3 pass 1, 2 and 4 to the time-axis formatter. Any other notation
        // shows a resource text.
        switch (timeNotation) {
        case 0: return m_doc->FormatAbsoluteTime(sample);
        case 1: return m_doc->FormatTimeAxisValueEx(sample, 1, false, false);
        case 2: return m_doc->FormatTimeAxisValueEx(sample, 2, false, false);
        case 3: return m_doc->FormatTimeAxisValueEx(sample, 4, false, false);
        default: return LoadStringResource(15072);
        }
    case kColAnalog: {
        const double v = MeanOrValue(c, sample);
        // A frequency channel at or below zero shows "Under" instead of a number.
        if (m_doc->IsFrequencyChannel(c.channel) && v <= 0.0)
            return "Under";
        return FormatValue(v);
    }
    case kColPulse:
        return FormatValue(MeanOrValue(c, sample));
    case kColLogic:
        return CLmtrDoc::GetLogicStateText(m_doc->GetLogicChannelBit(c.channel, sample, c.variant));
    default:
        return CString();
    }
}

int CLoggingRowModel::GetRowIcon(std::int64_t row) const {
    if (!iconShow || !m_doc)
        return kIconNone;
    const CWaveHeadInfo& h = m_doc->GetHead();
    const std::int64_t s = RowToSample(row);
    // Later checks overwrite earlier ones. The precedence rises from start trigger, post trigger,
    // section start or end, event mark, and cursor A or B, up to the search mark. For example, a
    // sample holding both an event mark and cursor B shows cursor B.
    int icon = kIconNone;
    if (h.IsSizeLoadable() && s == h.m_nTriggerSample)
        icon = kIconStartTrigger;
    if (h.IsHeaderSwitchOn() && s == PostTriggerSample(h))
        icon = kIconPostTrigger;
    // Without a reference view only the trigger icons can appear.
    if (!m_ref)
        return icon;
    // The section end is checked only when the sample is not the section start.
    if (s == m_ref->GetSectionStart())
        icon = kIconSectionStart;
    else if (s == m_ref->GetSectionEnd())
        icon = kIconSectionEnd;
    const int marks = h.GetEventMarkCount();
    // Scans every event mark and stops at the first one found at this sample.
    for (int i = 0; i < marks; ++i) {
        const EventMark* m = h.FindEventMark(static_cast<DWORD>(i), true);
        if (m && static_cast<std::int64_t>(m->m_nPosition) == s) {
            icon = kIconEventMark;
            break;
        }
    }
    if (m_ref->IsTimeCursorShown(0) && m_ref->GetTimeCursor(0) == s)
        icon = kIconCursorA;
    else if (m_ref->IsTimeCursorShown(1) && m_ref->GetTimeCursor(1) == s)
        icon = kIconCursorB;
    if (m_ref->IsSearchMarkShown() && m_ref->GetSearchMark() == s)
        icon = kIconSearchMark;
    return icon;
}

} // namespace logging
