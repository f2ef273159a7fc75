#pragma once
// CXyGraphSheets: the X-Y graph records of a waveform view, 16 per sheet on the 16 sheets of
// CDisplaySheets, with the small accessors through which the X-Y view, its dialogs, the tool
// dialogs and printing read and change them, always on the current sheet. A graph index at
// or above the sheet's used count reads the accessor's default and a set changes nothing.
// The drawing order of a sheet is a table of (record, key) pairs, larger keys first.
// User-interface thread only.
#include <array>
#include <cstdint>

#include "views/base/DisplaySheets.h"

// Packed channel of a graph axis: unit in bits 24-31, kind (0 analog, 1 pulse) in bits
// 16-23, channel in bits 0-15.
using XyChannelId = std::uint32_t;
inline constexpr XyChannelId MakeXyChannelId(int unit, int kind, int ch) {
    return (static_cast<std::uint32_t>(unit & 0xFF) << 24) | (static_cast<std::uint32_t>(kind & 0xFF) << 16) |
           static_cast<std::uint32_t>(ch & 0xFFFF);
}

inline constexpr int kXyGraphsPerSheet = 16;
inline constexpr int kXyMaxStyle = 9;  // 0 dots, 1 line, 2..9 markers 1..8

struct XyGraphSetting {
    int number = 0;      // the slot's own index; also its pen-change offset
    int kind[2] = {};    // X, Y: 0 analog, 1 pulse
    int unit[2] = {};
    int channel[2] = {};
    int item[2] = {-1, -1};  // display item on the sheet (table by kind), -1 none
    bool shown = false;
    bool gauge[2] = {true, true};
    int position = 0;    // panel of the current division
    int positionTable[16] = {};  // panel per division index (rows - 1) x 4 + (columns - 1)
    int orderKey = 0;
    COLORREF colour = 0;
    CPen pen;            // made by the X-Y view while it draws
    CBrush brush;
    int width = 1;
    int style = 0;

    XyGraphSetting() = default;
    XyGraphSetting(const XyGraphSetting&) = delete;
    XyGraphSetting& operator=(const XyGraphSetting&) = delete;
    // The plain fields of another record (no pen or brush).
    void CopyValues(const XyGraphSetting& o);
};

class CXyGraphSheets : public CDisplaySheets {
public:
    CXyGraphSheets();
    ~CXyGraphSheets() override;

    // --- records of a sheet (any sheet, for the builders) ----------------------------------
    int GetXyGraphCount(int sheet) const;
    int GetXyGraphCount() const { return GetXyGraphCount(GetCurrentSheet()); }
    // 0..16 (clamped); records past the count go back to their defaults.
    void SetXyGraphCount(int sheet, int count);
    XyGraphSetting* GetXyGraph(int sheet, int n);
    const XyGraphSetting* GetXyGraph(int sheet, int n) const;
    // Record n of the current sheet when it is in use; null otherwise.
    XyGraphSetting* XyGraphAt(int n);
    const XyGraphSetting* XyGraphAt(int n) const;

    // --- accessors (current sheet) ------------------------------------------------------------
    bool GetGraphChEnable(int n) const;
    void SetGraphChEnable(int n, bool shown);
    XyChannelId GetGraphChannel(int n, int axis) const;
    void SetGraphChannel(int n, int axis, int unit, int ch, int kind);
    COLORREF GetGraphColor(int n) const;
    void SetGraphColor(int n, COLORREF colour);
    bool GetGraphGaugeShow(int n, int axis) const;
    void SetGraphGaugeShow(int n, int axis, bool shown);
    int GetGraphPosition(int n) const;
    void SetGraphPosition(int n, int panel);
    int GetGraphPositionAt(int n, int division) const;
    int GetGraphPositionFor(int n, int rows, int columns) const;
    int GetGraphStyle(int n) const;
    void SetGraphStyle(int n, int style);
    int GetGraphLineWidth(int n) const;
    void SetGraphLineWidth(int n, int width);

    // --- drawing order ------------------------------------------------------------------------
    // Sorts the current sheet's order table by key, larger first, renumbers the keys
    // n - 1 .. 0 in table order and writes them back into the records.
    void SortGraphOrder();
    // Record n gets key -1 (when in use), the table is rebuilt and sorted (so n is drawn
    // last); with redraw the view's RecalcLayout runs.
    void ResetGraphOrder(int n, bool redraw);
    // Record indexes of the current sheet in drawing order.
    int GetGraphOrderCount() const;
    int GetGraphOrderAt(int k) const;

    // The division index (rows - 1) x 4 + (columns - 1) the position setter writes into.
    int m_xyDivisionIndex = 0;

protected:
    // The view's relayout (ResetGraphOrder with redraw).
    virtual void XyRecalcLayout() {}

private:
    struct XySheet {
        XyGraphSetting graphs[kXyGraphsPerSheet];
        int count = 0;
        std::array<std::array<int, 2>, kXyGraphsPerSheet> order{};  // (record, key)
        int orderCount = 0;
    };
    XySheet* CurrentXySheet();
    const XySheet* CurrentXySheet() const;
    void RebuildOrder(XySheet& s);
    XySheet m_xy[kSheetCount];
};
