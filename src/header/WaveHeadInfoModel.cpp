// Model identification: which instrument recorded the file (model code and number, the
// file family and model family derived from them, the "Machine" text, ROM version,
// recording function) and which plug-in unit recorded each channel. Models are compared as
// texts, byte-exact unless a rule says otherwise; a model number is never an integer.
#include "header/WaveHeadInfo.h"

#include <cstring>

#include "header/HeaderTextAccess.h"
#include "header/WaveHeadInfoRangeTables.h"

using namespace lm::header;

namespace {

// Compares with CString equality, so the match is byte-exact and case-sensitive. An empty list
// gives false.
bool IsOneOf(const CString& s, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (s == t)
            return true;
    return false;
}

// Number of 28-byte unit records in the 2048-byte header. Slot indices at or beyond it are
// rejected, so no read can go past the last record.
constexpr int kCode8UnitSlots = 16;

} // namespace

// An app file always reports "5881" without reading any header field. Otherwise the code text is
// field 9 of header block 0, trimmed.
CString CWaveHeadInfo::GetModelCodeText() const {
    if (m_bAppFile)
        return "5881";
    return FieldTrim(m_HeaderBlock0, 9);
}

// Model number of unit slot s of the 2048-byte header (4 characters), trimmed.
CString CWaveHeadInfo::GetCode8UnitModel(int slot) const {
    // An out-of-range slot gives an empty text, which GetModelNumber treats the same as an
    // unfilled slot.
    if (slot < 0 || slot >= kCode8UnitSlots)
        return CString();
    // Slot s starts at byte 134 + 28·s: slot 0 covers bytes 134 to 137 and slot 15 covers bytes
    // 554 to 557.
    return BytesTrim(m_Header2048, kHeader2048Size, 134 + 28 * slot, 4);
}

CString CWaveHeadInfo::GetModelNumber() const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15:
        // An app file takes field 4 of the app block. Any other file takes field 2 of header block
        // 0.
        return m_bAppFile ? FieldTrim(m_AppBlock0, 4) : FieldTrim(m_HeaderBlock0, 2);
    case 8:
        // The first filled unit slot decides the model.
        for (int s = 0; s < kCode8UnitSlots; ++s) {
            const CString unit = GetCode8UnitModel(s);
            if (unit.IsEmpty())
                continue;
            // Example: slots 0 and 1 empty and slot 2 holding "6204" gives "5592". A first filled
            // slot holding "6102" gives "5286". Later slots are never looked at.
            return IsOneOf(unit, {"6187", "6204", "6221", "6238", "6255"}) ? "5592" : "5286";
        }
        // With every slot empty the combined text is returned. It matches no row of
        // GetModelFamily, so that method then yields 0.
        return "5286/5592";
    default:
        // Formats not listed, including 0, 3 and 5, have no model number and give an empty text.
        return CString();
    }
}

// Matches only the first 4 or 6 characters of the code text, so "5575-01" falls under "5575". An
// empty or unmatched code gives family 1, not 0.
int CWaveHeadInfo::GetModelFamilyByName() const {
    const CString code = GetModelCodeText();
    const CString key4 = code.Left(4);
    const CString key6 = code.Left(6);
    if (key4 == "5252")
        return 0;
    if (IsOneOf(key4, {"5269", "5014", "5575", "5422", "5626", "5133", "5167", "5881"}))
        return 1;
    if (key4 == "5779")
        return 2;
    if (key4 == "4946")
        return 3;
    if (IsOneOf(key4, {"5813", "5847"}))
        return 9;
    if (IsOneOf(key4, {"5762", "5541", "5184", "5235"}))
        return 11;
    if (key6 == "QJ5983")
        return 13;
    if (key6 == "QJ5915")
        return 14;
    if (key6 == "QJ4929")
        return 15;
    return 1;
}

// Each number lists its own texts here, so the numbering differs from GetModelFamilyByName: "5422"
// gives 3 here and 1 there.
int CWaveHeadInfo::GetModelFamily() const {
    struct Row {
        int family;
        std::initializer_list<const char*> texts;
    };
    static const Row rows[] = {
        {0, {"5252"}},
        {1, {"5269", "5014"}},
        {3, {"5422"}},
        {4, {"5575", "5575-01"}},
        {5, {"5626", "5133", "5626T"}},
        {6, {"5779"}},
        {7, {"4946"}},
        {9, {"5711"}},
        {10, {"5592"}},
        {11, {"5286"}},
        {12, {"5167"}},
        {14, {"5813", "5847", "5813-50", "5847-50"}},
        {15, {"5881"}},
        {16, {"5762", "5541", "QJ5541", "QJ5184", "QJ5235"}},
        {17, {"QJ5983"}},
        {18, {"QJ5915", "5915"}},
        {19, {"QJ4929", "QJ4929-01", "QJ5184T"}},
    };
    const CString number = GetModelNumber();
    // Rows are scanned in order and the first row holding the exact model number wins. An
    // unmatched number, the empty text and "5286/5592" all give 0.
    for (const Row& r : rows)
        if (IsOneOf(number, r.texts))
            return r.family;
    return 0;
}

bool CWaveHeadInfo::IsQj5881Variant() const {
    // Reads the stored m_nModelFamily instead of recomputing it, so the answer follows whatever
    // family was stored last. The code text must equal "58810002" exactly after trimming.
    return m_nModelFamily == 15 && FieldTrim(m_HeaderBlock0, 9) == "58810002";
}

CString CWaveHeadInfo::GetModelName(bool withNumber) const {
    const int code = m_nDataFormat;
    // Format 5 returns its fixed name before the number suffix is considered, so withNumber never
    // adds "(No.…)" for it.
    if (code == 5)
        return "4946";
    switch (code) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        break;
    default:
        return CString();
    }
    CString m = GetModelNumber();
    if (code == 11) {
        // Field 15 is taken untrimmed, so "QJ5541" with trailing blanks does not match the
        // refinements below.
        const CString f15 = CStringFromField(m_HeaderBlock0.data(), 15);
        if (m == "5541" && f15 == "QJ5541")
            m = "QJ5541";
        if (m == "5762" && f15 == "QJ5235")
            m = "QJ5235";
        if (m == "5762" && IsOneOf(f15, {"QJ5762-01", "QJ5762-02", "QJ5762-03", "QJ5762-51",
                                        "QJ5762-52", "QJ5762-53"}))
            m = f15;
    }
    if (code == 14)
        m = FieldTrim(m_HeaderBlockW0, 2);
    // Checked last, so it overrides every refinement above.
    if (IsQj5881Variant())
        m = "QJ5881";
    if (withNumber) {
        const CString number = GetMachineSubText();
        // Example: model "5762" with machine text "12" gives "5762(No.12)". An empty machine text
        // leaves the bare model.
        if (!number.IsEmpty())
            return m + "(No." + number + ")";
    }
    return m;
}

CString CWaveHeadInfo::GetRomVersionText() const {
    switch (m_nDataFormat) {
    case 8:
        // Format 8 keeps its ROM text in bytes 9 to 14 of the 2048-byte header.
        return BytesTrim(m_Header2048, kHeader2048Size, 9, 6);
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15:
        return FieldTrim(m_HeaderBlock0, 3);
    default:
        return CString();
    }
}

double CWaveHeadInfo::GetRomVersionNumber() const {
    const CString text = GetRomVersionText();
    // Skips any leading non-digit text. For example, "V1.23" gives index 1, so "1.23" is parsed as
    // 1.23. A text without digits gives 0.0.
    const int first = text.FindOneOf("0123456789");
    if (first < 0)
        return 0.0;
    return ParseDecimal(text.Mid(first));
}

int CWaveHeadInfo::GetFunctionCode() const {
    const int code = m_nDataFormat;
    // Format 8 reads 3 bytes at offset 17 without trimming. Every other format reads field 4 of
    // header block 0, trimmed.
    CString text = code == 8 ? CStringAt(m_Header2048, 17, 3, kHeader2048Size)
                             : FieldTrim(m_HeaderBlock0, 4);
    if (code == 13) {
        if (text == "HISPEED")
            text = "MEM";
        else if (text == "REALTIME")
            text = FieldTrim(m_HeaderBlock0, 15) == "ENVELOPE" ? "REC" : "MEM";
    }
    if (code == 14 && text == "MEM&FFT")
        text = "MEM";
    if (text == "RMS_REC" && GetModelNumber() == "5881")
        text = "RMS";
    // The code is the index in kFunctionTexts; for example, "FFT" gives 6. "MEM_RMS" gives 10. Any
    // unknown text falls back to 0, the same code as MEM.
    for (int i = 0; i < 8; ++i)
        if (text == kFunctionTexts[i])
            return i;
    if (text == "MEM_RMS")
        return 10;
    return 0;
}

CString CWaveHeadInfo::GetUnitModelText(int ch) const {
    // Field 2 is read up front because several formats return it unchanged.
    const CString field2 = FieldTrim(ChBlock(ch), 2);
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(ChBlock(ch), 1);
    case 1: case 2: case 10: case 11: case 13:
        if (IsCalcChannel(ch))
            return "CALC";
        if (IsQj5881Variant())
            return "QJ5881";
        return field2;
    case 3:
        return field2;
    case 8:
        if (IsCalcChannel(ch))
            return "CALC";
        // Only 16 unit slots exist; a higher channel has no unit text.
        if (ch < 0 || ch >= kCode8UnitSlots)
            return "-";
        return GetCode8UnitModel(ch);
    case 9:
        if (IsCalcChannel(ch))
            return "CALC";
        return Field12Trim(ChBlock(ch), 2);
    case 14:
        // Calculation channels in 256 to 263 fall through to field 2, so format 14 reads a real
        // unit text for them.
        if (IsCalcChannel(ch) && !InRange(ch, 256, 263))
            return "CALC";
        return field2;
    case 15:
        if (IsCalcChannel(ch))
            return "WCALC";
        // Format 15 channels 256 to 271 are named "RCALC" even when they are not calculation
        // channels.
        if (InRange(ch, 256, 271))
            return "RCALC";
        return field2;
    default:
        return "-";
    }
}

int CWaveHeadInfo::GetUnitType(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15: {
        // Calculation and pulse channels have no unit model.
        if (IsCalcChannel(ch) || (m_nDataFormat == 14 && InRange(ch, 256, 263)) ||
            (m_nDataFormat == 15 && InRange(ch, 256, 271)))
            return 128;
        const CString text = FieldTrim(ChBlock(ch), 2);
        // The comparison ignores case, and the index is the type code. For example, "6493 charge"
        // gives 6.
        for (int i = 0; i < 48; ++i)
            if (text.CompareNoCase(kUnitModelTable[i]) == 0)
                return i;
        // The one model written with the series prefix; compared exactly.
        if (text == "QJ7241")
            return 43;
        return 128;
    }
    case 3: {
        const CString text = FieldTrim(ChBlock(ch), 2);
        for (int i = 0; i < 5; ++i)
            if (text.CompareNoCase(kLoggerInputTable[i]) == 0)
                return i;
        return 128;
    }
    case 8: {
        if (ch < 0 || ch >= kCode8UnitSlots)
            return 128;
        const CString text = GetCode8UnitModel(ch);
        for (int i = 0; i < 8; ++i)
            if (text.CompareNoCase(kCode8UnitTable[i]) == 0)
                return 32 + i;
        return 128;
    }
    default:
        return 128;
    }
}

// Parses field 5 of header block 0 as an integer.
int CWaveHeadInfo::GetHeaderFieldInt5() const { return FieldAtoi(m_HeaderBlock0.data(), 5); }
