#pragma once
// The "Calculation Settings" dialog's logic without widgets: which item rows it lists
// (9 for paired-sample files), which channel rows, what a channel row shows and how its
// edited fields go back into the record. The dialog works on a private copy of the
// record and moves values between it and its controls through this class.
#include <cstdint>
#include <vector>

#include "formats/CalcSettingsLayout.h"
#include "platform/base/CString.h"

class CLmtrDoc;

class CCalcSetModel {
public:
    // The item index of each list row.
    static const int kItemOfRow[kCalcItemCount];
    static int ItemRowCount(bool paired) { return paired ? 9 : kCalcItemCount; }

    struct ChannelRow {
        int kind = 0;  // CalcChannelKind (0 analog, 1 logic, 2 pulse)
        int channel = 0;
        CString label;
        std::uint32_t Data() const { return (static_cast<std::uint32_t>(kind) << 16) | static_cast<std::uint32_t>(channel); }
    };
    // Present analog channels, then pulse channels, then logic bits.
    static std::vector<ChannelRow> ChannelRows(const CLmtrDoc& doc);

    // What the controls show for a channel row.
    struct Shown {
        int slope = 0;
        double level = 0.0;
        CString unitText;      // "Unit:[%s]"
        int riseFall = 10;     // the edit's integer
        int filterIndex = 0;   // into the filter choices
        bool levelControls = true;  // analog and pulse
    };
    // Also keeps the record's rise/fall percentage within 5 to 30.
    static Shown ShowChannel(CalcSettings& s, const ChannelRow& row, const CLmtrDoc* doc);

    // The edited fields of the shown row; false (record untouched) when the rise/fall text
    // is not an integer from 5 to 30 or the level text is no number (analog and pulse).
    struct Edited {
        int slope = 0;
        int filterIndex = 0;
        CString levelText;
        CString riseFallText;
    };
    static bool StoreChannel(CalcSettings& s, const ChannelRow& row, const Edited& e, const CLmtrDoc* doc);

    // "O&N" / "O&FF" of the item list: rows 0 to 23 (OPERATING RATE keeps its check).
    static void SetItemChecks(std::vector<bool>& checks, bool on);
    // The listed rows' checks into the item flags; rows not listed keep their flags.
    static void GatherItemChecks(CalcSettings& s, const std::vector<bool>& checks);
    static std::vector<bool> ItemChecks(const CalcSettings& s, bool paired);
};
