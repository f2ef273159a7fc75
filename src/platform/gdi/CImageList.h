#pragma once
// CImageList: a list of equally sized small images (16x16 icons of the tool bars, tree and
// list controls, markers), drawn with transparency onto any device context.
#include <memory>
#include <vector>

#include <QImage>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CIcon.h"

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }
// Colours of DrawEx: no colour (transparent background, no blend) and the default one
// (the system highlight colour for the blend).
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

class CImageList {
public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int GetImageCount() const { return static_cast<int>(m_icons.size()); }
    CSize GetIconSize() const { return CSize(m_cx, m_cy); }
    // Adds every cx-wide slice of the bitmap; pixels of the mask colour become transparent.
    // Answers the index of the first added image, -1 on failure.
    int Add(const CBitmap* bitmap, COLORREF mask);
    int Add(const QImage& image);
    int Add(HICON icon);
    BOOL Replace(int index, const QImage& image);
    BOOL Remove(int index);
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style) const;
    // Draws at a size (0 x 0: the list's) over the background colour `bk` (CLR_NONE:
    // transparent), blended 50 % (ILD_BLEND50) or 25 % (ILD_BLEND25) with `fg` (CLR_DEFAULT:
    // the highlight colour), then the overlay image named by INDEXTOOVERLAYMASK in `style`.
    BOOL DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF bk, COLORREF fg, UINT style) const;
    // Makes an image overlay 1..15 (the number style bits 8..11 name).
    BOOL SetOverlayImage(int image, int overlay);
    // The picture DrawEx draws, as an image with alpha (tests look at it).
    QImage Compose(int index, COLORREF bk, COLORREF fg, UINT style) const;
    // The list's own icon of an image; valid while the list holds it. Null for a bad index.
    HICON ExtractIcon(int index) const;
    const QImage* GetImage(int index) const;

private:
    int m_cx = 16, m_cy = 16;
    bool m_created = false;
    std::vector<std::unique_ptr<CIcon>> m_icons;
    int m_overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
