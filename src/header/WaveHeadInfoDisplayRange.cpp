// Variable display range, zero position and magnification: how the instrument showed each
// channel (zero line at a percentage of the graph, or between an upper and a lower value)
// and the file's time-axis magnification. Positions are fractions of the half graph:
// (percent - 50) / 50, so -1.0 is the bottom and 1.0 the top.
#include "header/WaveHeadInfo.h"

#include <cmath>

#include "common/ByteOrder.h"
#include "header/HeaderTextAccess.h"

using namespace lm::header;

namespace {
// Code 8 holds zero-position data for channels 0..15 only; other channels give an empty text or
// 50%.
constexpr int kCode8Channels = 16;

// A NaN or an infinity from a header value is replaced by fallback.
double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Format-14 GPS channels 246..252 have fixed display ranges.
bool Code14GpsRange(int ch, double& upper, double& lower) {
    // Returns true and fills both limits only for channels 246..252; VariableLimit checks this
    // before reading any header field.
    switch (ch) {
    case 246: case 247: case 248: case 249:
        upper = 50.0, lower = 0.0;
        return true;
    case 250: case 252:
        upper = 10.0, lower = 0.0;
        return true;
    case 251:
        upper = 100.0, lower = -100.0;
        return true;
    default:
        return false;
    }
}
} // namespace

CString CWaveHeadInfo::GetVariableText(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 9: case 11: case 13: case 14: case 15:
        // Model family 1 gives "-" for every channel. Calc channels answer "ON" without reading
        // their block. Any other channel gives field 25 of its channel block.
        if (m_nModelFamily == 1)
            return "-";
        if (IsCalcChannel(ch))
            return "ON";
        return FieldTrim(ChBlock(ch), 25);
    case 3:
        return FieldTrim(ChBlock(ch), 25);
    default:
        return "-";
    }
}

bool CWaveHeadInfo::IsVariableOn(int ch) const {
    switch (m_nDataFormat) {
    // A channel is on when its variable text starts with "ON"; calc channels count as on even
    // without that text, and code 15 also counts wave-calc channels as on.
    case 1: case 10: case 2: case 9: case 11: case 13: case 14:
        return IsCalcChannel(ch) || StartsWith(GetVariableText(ch), "ON");
    case 15:
        return IsCalcOrWaveCalc15(ch) || StartsWith(GetVariableText(ch), "ON");
    case 3:
        return StartsWith(GetVariableText(ch), "ON");
    default:
        return false;
    }
}

double CWaveHeadInfo::VariableLimit(int ch, bool upper) const {
    // upper picks field 26 and lower picks field 27. Codes 2 and 9 fall to the default and give
    // 0.0 even with the variable setting on.
    switch (m_nDataFormat) {
    case 1: case 10: case 11: case 13:
        if (!IsVariableOn(ch))
            return 0.0;
        return Finite(GetFieldDouble(ChBlock(ch), upper ? 26 : 27), 0.0);
    case 14: {
        // For code 14 the checks run in order: the fixed GPS range; for non-calc channels with hex
        // values, the second block at offset 216 or 240; then field 5 or 6 for calc channels, or
        // 26 or 27 for the rest.
        double u = 0.0, l = 0.0;
        if (Code14GpsRange(ch, u, l))
            return upper ? u : l;
        if (!IsCalcChannel(ch) && HasHexValues(ch))
            return Finite(HexDoubleAt(ChBlock2(ch), upper ? 216 : 240), 0.0);
        const int field = IsCalcChannel(ch) ? (upper ? 5 : 6) : (upper ? 26 : 27);
        return Finite(GetFieldDouble(ChBlock(ch), field), 0.0);
    }
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return IsChannelUsed(ch) ? Finite(GetFieldDouble(ChBlock(ch), upper ? 7 : 8), 0.0) : 0.0;
        if (!IsVariableOn(ch))
            return 0.0;
        return Finite(GetFieldDouble(ChBlock(ch), upper ? 26 : 27), 0.0);
    default:
        return 0.0;
    }
}

double CWaveHeadInfo::GetVariableUpper(int ch) const { return VariableLimit(ch, true); }
double CWaveHeadInfo::GetVariableLower(int ch) const { return VariableLimit(ch, false); }

CString CWaveHeadInfo::GetZeroPositionText(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 3: case 9: case 11: case 13: case 15:
        // The trimmed field 5 gets a percent sign appended.
        return FieldTrim(ChBlock(ch), 5) + "%";
    case 14:
        // Code 14 gives "-" for unit type 36, calc channels and GPS channels.
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch) || IsGpsChannel(ch))
            return "-";
        return FieldTrim(ChBlock(ch), 5) + "%";
    case 0:
        return FieldTrim(ChBlock(ch), 4) + "%";
    case 8:
        if (ch < 0 || ch >= kCode8Channels)
            return CString();
        // Each code-8 channel takes 28 bytes from offset 147, so channel 2 reads 6 bytes at offset
        // 203.
        return BytesTrim(m_Header2048, kHeader2048Size, 147 + 28 * ch, 6);
    default:
        return CString();
    }
}

int CWaveHeadInfo::GetZeroPositionPercent(int ch) const {
    const int field5 = FieldAtoi(ChBlock(ch), 5);
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 3: case 13: case 14:
        // A channel in variable mode reports 50, the middle of the graph.
        return IsVariableOn(ch) ? 50 : field5;
    case 11:
        if (ch >= 256) {
            // Truncated toward zero; a value beyond the integers reads 0.
            const double v = GetFieldDouble(ChBlock(ch), 6);
            return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : 0;
        }
        return IsVariableOn(ch) && !IsCalcChannel(ch) ? 50 : field5;
    case 9:
        return IsVariableOn(ch) && !IsCalcChannel(ch) ? 50 : field5;
    case 15:
        return IsCalcOrWaveCalc15(ch) || IsVariableOn(ch) ? 50 : field5;
    case 8:
        if (IsVariableOn(ch) || ch < 0 || ch >= kCode8Channels)
            return 50;
        // Reads a big-endian 16-bit value at 1488 + 6 * ch; channel 3 reads offset 1506.
        return GetBEInt16(m_Header2048 + 1488 + 6 * ch);
    default:
        return 0;
    }
}

double CWaveHeadInfo::GetZeroPosition(int ch) const {
    auto fraction = [](double percent) { return (percent - 50.0) / 50.0; };
    const int field5 = FieldAtoi(ChBlock(ch), 5);
    switch (m_nDataFormat) {
    case 0:
        // Code 0 divides field 4 by 100 instead of using fraction, so a value of 25 gives 0.25.
        return FieldAtoi(ChBlock(ch), 4) / 100.0;
    case 1: case 10: case 2: case 3: case 13: case 14:
        // A field-5 value of 75 gives (75 - 50) / 50 = 0.5, and 30 gives -0.4.
        return IsVariableOn(ch) ? 0.0 : fraction(field5);
    case 11: case 15:
        if (ch >= 256)
            return Finite(fraction(GetFieldDouble(ChBlock(ch), 6)), 0.0);
        return IsVariableOn(ch) ? 0.0 : fraction(field5);
    case 9:
        // Code 9 calc channels always use field 5, whether or not the variable setting is on.
        if (IsCalcChannel(ch))
            return fraction(field5);
        return IsVariableOn(ch) ? 0.0 : fraction(field5);
    case 8:
        // Code 8 parses the 6-byte zero text here, while GetZeroPositionPercent reads the 16-bit
        // value at offset 1488.
        return IsVariableOn(ch) ? 0.0 : fraction(TextAtoi(GetZeroPositionText(ch)));
    default:
        return 0.0;
    }
}

// ---------------------------------------------------------------------------------------
// Format-14 pulse channels
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetPulseVariableText(int ch) const {
    // Only code 14 reads pulse blocks; every other code gives "-".
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 25) : CString("-");
}

bool CWaveHeadInfo::IsPulseVariableOn(int ch) const {
    return m_nDataFormat == 14 && StartsWith(GetPulseVariableText(ch), "ON");
}

double CWaveHeadInfo::GetPulseVariableUpper(int ch) const {
    if (m_nDataFormat != 14)
        return 0.0;
    // Hex values sit at offset 216 (upper) and 240 (lower) of the second pulse block, the same
    // offsets as the code-14 analog channels.
    if (HasPulseHexValues(ch))
        return Finite(HexDoubleAt(PulseBlock2(ch), 216), 0.0);
    return Finite(GetFieldDouble(PulseBlock(ch), 26), 0.0);
}

double CWaveHeadInfo::GetPulseVariableLower(int ch) const {
    if (m_nDataFormat != 14)
        return 0.0;
    if (HasPulseHexValues(ch))
        return Finite(HexDoubleAt(PulseBlock2(ch), 240), 0.0);
    return Finite(GetFieldDouble(PulseBlock(ch), 27), 0.0);
}

CString CWaveHeadInfo::GetPulseZeroPositionText(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 5) : CString("-");
}

double CWaveHeadInfo::GetPulseZeroPosition(int ch) const {
    if (m_nDataFormat != 14 || IsPulseVariableOn(ch))
        return 0.0;
    return (FieldAtoi(PulseBlock(ch), 5) - 50.0) / 50.0;
}

int CWaveHeadInfo::GetPulseZeroPositionPercent(int ch) const {
    // Code 3 is accepted here and reads pulse field 5, while GetPulseZeroPosition gives 0.0 for
    // code 3.
    if (m_nDataFormat != 3 && m_nDataFormat != 14)
        return 0;
    return IsPulseVariableOn(ch) ? 50 : FieldAtoi(PulseBlock(ch), 5);
}

// ---------------------------------------------------------------------------------------
// Magnification
// ---------------------------------------------------------------------------------------

void CWaveHeadInfo::ParseMagnification(int& magnification, int& divisor) const {
    CString text = GetMagnificationText();
    // Formats without a magnification text answer "-": no magnification at all.
    if (text == "-")
        text.Empty();
    if (!text.IsEmpty()) {
        // After the x is removed, magnification is TextAtoi of the whole text and divisor is
        // TextAtoi of what follows the slash; with no slash the divisor is 1.
        text.Remove('x');
        magnification = TextAtoi(text);
        const int slash = text.Find('/');
        divisor = slash >= 0 ? TextAtoi(text.Mid(slash + 1)) : 1;
        // "x1/0" would divide the time axis by zero: treat a divisor of 0 as none.
        if (divisor == 0)
            divisor = 1;
        return;
    }
    // With no text, the defaults are 5 and 1.
    magnification = 5;
    divisor = 1;
    if (m_nDataFormat != 13)
        return;
    // Code 13 derives the magnification from field 10 of header block 0. A value of 30 gives 2 and
    // 8 gives 10. A value of 1, or one above 100, keeps the default 5.
    const int n = FieldAtoi(m_HeaderBlock0.data(), 10);
    if (n >= 51 && n <= 100)
        magnification = 1;
    else if (n >= 26 && n <= 50)
        magnification = 2;
    else if (n >= 11 && n <= 25)
        magnification = 5;
    else if (n >= 6 && n <= 10)
        magnification = 10;
    else if (n >= 3 && n <= 5)
        magnification = 25;
    else if (n == 2)
        magnification = 50;
}
