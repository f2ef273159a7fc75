/*
 * Every creation path ends in CreateFontIndirect, which stores one copy of the logical-font record
 * and marks the object created. CreateFont fills the record from separate arguments. The
 * point-font calls first turn tenths of a point into a logical character height using the
 * context's vertical resolution, falling back to 96 dpi. GetLogFont and GetObject hand the stored
 * record back only while the font is created.
 */
#include "platform/gdi/CFont.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/CDC.h"

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    // A font that already exists must be deleted before it can be created again.
    if (IsCreated() || !font) return FALSE;
    m_data = *font;
    // The face name is always terminated, even when the caller's record is not.
    m_data.lfFaceName[LF_FACESIZE - 1] = '\0';
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // The copy stops one byte short of the field, and CreateFontIndirect sets that last byte.
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
    LOGFONT lf;
    lf.lfHeight = pointSize;
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
    if (!font) return FALSE;
    LOGFONT lf = *font;
    // Tenths of a point to device pixels, then to logical units of the context.
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // 120 tenths (12 points) at 96 dpi give 120 * 96 / 720 = 16 device pixels.
    POINT pt{0, static_cast<LONG>(std::lround(lf.lfHeight * dpi / 720.0))};
    POINT origin{0, 0};
    // Converting both the height and the origin and subtracting them gives a length that window
    // and viewport origins do not shift.
    if (dc) {
        dc->DPtoLP(&pt);
        dc->DPtoLP(&origin);
    }
    // A negative height asks for the character height, whatever direction the mapping has.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    return CreateFontIndirect(&lf);
}

BOOL CFont::GetLogFont(LOGFONT* font) const {
    if (!IsCreated() || !font) return FALSE;
    *font = m_data;
    return TRUE;
}

int CFont::GetObject(int size, void* out) const {
    if (!IsCreated()) return 0;
    // A null buffer asks only for the record's size.
    if (!out) return static_cast<int>(sizeof(LOGFONT));
    if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
    std::memcpy(out, &m_data, sizeof m_data);
    return static_cast<int>(sizeof m_data);
}
