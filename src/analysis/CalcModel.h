#pragma once
// The parameter calculation dialog's model, without widgets: three range rangeSlots (All,
// Selection, AB Cursor), each with its own copy of the settings and its results; the run
// over every enabled channel (one worker per channel in turn, with the wait box); the
// result columns, cell texts in the three value formats and the copied text. The dialog
// moves these values to and from its list control.
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/CalcThread.h"
#include "formats/CalcSettingsLayout.h"
#include "platform/base/CString.h"

class IAnalysisView;
class IWaitBox;

// One channel's results; times in seconds, positions as sample indexes.
struct CalcResult {
    bool computed = false;
    std::array<double, kItemCount> value{};
    std::array<bool, kItemCount> has{};
    std::int64_t maxPos = 0, minPos = 0, levelPos = 0;
};

struct CalcRow {
    int kind = 0;  // CalcChannelKind
    int channel = 0;
    CString label;
};

class CCalcModel {
public:
    enum ValueFormat : int { kExponential = 0, kFloating = 1, kSiPrefix = 2 };
    struct Slot {
        CalcSettings settings = MakeDefaultCalcSettings();
        std::vector<CalcResult> analog = std::vector<CalcResult>(kCalcAnalogCount);
        std::vector<CalcResult> pulse = std::vector<CalcResult>(kCalcPulseCount);
        std::vector<CalcResult> logic = std::vector<CalcResult>(kCalcLogicCount);
        std::int64_t startOffset = 0, endOffset = 0;  // from the trigger
        CString title, path;
        double interval = 1.0;
        bool hasResults = false;
    };

    int range = 0;  // 0 All, 1 Selection, 2 AB Cursor
    int valueFormat = kExponential;
    int areaIntegral = 0;  // the "AreaIntegral" setting
    std::array<Slot, 3> rangeSlots;

    // Worker groups of a kind from the item flags: basic, level timing, rise, fall.
    static std::array<bool, 4> Groups(const CalcSettings& s, int kind);
    // Sets a worker up for one channel over [first, last] by s: its groups, and the level,
    // run and slope of cs (analog and pulse) or ls (logic). Returns the slope its results
    // are stored with (StoreResults).
    static std::uint32_t SetUpThread(CCalcThread& t, const CalcSettings& s, int kind, int ch,
                                     std::int64_t first, std::int64_t last,
                                     const CalcChannelSetting* cs, const CalcLogicSetting* ls);
    // First and last sample of the current range in the view, in order.
    void GetCalcRange(const IAnalysisView& view, std::int64_t& first, std::int64_t& last) const;
    // Calculates every enabled present channel into the current slot; false when the
    // run was cancelled (channels finished before keep their results). When the document
    // closes during the run the slot has no results, and neither the document nor the view
    // is touched again.
    bool Calculate(IAnalysisView& view, IWaitBox& box);
    // The wait box's range for the view's settings and the current range: the work of
    // every enabled present channel (samples / 1000 times its worker groups), at least 1.
    std::int64_t ProgressTotal(IAnalysisView& view) const;
    // The results of a finished worker; slope Down exchanges the ON and OFF counts.
    static void StoreResults(const CCalcThread& t, int kind, const CalcSettings& s, std::uint32_t slope, double interval,
                             std::int64_t triggerPos, int areaIntegral, CalcResult& r);

    // Whether the current slot's results belong to the document at `path`.
    bool ResultsValid(const CString& path) const;
    // The shown item columns (item indexes, in column order) after the "CH" column.
    std::vector<int> Columns(const CLmtrDoc& doc) const;
    std::vector<CalcRow> Rows(const CLmtrDoc& doc) const;
    const CalcResult* Result(const CalcRow& row) const;
    // The text of one cell; empty for an item the row's kind does not store.
    CString CellText(const CalcRow& row, int item) const;
    // A result of `item` in the value format, as its cells show it.
    CString FormatItemValue(int item, double value) const;
    // The range label: " <title> : start(offset) to end(offset)", or " No calculation results".
    CString RangeLabel(const CString& activePath) const;
    // "Copy All": the label, CR LF, the header line and every row, cells joined by tabs.
    CString CopyAllText(const CLmtrDoc& doc) const;
    // The sample a double-click on a cell jumps to; -1 for none.
    std::int64_t JumpTarget(const CalcRow& row, int item) const;

    Slot& Current() { return rangeSlots[static_cast<std::size_t>(range < 0 || range > 2 ? 0 : range)]; }
    const Slot& Current() const { return rangeSlots[static_cast<std::size_t>(range < 0 || range > 2 ? 0 : range)]; }
};

// The item's column caption (the "[point]" form when the axis counts points).
CString CalcItemCaption(int item, bool points);
