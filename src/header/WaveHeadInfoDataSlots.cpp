// Data-slot descriptors of codes 14 and 15: one short text per slot of a sample record,
// kept in the fields of the "HX" blocks.
//
// Code 14 keeps 30 slots per block in "HX01"/"HX02" (m_XBlock 0 and 1). Code 15 keeps 40
// per block; its readers place "HX01" to "HX04" in m_XBlock 0 to 3 with their present
// flags, as code 14 does for its two, which gives its 160 slots.
#include "header/WaveHeadInfo.h"

#include <cstdlib>

#include "header/HeaderFields.h"

namespace {
// Character i of the text; '0' past its end, so missing digits read as 0.
char At(const CString& t, int i) { return i < t.GetLength() ? t[i] : '0'; }
int Digit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }
int Two(const CString& t, int i) { return 10 * Digit(At(t, i)) + Digit(At(t, i + 1)); }
int AtoiOf(const CString& t, int pos, int n) { return TextAtoi(t.Mid(pos, n)); }
} // namespace

bool CWaveHeadInfo::GetDataSlot(int slot, int& kind, int& unit, int& channel, int& extra) const {
    if (slot < 0 || slot / 30 >= 4 || !IsXBlockPresent(slot / 30))
        return false;
    const CString t = CStringFromField(XBlock(slot / 30), slot % 30 + 2);
    if (t.IsEmpty() || t[0] != '1')
        return false;
    int k = 0;
    switch (At(t, 1)) {
    case 'A': k = At(t, 2) == '2' ? 2 : 1; break;
    case 'I': k = 3; break;
    case 'C': k = 4; break;
    case 'P': k = 5; break;
    case 'S': k = 6; break;
    case 'R': case 'W': k = 7; break;
    case 'G': k = 8; break;
    default: k = 0; break;
    }
    kind = k;
    unit = Digit(At(t, 3));
    channel = Two(t, 4) - (k == 8 ? 2 : 0);
    extra = Two(t, 9);
    return true;
}

bool CWaveHeadInfo::GetDataSlotInfo(int slot, int& kind, int& unit, int& channel, int& extra) const {
    if (slot < 0 || slot / 40 >= 4 || !IsXBlockPresent(slot / 40))
        return false;
    const CString t = CStringFromField(XBlock(slot / 40), slot % 40 + 2);
    if (t.IsEmpty())
        return false;
    switch (t[0]) {
    case 'H': kind = 3; break;
    case 'Z': kind = 4; break;
    case 'W': kind = 5; break;
    default: kind = At(t, 6) == '2' ? 2 : 1; break;
    }
    unit = AtoiOf(t, 1, 2) - 1;
    channel = AtoiOf(t, 3, 2) - 1;
    extra = AtoiOf(t, 8, 3);
    return true;
}
