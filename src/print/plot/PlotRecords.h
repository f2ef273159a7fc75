#pragma once
// The records handed to the plotters: each begins with the graph's rectangle on the page
// (0.01 mm, y downward) and its world ranges. Samples are never passed in arrays: a record
// describes the trace and a plain callback with a caller context returns values by index,
// so the caller can read a mapped file in place. Indices are 64-bit.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/DateTime.h"
#include "platform/base/LogFont.h"

struct PlotArea {
    int left = 0, top = 0, right = 100, bottom = 100;  // page units
    double x0 = 0, x1 = 100, y0 = 0, y1 = 100;          // world values at the edges
};

struct PlotTrace {
    PlotArea area;
    double origin = 0;  // world x of sample 0
    double end = 0;     // world x beyond which nothing is drawn
    double step = 1;    // world x per sample
    int penWidth = 0;
    COLORREF colour = 0;
};

struct PlotLogicTrace {
    PlotArea area;
    double origin = 0, end = 0, step = 1;
    int lowY = 0;        // top-down plot units
    int levelHeight = 0; // the high level lies this much above the low level
    int highExtra = 0;   // extra pen width of the high level
    int penWidth = 0;
    COLORREF colour = 0;
};

struct PlotXyTrace {
    PlotArea area;
    std::int64_t firstX = 0, firstY = 0, count = 0;
    int penWidth = 0;
    COLORREF colour = 0;
};

// Frame and grid flags.
enum : int {
    kGridFrameDotted = 0x2,
    kGridVDotted = 0x20,
    kGridNoV = 0x40,
    kGridHDotted = 0x200,
    kGridNoH = 0x400,
    kGridSubDots = 0x10000,
};

struct PlotGrid {
    PlotArea area;
    double xOrigin = 0, xStep = 1, yOrigin = 0, yStep = 1;
    int flags = 0;
    COLORREF background = 0xFFFFFF;  // 0xFFFFFF: none
    int frameWidth = 0, frameDash = 15, frameGap = 25;
    COLORREF frameColour = 0;
    int lineWidth = 0, lineDash = 15, lineGap = 25;
    COLORREF lineColour = 0;
    int subX = 0, subY = 0;
    COLORREF dotColour = 0;
};

// Axis and gauge flags, and the kinds of time text.
enum : int {
    kAxisLeft = 0x1,
    kAxisRight = 0x2,
    kAxisTop = 0x4,
    kAxisBottom = 0x8,
    kAxisMajorOnly = 0x10,
    kAxisLabelsOnly = 0x40,
    kAxisEveryMajor = 0x100,
    kAxisExponent = 0x2000,
    kAxisUnitEach = 0x10000,
    kAxisInside = 0x100000,
    kTimeSeconds = 0x1000000,
    kTimeSpan = 0x2000000,
    kTimeDate = 0x4000000,
    kTimeDivisions = 0x8000000,
    kTimePoints = 0x10000000,
};

// An axis scale, and the format of a time text.
struct GaugeTextFormat {
    PlotArea area;
    double tickOrigin = 0, tickStep = 1;
    double timeOffset = 0;  // seconds
    int subdivisions = 0;
    int flags = 0;
    int gap = 0, tickLength = 0, spacing1 = 0, spacing2 = 0, spacing3 = 0;
    int penWidth = 0;
    COLORREF penColour = 0;
    double gain = 1, offset = 0;
    COleDateTime baseDate;
    double secondsPerDivision = 1, secondsPerPoint = 1;
    CString unit, caption;
    LOGFONT font{};
    int fontSize = 60;    // tenths of a point
    int direction = 0;    // 0..3 as CPrintPlotter::AddFont
    COLORREF fontColour = 0;
};

// One gauge of one channel.
struct PlotGauge {
    PlotArea area;
    int kind = 0;     // 0 analog, else pulse
    int channel = 0;  // 0-based
    int shareCount = 1, sharePosition = 0;
    double tickOrigin = 0, tickStep = 1;
    int subdivisions = 1;
    int flags = 0;
    int gap = 0, tickLength = 0, spacing1 = 0, spacing2 = 0, spacing3 = 0;
    int penWidth = 0;
    COLORREF penColour = 0;
    double gain = 1, offset = 0;
    CString unit;
    LOGFONT font{};
    int fontSize = 60;
    int direction = 0;
    COLORREF fontColour = 0;
};

// A tick record of CGaugePlotter::DrawTickMarks.
struct PlotTicks {
    PlotArea area;
    double origin = 0, step = 1;
};

// Sample callbacks: plain functions with the caller's context.
using SampleValueFn = double (*)(void* context, std::int64_t index);
using SampleRangeFn = void (*)(void* context, std::int64_t first, std::int64_t last, double* minimum,
                               double* maximum);
using LogicStateFn = unsigned (*)(void* context, std::int64_t index);
// 0 all low, 1 all high, 0xFFFFFFFF both levels.
using LogicRangeFn = unsigned (*)(void* context, std::int64_t first, std::int64_t last);
// True when a recorded break lies at the index: the curve is not joined into it.
using TraceBreakFn = bool (*)(void* context, std::int64_t index);
