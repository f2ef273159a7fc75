#pragma once
// CGaugePlotter: the per-channel gauges of printed graphs on top of CGraphPlotter: a
// vertical gauge left of the graph (value gauges of time-axis blocks, Y gauges of X-Y
// blocks) or a horizontal gauge along the bottom (X gauges), with their end values and
// channel labels, and the short time ticks of a time-axis block. It knows nothing of the
// print engine: channel names come through a callback the engine installs. Printing thread.
#include <functional>

#include "print/plot/GraphPlotter.h"

class CGaugePlotter : public CGraphPlotter {
public:
    CGaugePlotter();
    ~CGaugePlotter() override;

    // kind 0 analog, else pulse; channel 0-based. Without a source the name is "CH" + n.
    using ChannelNameFn = std::function<CString(int kind, int channel)>;
    void SetChannelNameSource(ChannelNameFn source) { m_names = std::move(source); }

    int DrawGauges(const PlotGauge& gauge);
    int DrawTickMarks(const PlotGrid& grid, const PlotTicks& ticks);
    // The day-hour-minute-second span text of marks and cursors.
    static void FormatTimeValueText(CString& out, double seconds);

protected:
    int DrawVerticalGauge(const PlotGauge& g);
    int DrawHorizontalGauge(const PlotGauge& g);
    // Ticks (unless labels only) and the label fonts of a gauge; the label font's index, or
    // -1 (status 1) when a pen or font cannot be made.
    int DrawGaugeScale(const PlotGauge& g, const ScaleSide& s, double lo, double hi, int a);
    // Name, value and unit in three fixed-width fields of the label font.
    void DrawChannelLabel(const PlotGauge& g, const CString& value, const RECT& r, unsigned flags, int font);
    CString ChannelName(const PlotGauge& g) const;

private:
    ChannelNameFn m_names;
};
