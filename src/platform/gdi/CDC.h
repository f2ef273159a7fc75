#pragma once
// CDC: a device context. One implementation over QPainter serves every target: window
// surfaces (CPaintDC, CClientDC), memory contexts over a 32-bit QImage, printers and PDF
// files (CPrinterDC), SVG files (CSvgDC), enhanced metafiles (CMetaFileDC) and the call
// recorder of the tests (CRecordingDC). The context owns its attributes (selected objects,
// colours, modes, mapping, clipping, current position) and saves them with SaveDC.
//
// Exactness on raster targets: LineTo never draws its end point, a width-0 pen is one
// device pixel at any mapping, and SetROP2 modes are applied bit-exactly (XOR twice
// restores the pixels). Coordinates are logical units unless a member says otherwise.
// User-interface thread only; a context is not shared between threads.
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiTypes.h"

class QImage;
class QPaintDevice;
class QPainter;
class CDcDevice;
class CDcSink;
struct CDcImpl;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // --- the context itself --------------------------------------------------------------
    // The output handle (null before a Create call) and the attribute handle (the context
    // asked for metrics; a metafile context has none, a preview context has another one).
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    // A memory context: 1x1 black bitmap until a bitmap is selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    // The image a raster context draws into (memory bitmap or window surface); null for
    // printers, SVG, metafiles and recorders.
    QImage* GetRasterImage() const;

    // --- objects ---------------------------------------------------------------------------
    // Each returns the previously selected object of the kind (a stock object at first).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Selects a copy of the region as the clip region; answers the region type.
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    // OBJ_PEN (also answers an extended pen), OBJ_BRUSH, OBJ_FONT or OBJ_BITMAP.
    CGdiObject* GetCurrentObject(UINT objectType) const;
    // The data actually in use, also after the selected object has been deleted.
    const CPenData& GetPenData() const;
    const CBrushData& GetBrushData() const;
    const LOGFONT& GetFontData() const;

    // --- attributes --------------------------------------------------------------------------
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }

    // --- mapping -----------------------------------------------------------------------------
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;
    int GetDeviceCaps(int index) const;

    // --- clipping and saved states -------------------------------------------------------------
    // The region is in device coordinates; null removes the clip region.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);
    int OffsetClipRgn(int dx, int dy);
    // The smallest rectangle around the visible area, in logical units.
    int GetClipBox(RECT* rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(const RECT* rect) const;
    // Answers the saved level (1, 2, ...); RestoreDC(-1) goes back one level.
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    // --- lines and shapes ------------------------------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL RoundRect(const RECT* rect, POINT corner) {
        return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
    }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // Counter-clockwise from the ray to (x3, y3) to the ray to (x4, y4).
    BOOL Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    BOOL Arc(const RECT* rect, POINT start, POINT end) {
        return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    void FillRect(const RECT* rect, CBrush* brush);
    void FillSolidRect(const RECT* rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP with BF_ flags; BF_ADJUST shrinks rect.
    BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
    // A dotted XOR frame: drawing it twice removes it.
    void DrawFocusRect(const RECT* rect);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
    BOOL SetPixelV(int x, int y, COLORREF colour);
    BOOL SetPixelV(POINT p, COLORREF colour) { return SetPixelV(p.x, p.y, colour); }
    // SetPixelV at (xs[i], y) for each of the `count` columns: on an image one call per
    // row of dots instead of one per dot; elsewhere (and for recordings) pixel by pixel.
    BOOL SetPixelRowV(int y, const int* xs, int count, COLORREF colour);
    // True when FillColumnRuns draws: a raster image at an unscaled mapping, a one-pixel
    // solid pen in R2_COPYPEN, no recorder attached and no path open.
    bool CanFillColumnRuns() const;
    // Column x + i gets the current pen's pixels in rows top[i] .. bottom[i] (both
    // included; none when top[i] > bottom[i]): what MoveTo(x + i, top[i]) and
    // LineTo(x + i, bottom[i] + 1) draw, written straight into the image a row at a time.
    // Answers FALSE and draws nothing where CanFillColumnRuns is false.
    BOOL FillColumnRuns(int x, const int* top, const int* bottom, int count);
    // CLR_INVALID outside the surface or the clip area, and on targets without pixels.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // --- paths -----------------------------------------------------------------------------------
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();

    // --- text ------------------------------------------------------------------------------------
    // Texts are the program's byte strings (single-byte or Shift-JIS; UTF-8 is accepted too).
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                    const int* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text,
                    const int* dx = nullptr) {
        return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
    }
    // Answers the height of the text; with DT_CALCRECT sets rect to the text's extent.
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format) {
        return DrawText(text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetOutputTextExtent(const char* text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    BOOL GetOutputTextMetrics(TEXTMETRIC* metrics) const { return GetTextMetrics(metrics); }

    // --- blits -----------------------------------------------------------------------------------
    // SRCCOPY, SRCINVERT, SRCAND, SRCPAINT, NOTSRCCOPY, DSTINVERT, PATCOPY, PATINVERT,
    // BLACKNESS, WHITENESS between raster contexts; other targets copy the source.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, DWORD rop);
    // Moves the pixels of scroll (clipped to clip) by (dx, dy) on a raster context; the
    // uncovered area goes to updateRgn/updateRect (device coordinates).
    BOOL ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* updateRgn,
                  RECT* updateRect);
    // ScrollDC(dx, 0, &band, &band, nullptr, ...) for every band (rectangles of one
    // horizontal span, top to bottom, inside `keep`), the rest of `keep` left as it is; the
    // columns a band uncovers hold undefined pixels (the caller draws them) and so may any
    // pixel outside `keep`. The bounding rectangle of the uncovered columns goes to
    // uncovered (device coordinates). On a sliding bitmap (CBitmap::CreateSlidingBitmap)
    // the rows slide and what `keep` holds outside the bands is put back, so the cost
    // grows with that rest, not with the bands; where the rest is not well under the bands
    // (under half their pixels), the bands are scrolled by ScrollDC instead.
    BOOL ScrollBands(int dx, const std::vector<CRect>& bands, const RECT& keep, RECT* uncovered);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, UINT step = 0,
                    CBrush* flickerFree = nullptr, UINT flags = DI_NORMAL);
    // Draws an image at (x, y) in device pixels at its own size, alpha blended; the image
    // list and the icons use it.
    void DrawImage(int x, int y, const QImage& image);

    // --- for the targets and the user-interface layer ------------------------------------------
    // Sets the device this context draws on (kept by the caller) and resets the attributes.
    void AttachDevice(CDcDevice* device);
    CDcDevice* GetDevice() const;
    void SetSink(CDcSink* sink);

protected:
    BOOL m_bPrinting = FALSE;

private:
    std::unique_ptr<CDcImpl> m_impl;
};
