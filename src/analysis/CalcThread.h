#pragma once
// CCalcThread: the waveform parameters of one channel over one sample range, computed on
// a worker thread. The calculation dialog creates one per channel, sets the inputs,
// resumes it, polls GetProgress and, after the thread has ended, reads the results
// through the Get... accessors (each false when its item has no result).
//
// Threads: the owner writes the inputs before the thread is resumed and reads results
// after it has ended; while it runs, the owner only calls Cancel and GetProgress (the
// flags and the current sample are atomics). Samples are read from the document's
// read-only mapping; the document must stay open until the thread has ended.
#include <array>
#include <atomic>
#include <cstdint>

#include "analysis/ChannelReader.h"
#include "common/WorkerThread.h"

class CLmtrDoc;
class CWaveHeadInfo;

// Item indexes of the calculation (settings, results and columns use them).
enum CalcItem : int {
    kItemAverage = 0, kItemRms, kItemPeakToPeak, kItemMaximum, kItemMaxTime, kItemMinimum,
    kItemMinTime, kItemRiseTime, kItemFallTime, kItemStdDeviation, kItemArea, kItemOnCount,
    kItemOnTime, kItemOffTime, kItemPeriod, kItemFrequency, kItemLevelTime, kItemPulseWidth,
    kItemDutyRatio, kItemAreaPlus, kItemAreaMinus, kItemIntegral, kItemSum, kItemOffCount,
    kItemOperatingRate, kItemCount
};

class CCalcThread : public CWorkerThread {
public:
    enum DoneFlag : int {
        kDoneBasic = 0, kDonePeriod, kDoneLevelTime, kDonePulseWidth, kDoneDutyRatio, kDoneRiseTime,
        kDoneFallTime, kDoneLevelGroup, kDoneRiseGroup, kDoneFallGroup, kDoneCount
    };

    CCalcThread();

    // --- inputs (before the thread is resumed) ---
    const CLmtrDoc* m_pDoc = nullptr;
    int m_nKind = 0;            // CalcChannelKind
    int m_nChannel = 0;         // logic: bit number (logic channel x 4 + bit)
    std::int64_t m_nFirst = 0;  // both included
    std::int64_t m_nLast = 0;
    double m_dLevel = 0.0;
    std::int64_t m_nMinRun = 0; // the filter in samples
    int m_nSlope = 0;           // 0 Up, 1 Down
    double m_dRiseFallPercent = 10.0;
    bool m_bBasic = true, m_bLevelTimes = true, m_bRise = true, m_bFall = true;

    void Run() override;
    void Calculate();
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // Work done in units of 1000 samples.
    std::int64_t GetProgress() const;

    // --- results (after the thread has ended) ---
    bool GetAverage(double& v) const;
    bool GetRms(double& v) const;
    bool GetPeakToPeak(double& v) const;
    bool GetStdDeviation(double& v) const;
    // areaIntegral: the "AreaIntegral" setting (1: signed sum, else absolute values)
    bool GetArea(double& v, int areaIntegral) const;
    bool GetAreaPlus(double& v) const;
    bool GetAreaMinus(double& v) const;
    bool GetIntegral(double& v) const;
    bool GetSum(double& v) const;
    bool GetMaximum(double& v, std::int64_t& pos) const;
    bool GetMinimum(double& v, std::int64_t& pos) const;
    bool GetOnOffTimes(std::int64_t& high, std::int64_t& low) const;
    bool GetOnOffCounts(std::int64_t& rises, std::int64_t& falls) const;
    bool GetPeriod(std::int64_t& samples) const;
    bool GetFrequency(double& hz) const;
    bool GetLevelTime(std::int64_t& pos) const;
    bool GetPulseWidth(std::int64_t& samples) const;
    bool GetDutyRatio(double& percent) const;
    bool GetRiseTime(std::int64_t& samples) const;
    bool GetFallTime(std::int64_t& samples) const;
    bool IsDone(DoneFlag f) const { return m_done[f].load(std::memory_order_relaxed); }
    bool IsFinished() const { return m_finished.load(std::memory_order_relaxed); }

    // Top and base levels of the histogram as raw codes; false without one (see the
    // rise and fall times). Public for the tests.
    bool FindHighLowLevels(std::int32_t& top, std::int32_t& base) const;
    double RawToValue(double code) const;

private:
    void CalcBasicStats(const CChannelReader& rd);
    // The same pass over single 16-bit words: counts per word give the sums.
    void CalcBasicStatsWords(const CChannelReader& rd);
    void CalcLogicBasicStats(const CChannelReader& rd);
    // A confirmed change of the level state to `to` after a run of `run` samples.
    void CountTransition(int to, std::int64_t run);
    // The level state machine's step once a sample's side is known: a run of minRun samples
    // on the candidate's side makes it the confirmed state.
    void ConfirmRun(int candidate, int& confirmed, std::int64_t& run, std::int64_t minRun);
    // Counts the sample at pos under the confirmed state.
    void CountState(std::int64_t pos, int confirmed);
    void CalcLevelTimes(const CChannelReader& rd);
    void CalcRiseFall(const CChannelReader& rd, bool rise);
    // First sample of a run of minRun + 1 samples above (mode 0) or below (mode 1) the
    // level, from `from` up to but excluding `to`; -1 when none or cancelled.
    std::int64_t FindLevelRun(const CChannelReader& rd, std::int64_t from, std::int64_t to, int mode,
                              double level, std::int64_t minRun);
    void SetDone(DoneFlag f) { m_done[f].store(true, std::memory_order_relaxed); }
    std::int64_t Count() const { return m_nLast - m_nFirst + 1; }

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::array<std::atomic<bool>, kDoneCount> m_done{};
    std::atomic<std::int64_t> m_current{0};

    double m_dMax = 0.0, m_dMin = 0.0;
    std::int64_t m_nMaxPos = 0, m_nMinPos = 0;
    std::int64_t m_nHigh = 0, m_nLow = 0;
    std::int64_t m_nRises = 0, m_nFalls = 0;
    double m_dAbsSum = 0.0, m_dSum = 0.0, m_dPosSum = 0.0, m_dNegSum = 0.0, m_dM2 = 0.0, m_dSumSq = 0.0;
    std::int64_t m_nLevelPos = 0, m_nPulseWidth = 0, m_nPeriod = 0;
    double m_dDuty = 0.0;
    std::int64_t m_nRiseTime = 0, m_nFallTime = 0;
    double m_dInterval = 0.0;
    int m_nCode = 0;
    bool m_bInverted = false;
    std::array<std::uint32_t, 4096> m_hist{};
};
