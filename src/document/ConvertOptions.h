#pragma once
// ConvertOptions: the request of one conversion, filled by the conversion commands and
// the options and batch dialogs, read by the conversion drivers (ConvertDrivers.h).
// CsvRequest: the part of it that the text header and the row writers read while a
// conversion runs (range, thinning, time notation), kept beside the header record being
// converted. Both are plain values owned by their caller; UI thread only.
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"

struct ConvertChannelEntry {
    int unit = 0;
    bool present = false;
    bool checked = false; // the only field the drivers read
    CString name;
};

struct ConvertOptions {
    static constexpr int kAnalogEntries = lm::header::kAnalogSlots;   // 288
    static constexpr int kPulseEntries = lm::header::kPulseSlots;     // 16
    static constexpr int kLogicEntries = lm::header::kLogicBitSlots;  // 512: channel = e / 4
    static constexpr int kExtraEntries = 16;
    static constexpr int kEntries = kAnalogEntries + kPulseEntries + kLogicEntries + kExtraEntries;

    CString sourcePath;
    CString outputPath;
    std::int64_t start = -1; // both ends included; -1 in either means the whole record
    std::int64_t end = -1;
    std::int32_t thinOut = 1;  // every n-th sample, 1..10000
    std::int32_t thinOutMethod = 0;
    std::int32_t reserved = 0;
    std::int32_t timeNotation = 0; // 0 seconds, 1 date, 2 trigger time, 3 point
    std::int64_t recordLength = 0; // samples of the record (the options dialog's row count)
    std::int32_t reserved2 = 0;
    std::int32_t fileIndex = 0;
    std::int32_t fileCount = 1;
    bool offerComtrade = false;
    bool offerBinary = false;
    bool offerGps = false;
    ConvertChannelEntry entries[kEntries];

    ConvertChannelEntry& Analog(int ch) { return entries[ch]; }
    ConvertChannelEntry& Pulse(int p) { return entries[kAnalogEntries + p]; }
    ConvertChannelEntry& Logic(int e) { return entries[kAnalogEntries + kPulseEntries + e]; }
    const ConvertChannelEntry& Analog(int ch) const { return entries[ch]; }
    const ConvertChannelEntry& Pulse(int p) const { return entries[kAnalogEntries + p]; }
    const ConvertChannelEntry& Logic(int e) const { return entries[kAnalogEntries + kPulseEntries + e]; }
    // Checks every entry (the batch conversion writes every stored channel).
    void CheckAll(bool checked);
};

// Time column notations of a text conversion.
enum CsvTimeNotation : int { kCsvSeconds = 0, kCsvDate = 1, kCsvTriggerTime = 2, kCsvPoint = 3 };

struct CsvRequest {
    std::uint64_t first = 0; // sample numbers, both included
    std::uint64_t last = 0;
    std::uint32_t thinOut = 1;
    std::int32_t thinOutMethod = 0;
    std::int32_t timeNotation = kCsvSeconds;
    bool wholeRecord = true; // first/last not set: every sample of the record
};

class CWaveHeadInfo;

// The request of the conversion that runs on `head`; a header record without one gives
// the whole record, step 1, seconds.
CsvRequest GetCsvRequest(const CWaveHeadInfo& head);
void SetCsvRequest(const CWaveHeadInfo& head, const CsvRequest& request);
void ClearCsvRequest();
// first..last of the request clamped to the record: false when no sample is in range
// (an empty record, or a range that begins after its end).
bool ResolveCsvRange(const CWaveHeadInfo& head, const CsvRequest& request, std::uint64_t& first,
                     std::uint64_t& last);
