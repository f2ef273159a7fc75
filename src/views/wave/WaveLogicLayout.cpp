// The layout of the logic traces in their graphs. A logic unit (the four bits of a logic
// channel; with data-format code 14 the 16 bits of a group from channel 16 on) takes one
// band of its graph, its bits stacked from the band's top. The band's place is a row
// index (rows of equal height from the graph's top) or, in the percentage layout, the
// height of the band's bottom in percent of the graph. The trace height the user picks
// sets the band's size: the number of positions a graph holds for that height and the
// graph count.
#include <algorithm>
#include <map>
#include <vector>

#include "header/WaveHeadInfo.h"
#include "views/wave/WaveView.h"

namespace {
// The unit a logic bit belongs to: its logic channel, or its group of 16 bits from channel
// 16 on in a code-14 file.
int UnitOf(int dataFormat, int bit) { return dataFormat == 14 && bit >= 16 ? 1000 + bit / 16 : bit / 4; }

// Bands per graph of a one-graph sheet, by height: with two choices "Normal", "Wide";
// with more "Narrow", "Normal", "Wide", "Narrow Narrow".
constexpr int kRowsOfTwo[2] = {4, 2};
constexpr int kRowsOfMore[4] = {8, 4, 2, 16};

constexpr std::size_t kKeptCount = std::size_t{kSheetCount} * kLogItemCount * kMaxGraphs;

// The kept position of logic item i of a sheet for n graphs.
std::size_t KeptIndex(int sheet, int item, int n) {
    return (static_cast<std::size_t>(sheet) * kLogItemCount + static_cast<std::size_t>(item)) * kMaxGraphs +
           static_cast<std::size_t>(n - 1);
}
}  // namespace

int CWaveView::GetLogicHeightCount() const {
    if (m_dataFormat == 11 || m_dataFormat == 15) return 4;
    return m_dataFormat == 9 ? 3 : 2;
}

bool CWaveView::IsLogicPercentLayout() const { return m_dataFormat == 11 || m_dataFormat == 15; }

int CWaveView::GetLogicHeight() const {
    const int count = GetLogicHeightCount();
    if (m_logicHeight >= 0 && m_logicHeight < count) return m_logicHeight;
    return count < 3 ? 0 : 1;  // "Normal"
}

bool CWaveView::SetLogicHeight(int index) {
    if (index < 0 || index >= GetLogicHeightCount() || index == GetLogicHeight()) return false;
    m_logicHeight = index;
    BuildLogicTraceScales();
    return true;
}

int CWaveView::GetLogicPositionCountFor(int height, int graphs) const {
    const int count = GetLogicHeightCount();
    const int h = std::clamp(height, 0, count - 1);
    const int rows = count < 3 ? kRowsOfTwo[std::min(h, 1)] : kRowsOfMore[std::min(h, 3)];
    return std::max(1, rows / std::clamp(graphs, 1, kMaxGraphs));
}

void CWaveView::BuildLogicTraceScales() {
    SyncLogicLayoutPositions();
    const int sheet = GetCurrentSheet();
    const int rows = GetLogicPositionCountFor(GetLogicHeight(), GetGraphCount());
    const double band = 2.0 / rows;  // in half-heights of the graph
    const bool percent = IsLogicPercentLayout();
    for (int i = 0; i < GetLogItemCount(); ++i) {
        DisplayItem* it = GetItem(kLogKind, sheet, i);
        if (!it) continue;
        const int bit = static_cast<int>(it->channel);
        const bool wide = UnitOf(m_dataFormat, bit) >= 1000;
        const int bits = wide ? 16 : 4;
        const int slot = bit % bits;
        double top = 0.0;
        if (percent) {
            const double bottom = -1.0 + 2.0 * std::clamp(it->position, 0, 95) / 100.0;
            top = std::min(1.0, bottom + band);
        } else {
            top = 1.0 - band * std::clamp(it->position, 0, rows - 1);
        }
        const double spacing = band / bits;
        it->gain = 0.6 * spacing;
        it->displayOffset = top - spacing * (slot + 1) + 0.2 * spacing;
    }
}

void CWaveView::PlaceLogicUnits(const CWaveHeadInfo& head) {
    // A code-15 header names the file's trace height ("STANDARD" 1, "WIDE" 2, else 0), in
    // the order of the height list; it is where the view starts until the user picks one.
    if (m_logicHeight < 0 && m_dataFormat == 15 && head.m_nLogicWidth < 4)
        m_logicHeight = static_cast<int>(head.m_nLogicWidth);
    const int graphs = std::clamp(GetGraphCount(), 1, kMaxGraphs);
    const bool percent = IsLogicPercentLayout();
    m_logicLayoutPos.assign(static_cast<std::size_t>(kSheetCount * kLogItemCount * kMaxGraphs), 0);
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
        for (int n = 1; n <= kMaxGraphs; ++n) {
            const int rows = GetLogicPositionCountFor(GetLogicHeight(), n);
            // The header's place of each unit for n graphs, then, per graph of that layout,
            // whether the header gave its units one place only (no distribution): those go
            // down the graph in unit order.
            std::map<int, int> placeOf;                    // unit -> place
            std::map<int, std::vector<int>> unitsOfGraph;  // graph -> units in order
            for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
                const DisplayItem* it = GetItem(kLogKind, sheet, i);
                const int bit = static_cast<int>(it->channel), unit = UnitOf(m_dataFormat, bit);
                if (placeOf.count(unit)) continue;
                const int ch = std::clamp(bit / 4, 0, lm::header::kLogicSlots - 1);
                const int stored = static_cast<int>(std::min<DWORD>(head.LogicCh(0, ch).m_nGraphOfDivide2[n - 1], 95));
                placeOf[unit] = percent ? stored : std::min(stored, rows - 1);
                unitsOfGraph[it->layoutGraphs[n - 1]].push_back(unit);
            }
            for (auto& [graph, units] : unitsOfGraph) {
                bool one = units.size() > 1;
                for (int u : units) one = one && placeOf[u] == placeOf[units.front()];
                if (!one) continue;
                for (std::size_t k = 0; k < units.size(); ++k) {
                    const int row = static_cast<int>(k) % rows;
                    placeOf[units[k]] = percent ? std::max(0, LogicPositionPercent(row, rows)) : row;
                }
            }
            for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
                const int place = placeOf[UnitOf(m_dataFormat, static_cast<int>(GetItem(kLogKind, sheet, i)->channel))];
                m_logicLayoutPos[KeptIndex(sheet, i, n)] = place;
                if (n == graphs) GetItem(kLogKind, sheet, i)->position = place;
            }
        }
    }
    m_logicLayoutCount = graphs;
}

void CWaveView::SyncLogicLayoutPositions() {
    if (m_logicLayoutPos.size() != static_cast<std::size_t>(kSheetCount * kLogItemCount * kMaxGraphs)) return;
    const int graphs = std::clamp(GetGraphCount(), 1, kMaxGraphs);
    const int before = m_logicLayoutCount;
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
            DisplayItem* it = GetItem(kLogKind, sheet, i);
            // What the units were given since, by any path, belongs to the count they were
            // given it in; a new count brings back its own positions.
            if (before >= 1 && before <= kMaxGraphs) m_logicLayoutPos[KeptIndex(sheet, i, before)] = it->position;
            if (before != graphs) it->position = m_logicLayoutPos[KeptIndex(sheet, i, graphs)];
        }
    m_logicLayoutCount = graphs;
}

int CWaveView::GetLogicLayoutPos(int unit, int probe, int graphs) const {
    if (probe < 0 || graphs < 1 || graphs > kMaxGraphs) return 0;
    const int first = m_dataFormat == 14 && probe >= 4 ? (probe / 4) * 16 : 4 * probe;
    const int n = FindLogItem(unit, first);
    if (n < 0) return 0;
    if (graphs == GetGraphCount() || m_logicLayoutPos.empty()) return GetItem(kLogKind, GetCurrentSheet(), n)->position;
    return m_logicLayoutPos[KeptIndex(GetCurrentSheet(), n, graphs)];
}

int CWaveView::GetKeptLogicPos(int sheet, int item, int n) const {
    const DisplayItem* it = GetItem(kLogKind, sheet, item);
    if (!it || n < 1 || n > kMaxGraphs) return 0;
    const bool kept = m_logicLayoutPos.size() == kKeptCount;
    return n == m_logicLayoutCount || !kept ? it->position : m_logicLayoutPos[KeptIndex(sheet, item, n)];
}

void CWaveView::SetKeptLogicPos(int sheet, int item, int n, int pos) {
    DisplayItem* it = GetItem(kLogKind, sheet, item);
    if (!it || n < 1 || n > kMaxGraphs) return;
    if (m_logicLayoutPos.size() == kKeptCount) m_logicLayoutPos[KeptIndex(sheet, item, n)] = pos;
    if (n == m_logicLayoutCount) it->position = pos;
}
