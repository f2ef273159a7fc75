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
    // The list's own icon of an image; valid while the list holds it. Null for a bad index.
    HICON ExtractIcon(int index) const;
    const QImage* GetImage(int index) const;

private:
    int m_cx = 16, m_cy = 16;
    bool m_created = false;
    std::vector<std::unique_ptr<CIcon>> m_icons;
};
