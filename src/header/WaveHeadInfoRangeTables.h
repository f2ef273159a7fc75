#pragma once
// Fixed texts and numbers of the instruments' identification, range, filter and probe
// settings. Every lookup by an index that comes from file bytes goes through TableText or
// TableValue, which answer the caller's neutral value for an index outside the table: a
// damaged header must never index past a table.
#include <cstddef>

namespace lm::header {

// Plug-in unit model texts; the index is the unit type code of the newer families.
inline constexpr const char* kUnitModelTable[48] = {
    "6289 analog", "6306 univ",  "6323 FFT",  "6357 strain", "6425 F_V",     "6459 4ch",
    "6493 charge", "5252",       "5269",      "5014",        "6527 analog",  "6561 CURR",
    "6595 RMS",    "6629 H-RESO", "6646 TEMP", "6663 F_V",   "5269_20",      "5167 analog",
    "5048",        "6697 H-SPEED", "6714 H-RESO", "6731 SCAN", "6765 RMS",   "6799 strain",
    "6816 H-VOLT", "6833",       "6867",      "6901",        "6935",         "6969",
    "6986",        "7003",       "QJ5983",    "QJ6017",      "QJ6034",       "QJ6051",
    "QJ6068",      "QJ6085",     "QJ7207",    "5881",        "U7037",        "U7071",
    "U7105",       "U7241",      "U6935",     "U7122",       "U7139",        "U7173"};

// Input kinds of the data logger family (code 3).
inline constexpr const char* kLoggerInputTable[5] = {"VOLT", "TC", "RTD", "HUMID", "STRAIN"};

// Unit model numbers of the 2048-byte-header family; the unit type is 32 + index.
inline constexpr const char* kCode8UnitTable[8] = {"6102", "6136", "6153", "6187",
                                                   "6204", "6221", "6238", "6255"};

// Recording function texts; the index is the function code (10 is "MEM_RMS").
inline constexpr const char* kFunctionTexts[8] = {"MEM", "REC", "RMS", "XYC",
                                                  "HAR", "R_M", "FFT", "POW"};

// Format 0: voltage ranges and their values per division. The stray ")" of entry 1 is the
// instrument's own text and is kept.
inline constexpr const char* kCode0RangeTable[12] = {"20mV", "50mV)", "100mV", "200mV",
                                                     "500mV", "1V",   "2V",    "5V",
                                                     "10V",  "20V",   "50V",   "100V"};
inline constexpr double kCode0VoltPerDiv[18] = {0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10,
                                                20,   50,   100, 0,   0,   0, 0, 0, 0};

// Formats 1 and 10, unit type 9: line ranges by kind and the current ranges.
inline constexpr const char* kLineRangeKind0[10] = {"100V Line", "200V Line", "400V Line",
                                                    "DC100V",    "",          "",
                                                    "",          "",          "",
                                                    ""};
inline constexpr const char* kLineRangeKind7[10] = {"400V Line", "600V Line", "", "", "",
                                                    "",          "",          "", "", ""};
inline constexpr const char* kCurrentRangeTable[11] = {"10mA", "100mA", "1A",    "10A",
                                                       "20A",  "50A",   "100A",  "200A",
                                                       "500A", "1000A", "2000A"};

// Low-pass filter texts of format 0 and of the format-9 unit type 3.
inline constexpr const char* kCode0LpfTable[3] = {"OFF", "500Hz", "5Hz"};
inline constexpr const char* kCode9LpfTable[5] = {"OFF", "10Hz", "30Hz", "300Hz", "3kHz"};

// Probe ratios by the probe byte (0 to 3).
inline constexpr int kProbeRatios[4] = {1, 10, 100, 1000};

// Scaling forms of the 2048-byte header's scaling byte.
inline constexpr const char* kCode8ScalingTexts[3] = {"OFF", "ON(SCI)", "ON(ENG)"};

// Trigger texts of the 2048-byte header.
inline constexpr const char* kCode8TriggerModes[3] = {"SINGLE", "REPEAT", "AUTO"};
inline constexpr const char* kCode8TriggerSources[2] = {"OR", "AND"};
inline constexpr const char* kCode8OnOff[2] = {"OFF", "ON"};
inline constexpr const char* kCode8TriggerSettings[4] = {"OFF", "SET", "COM", "SET&COM"};

// Logger sampling intervals in seconds (codes 3 and 5), index 0 to 15.
inline constexpr double kLoggerIntervals[16] = {0.1, 0.2,  0.5,  1,   2,    5,    10,   20,
                                                30,  60,   120,  300, 600,  1200, 1800, 3600};

// Entry i of a text table, or fallback for an index outside it.
template <std::size_t N>
constexpr const char* TableText(const char* const (&table)[N], long long i,
                                const char* fallback = "-") {
    return i >= 0 && static_cast<unsigned long long>(i) < N ? table[i] : fallback;
}

// Entry i of a number table, or fallback for an index outside it.
template <typename T, std::size_t N>
constexpr T TableValue(const T (&table)[N], long long i, T fallback) {
    return i >= 0 && static_cast<unsigned long long>(i) < N ? table[i] : fallback;
}

} // namespace lm::header
