#include "analysis/SrchThread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "analysis/AnalysisView.h"
#include "analysis/ChannelReader.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"

namespace {
constexpr int kBlock = CChannelReader::kBlock;
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

// Forward-moving random access to one side of a channel, a block at a time.
class CBlockCursor {
public:
    CBlockCursor(const CChannelReader& rd, int side, bool raw) : m_rd(rd), m_side(side), m_raw(raw), m_buf(kBlock) {}
    double Get(std::int64_t j) {
        if (j < m_base || j >= m_base + kBlock) {
            m_base = j;
            if (m_raw)
                m_rd.Raws(j, kBlock, m_side, m_buf.data());
            else
                m_rd.Values(j, kBlock, m_side, m_buf.data());
        }
        return m_buf[static_cast<std::size_t>(j - m_base)];
    }
    // The samples from j to the end of the block that holds j.
    const double* Span(std::int64_t j, std::int64_t& avail) {
        Get(j);
        avail = m_base + kBlock - j;
        return m_buf.data() + (j - m_base);
    }

private:
    const CChannelReader& m_rd;
    int m_side;
    bool m_raw;
    std::vector<double> m_buf;
    std::int64_t m_base = std::numeric_limits<std::int64_t>::min() / 2;
};

// The filtered sample of the peak and valley tests, in order of j: the raw sample for a
// window of 0, else the mean over the window clipped to [start, end] (integer forms:
// exact sum, mean truncated toward zero; float form: single-precision mean). `sign` -1
// mirrors the series so that a valley test is a peak test.
class CFilteredSeries {
public:
    CFilteredSeries(const CChannelReader& rd, int side, std::int64_t start, std::int64_t end, std::int64_t w,
                    double sign, std::int64_t count)
        : m_lead(rd, side, true), m_trail(rd, side, true), m_start(start), m_end(end), m_half(w / 2), m_w(w),
          m_sign(sign), m_count(count), m_float(rd.GetRawForm() == RawForm::Float) {}

    // Must be called with j increasing by one from its first value.
    double Next(std::int64_t j) {
        if (m_w == 0) {
            const double v = j >= m_count ? 0.0 : m_lead.Get(j);
            return m_sign * v;
        }
        const std::int64_t lo = std::max(m_start, j - m_half);
        const std::int64_t hi = std::min(m_end, j + m_half);
        if (!m_init) {
            m_lo = lo;
            m_hi = lo - 1;
            m_init = true;
        }
        while (m_hi < hi) {
            const double x = m_lead.Get(++m_hi);
            if (std::isnan(x))
                ++m_nan;
            else if (m_float)
                m_fsum += x;
            else
                m_isum += static_cast<std::int64_t>(x);
        }
        while (m_lo < lo) {
            const double x = m_trail.Get(m_lo++);
            if (std::isnan(x))
                --m_nan;
            else if (m_float)
                m_fsum -= x;
            else
                m_isum -= static_cast<std::int64_t>(x);
        }
        const std::int64_t n = m_hi - m_lo + 1;
        if (n <= 0)
            return 0.0;
        if (m_nan > 0)
            return std::numeric_limits<double>::quiet_NaN();
        if (m_float)
            return m_sign * static_cast<double>(static_cast<float>(m_fsum) / static_cast<float>(n));
        return m_sign * std::trunc(static_cast<double>(m_isum) / static_cast<double>(n));
    }

private:
    CBlockCursor m_lead, m_trail;
    std::int64_t m_start, m_end, m_half, m_w;
    double m_sign;
    std::int64_t m_count;
    bool m_float;
    bool m_init = false;
    std::int64_t m_lo = 0, m_hi = -1;
    std::int64_t m_isum = 0;
    double m_fsum = 0.0;
    std::int64_t m_nan = 0;
};

// The peak test over candidates i = start + 1, start + 2, ... (each once, in order), with
// the window maximum kept by a monotonic queue; a valley tester runs on the mirrored series.
class CPeakTester {
public:
    CPeakTester(const CChannelReader& rd, int side, std::int64_t start, std::int64_t end, std::int64_t w, double sign,
                std::int64_t count)
        : m_rd(rd), m_side(side), m_start(start), m_end(end), m_w(w), m_half(w / 2), m_sign(sign), m_count(count),
          m_series(rd, side, start, end, w, sign, count),
          m_ring(static_cast<std::size_t>(2 * (w / 2) + 3)) {}

    bool Test(std::int64_t i) {
        // Bring the series up to i + half (and at least to i).
        const std::int64_t want = std::min(m_end, i + m_half);
        while (m_next <= want) Push(m_next++);
        const double vi = At(i);
        if (!(vi > At(i - 1)))
            return false;
        if (m_w > 0) {
            const std::int64_t lo = std::max(m_start, i - m_half);
            while (!m_queue.empty() && m_queue.front() < lo) m_queue.pop_front_index();
            if (m_lastNaN >= lo)
                return false;
            if (!m_queue.empty() && At(m_queue.front()) > vi)
                return false;
        }
        // Plateau: inside the computed part first, then onward with a series of its own.
        std::int64_t j = i + 1;
        for (; j <= m_end && j < m_next; ++j) {
            const double vj = At(j);
            if (vj > vi)
                return false;
            if (vj < vi)
                return true;
        }
        if (j > m_end)
            return true;
        CFilteredSeries ahead(m_rd, m_side, m_start, m_end, m_w, m_sign, m_count);
        for (; j <= m_end; ++j) {
            const double vj = ahead.Next(j);
            if (vj > vi)
                return false;
            if (vj < vi)
                return true;
        }
        return true;
    }

private:
    // A small index queue over a vector (indexes only; values live in the ring).
    struct IndexQueue {
        std::vector<std::int64_t> v;
        std::size_t head = 0;
        bool empty() const { return head >= v.size(); }
        std::int64_t front() const { return v[head]; }
        std::int64_t back() const { return v.back(); }
        void pop_front_index() {
            ++head;
            if (head > 4096 && head * 2 > v.size()) {
                v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        void pop_back() { v.pop_back(); }
        void push_back(std::int64_t x) { v.push_back(x); }
    };

    double& Slot(std::int64_t j) { return m_ring[static_cast<std::size_t>((j - m_start) % static_cast<std::int64_t>(m_ring.size()))]; }
    double At(std::int64_t j) { return Slot(j); }
    void Push(std::int64_t j) {
        const double v = m_series.Next(j);
        Slot(j) = v;
        if (m_w == 0)
            return;
        if (std::isnan(v)) {
            m_lastNaN = j;
            return;
        }
        while (!m_queue.empty() && At(m_queue.back()) <= v) m_queue.pop_back();
        m_queue.push_back(j);
    }

    const CChannelReader& m_rd;
    int m_side;
    std::int64_t m_start, m_end, m_w, m_half;
    double m_sign;
    std::int64_t m_count;
    CFilteredSeries m_series;
    std::vector<double> m_ring;
    IndexQueue m_queue;
    std::int64_t m_next = 0;  // set by the scan to the first index
    std::int64_t m_lastNaN = std::numeric_limits<std::int64_t>::min();

public:
    void Begin() { m_next = m_start; }
};

const std::int64_t kStopCheck = 4096;

int MirrorMethod(int m) {
    switch (m) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return m;
    }
}
} // namespace

CSrchThread::CSrchThread(const CLmtrDoc* doc, IAnalysisView* view) : m_pDoc(doc), m_pView(view) {}

void CSrchThread::SetSearch(std::uint32_t key, std::int64_t start, std::int64_t end) {
    m_nKey = key;
    // Asked here, on the owner's thread: the worker never reaches into the view.
    const int ch = static_cast<int>(key & 0xFFFF);
    m_bShownInverted = m_pView && (key >> 16) == 0 && m_pView->IsAnalogShownInverted(ch);
    m_nStart = start;
    m_nEnd = end;
    m_nMethod = kMax;
}
void CSrchThread::SetSearchMin(std::uint32_t key, std::int64_t start, std::int64_t end) {
    SetSearch(key, start, end);
    m_nMethod = kMin;
}
void CSrchThread::SetSearchPeak(std::uint32_t key, std::int64_t start, std::int64_t end, std::int64_t window) {
    SetSearch(key, start, end);
    m_nWindow = window < 0 ? 0 : window;
    m_nMethod = kPeak;
}
void CSrchThread::SetSearchValley(std::uint32_t key, std::int64_t start, std::int64_t end, std::int64_t window) {
    SetSearchPeak(key, start, end, window);
    m_nMethod = kValley;
}
void CSrchThread::SetSearchPeakOrValley(std::uint32_t key, std::int64_t start, std::int64_t end,
                                        std::int64_t window) {
    SetSearchPeak(key, start, end, window);
    m_nMethod = kPeakOrValley;
}
void CSrchThread::SetSearchLevel(std::int64_t start, std::int64_t end, bool andFlag) {
    m_nStart = start;
    m_nEnd = end;
    m_bAnd = andFlag;
    m_nMethod = kLevel;
    m_analog.clear();
    m_pulse.clear();
    m_logic.clear();
}
int CSrchThread::AddAnalogCondition(SearchCondition* c) {
    m_analog.push_back(c);
    return static_cast<int>(m_analog.size()) - 1;
}
int CSrchThread::AddPulseCondition(SearchCondition* c) {
    m_pulse.push_back(c);
    return static_cast<int>(m_pulse.size()) - 1;
}
int CSrchThread::AddLogicCondition(SearchCondition* c) {
    m_logic.push_back(c);
    return static_cast<int>(m_logic.size()) - 1;
}

void CSrchThread::Run() { Scan(); }

int CSrchThread::MappedMethod() const {
    int m = m_nMethod;
    if (!m_pView || !m_pDoc)
        return m;
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    const int kind = static_cast<int>(m_nKey >> 16);
    const int ch = static_cast<int>(m_nKey & 0xFFFF);
    if (kind == 0) {
        if (m_bShownInverted)
            m = MirrorMethod(m);
        const AnalogChannelRecord& c = h.AnalogCh(0, ch);
        if (c.m_nScalingMode != 0 && c.m_dScalingGain < 0)
            m = MirrorMethod(m);
    } else if (kind == 1) {
        const PulseChannelRecord& c = h.PulseCh(0, ch);
        if (c.m_nScalingMode != 0 && c.m_dScalingGain < 0)
            m = MirrorMethod(m);
    }
    return m;
}

std::int64_t CSrchThread::Scan() {
    m_found.store(false, std::memory_order_relaxed);
    if (m_nStart > m_nEnd)
        std::swap(m_nStart, m_nEnd);
    const int method = MappedMethod();
    Outcome out;
    if (!m_pDoc || method < kMax || method > kPeakOrValley) {
        m_nResult = 0;
        return 0;
    }
    if (m_nBackMark < 0) {
        out = ScanOnce(method, m_nStart, kNoLimit);
    } else if (method == kMax || method == kMin) {
        out = Outcome{};  // the extremes of a range have no "before"
    } else if (method == kLevel) {
        out = ScanConditions(m_nStart, m_nBackMark - 1, m_nBackMark);
    } else {
        // Peaks: each hit before the mark starts a fresh forward scan from itself.
        std::int64_t from = m_nStart, best = -1;
        for (;;) {
            const Outcome o = ScanOnce(method, from, m_nBackMark - 1);
            if (o.stopped) {
                out = o;
                break;
            }
            if (!o.found || o.pos >= m_nBackMark || o.pos <= best) {
                out = Outcome{best >= 0, false, best >= 0 ? best : 0};
                break;
            }
            best = o.pos;
            from = o.pos;
        }
    }
    if (out.stopped) {
        m_nResult = 0;
        return 0;
    }
    m_nResult = out.pos;
    m_found.store(out.found, std::memory_order_relaxed);
    return out.pos;
}

CSrchThread::Outcome CSrchThread::ScanOnce(int method, std::int64_t from, std::int64_t limit) {
    switch (method) {
    case kMax: return ScanExtreme(true, from);
    case kMin: return ScanExtreme(false, from);
    case kLevel: return ScanConditions(from, limit, -1);
    default: return ScanPeaks(method, from, limit);
    }
}

CSrchThread::Outcome CSrchThread::ScanExtreme(bool max, std::int64_t from) {
    const int kind = static_cast<int>(m_nKey >> 16);
    const int ch = static_cast<int>(m_nKey & 0xFFFF);
    const int code = m_pDoc->GetHead(0).m_nDataFormat;
    // A pulse key exists only on code 14; another kind or format has no samples to search.
    if (kind > 1 || (kind == 1 && code != 14))
        return Outcome{false, false, from};
    const CChannelReader rd(*m_pDoc, kind == 1 ? kCalcPulse : kCalcAnalog, ch);
    const int side = max ? 0 : 1;
    std::vector<double> v(kBlock);
    double best = rd.Raw(from, side);
    std::int64_t bestPos = from;
    for (std::int64_t b = from; b <= m_nEnd; b += kBlock) {
        if (Stopped())
            return Outcome{false, true, 0};
        const int n = static_cast<int>(std::min<std::int64_t>(kBlock, m_nEnd - b + 1));
        rd.Raws(b, n, side, v.data());
        // NaN never seeds or wins: the first number replaces a NaN best.
        if (std::isnan(best)) {
            int j = 0;
            while (j < n && std::isnan(v[j])) ++j;
            if (j < n) {
                best = v[j];
                bestPos = b + j;
            }
        }
        // The block's extreme first (four independent lanes), then where it first occurs:
        // only a block that beats the best so far is looked at twice.
        const double sign = max ? 1.0 : -1.0;
        double lane[4] = {sign * best, sign * best, sign * best, sign * best};
        int j = 0;
        for (; j + 4 <= n; j += 4)
            for (int q = 0; q < 4; ++q) {
                const double x = sign * v[j + q];
                lane[q] = x > lane[q] ? x : lane[q];
            }
        for (; j < n; ++j) {
            const double x = sign * v[j];
            lane[0] = x > lane[0] ? x : lane[0];
        }
        const double top = std::max(std::max(lane[0], lane[1]), std::max(lane[2], lane[3]));
        if (top > sign * best) {
            for (int q = 0; q < n; ++q)
                if (sign * v[q] == top) {
                    best = v[q];
                    bestPos = b + q;
                    break;
                }
        }
        SetPosition(b + n);
    }
    return Outcome{true, false, bestPos};
}

CSrchThread::Outcome CSrchThread::ScanPeaks(int method, std::int64_t from, std::int64_t limit) {
    const int kind = static_cast<int>(m_nKey >> 16);
    const int ch = static_cast<int>(m_nKey & 0xFFFF);
    const int code = m_pDoc->GetHead(0).m_nDataFormat;
    if (kind > 1 || (kind == 1 && code != 14))
        return Outcome{false, false, GetPosition()};
    const CChannelReader rd(*m_pDoc, kind == 1 ? kCalcPulse : kCalcAnalog, ch);
    const std::int64_t count = rd.GetSampleCount();
    const std::int64_t start = from, end = m_nEnd;
    const std::int64_t last = std::min(end - 1, limit);
    std::unique_ptr<CPeakTester> peak, valley;
    if (method == kPeak || method == kPeakOrValley)
        peak = std::make_unique<CPeakTester>(rd, 0, start, end, m_nWindow, 1.0, count);
    if (method == kValley || method == kPeakOrValley)
        valley = std::make_unique<CPeakTester>(rd, 1, start, end, m_nWindow, -1.0, count);
    if (peak)
        peak->Begin();
    if (valley)
        valley->Begin();
    for (std::int64_t i = start + 1; i <= last; ++i) {
        if (((i - start) & (kStopCheck - 1)) == 0) {
            if (Stopped())
                return Outcome{false, true, 0};
            SetPosition(i);
        }
        const bool hitPeak = peak && peak->Test(i);
        const bool hitValley = !hitPeak && valley && valley->Test(i);
        if (hitPeak || hitValley) {
            SetPosition(i);
            return Outcome{true, false, i};
        }
    }
    if (Stopped())
        return Outcome{false, true, 0};
    return Outcome{false, false, end};
}

namespace {
// One condition taking part in a level search, with what is known of its per-sample test:
// every sample in [i, scanPos) passed, and nextFail (when >= 0) is a failing sample. The
// holding test over [i, i + d] thus reads each sample at most once per scan.
struct CondRun {
    SearchCondition* cond = nullptr;
    int kind = 0;  // CalcChannelKind
    std::unique_ptr<CChannelReader> rd;
    std::unique_ptr<CBlockCursor> side0, side1;
    std::int64_t scanPos = 0;
    std::int64_t nextFail = -1;

    bool Holds(std::int64_t i, std::int64_t d, std::int64_t lastSample) {
        const std::int64_t lim = std::min(i + d, lastSample);
        if (nextFail >= 0 && nextFail < i)
            nextFail = -1;
        if (nextFail >= 0)
            return nextFail > lim;
        const std::int64_t from = std::max(scanPos, i);
        const std::int64_t fail = FirstFail(from, lim);
        if (fail >= 0) {
            nextFail = fail;
            scanPos = fail + 1;
            return false;
        }
        scanPos = std::max(scanPos, lim + 1);
        return true;
    }
    // The first sample in [j, lim] whose test fails (wantPass false) or passes (true), or
    // -1; a block at a time.
    std::int64_t FirstFail(std::int64_t j, std::int64_t lim) { return FirstWith(j, lim, false); }
    std::int64_t FirstPass(std::int64_t j, std::int64_t lim) { return FirstWith(j, lim, true); }
    std::int64_t FirstWith(std::int64_t j, std::int64_t lim, bool wantPass) {
        const SearchCondition& c = *cond;
        const int test = kind == kCalcLogic ? (c.pattern == 1 ? 10 : c.pattern == 0 ? 11 : -1) : c.method;
        if (test != 0 && test != 1 && test != 2 && test != 3 && test != 10 && test != 11)
            return wantPass ? -1 : (j <= lim ? j : -1);  // no test is defined: never holds
        while (j <= lim) {
            std::int64_t availA = 0, availB = kBlock;
            const double* a = side0->Span(j, availA);
            const double* b = (test == 1 || test == 2 || test == 3 || test == 11) ? side1->Span(j, availB) : a;
            const int m = static_cast<int>(std::min({availA, availB, lim - j + 1}));
            int k = 0;
            // Runs while the test result differs from the one looked for.
            switch (test) {
            case 0: while (k < m && (a[k] > c.level) != wantPass) ++k; break;
            case 1: while (k < m && (b[k] < c.level) != wantPass) ++k; break;
            case 2: while (k < m && (a[k] > c.lower && b[k] < c.upper) != wantPass) ++k; break;
            case 3: while (k < m && (a[k] < c.lower || b[k] > c.upper) != wantPass) ++k; break;
            case 10: while (k < m && (a[k] == 1.0) != wantPass) ++k; break;
            case 11: while (k < m && (b[k] == 0.0) != wantPass) ++k; break;
            default: break;
            }
            if (k < m)
                return j + k;
            j += m;
        }
        return -1;
    }
};
} // namespace

CSrchThread::Outcome CSrchThread::ScanConditions(std::int64_t from, std::int64_t limit, std::int64_t backMark) {
    const CWaveHeadInfo& h = m_pDoc->GetHead(0);
    std::vector<CondRun> runs;
    auto add = [&](SearchCondition* c, int kind) {
        if (!c || !c->enabled)
            return;
        const int ch = static_cast<int>(c->channel & 0xFFFF);
        bool present = false;
        if (kind == kCalcAnalog)
            present = ch < CSampleReader::kAnalog && h.AnalogCh(0, ch).m_bStored && h.AnalogCh(0, ch).m_bUsed2;
        else if (kind == kCalcPulse)
            present = ch < CSampleReader::kPulse && h.PulseCh(0, ch).m_bStored;
        else if (ch / 4 < CSampleReader::kLogic) {
            const LogicChannelRecord& l = h.LogicCh(0, ch / 4);
            present = l.m_bStored && l.m_Bits[ch % 4].m_bEnabled;
        }
        if (!present)
            return;
        CondRun r;
        r.cond = c;
        r.kind = kind;
        r.rd = std::make_unique<CChannelReader>(*m_pDoc, kind, ch);
        r.side0 = std::make_unique<CBlockCursor>(*r.rd, 0, false);
        r.side1 = std::make_unique<CBlockCursor>(*r.rd, 1, false);
        runs.push_back(std::move(r));
    };
    for (SearchCondition* c : m_analog) add(c, kCalcAnalog);
    for (SearchCondition* c : m_pulse) add(c, kCalcPulse);
    for (SearchCondition* c : m_logic) add(c, kCalcLogic);
    for (SearchCondition* c : m_analog) if (c) c->armed = c->held = false;
    for (SearchCondition* c : m_pulse) if (c) c->armed = c->held = false;
    for (SearchCondition* c : m_logic) if (c) c->armed = c->held = false;

    const std::int64_t lastSample = m_pDoc->GetReader(0).GetSampleCount() - 1;
    const std::int64_t last = std::min(m_nEnd, limit);
    std::int64_t best = -1;
    std::int64_t start = from;
    std::int64_t nextCheck = from;
    for (std::int64_t i = from; i <= last; ++i) {
        if (i >= nextCheck) {
            if (Stopped())
                return Outcome{false, true, 0};
            SetPosition(i);
            nextCheck = i + kStopCheck;
        }
        bool hit = false;
        if (!m_bAnd) {
            for (CondRun& r : runs) {
                SearchCondition& c = *r.cond;
                const bool holds = r.Holds(i, c.filter, lastSample);
                if (c.armed && holds) {
                    hit = true;
                    break;
                }
                if (!c.armed && !holds)
                    c.armed = true;
            }
        } else {
            hit = true;
            for (CondRun& r : runs) {
                SearchCondition& c = *r.cond;
                const bool holds = r.Holds(i, c.held ? 0 : c.filter, lastSample);
                bool failed = !holds;
                if (!c.armed) {
                    if (!holds)
                        c.armed = true;
                    failed = true;
                }
                c.held = holds;
                if (failed)
                    hit = false;
            }
        }
        // Jump over samples at which nothing can change. OR: an armed condition waits for
        // its test to pass, an unarmed one for its holding test to fail. AND: only where
        // every condition fails its test (they all are, or become, armed and not held).
        if (!hit && i < last) {
            const std::int64_t horizon = std::min(last, i + (std::int64_t(1) << 20));
            std::int64_t next = horizon + 1;
            for (CondRun& r : runs) {
                std::int64_t e = -1;
                if (m_bAnd || r.cond->armed) {
                    e = r.FirstPass(i + 1, next - 1);
                } else {
                    const std::int64_t d = r.cond->filter;
                    const std::int64_t f = r.FirstFail(i + 1, std::min(next - 1 + d, lastSample));
                    if (f >= 0)
                        e = std::max(i + 1, f - d);
                }
                if (e >= 0 && e < next)
                    next = e;
                if (next == i + 1)
                    break;
            }
            if (next > i + 1) {
                if (m_bAnd)
                    for (CondRun& r : runs) {
                        r.cond->armed = true;
                        r.cond->held = false;
                    }
                i = next - 1;
                continue;
            }
        }
        // A scan never hits at its own start: with no condition taking part, AND holds
        // everywhere and the start itself is the hit.
        if (hit && !(runs.empty() && i != start)) {
            if (backMark < 0) {
                SetPosition(i);
                return Outcome{true, false, i};
            }
            // Backward: remember the hit and go on as a fresh scan from it would.
            if (i <= best)
                break;
            best = i;
            start = i;
            for (CondRun& r : runs) r.cond->armed = r.cond->held = false;
            if (runs.empty())
                break;
            // The fresh scan from the hit visits the hit again first.
            --i;
            continue;
        }
    }
    if (backMark >= 0)
        return Outcome{best >= 0, false, best >= 0 ? best : 0};
    return Outcome{false, false, m_nEnd + 1};
}

bool SearchSync(const CLmtrDoc& doc, int method, std::uint32_t key, std::int64_t start, std::int64_t end,
                std::int64_t window, std::int64_t& result) {
    CSrchThread t(&doc, nullptr);
    switch (method) {
    case CSrchThread::kMax: t.SetSearch(key, start, end); break;
    case CSrchThread::kMin: t.SetSearchMin(key, start, end); break;
    case CSrchThread::kPeak: t.SetSearchPeak(key, start, end, window); break;
    case CSrchThread::kValley: t.SetSearchValley(key, start, end, window); break;
    case CSrchThread::kPeakOrValley: t.SetSearchPeakOrValley(key, start, end, window); break;
    default: return false;
    }
    t.SetPosition(start);
    const std::int64_t r = t.Scan();
    if (!t.IsFound())
        return false;
    result = r;
    return true;
}
