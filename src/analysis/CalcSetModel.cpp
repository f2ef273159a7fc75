/*
 * Supports the calculation-settings dialog without widgets: it lists the document's present
 * channels as rows, fills a row's controls from the settings record, writes edited fields back and
 * moves item check marks between the record's item flags and the list rows. Channel rows carry a
 * kind and an index, which ShowChannel and StoreChannel bounds-check before they touch the
 * matching analog, pulse or logic entry. Item rows map to item flags through kItemOfRow, so list
 * order and flag order can differ. A missing document falls back to one sample per division and no
 * unit.
 */
#include "analysis/CalcSetModel.h"

#include <cmath>
#include <cstdio>

#include "analysis/ChannelReader.h"
#include "analysis/FilterTable.h"
#include "common/NumberParse.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"

const int CCalcSetModel::kItemOfRow[kCalcItemCount] = {0, 1, 2, 3, 4, 5, 6, 9, 16, 10, 19, 20, 21,
                                                       22, 7, 8, 14, 15, 17, 18, 11, 23, 12, 13, 24};

namespace {
// Without a document the filter conversions use one sample per division.
double SamplesPerDiv(const CLmtrDoc* doc) { return doc ? doc->GetHead(0).GetSamplesPerDiv() : 1.0; }
} // namespace

std::vector<CCalcSetModel::ChannelRow> CCalcSetModel::ChannelRows(const CLmtrDoc& doc) {
    std::vector<ChannelRow> rows;
    const CWaveHeadInfo& h = doc.GetHead(0);
    // An analog channel is listed only when both its stored flag and m_bUsed2 are set.
    for (int ch = 0; ch < kCalcAnalogCount; ++ch)
        if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2)
            rows.push_back({kCalcAnalog, ch, h.GetChannelName(0, ch, 0)});
    for (int ch = 0; ch < kCalcPulseCount; ++ch)
        if (h.m_PulseCh[ch].m_bStored)
            rows.push_back({kCalcPulse, ch, h.m_PulseCh[ch].m_strName});
    // Logic bits are numbered across the logic records four to a record: bit 6 is record 1, bit 2.
    for (int b = 0; b < kCalcLogicCount; ++b) {
        const LogicChannelRecord& l = h.m_LogicCh[b / 4];
        // A bit is listed only when its record is stored and the bit itself is enabled.
        if (l.m_bStored && l.m_Bits[b % 4].m_bEnabled)
            rows.push_back({kCalcLogic, b, h.GetLogicBitName(0, b / 4, b % 4, 0)});
    }
    return rows;
}

CCalcSetModel::Shown CCalcSetModel::ShowChannel(CalcSettings& s, const ChannelRow& row, const CLmtrDoc* doc) {
    Shown out;
    const double spd = SamplesPerDiv(doc);
    if (row.kind == kCalcLogic) {
        if (row.channel < 0 || row.channel >= kCalcLogicCount)
            return out;
        const CalcLogicSetting& l = s.logic[static_cast<std::size_t>(row.channel)];
        out.levelControls = false;
        out.slope = static_cast<int>(l.slope);
        out.filterIndex = analysis::FilterChoiceOf(l.minRun, spd);
        return out;
    }
    const bool pulse = row.kind == kCalcPulse;
    if (row.channel < 0 || row.channel >= (pulse ? kCalcPulseCount : kCalcAnalogCount))
        return out;
    CalcChannelSetting& c = pulse ? s.pulse[static_cast<std::size_t>(row.channel)] : s.analog[static_cast<std::size_t>(row.channel)];
    // The negated test also catches NaN, which is raised to 5 like any value below 5.
    if (!(c.riseFallPercent >= 5.0))
        c.riseFallPercent = 5.0;
    if (c.riseFallPercent > 30.0)
        c.riseFallPercent = 30.0;
    out.slope = static_cast<int>(c.slope);
    out.level = c.level;
    // The edit shows the percentage truncated to an integer, so 12.7 shows as 12.
    out.riseFall = static_cast<int>(c.riseFallPercent);
    out.filterIndex = analysis::FilterChoiceOf(c.minRun, spd);
    CString unit;
    if (doc)
        unit = pulse ? doc->GetHead(0).GetPulseUnit(0, row.channel) : doc->GetHead(0).GetChannelUnit(0, row.channel);
    char b[256];
    std::snprintf(b, sizeof b, "Unit:[%s]", unit.GetString());
    out.unitText = b;
    return out;
}

bool CCalcSetModel::StoreChannel(CalcSettings& s, const ChannelRow& row, const Edited& e, const CLmtrDoc* doc) {
    // Without a document the filter run is stored as 0.
    const std::uint32_t minRun = doc ? analysis::FilterSamples(e.filterIndex, SamplesPerDiv(doc)) : 0;
    // Any slope other than 1 is stored as 0.
    const std::uint32_t slope = e.slope == 1 ? 1 : 0;
    if (row.kind == kCalcLogic) {
        if (row.channel < 0 || row.channel >= kCalcLogicCount)
            return false;
        CalcLogicSetting& l = s.logic[static_cast<std::size_t>(row.channel)];
        l.slope = slope;
        l.minRun = minRun;
        return true;
    }
    const bool pulse = row.kind == kCalcPulse;
    if (row.channel < 0 || row.channel >= (pulse ? kCalcPulseCount : kCalcAnalogCount))
        return false;
    int pct = 0;
    double level = 0;
    // A text holding a minus sign is refused whatever ParseInt made of it.
    if (!ParseInt(e.riseFallText, pct) || pct < 5 || pct > 30 || e.riseFallText.Find('-') >= 0)
        return false;
    if (!ParseDouble(e.levelText, level))
        return false;
    // The record is written only after both texts parsed, so a refused edit leaves it unchanged.
    CalcChannelSetting& c = pulse ? s.pulse[static_cast<std::size_t>(row.channel)] : s.analog[static_cast<std::size_t>(row.channel)];
    c.level = level;
    c.slope = slope;
    c.minRun = minRun;
    c.riseFallPercent = pct;
    return true;
}

void CCalcSetModel::SetItemChecks(std::vector<bool>& checks, bool on) {
    // The loop stops at row 24 even when the vector is longer.
    for (std::size_t r = 0; r < checks.size() && r < 24; ++r) checks[r] = on;
}

void CCalcSetModel::GatherItemChecks(CalcSettings& s, const std::vector<bool>& checks) {
    // Only as many rows as the vector holds are written, so with the 9 paired rows the flags of
    // the other items keep their values.
    for (std::size_t r = 0; r < checks.size() && r < static_cast<std::size_t>(kCalcItemCount); ++r)
        s.items[static_cast<std::size_t>(kItemOfRow[r])] = checks[r] ? 1 : 0;
}

std::vector<bool> CCalcSetModel::ItemChecks(const CalcSettings& s, bool paired) {
    // Paired files list only the first 9 rows of kItemOfRow.
    std::vector<bool> checks(static_cast<std::size_t>(ItemRowCount(paired)));
    for (std::size_t r = 0; r < checks.size(); ++r) checks[r] = s.items[static_cast<std::size_t>(kItemOfRow[r])] != 0;
    return checks;
}
