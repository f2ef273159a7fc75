#pragma once
// SearchCondition: one channel's condition of the level search. The Level page owns one
// record per analog channel (288), pulse channel (16) and logic bit (512); the search
// worker reads the settings and writes armed and held while it runs (the page does not
// touch them then).
#include <cstdint>

struct SearchCondition {
    std::uint32_t channel = 0;  // analog 0-287, pulse 0-15, logic bit 0-511 (channel x 4 + bit)
    bool enabled = false;
    int method = 0;             // analog and pulse: 0 Level Up, 1 Level Down, 2 Window In, 3 Window Out
    double level = 0.0, upper = 0.0, lower = 0.0;  // physical unit of the channel
    std::uint32_t filter = 0;   // minimum duration in samples
    int pattern = 1;            // logic: 0 Low, 1 High
    bool armed = false;         // seen false since the scan started
    bool held = false;          // AND: held at the previous sample
};
