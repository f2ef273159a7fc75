#include "formats/QjCommon.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace qjcommon {

void ApplyDisplayFormat(CWaveHeadInfo& r, const CString& t, bool code15) {
    r.m_nDisplayFormat = 0;
    for (DWORD& d : r.m_nScreenDivideNum) d = 1;
    auto is = [&](const char* s) { return t == s; };
    if (is("XY1") || is("XY2") || is("XY4")) {
        r.m_nDisplayFormat = 1;
        r.m_nScreenDivideNum[1] = static_cast<DWORD>(t[2] - '0');
    } else if (is("TY2")) {
        r.m_nScreenDivideNum[0] = 2;
    } else if (is("TY4")) {
        r.m_nScreenDivideNum[0] = 4;
    } else if (code15 && is("TY8")) {
        r.m_nScreenDivideNum[0] = 8;
    } else if (code15 && is("TY16")) {
        r.m_nScreenDivideNum[0] = 16;
    } else if ((code15 && is("TY+XY2")) || (!code15 && is("TY_XY"))) {
        r.m_nScreenDivideNum[0] = 1;
    } else if (!code15 && (is("FFT1") || is("TY_FFT1") || is("RUN"))) {
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 1;
    } else if (!code15 && (is("FFT2") || is("TY_FFT2"))) {
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 2;
    } else if (!code15 && (is("FFT4") || is("TY_FFT4"))) {
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 4;
    }
}

double DecimalField(const CWaveHeadInfo& r, const BYTE* block, int field) {
    if (field < 0 || field >= 42) return 0.0;
    char buf[13] = {};
    std::memcpy(buf, block + 12 * field, 12);
    for (char& c : buf)
        if (c == '.') c = r.m_cDecimalChar;
    return std::atof(buf);
}

static int Digit(const CString& s, int n) {
    if (n < 0 || n >= s.GetLength()) return 0;
    const char c = s[n];
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

int Digits2(const CString& s, int n) { return 10 * Digit(s, n) + Digit(s, n + 1); }

int Digits3(const CString& s, int n) { return 100 * Digit(s, n) + 10 * Digit(s, n + 1) + Digit(s, n + 2); }

void FirstUsedChannels(const CWaveHeadInfo& r, int& first, int& second) {
    first = second = -1;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (r.IsChannelUsed(ch)) {
            if (first < 0) first = ch;
            else if (second < 0) { second = ch; break; }
        }
    if (first < 0) first = 0;
    if (second < 0) second = first;
}

} // namespace qjcommon
