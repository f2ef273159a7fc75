/*
 * Computes one channel's statistics over a sample range on a worker: basic statistics with a
 * histogram, level-crossing times, and rise and fall times. Calculate resets state, takes
 * interval, data format and inversion from the document header, then runs the enabled groups in
 * order, because rise and fall need the histogram the basic pass builds. Each pass reads through
 * CChannelReader in blocks, checks m_cancel at each block and publishes its position in m_current
 * for GetProgress. Finished parts set done flags, and each accessor returns false until m_finished
 * and its own flag are set, so a cancelled or partial run exposes only what completed.
 */
#include "analysis/CalcThread.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"

namespace {
constexpr int kBlock = CChannelReader::kBlock;
// Rise and fall times look for 11 samples in a row beyond a level, whatever the filter.
constexpr std::int64_t kRiseFallRun = 10;
} // namespace

// All done flags start cleared, so accessors on a worker that never ran return false.
CCalcThread::CCalcThread() {
    for (auto& d : m_done) d.store(false);
}

void CCalcThread::Run() { Calculate(); }

void CCalcThread::Calculate() {
    // Every run clears finished, position and done flags first, so no result of an earlier run on
    // this worker stays readable.
    m_finished.store(false, std::memory_order_relaxed);
    m_current.store(0, std::memory_order_relaxed);
    for (auto& d : m_done) d.store(false, std::memory_order_relaxed);
    // The range may be given in either order; every pass below assumes m_nFirst <= m_nLast.
    if (m_nFirst > m_nLast)
        std::swap(m_nFirst, m_nLast);
    if (m_pDoc) {
        const CWaveHeadInfo& h = m_pDoc->GetHead(0);
        m_dInterval = h.GetSampleInterval();
        m_nCode = h.m_nDataFormat;
        // Inversion is only read for analog channels; FindHighLowLevels uses it to swap its
        // levels.
        m_bInverted = m_nKind == kCalcAnalog && h.IsInverted(0, m_nChannel);
        const CChannelReader rd(*m_pDoc, m_nKind, m_nChannel);
        if (m_nKind == kCalcAnalog || m_nKind == kCalcPulse) {
            if (m_bBasic)
                CalcBasicStats(rd);
            // The position is reset between groups, so GetProgress measures each group from the
            // start of the range.
            m_current.store(0, std::memory_order_relaxed);
            if (m_bLevelTimes) {
                CalcLevelTimes(rd);
                SetDone(kDoneLevelGroup);
            }
            m_current.store(0, std::memory_order_relaxed);
            // Rise and fall use the histogram of the basic pass; without it FindHighLowLevels
            // returns false and they stay unset.
            if (m_bRise) {
                CalcRiseFall(rd, true);
                SetDone(kDoneRiseGroup);
            }
            m_current.store(0, std::memory_order_relaxed);
            if (m_bFall) {
                CalcRiseFall(rd, false);
                SetDone(kDoneFallGroup);
            }
        } else if (m_nKind == kCalcLogic) {
            if (m_bBasic)
                CalcLogicBasicStats(rd);
            m_current.store(0, std::memory_order_relaxed);
            if (m_bLevelTimes) {
                CalcLevelTimes(rd);
                SetDone(kDoneLevelGroup);
            }
        }
    }
    m_current.store(0, std::memory_order_relaxed);
    // Set last, after every result field, because every accessor checks it through Ready.
    m_finished.store(true, std::memory_order_relaxed);
}

std::int64_t CCalcThread::GetProgress() const {
    // Each finished group adds a whole range of samples, and the running group adds its position
    // past m_nFirst; the sum over 1000 matches the samples / 1000 per group of ProgressTotal.
    const std::int64_t groups = (IsDone(kDoneBasic) ? 1 : 0) + (IsDone(kDoneLevelGroup) ? 1 : 0) +
                                (IsDone(kDoneRiseGroup) ? 1 : 0);
    const std::int64_t cur = m_current.load(std::memory_order_relaxed);
    const std::int64_t inGroup = cur > m_nFirst ? cur - m_nFirst : 0;
    return (groups * Count() + inGroup) / 1000;
}

// Example with minRun 3: a rise starting at sample s is confirmed at s+3 with run 3, after s to
// s+2 were counted low; those 3 move from low to high here.
void CCalcThread::CountTransition(int to, std::int64_t run) {
    // The run's samples were counted under the old state; they belong to the new one.
    if (to == 1) {
        ++m_nRises;
        m_nHigh += run;
        m_nLow -= run;
    } else {
        ++m_nFalls;
        m_nHigh -= run;
        m_nLow += run;
    }
}

// A run is confirmed once it reaches minRun samples; with minRun 0 or less every sample confirms
// at once, and a confirmed run that matches the state only resets the counter.
void CCalcThread::ConfirmRun(int candidate, int& confirmed, std::int64_t& run, std::int64_t minRun) {
    if (run < minRun)
        return;
    if (candidate != confirmed)
        CountTransition(candidate, run);
    confirmed = candidate;
    run = 0;
}

// Called after ConfirmRun, so a confirming sample already counts in the new state.
void CCalcThread::CountState(std::int64_t pos, int confirmed) {
    // The first sample counts in neither state (it never changes the confirmed state).
    if (pos == m_nFirst)
        return;
    if (confirmed)
        ++m_nHigh;
    else
        ++m_nLow;
}

void CCalcThread::CalcBasicStats(const CChannelReader& rd) {
    // Plain words whose histogram bins are not physical values take the table-driven path; paired
    // data and physically binned forms go sample by sample.
    if (rd.HasFastWords() && !rd.HasPairs() && !rd.BinsPhysicalValues()) {
        CalcBasicStatsWords(rd);
        return;
    }
    const bool paired = rd.HasPairs();
    std::vector<double> v0(kBlock), v1(kBlock), v(kBlock);
    std::vector<std::int32_t> bins(kBlock);
    m_hist.fill(0);
    m_dSum = m_dPosSum = m_dNegSum = m_dSumSq = m_dAbsSum = m_dM2 = 0.0;
    m_nHigh = m_nLow = m_nRises = m_nFalls = 0;
    int initial = 0;
    {
        // For paired data the maximum comes from side 0 and the minimum from side 1, while sums
        // and the level state use their midpoint.
        const double hi = rd.Value(m_nFirst, 0);
        const double lo = paired ? rd.Value(m_nFirst, 1) : hi;
        m_dMax = hi;
        m_dMin = lo;
        m_nMaxPos = m_nMinPos = m_nFirst;
        const double first = paired ? (hi + lo) / 2.0 : hi;
        m_current.store(m_nFirst, std::memory_order_relaxed);
        // The level state starts from the first sample; it confirms nothing by itself.
        initial = first >= m_dLevel ? 1 : 0;
    }
    int candidate = initial, confirmed = initial;
    std::int64_t run = 0;
    double mean = 0.0;
    std::int64_t k = 0;
    const double level = m_dLevel;
    const std::int64_t minRun = m_nMinRun;
    for (std::int64_t b = m_nFirst; b <= m_nLast; b += kBlock) {
        if (m_cancel.load(std::memory_order_relaxed))
            return;
        const int n = static_cast<int>(std::min<std::int64_t>(kBlock, m_nLast - b + 1));
        rd.Values(b, n, 0, v0.data());
        if (paired) {
            rd.Values(b, n, 1, v1.data());
            for (int j = 0; j < n; ++j) v[j] = (v0[j] + v1[j]) / 2.0;
        }
        const double* vp = paired ? v.data() : v0.data();
        const double* hiv = v0.data();
        const double* lov = paired ? v1.data() : v0.data();
        rd.HistBins(b, n, bins.data());
        // One pass for the sums, the extremes and the histogram; the block's squared
        // deviations come from sums about its first value and are merged pairwise below.
        const double shift = vp[0];
        double sum = m_dSum, pos = m_dPosSum, neg = m_dNegSum, sq = m_dSumSq, abs = m_dAbsSum;
        double s1 = 0.0, s2 = 0.0, bsum = 0.0;
        for (int j = 0; j < n; ++j) {
            const double x = vp[j];
            sum += x;
            bsum += x;
            pos += x > 0 ? x : 0.0;
            neg += x > 0 ? 0.0 : x;
            sq += x * x;
            abs += std::fabs(x);
            const double d = x - shift;
            s1 += d;
            s2 += d * d;
            if (bins[j] >= 0)
                ++m_hist[static_cast<std::size_t>(bins[j])];
        }
        m_dSum = sum;
        m_dPosSum = pos;
        m_dNegSum = neg;
        m_dSumSq = sq;
        m_dAbsSum = abs;
        for (int j = 0; j < n; ++j) {
            if (hiv[j] > m_dMax) {
                m_dMax = hiv[j];
                m_nMaxPos = b + j;
            }
            if (lov[j] < m_dMin) {
                m_dMin = lov[j];
                m_nMinPos = b + j;
            }
        }
        // The block's m2 is merged with the running one: blocks {1,3} and {5,7} each have m2 2,
        // delta 4, k 2, n 2, giving 2 + 2 + 16 * 1 = 20, the m2 of {1,3,5,7}.
        const double bmean = bsum / n;
        // Rounding can make the difference slightly negative, so it is held at 0.
        const double bm2 = std::max(0.0, s2 - s1 * s1 / n);
        const double delta = bmean - mean;
        const double total = static_cast<double>(k + n);
        mean += delta * n / total;
        m_dM2 += bm2 + delta * delta * (static_cast<double>(k) * n / total);
        k += n;
        // The level state machine.
        for (int j = 0; j < n; ++j) {
            const double x = vp[j];
            // A sample exactly at the level extends whichever candidate is running and never
            // starts a new one.
            if (x == level) {
                ++run;
            } else {
                const int s = x > level ? 1 : 0;
                // A change of side restarts the run at 0, so confirming needs minRun further
                // samples on the new side.
                if (s == candidate) {
                    ++run;
                } else {
                    candidate = s;
                    run = 0;
                }
            }
            ConfirmRun(candidate, confirmed, run, minRun);
            CountState(b + j, confirmed);
        }
        m_current.store(b + n, std::memory_order_relaxed);
    }
    // Physical-value bins need the final extremes, so a second pass bins over [min, max]: with min
    // 0 and max 10 the scale is 409.6, 5 goes to bin 2048 and 10 to bin 4095.
    if (rd.BinsPhysicalValues() && m_dMax > m_dMin) {
        const double scale = 4096.0 / (m_dMax - m_dMin);
        for (std::int64_t b = m_nFirst; b <= m_nLast; b += kBlock) {
            if (m_cancel.load(std::memory_order_relaxed))
                return;
            const int n = static_cast<int>(std::min<std::int64_t>(kBlock, m_nLast - b + 1));
            rd.Values(b, n, 0, v0.data());
            for (int j = 0; j < n; ++j) {
                const double x = (v0[j] - m_dMin) * scale;
                // NaN and out-of-range values land in the top bin, as negatives do.
                const std::int32_t bin = (x >= 0.0 && x < 4096.0) ? static_cast<std::int32_t>(x) : 4095;
                ++m_hist[static_cast<std::size_t>(bin)];
            }
            m_current.store(b + n, std::memory_order_relaxed);
        }
    }
    m_current.store(0, std::memory_order_relaxed);
    SetDone(kDoneBasic);
}

void CCalcThread::CalcBasicStatsWords(const CChannelReader& rd) {
    constexpr int kWords = 65536;
    // Per word: its value and its side of the level (1 above, 0 below, 2 equal).
    std::vector<double> value(kWords);
    std::vector<std::uint8_t> side(kWords);
    for (int w = 0; w < kWords; ++w) {
        // Each of the 65536 possible words is converted once; the passes below only index these
        // tables.
        const double x = rd.ValueOfWord(static_cast<std::int16_t>(w - 32768));
        value[static_cast<std::size_t>(w)] = x;
        side[static_cast<std::size_t>(w)] = x == m_dLevel ? 2 : x > m_dLevel ? 1 : 0;
    }
    // Two count tables so that runs of one word do not wait on their own increments.
    std::vector<std::uint32_t> lane0(kWords), lane1(kWords);
    std::vector<std::uint64_t> counts(kWords);
    auto flush = [&] {
        for (int w = 0; w < kWords; ++w) {
            counts[static_cast<std::size_t>(w)] += lane0[static_cast<std::size_t>(w)] + lane1[static_cast<std::size_t>(w)];
            lane0[static_cast<std::size_t>(w)] = lane1[static_cast<std::size_t>(w)] = 0;
        }
    };
    std::vector<std::int16_t> words(kBlock);
    m_hist.fill(0);
    m_nHigh = m_nLow = m_nRises = m_nFalls = 0;
    // The order of words follows the order of values (or its reverse for a negative gain).
    const bool rising = rd.ValueOfWord(1) >= rd.ValueOfWord(0);
    std::int16_t w0 = 0;
    rd.FastWords(m_nFirst, 1, &w0);
    m_dMax = m_dMin = value[static_cast<std::size_t>(w0 + 32768)];
    m_nMaxPos = m_nMinPos = m_nFirst;
    m_current.store(m_nFirst, std::memory_order_relaxed);
    int candidate = m_dMax >= m_dLevel ? 1 : 0, confirmed = candidate;
    const int firstConfirmed = confirmed;
    std::int64_t run = 0;
    const std::int64_t minRun = m_nMinRun;
    std::int64_t sinceFlush = 0;
    for (std::int64_t b = m_nFirst; b <= m_nLast; b += kBlock) {
        if (m_cancel.load(std::memory_order_relaxed))
            return;
        const int n = static_cast<int>(std::min<std::int64_t>(kBlock, m_nLast - b + 1));
        rd.FastWords(b, n, words.data());
        const std::int16_t* wp = words.data();
        int j = 0;
        // Alternate samples go to alternate tables; an odd last sample goes to lane0.
        for (; j + 2 <= n; j += 2) {
            ++lane0[static_cast<std::size_t>(wp[j] + 32768)];
            ++lane1[static_cast<std::size_t>(wp[j + 1] + 32768)];
        }
        if (j < n)
            ++lane0[static_cast<std::size_t>(wp[j] + 32768)];
        sinceFlush += n;
        // The lanes are emptied into the 64-bit counts before any lane entry can pass the signed
        // 32-bit limit.
        if (sinceFlush > 0x7FFFFFFF - kBlock) {
            flush();
            sinceFlush = 0;
        }
        // Extremes: the block's top and bottom word, then their first places.
        std::int16_t hiW = wp[0], loW = wp[0];
        for (int q = 0; q < n; ++q) {
            hiW = wp[q] > hiW ? wp[q] : hiW;
            loW = wp[q] < loW ? wp[q] : loW;
        }
        // With a negative gain the lowest word holds the highest value, so top and bottom words
        // are exchanged.
        const double vHi = value[static_cast<std::size_t>((rising ? hiW : loW) + 32768)];
        const double vLo = value[static_cast<std::size_t>((rising ? loW : hiW) + 32768)];
        // The block is searched again only when it beats the running extreme, which keeps the
        // first place of that value.
        if (vHi > m_dMax) {
            for (int q = 0; q < n; ++q)
                if (value[static_cast<std::size_t>(wp[q] + 32768)] == vHi) {
                    m_dMax = vHi;
                    m_nMaxPos = b + q;
                    break;
                }
        }
        if (vLo < m_dMin) {
            for (int q = 0; q < n; ++q)
                if (value[static_cast<std::size_t>(wp[q] + 32768)] == vLo) {
                    m_dMin = vLo;
                    m_nMinPos = b + q;
                    break;
                }
        }
        // The level state machine. While the candidate is the confirmed state, samples on
        // its side (or at the level) only move the run counter round: they are skipped in
        // one tight loop and the counter is advanced by their number.
        std::int64_t high = 0;
        for (int q = 0; q < n; ++q) {
            if (candidate == confirmed) {
                int e = q;
                while (e < n) {
                    const int t = side[static_cast<std::size_t>(wp[e] + 32768)];
                    if (t != candidate && t != 2)
                        break;
                    ++e;
                }
                const std::int64_t len = e - q;
                if (len > 0) {
                    // While the candidate equals the confirmed state, ConfirmRun would reset the
                    // run each time it reached minRun, so the run ends as the remainder: run 2,
                    // len 7, minRun 3 gives 0.
                    run = minRun <= 0 ? 0 : (run + len) % minRun;
                    // Every skipped sample counts in the confirmed state, high only when that
                    // state is 1.
                    high += confirmed * len;
                    q = e - 1;
                    continue;
                }
            }
            const int s = side[static_cast<std::size_t>(wp[q] + 32768)];
            if (s == 2 || s == candidate) {
                ++run;
            } else {
                candidate = s;
                run = 0;
            }
            ConfirmRun(candidate, confirmed, run, minRun);
            high += confirmed;
        }
        // The first sample counts in neither state (it never changes the confirmed state).
        std::int64_t steps = n;
        if (b == m_nFirst) {
            high -= firstConfirmed;
            --steps;
        }
        m_nHigh += high;
        m_nLow += steps - high;
        m_current.store(b + n, std::memory_order_relaxed);
    }
    flush();
    // Sums from the counts: exact counts, each value formed once.
    double sum = 0, pos = 0, neg = 0, sq = 0, abs = 0;
    std::int64_t total = 0;
    for (int w = 0; w < kWords; ++w) {
        const std::uint64_t c = counts[static_cast<std::size_t>(w)];
        if (!c)
            continue;
        const double x = value[static_cast<std::size_t>(w)];
        const double cx = static_cast<double>(c) * x;
        sum += cx;
        (x > 0 ? pos : neg) += cx;
        sq += cx * x;
        abs += static_cast<double>(c) * std::fabs(x);
        total += static_cast<std::int64_t>(c);
        // Histogram bins come from the reader per word, weighted by the word's count.
        m_hist[static_cast<std::size_t>(rd.HistBinOfWord(static_cast<std::int16_t>(w - 32768)))] +=
            static_cast<std::uint32_t>(c);
    }
    // The mean is taken from the exact totals; m2 is then summed about it in a second pass over
    // the counts.
    const double mean = total ? sum / static_cast<double>(total) : 0.0;
    double m2 = 0;
    for (int w = 0; w < kWords; ++w) {
        const std::uint64_t c = counts[static_cast<std::size_t>(w)];
        if (!c)
            continue;
        const double d = value[static_cast<std::size_t>(w)] - mean;
        m2 += static_cast<double>(c) * d * d;
    }
    m_dSum = sum;
    m_dPosSum = pos;
    m_dNegSum = neg;
    m_dSumSq = sq;
    m_dAbsSum = abs;
    m_dM2 = m2;
    m_current.store(0, std::memory_order_relaxed);
    SetDone(kDoneBasic);
}

// Logic bits need only the on/off times and counts, so no sums, extremes or histogram are
// computed.
void CCalcThread::CalcLogicBasicStats(const CChannelReader& rd) {
    std::vector<double> v(kBlock);
    m_nHigh = m_nLow = m_nRises = m_nFalls = 0;
    // The state starts from the first sample's bit, read with m_nSlope as the reader's third
    // argument as in the loop.
    int confirmed = rd.Value(m_nFirst, m_nSlope) != 0.0 ? 1 : 0;
    int prev = confirmed;
    std::int64_t run = 0;
    for (std::int64_t b = m_nFirst; b <= m_nLast; b += kBlock) {
        if (m_cancel.load(std::memory_order_relaxed))
            return;
        const int n = static_cast<int>(std::min<std::int64_t>(kBlock, m_nLast - b + 1));
        rd.Values(b, n, m_nSlope, v.data());
        for (int j = 0; j < n; ++j) {
            const int bit = v[j] != 0.0 ? 1 : 0;
            // The bit itself is the candidate: run counts the samples since its last change.
            run = bit == prev ? run + 1 : 0;
            prev = bit;
            ConfirmRun(bit, confirmed, run, m_nMinRun);
            CountState(b + j, confirmed);
        }
        m_current.store(b + n, std::memory_order_relaxed);
    }
    m_current.store(0, std::memory_order_relaxed);
    SetDone(kDoneBasic);
}

// Returns the first sample of the first run of more than minRun samples on the mode's side (0
// above, 1 below the level): with minRun 2 and samples 5, 6, 7 above it, 7 is found and 5
// returned; -1 when none or cancelled.
std::int64_t CCalcThread::FindLevelRun(const CChannelReader& rd, std::int64_t from, std::int64_t to, int mode,
                                       double level, std::int64_t minRun) {
    // An empty or reversed interval or a negative start finds nothing.
    if (from < 0 || from >= to)
        return -1;
    const int side = m_nSlope == 1 ? 1 : 0;
    std::vector<double> v(kBlock);
    std::int64_t count = 0;
    // The range is half-open: `to` itself is never read.
    for (std::int64_t b = from; b < to; b += kBlock) {
        if (m_cancel.load(std::memory_order_relaxed))
            return -1;
        const int n = static_cast<int>(std::min<std::int64_t>(kBlock, to - b));
        rd.Values(b, n, side, v.data());
        for (int j = 0; j < n; ++j) {
            const bool q = mode == 0 ? v[j] > level : v[j] < level;
            if (!q) {
                count = 0;
                continue;
            }
            if (++count > minRun) {
                m_current.store(b + j, std::memory_order_relaxed);
                return b + j - minRun;
            }
        }
        m_current.store(b + n, std::memory_order_relaxed);
    }
    return -1;
}

// Finds e0 as a run on the side away from the slope and e1 as the next run on the slope side; e1
// is the level time, e2 the next run back and e3 the next run on the slope side.
void CCalcThread::CalcLevelTimes(const CChannelReader& rd) {
    m_nLevelPos = m_nPulseWidth = m_nPeriod = 0;
    m_dDuty = 0.0;
    // Logic bits are 0 or 1: a level of one half makes 1 "above" and 0 "below".
    const double level = m_nKind == kCalcLogic ? 0.5 : m_dLevel;
    const int mode = m_nSlope == 1 ? 1 : 0;
    const int other = 1 - mode;
    const std::int64_t end = m_nLast;
    // Searching for the opposite side first means a range that starts already past the level does
    // not count as a crossing at its first sample.
    const std::int64_t e0 = FindLevelRun(rd, m_nFirst, end, other, level, m_nMinRun);
    if (e0 < 0)
        return;
    const std::int64_t e1 = FindLevelRun(rd, e0 + 1, end, mode, level, m_nMinRun);
    if (e1 < 0)
        return;
    // Each result is flagged as soon as it is found, so a range with only one crossing still
    // yields its level time.
    m_nLevelPos = e1;
    SetDone(kDoneLevelTime);
    const std::int64_t e2 = FindLevelRun(rd, e1 + 1, end, other, level, m_nMinRun);
    if (e2 < 0)
        return;
    m_nPulseWidth = e2 - e1;
    SetDone(kDonePulseWidth);
    const std::int64_t e3 = FindLevelRun(rd, e2 + 1, end, mode, level, m_nMinRun);
    if (e3 < 0)
        return;
    m_nPeriod = e3 - e1;
    // Example: crossings at 100, 130 and 200 give width 30, period 100 and duty 30 %.
    m_dDuty = static_cast<double>(m_nPulseWidth) / static_cast<double>(m_nPeriod) * 100.0;
    SetDone(kDonePeriod);
    SetDone(kDoneDutyRatio);
}

bool CCalcThread::FindHighLowLevels(std::int32_t& top, std::int32_t& base) const {
    // Levels come from the histogram of a finished basic pass.
    if (!m_bBasic || !IsDone(kDoneBasic))
        return false;
    const bool pulse = m_nKind == kCalcPulse;
    const int c = m_nCode;
    std::uint32_t peak = 0;
    for (std::uint32_t n : m_hist) peak = std::max(peak, n);
    // An empty histogram (forms binned in no pass) has no levels.
    if (peak == 0)
        return false;
    // For these data-format codes the threshold is a tenth of the peak count, for the others a
    // quarter: peak 1000 gives 100 or 250.
    const bool tenth = c == 9 || c == 11 || c == 14 || (!pulse && c == 15);
    const std::uint32_t threshold = tenth ? peak / 10 : peak / 4;
    int high = 0;
    // high is the topmost bin at or above the threshold, low the lowest; bin 0 is not tried for
    // high, so high stays 0 when no other bin reaches it.
    for (int i = 4095; i >= 1; --i)
        if (m_hist[i] >= threshold) {
            high = i;
            break;
        }
    int low = 0;
    for (int i = 0; i < 4096; ++i)
        if (m_hist[i] >= threshold) {
            low = i;
            break;
        }
    const int mid = (low + high) / 2;
    int topBin = high, baseBin = low;
    std::uint32_t best = 0;
    // The top level is the fullest bin between the midpoint and high, the base the fullest between
    // low and the midpoint; with none filled the bounds themselves are kept.
    for (int i = high; i >= mid + 1; --i)
        if (m_hist[i] > best) {
            best = m_hist[i];
            topBin = i;
        }
    best = 0;
    for (int i = low; i <= mid - 1; ++i)
        if (m_hist[i] > best) {
            best = m_hist[i];
            baseBin = i;
        }
    // Bins go back to raw codes by data format and kind, either offset by 2048 or scaled by 16.
    auto toCode = [&](int bin) -> std::int32_t {
        if (pulse)
            return c == 14 ? bin * 16 : bin - 2048;
        if (c == 2)
            return (bin - 2048) * 16;
        if (c == 9 || c == 11 || c == 14 || c == 15)
            return bin * 16;
        return bin - 2048;
    };
    top = toCode(topBin);
    base = toCode(baseBin);
    const bool swingTest = pulse ? c == 14 : (c == 11 || c == 14);
    // For these formats a swing under 1600 codes gives no levels, so rise and fall stay unset.
    if (swingTest && top - base < 1600)
        return false;
    if (!pulse && m_bInverted)
        std::swap(top, base);
    return true;
}

// Converts a raw code to a physical value with the channel's resolution, offset and scaling;
// analog also applies the polarity sign, and logic gives 0.
double CCalcThread::RawToValue(double code) const {
    if (!m_pDoc)
        return 0.0;
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    const int ch = m_nChannel;
    if (m_nKind == kCalcAnalog)
        return (h.GetResolution(0, ch) * code + h.GetZeroOffset(0, ch)) * h.GetPolaritySign(0, ch) *
                   h.GetScalingGain(0, ch) +
               h.GetScalingOffset(0, ch);
    if (m_nKind == kCalcPulse)
        return (h.GetPulseResolution(0, ch) * code + h.GetPulseOffset(0, ch)) * h.GetPulseScalingGain(0, ch) +
               h.GetPulseScalingOffset(0, ch);
    return 0.0;
}

void CCalcThread::CalcRiseFall(const CChannelReader& rd, bool rise) {
    std::int32_t top = 0, base = 0;
    if (!FindHighLowLevels(top, base))
        return;
    // The percentage is truncated first: top 2000, base 0 and 10 % give d 200, so the bounds are
    // codes 200 and 1800.
    const std::int32_t d = static_cast<std::int32_t>(std::trunc(m_dRiseFallPercent)) * (top - base) / 100;
    const std::int32_t lowCode = base + d, highCode = top - d;
    double low, high;
    if (rd.BinsPhysicalValues()) {
        // A flat range left the histogram empty and never gets here.
        const double scale = 4096.0 / (m_dMax - m_dMin);
        // The code is shifted down 4 bits to a bin and taken at the bin's centre in the range the
        // histogram was built over.
        low = ((lowCode >> 4) + 0.5) / scale + m_dMin;
        high = ((highCode >> 4) + 0.5) / scale + m_dMin;
    } else {
        low = RawToValue(lowCode);
        high = RawToValue(highCode);
    }
    // The conversions may reverse the order, for example with a negative gain, so the two are put
    // in order.
    if (low > high)
        std::swap(low, high);
    const std::int64_t end = m_nLast;
    if (rise) {
        // Rise: a run below the low bound, then the next run above it (b), then the next run above
        // the high bound (c); the rise time is c - b.
        const std::int64_t a = FindLevelRun(rd, m_nFirst, end, 1, low, kRiseFallRun);
        const std::int64_t b = a < 0 ? -1 : FindLevelRun(rd, a + 1, end, 0, low, kRiseFallRun);
        const std::int64_t c = b < 0 ? -1 : FindLevelRun(rd, b + 1, end, 0, high, kRiseFallRun);
        if (c < 0)
            return;
        m_nRiseTime = c - b;
        SetDone(kDoneRiseTime);
    } else {
        // Fall mirrors rise: above the high bound, then below it (b), then below the low bound
        // (c).
        const std::int64_t a = FindLevelRun(rd, m_nFirst, end, 0, high, kRiseFallRun);
        const std::int64_t b = a < 0 ? -1 : FindLevelRun(rd, a + 1, end, 1, high, kRiseFallRun);
        const std::int64_t c = b < 0 ? -1 : FindLevelRun(rd, b + 1, end, 1, low, kRiseFallRun);
        if (c < 0)
            return;
        m_nFallTime = c - b;
        SetDone(kDoneFallTime);
    }
}

// --- accessors ---
namespace {
// A result is readable only after the whole run finished and its own part set its flag.
bool Ready(const CCalcThread& t, CCalcThread::DoneFlag f) { return t.IsFinished() && t.IsDone(f); }
} // namespace

// Each basic value needs a finished basic pass and a channel that is not logic.
#define LM_BASIC_VALUE(name, expr)                                                                 \
    bool CCalcThread::name(double& v) const {                                                      \
        if (!Ready(*this, kDoneBasic) || m_nKind == kCalcLogic)                                    \
            return false;                                                                          \
        v = (expr);                                                                                \
        return true;                                                                               \
    }
LM_BASIC_VALUE(GetAverage, m_dSum / static_cast<double>(Count()))
LM_BASIC_VALUE(GetRms, std::sqrt(m_dSumSq / static_cast<double>(Count())))
LM_BASIC_VALUE(GetPeakToPeak, m_dMax - m_dMin)
LM_BASIC_VALUE(GetStdDeviation, std::sqrt(m_dM2 / static_cast<double>(Count())))
LM_BASIC_VALUE(GetAreaPlus, m_dInterval * m_dPosSum)
LM_BASIC_VALUE(GetAreaMinus, m_dInterval * m_dNegSum)
LM_BASIC_VALUE(GetIntegral, m_dInterval * m_dSum)
LM_BASIC_VALUE(GetSum, m_dSum)
#undef LM_BASIC_VALUE

bool CCalcThread::GetArea(double& v, int areaIntegral) const {
    if (!Ready(*this, kDoneBasic) || m_nKind == kCalcLogic)
        return false;
    // Setting 1 gives the signed integral, any other value the area of absolute values.
    v = m_dInterval * (areaIntegral == 1 ? m_dSum : m_dAbsSum);
    return true;
}

bool CCalcThread::GetMaximum(double& v, std::int64_t& pos) const {
    if (!Ready(*this, kDoneBasic) || m_nKind == kCalcLogic)
        return false;
    v = m_dMax;
    pos = m_nMaxPos;
    return true;
}

bool CCalcThread::GetMinimum(double& v, std::int64_t& pos) const {
    if (!Ready(*this, kDoneBasic) || m_nKind == kCalcLogic)
        return false;
    v = m_dMin;
    pos = m_nMinPos;
    return true;
}

// Unlike the values above, on/off times and counts are also given for logic channels.
bool CCalcThread::GetOnOffTimes(std::int64_t& high, std::int64_t& low) const {
    if (!Ready(*this, kDoneBasic))
        return false;
    high = m_nHigh;
    low = m_nLow;
    return true;
}

bool CCalcThread::GetOnOffCounts(std::int64_t& rises, std::int64_t& falls) const {
    if (!Ready(*this, kDoneBasic))
        return false;
    rises = m_nRises;
    falls = m_nFalls;
    return true;
}

bool CCalcThread::GetPeriod(std::int64_t& samples) const {
    if (!Ready(*this, kDonePeriod))
        return false;
    samples = m_nPeriod;
    return true;
}

bool CCalcThread::GetFrequency(double& hz) const {
    if (!Ready(*this, kDonePeriod))
        return false;
    const double t = m_dInterval * static_cast<double>(m_nPeriod);
    // A zero period gives no frequency rather than an infinite one.
    if (t == 0.0)
        return false;
    hz = 1.0 / t;
    return true;
}

bool CCalcThread::GetLevelTime(std::int64_t& pos) const {
    if (!Ready(*this, kDoneLevelTime))
        return false;
    pos = m_nLevelPos;
    return true;
}

bool CCalcThread::GetPulseWidth(std::int64_t& samples) const {
    if (!Ready(*this, kDonePulseWidth))
        return false;
    samples = m_nPulseWidth;
    return true;
}

bool CCalcThread::GetDutyRatio(double& percent) const {
    if (!Ready(*this, kDoneDutyRatio))
        return false;
    percent = m_dDuty;
    return true;
}

bool CCalcThread::GetRiseTime(std::int64_t& samples) const {
    if (!Ready(*this, kDoneRiseTime))
        return false;
    samples = m_nRiseTime;
    return true;
}

bool CCalcThread::GetFallTime(std::int64_t& samples) const {
    if (!Ready(*this, kDoneFallTime))
        return false;
    samples = m_nFallTime;
    return true;
}
