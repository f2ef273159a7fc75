#pragma once
// The laid-out form of one VTGRAPH or XYGRAPH block of a print layout for one page, filled
// by the block interpreters and read by the page renderer; and the engine's slot cache of
// value-gauge layouts. Lengths are 0.01 mm of the page, pen widths ten times the setting's
// value; a white display colour is stored as 0xE0E0E0. The records are large: they live on
// the heap or in the engine.
#include <array>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/DateTime.h"
#include "platform/base/Geometry.h"
#include "platform/base/LogFont.h"

// 288 analog and 16 pulse traces: every shown channel of a time-axis block prints.
inline constexpr int kMaxBlockTraces = 288 + 16;
inline constexpr int kMaxBlockLogic = 512;
inline constexpr int kMaxBlockGauges = 288;
inline constexpr int kMaxXyBlockGraphs = 64;
inline constexpr int kMaxVtBlocks = 64;

struct PrintGraphArea {
    RECT frame{0, 0, 0, 0};
    double timeLeft = 0, timeRight = 0;
    double valueBottom = 0, valueTop = 0;
};

struct PrintTraceEntry {
    int kind = 0;  // 0 analog, 1 pulse
    int channel = 0;
    double rawBottom = 0, rawTop = 0;
    int penWidth = 0;
    COLORREF colour = 0;
};

struct PrintLogicEntry {
    int bit = 0;
    int baseline = 0;  // from the area's top
    int height = 150;
    int labelGap = 30;
    int penWidth = 0;
    COLORREF colour = 0;
};

struct PrintGridLayout {
    PrintGraphArea gridArea;
    double timeOrigin = 0, timeStep = 0;
    double valueOrigin = 0, valueStep = 0;
    int flags = 0;
    COLORREF backColour = 0xFFFFFF;
    int frameWidth = 0, frameDash = 15, frameGap = 25;
    COLORREF frameColour = 0;
    int lineWidth = 0, lineDash = 15, lineGap = 25;
    COLORREF lineColour = 0;
    int columns = 0, rows = 0;
    COLORREF dotColour = 0;
};

struct PrintGaugeEntry {
    int kind = 0;
    int channel = 0;
    int ordinal = 0;
    int flags = 0;
    int position = 100;
    int labelOffset = 200;
    COLORREF penColour = 0;
    double low = 0, high = 0;
    CString unit;
    COLORREF textColour = 0;
};

struct PrintGaugeSet {
    PrintGraphArea area;
    int gaugeCount = 0;
    double valueOrigin = 0, valueStep = 0;
    int rows = 0;
    int labelOffset = 100;
    int gaugeWidth = 4600;
    int gaugeGap = 0;
    int penWidth = 0;
    CString text;
    LOGFONT font{};
    int fontSize = 60;
    int reserved = 0;
    int count = 0;
    std::array<PrintGaugeEntry, kMaxBlockGauges> gauges{};
};

struct PrintTimeGauge {
    PrintGraphArea area;
    double timeOrigin = 0;
    double labelStep = 0;
    double samplePeriod = 0;
    int flags = 0;
    int labelOffset = 20;
    int labelWidth = 300;
    COleDateTime triggerDateTime;
    double divisionTime = 0;
    double sampleInterval = 0;
    CString text1, text2;
    LOGFONT font{};
    int fontSize = 60;
    int reserved = 0;
    COLORREF fontColour = 0;
    int shown = 0;
};

// A time-axis block.
struct PrintGraphBlock {
    PrintGraphArea area;
    double firstSampleTime = 0, lastSampleTime = 0, sampleInterval = 0;
    int traceCount = 0, analogTraceCount = 0, pulseTraceCount = 0;
    std::array<PrintTraceEntry, kMaxBlockTraces> traces{};
    PrintGraphArea logicArea;
    double logicFirstSampleTime = 0, logicLastSampleTime = 0, logicSampleInterval = 0;
    int logicCount = 0;
    std::array<PrintLogicEntry, kMaxBlockLogic> logic{};
    PrintGridLayout grid;
    PrintGaugeSet vgauges;
    PrintTimeGauge tgauge;
};

struct PrintXyTraceEntry {
    int graph = 0;
    int xIsPulse = 0, xChannel = 0, yIsPulse = 0, yChannel = 0;
    double xRawLow = 0, xRawHigh = 0, yRawLow = 0, yRawHigh = 0;
    int penWidth = 0;
    COLORREF colour = 0;
};

// An X-Y block.
struct PrintXyGraphBlock {
    PrintGraphArea area;
    std::int64_t startSample = 0, startSample2 = 0, sampleCount = 0;
    int graphCount = 0;
    std::array<PrintXyTraceEntry, kMaxXyBlockGraphs> graphs{};
    PrintGridLayout grid;
    PrintGaugeSet xgauges;
    PrintGaugeSet ygauges;
};

// One slot of the engine's value-gauge cache.
struct PrintGaugeSlot {
    int valid = 0;
    int gaugeLimit = 0;
    PrintGaugeSet gauges;
};
