// Print channel properties: every per-channel value the interpreters and the renderer read,
// from the active view's display items of sheet 0, the printed file's header and, for
// print-only pens, the job's settings.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/LocaleFormats.h"
#include "header/WaveHeadInfo.h"
#include "print/engine/PrintChannelFormat.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/PlotFormat.h"

namespace {
// A white view colour prints as light grey so that it shows on paper.
COLORREF PrintableViewColour(COLORREF c) { return (c & 0xFFFFFF) == 0xFFFFFF ? 0xE0E0E0 : (c & 0xFFFFFF); }

// A number passed through "%.*f" and read back, without the process locale.
double RoundThroughText(double v, int decimals) {
    // NaN and the infinities come back unchanged and never go through text.
    if (!std::isfinite(v))
        return v;
    char buf[400];
    // The fixed format rounds to `decimals` places the same way in every locale. For example,
    // 0.12345678901234 at 10 places prints "0.1234567890" and reads back as 0.123456789.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // If the text cannot be produced, v is returned unrounded.
    if (r.ec != std::errc())
        return v;
    double out = v;
    // If parsing fails, out keeps v, so the unrounded number is returned.
    std::from_chars(buf, r.ptr, out);
    return out;
}

std::string FixedC(double v, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // On a conversion error the text is "0", not an empty string.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
} // namespace

// The value gets nine decimals, then trailing zeros are stripped, then a trailing point left over.
// For example, 2.5 becomes "2.500000000" and then "2.5", and 4 becomes "4." and then "4". The
// result then goes through ApplyDecimalChar.
CString TrimDecimalText(double v) {
    std::string s = FixedC(v, 9);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    // This drops the point once every decimal was a zero, so whole numbers print without it.
    if (!s.empty() && !std::isalnum(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return ApplyDecimalChar(CString(s));
}

CString FormatPrintSiValue(double v) {
    // Zero prints as "0". NaN and the infinities go to the exponent format instead of the prefix
    // table.
    if (v == 0 || !std::isfinite(v))
        return v == 0 ? CString("0") : FormatExpValue(v);
    // Index 6 has no prefix. Each step in either direction is a factor of 1000, from 1e-18 at
    // index 0 up to 1e18 at index 12.
    static const char* const kPrefix[13] = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T", "P", "E"};
    const double a = std::fabs(v);
    int e = -1;
    // The loop finds the largest k from 11 down to -1 with 10^(3k-15) <= |v|. For example, 0.0042
    // gives k=4 (1e-3), prefix 5 "m", factor 1000 and m=4.2. Values below 1e-18 keep e=-1, the
    // smallest prefix.
    for (int k = 11; k >= -1; --k) {
        if (std::pow(1000.0, k) * 1e-15 <= a) {
            e = k;
            break;
        }
    }
    double factor = 1.0 / (std::pow(1000.0, e) * 1e-15);
    int prefix = e + 1;
    double m = a * factor;
    // A mantissa that rounds to 1000 at nine decimals, such as 999.9999999996, moves up one prefix
    // so it prints as 1 k rather than 1000. The prefix<12 test keeps the index inside the table.
    if (FixedC(m, 9).rfind("1000", 0) == 0 && prefix < 12) {
        m /= 1000;
        factor /= 1000;
        ++prefix;
    }
    // The decimals are the significant ones among nine, capped at 4 below 10, 3 below 100, else 2.
    // For example, 4.2 keeps one decimal, giving "4.2m", and 123.456 prints "123.46".
    std::string digits = FixedC(m, 9);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    const auto dot = digits.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(digits.size() - dot - 1);
    decimals = std::min(decimals, m < 10 ? 4 : m < 100 ? 3 : 2);
    // v*factor is formatted instead of m so that negative values keep their sign.
    return ApplyDecimalChar(CString(FixedC(v * factor, decimals))) + kPrefix[prefix];
}

CString FormatPrintExpValue(double v) { return FormatExpValue(v); }

// --- display items ------------------------------------------------------------------------------

double CPrtGraph::GetPrintItemScale(int ch) const {
    // The four item getters read the channel's analog display item. When the view has none, each
    // falls back to a fixed default: 80, 1, 1 or 0.
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? i->baseSpan : 80.0;
}
double CPrtGraph::GetPrintItemRatio(int ch) const {
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? i->zoomRatio : 1.0;
}
double CPrtGraph::GetPrintItemOffset(int ch) const {
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? i->factor2 : 1.0;
}
int CPrtGraph::GetPrintItemZero(int ch) const {
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? i->zeroPosition : 0;
}

COLORREF CPrtGraph::GetAnalogTraceColour(int ch) const {
    // With FixedWidthColor set, the job's own table indexed by channel decides, and channels
    // outside it get 0. Otherwise the view item's colour is used, with white printed as grey.
    if (m_job->FixedWidthColor)
        return ch >= 0 && ch < kPrintAnalogColours ? m_job->Wave[ch] : 0;
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? PrintableViewColour(i->colour) : 0;
}
int CPrtGraph::GetAnalogTraceWidth(int ch) const {
    if (m_job->FixedWidthColor)
        return ch >= 0 && ch < kPrintAnalogColours ? (m_job->WavePenWidth[ch] + 1) * 10 : 0;
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    return i ? i->penWidth * 10 : 0;
}
// Pulse channels take their own print pens, the entries the Advanced dialog edits; pulse
// channels beyond those entries keep the analog entry of their number.
COLORREF CPrtGraph::GetPulseTraceColour(int ch) const {
    if (m_job->FixedWidthColor) {
        if (ch >= 0 && ch < kPrintPulseColours)
            return m_job->PulseWave[ch];
        return ch >= 0 && ch < kPrintAnalogColours ? m_job->Wave[ch] : 0;
    }
    // In view mode a pulse channel reads only its pulse display item and never falls back to an
    // analog one.
    const PrintDisplayItem* i = FindViewPulseItem(ch);
    return i ? PrintableViewColour(i->colour) : 0;
}
int CPrtGraph::GetPulseTraceWidth(int ch) const {
    if (m_job->FixedWidthColor) {
        if (ch >= 0 && ch < kPrintPulseColours)
            return (m_job->PulsePenWidth[ch] + 1) * 10;
        return ch >= 0 && ch < kPrintAnalogColours ? (m_job->WavePenWidth[ch] + 1) * 10 : 0;
    }
    const PrintDisplayItem* i = FindViewPulseItem(ch);
    return i ? i->penWidth * 10 : 0;
}
// Logic colours and widths are indexed by bit number, not by group.
COLORREF CPrtGraph::GetLogicTraceColour(int bit) const {
    if (m_job->FixedWidthColor)
        return bit >= 0 && bit < kPrintLogicColours ? m_job->LogicWave[bit] : 0;
    const PrintDisplayItem* i = FindViewLogicItem(bit);
    return i ? PrintableViewColour(i->colour) : 0;
}
int CPrtGraph::GetLogicTraceWidth(int bit) const {
    if (m_job->FixedWidthColor)
        return bit >= 0 && bit < kPrintLogicColours ? (m_job->LogicWavePenWidth[bit] + 1) * 10 : 0;
    const PrintDisplayItem* i = FindViewLogicItem(bit);
    return i ? i->penWidth * 10 : 0;
}

// --- header texts -------------------------------------------------------------------------------

CString CPrtGraph::GetChannelUnitText(int ch) const { return m_header ? m_header->GetChannelUnit(0, ch) : CString(); }
CString CPrtGraph::GetPulseUnitText(int ch) const { return m_header ? m_header->GetPulseUnit(0, ch) : CString(); }
// Comments come back with surrounding whitespace trimmed. Without a header the text is empty.
CString CPrtGraph::GetChannelCommentText(int ch) const {
    if (!m_header)
        return CString();
    CString s = m_header->GetChannelComment(0, ch, false);
    return s.Trim();
}
CString CPrtGraph::GetPulseCommentText(int ch) const {
    if (!m_header)
        return CString();
    CString s = m_header->GetPulseComment(0, ch);
    return s.Trim();
}
CString CPrtGraph::GetLogicBitCommentText(int n) const {
    if (!m_header || n < 0)
        return CString();
    // Bit n is addressed as group n/4 and bit n%4. For example, n=9 reads group 2, bit 1.
    CString s = m_header->GetLogicBitComment(0, n / 4, n % 4);
    return s.Trim();
}
CString CPrtGraph::GetRangeText(int ch) const { return m_header ? m_header->GetRangeText(0, ch, false) : CString(); }
CString CPrtGraph::GetFilterText(int ch) const { return m_header ? m_header->GetFilterText(0, ch) : CString(); }
CString CPrtGraph::GetRatioText(int ch) const { return m_header ? m_header->GetRatioText(0, ch) : CString(); }
CString CPrtGraph::GetCouplingText(int ch) const { return m_header ? m_header->GetCouplingText(ch) : CString(); }
CString CPrtGraph::GetTriggerDateText() const {
    CString s;
    // Month and day are zero-padded to two digits. Without a header the text stays empty.
    if (m_header)
        s.Format("%d-%02d-%02d", m_header->m_dtTrigger.year, m_header->m_dtTrigger.month, m_header->m_dtTrigger.day);
    return s;
}
CString CPrtGraph::GetTriggerTimeText() const {
    CString s;
    if (m_header)
        s.Format("%02d:%02d:%02d", m_header->m_dtTrigger.hour, m_header->m_dtTrigger.minute,
                 m_header->m_dtTrigger.second);
    return s;
}

// --- magnification, position and the value map --------------------------------------------------

namespace {
CString MagnificationText(double r) {
    // NaN, infinite, zero and negative ratios all print as "x1".
    if (!std::isfinite(r) || r <= 0)
        return "x1";
    // Ratios whose integer part is 0 print as a reciprocal. For example, 0.25 gives "x1/4", while
    // 2.5 gives "x2.5".
    if (static_cast<long long>(r) < 1)
        return CString("x1/") + TrimDecimalText(1 / r);
    return CString("x") + TrimDecimalText(r);
}
CString PositionText(double offset) {
    CString s;
    // The percentage is 50 minus the truncated -50*offset. For example, offset 0 gives 50%, 0.5
    // gives 75% and -1 gives 0%.
    s.Format("%d%%", 50 - static_cast<int>(-50 * offset));
    return s;
}
} // namespace

CString CPrtGraph::FormatMagnification(int ch, double divisor) const {
    // The item ratio is divided first, and wide models then scale it by 1.2.
    double r = GetPrintItemRatio(ch) / divisor;
    if (IsWideModel())
        r *= 1.2;
    return MagnificationText(r);
}
CString CPrtGraph::FormatPulseMagnification(int ch, double divisor) const {
    const PrintDisplayItem* i = FindViewPulseItem(ch);
    double r = (i ? i->zoomRatio : 1.0) / divisor;
    if (IsWideModel())
        r *= 1.2;
    return MagnificationText(r);
}
CString CPrtGraph::FormatPosition(int ch) const {
    const PrintDisplayItem* i = FindViewAnalogItem(ch);
    // A channel without an item shows 50%.
    return PositionText((i ? i->displayOffset : 0.0) * (IsWideModel() ? 1.2 : 1.0));
}
CString CPrtGraph::FormatPulsePosition(int ch) const {
    const PrintDisplayItem* i = FindViewPulseItem(ch);
    return PositionText((i ? i->displayOffset : 0.0) * (IsWideModel() ? 1.2 : 1.0));
}

namespace {
struct ValueMapInputs {
    const PrintDisplayItem* item;
    double G, Off, res;
};

// The function builds a line value = k*x + b for the range lower..upper. With no item it reduces
// to k=G and b=Off. For example, G=2, Off=0.5, range -10..10, R=2, O=0.5, S=1, T=0, z=0 and res=1
// give D=2.5, k=1, v=-2.5 and b=-4.5.
void ValueMap(const ValueMapInputs& in, int kind, bool analog, double lower, double upper, double& k, double& b) {
    const PrintDisplayItem* i = in.item;
    const double R = i ? i->zoomRatio : 1.0, O = i ? i->displayOffset : 0.0;
    const double S = i ? i->valueScale : 1.0, T = i ? i->valueOffset : 0.0;
    double z = i ? i->zeroPosition : 0;
    // For analog channels of kinds 4, 7 and 8, the zero position is read as an unsigned 32-bit
    // value, so -1 becomes 4294967295.
    if (i && analog && (kind == 4 || kind == 7 || kind == 8))
        z = static_cast<double>(static_cast<std::uint32_t>(i->zeroPosition));
    const double z2 = i ? i->zero2 : 0.0;
    const double D = (upper - lower) / 2 / R * O;
    k = in.G * S / R;
    double v = T - D * S;
    // Kinds 3, 4, 6, 7 and 8 add both zero positions, scaled by the resolution. Every other kind
    // subtracts the first one only.
    if (kind == 3 || kind == 4 || kind == 6 || kind == 7 || kind == 8)
        v += in.res * (z + z2);
    else
        v -= in.res * z;
    b = in.G * v + in.Off;
    // k is rounded to ten decimals and b to nine, through text, so printed limits do not carry
    // binary noise.
    k = RoundThroughText(k, 10);
    b = RoundThroughText(b, 9);
}
} // namespace

void CPrtGraph::FormatGaugeLimits(int ch, double lower, double upper, double& gain, double& offset) const {
    // Without a header, gain 1, offset 0 and resolution 1 leave the display item as the only
    // influence.
    ValueMapInputs in{FindViewAnalogItem(ch), 1.0, 0.0, 1.0};
    if (m_header) {
        in.G = m_header->GetScalingGain(0, ch);
        in.Off = m_header->GetScalingOffset(0, ch);
        in.res = m_header->GetResolution(0, ch);
    }
    ValueMap(in, m_printDataKind, true, lower, upper, gain, offset);
}

void CPrtGraph::FormatPulseGaugeLimits(int ch, double lower, double upper, double& gain, double& offset) const {
    ValueMapInputs in{FindViewPulseItem(ch), 1.0, 0.0, 1.0};
    if (m_header) {
        in.G = m_header->GetPulseScalingGain(0, ch);
        in.Off = m_header->GetPulseScalingOffset(0, ch);
        in.res = m_header->GetPulseResolution(0, ch);
    }
    ValueMap(in, m_printDataKind, false, lower, upper, gain, offset);
}

CString CPrtGraph::FormatGaugeValue(int ch, double v, bool pulse) const {
    // With no header the mode is 0, which selects the SI format.
    const DWORD mode = m_header ? (pulse ? m_header->GetPulseScalingMode(0, ch) : m_header->GetScalingMode(0, ch)) : 0;
    // Mode 2, values of 1e20 and above, +infinity and NaN all take the exponent format. NaN passes
    // because the test is negated.
    if (mode == 2 || !(v < 1e20))
        return FormatPrintExpValue(v);
    return FormatPrintSiValue(v);
}

// This maps a raw value v through the line computed for the same range, using the pulse or the
// analog inputs.
double CPrtGraph::FullScaleValue(int ch, double v, bool pulse, double lower, double upper) const {
    double k, b;
    if (pulse)
        FormatPulseGaugeLimits(ch, lower, upper, k, b);
    else
        FormatGaugeLimits(ch, lower, upper, k, b);
    return k * v + b;
}

CString CPrtGraph::FormatLowerValue(int ch, double lower, double upper) const {
    return FormatGaugeValue(ch, FullScaleValue(ch, lower, false, lower, upper), false);
}
CString CPrtGraph::FormatUpperValue(int ch, double lower, double upper) const {
    return FormatGaugeValue(ch, FullScaleValue(ch, upper, false, lower, upper), false);
}
CString CPrtGraph::FormatPulseLowerValue(int ch, double lower, double upper) const {
    return FormatGaugeValue(ch, FullScaleValue(ch, lower, true, lower, upper), true);
}
CString CPrtGraph::FormatPulseUpperValue(int ch, double lower, double upper) const {
    return FormatGaugeValue(ch, FullScaleValue(ch, upper, true, lower, upper), true);
}
CString CPrtGraph::FormatFullScale(int ch, double lower, double upper) const {
    // The span equals k*(upper-lower), because b cancels. The channel unit is appended to the
    // formatted span.
    const double span = FullScaleValue(ch, upper, false, lower, upper) - FullScaleValue(ch, lower, false, lower, upper);
    return FormatPrintSiValue(span) + GetChannelUnitText(ch);
}
CString CPrtGraph::FormatPulseFullScale(int ch, double lower, double upper) const {
    const double span = FullScaleValue(ch, upper, true, lower, upper) - FullScaleValue(ch, lower, true, lower, upper);
    return FormatPrintSiValue(span) + GetPulseUnitText(ch);
}

// --- logic labels and X-Y graphs -----------------------------------------------------------------

int CPrtGraph::GetLogicLabelNumber(int n) const {
    // Templates 0 to 8 are handled. With no logic item or another template, the label is
    // (n/4)%8+1; for example, n=37 gives 2.
    const int T = m_job->PrtTemplate;
    const PrintDisplayItem* i = FindViewLogicItem(n);
    if (!i || T < 0 || T > 8)
        return (n / 4) % 8 + 1;
    const int g2 = i->graph[0], g4 = i->graph[1], g8 = i->graph[2], g16 = i->graph[3];
    const int s1 = i->logicSlot[0], s2 = i->logicSlot[1], s4 = i->logicSlot[2];
    const int family = m_header ? static_cast<int>(m_header->m_nModelFamily) : 0;
    // For family 18, bits from 16 on use their quarter q of the 16 and cap slot values at 1. For
    // example, T=1, n=21, g2=0 and s2=3 give 1+4*(0+1)+1=6.
    if (family == 18 && n >= 16) {
        const int q = (n % 16) / 4;
        auto lim = [](int s) { return s > 1 ? 1 : s; };
        switch (T) {
        case 1: return q + 4 * (g2 + lim(s2)) + 1;
        case 2: return q + 2 * g4 + 4 * lim(s4) + 1;
        case 3: return q + g8 + 1;
        case 4: return q + g16 + 1;
        default: return q + 4 * lim(s1) + 1;
        }
    }
    switch (T) {
    case 0:
        // Family 15 maps slots 0, 1, 2, 3 to 1, 3, 6, 8.
        if (family == 15)
            return (s1 == 0 || s1 == 1) ? 2 * s1 + 1 : 2 * s1 + 2;
        return s1 + 1;
    case 1: return s2 + 4 * g2 + 1;
    case 2: return s4 + 2 * g4 + 1;
    case 3: return g8 + 1;
    case 4: return g16 + 1;
    default: return s1 + 1;
    }
}

COLORREF CPrtGraph::GetXyTraceColor(int n) const {
    // XY graphs follow the same job-or-view choice through FixedWidthColorXY, indexed by graph
    // number.
    if (m_job->FixedWidthColorXY)
        return n >= 0 && n < kPrintXyColours ? m_job->XYWave[n] : 0;
    const PrintXyGraph* g = GetXyViewGraphSetting(n);
    return g ? PrintableViewColour(g->colour) : 0;
}
int CPrtGraph::GetXyTraceWidth(int n) const {
    if (m_job->FixedWidthColorXY)
        return n >= 0 && n < kPrintXyColours ? (m_job->XYWavePenWidth[n] + 1) * 10 : 0;
    const PrintXyGraph* g = GetXyViewGraphSetting(n);
    return g ? g->penWidth * 10 : 0;
}
int CPrtGraph::GetXyLineType(int n) const {
    if (m_job->FixedWidthColorXY)
        return n >= 0 && n < kPrintXyColours ? m_job->XYLine[n] : 1;
    const PrintXyGraph* g = GetXyViewGraphSetting(n);
    // A missing graph, or a line type outside 0 to 9, gives type 1.
    return g && g->lineType >= 0 && g->lineType <= 9 ? g->lineType : 1;
}
