/*
 * Implements the drawing context over a CDcImpl that holds the current state (pen, brush, font,
 * colours, mapping and clip) and a stack of saved states. Logical coordinates become device pixels
 * through the window and viewport origins and extents. The clip is kept as a device-space QRegion.
 * Its rectangle list and the Qt font are cached, and are rebuilt only after InvalidateClip or
 * InvalidateFont. Each state change is also passed to Emit for the sink set by SetSink. A context
 * draws once it has a device: either its own one-pixel image from CreateCompatibleDC, or one given
 * to AttachDevice, which resets the state.
 */
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "platform/gdi/CDcImpl.h"
#include "platform/gdi/GdiText.h"
#include "platform/gdi/StockObjects.h"

// ---- mapping helpers ----------------------------------------------------------------------

namespace {
inline int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }
}  // namespace

// Equal extents mean a scale of one, so the integer path skips rounding. Otherwise a window extent
// of 2540 against a viewport extent of 96 maps x = 2540 to 96 pixels past the viewport origin.
int CDcImpl::DevX(int x) const {
    if (st.windowExt.cx == st.viewportExt.cx) return x - st.windowOrg.x + st.viewportOrg.x;
    return RoundToInt(static_cast<double>(x - st.windowOrg.x) * st.viewportExt.cx / st.windowExt.cx) +
           st.viewportOrg.x;
}
int CDcImpl::DevY(int y) const {
    if (st.windowExt.cy == st.viewportExt.cy) return y - st.windowOrg.y + st.viewportOrg.y;
    return RoundToInt(static_cast<double>(y - st.windowOrg.y) * st.viewportExt.cy / st.windowExt.cy) +
           st.viewportOrg.y;
}
// This is the inverse of DevX with its own rounding, so a round trip through both can be off by a
// pixel where the scale is not whole.
int CDcImpl::LogX(int x) const {
    if (st.windowExt.cx == st.viewportExt.cx) return x - st.viewportOrg.x + st.windowOrg.x;
    return RoundToInt(static_cast<double>(x - st.viewportOrg.x) * st.windowExt.cx / st.viewportExt.cx) +
           st.windowOrg.x;
}
int CDcImpl::LogY(int y) const {
    if (st.windowExt.cy == st.viewportExt.cy) return y - st.viewportOrg.y + st.windowOrg.y;
    return RoundToInt(static_cast<double>(y - st.viewportOrg.y) * st.windowExt.cy / st.viewportExt.cy) +
           st.windowOrg.y;
}
// The corners are sorted because a y-up mapping gives top below bottom. QRect takes the inclusive
// corner, so logical (0,0)-(10,5) at scale one becomes x 0..9 and y 0..4.
QRect CDcImpl::DevRect(int l, int t, int r, int b) const {
    int x0 = DevX(l), y0 = DevY(t), x1 = DevX(r), y1 = DevY(b);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

QRect CDcImpl::DeviceBounds() const {
    // With no device the bounds are empty, so the clip region is empty and nothing is visible.
    if (!dev) return QRect();
    if (dev->IsRaster()) return dev->GetImage()->rect();
    const CRect b = dev->Bounds();
    return QRect(b.left, b.top, b.Width(), b.Height());
}

QRegion CDcImpl::ClipRegion() const {
    const QRegion bounds(DeviceBounds());
    // With no clip selected the whole device is drawable; a selected clip is always cut to the
    // device bounds as well.
    return st.hasClip ? st.clip.intersected(bounds) : bounds;
}

// The list is cached until InvalidateClip; every change to the clip, or to the bitmap that sets
// the bounds, must invalidate it, or drawing uses a stale list.
const RasterOps::ClipRects& CDcImpl::Clip() {
    if (!clipValid) {
        clipRects.clear();
        const QRegion r = ClipRegion();
        for (const QRect& rc : r) clipRects.push_back(rc);
        clipValid = true;
    }
    return clipRects;
}

bool CDcImpl::TextRunsVertically() const {
    // Folds the escapement (tenths of a degree) into 0..3599, then rounds it to a quarter turn.
    // 900 gives quarter 1 and 1800 gives 2; -900 folds to 2700 and gives 3, so odd quarters run
    // vertically.
    const int quarter = ((st.font.lfEscapement % 3600 + 3600) % 3600 + 450) / 900;
    return quarter % 2 == 1;
}
// Along is the direction the text runs and across is the direction of glyph height; for vertical
// text the two axis scales swap roles.
double CDcImpl::TextScaleAlong() const {
    return std::abs(TextRunsVertically() ? ScaleY() : ScaleX());
}
double CDcImpl::TextScaleAcross() const {
    return std::abs(TextRunsVertically() ? ScaleX() : ScaleY());
}

// Rebuilt only after InvalidateFont, which selecting a font, the mapping setters, RestoreDC and a
// reset all call.
const QFont& CDcImpl::Font() {
    if (!fontValid) {
        // A mapping with unequal scales (a picture stretched over a page) does not stretch
        // its texts: a glyph keeps its shape at the smaller of the two scales, so that a
        // text still fits the room the picture gives it in both directions.
        fontEm = GdiText::EmPixels(st.font, std::min(TextScaleAcross(), TextScaleAlong()));
        qfont = GdiText::MakeFont(st.font, fontEm);
        fontValid = true;
    }
    return qfont;
}

int CDcImpl::PenWidth() const {
    // A non-geometric pen of width 0 or 1, or an extended non-geometric pen, stays one pixel wide.
    // Other pens scale with the x mapping: at a scale of 0.5, width 5 rounds to 3, and any result
    // below 1 becomes 1.
    if (st.pen.width <= 1 && !st.pen.IsGeometric()) return 1;
    if (st.pen.extended && !st.pen.IsGeometric()) return 1;
    const int w = RoundToInt(std::abs(st.pen.width * ScaleX()));
    return w < 1 ? 1 : w;
}

// Gives dash runs in pixels for a thin pen. A user entry of 0 becomes 1 and entries are capped at
// 4096; an empty user style gives null, which draws solid.
const std::vector<int>* ThinPenRuns(const CPenData& pen, std::vector<int>& storage) {
    switch (pen.DashStyle()) {
    case PS_DASH: storage = {6, 2}; return &storage;
    case PS_DOT: storage = {1, 1}; return &storage;
    case PS_ALTERNATE: storage = {1, 1}; return &storage;
    case PS_DASHDOT: storage = {6, 2, 2, 2}; return &storage;
    case PS_DASHDOTDOT: storage = {6, 2, 2, 2, 2, 2}; return &storage;
    case PS_USERSTYLE: {
        storage.clear();
        for (DWORD v : pen.userStyle) storage.push_back(v == 0 ? 1 : static_cast<int>(std::min<DWORD>(v, 4096)));
        return storage.empty() ? nullptr : &storage;
    }
    default: return nullptr;
    }
}

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

QPen CDcImpl::MakePen() const {
    if (st.pen.IsNull()) return QPen(Qt::NoPen);
    const int w = PenWidth();
    // Qt treats width 0 as a cosmetic one-pixel pen, the same width PenWidth gives thin pens.
    QPen p(ToQColor(st.pen.colour), w <= 1 ? 0 : w);
    if (st.pen.IsGeometric()) {
        const int cap = st.pen.style & PS_ENDCAP_MASK;
        p.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        const int join = st.pen.style & PS_JOIN_MASK;
        p.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    } else {
        p.setCapStyle(w <= 1 ? Qt::FlatCap : Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    // A thick pen made by the simple form draws solid whatever its dash style.
    if (w <= 1 || st.pen.extended) {
        std::vector<int> storage;
        if (const std::vector<int>* runs = ThinPenRuns(st.pen, storage)) {
            QList<qreal> dashes;
            for (int r : *runs) dashes << r;
            // Qt reads dash and gap pairs, so an odd list is doubled: {4,2,1} becomes
            // {4,2,1,4,2,1}, and each run is a dash on one pass and a gap on the next.
            if (dashes.size() % 2) dashes << dashes;
            p.setDashPattern(dashes);
        }
    }
    return p;
}

QBrush CDcImpl::MakeBrush() const {
    if (st.brush.IsNull()) return QBrush(Qt::NoBrush);
    const QColor c = ToQColor(st.brush.colour);
    if (st.brush.style == BS_HATCHED) {
        static const Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int h = st.brush.hatch;
        // A hatch index outside the six known styles draws as a cross hatch instead of failing.
        return QBrush(c, (h >= 0 && h < 6) ? kHatch[h] : Qt::CrossPattern);
    }
    return QBrush(c);
}

// ---- the context ----------------------------------------------------------------------------

namespace {
// A new context: black pen, white brush, system font, text mode, no clipping.
void ResetDefaults(CDcImpl& m) {
    // Besides the state, a reset clears the saved levels, any open path and the dash phase, so
    // attaching a device starts a fresh context.
    m.st = CDcState{};
    m.st.penObj = CStockObjects::Pen(BLACK_PEN);
    m.st.pen = m.st.penObj->Data();
    m.st.brushObj = CStockObjects::Brush(WHITE_BRUSH);
    m.st.brush = m.st.brushObj->Data();
    m.st.fontObj = CStockObjects::Font(SYSTEM_FONT);
    m.st.font = m.st.fontObj->Data();
    m.saved.clear();
    m.stylePhase = 0;
    m.inPath = m.pathReady = false;
    m.path = QPainterPath();
    m.InvalidateClip();
    m.InvalidateFont();
}
}  // namespace

CDC::CDC() : m_impl(std::make_unique<CDcImpl>()) {
    // Both handles point back at this object, so FromHandle recovers the CDC from either of them.
    m_impl->handle.owner = this;
    m_impl->attribHandle.owner = this;
    ResetDefaults(*m_impl);
}

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC dc) { return dc ? dc->owner : nullptr; }

BOOL CDC::CreateCompatibleDC(CDC* /*dc*/) {
    CDcImpl& m = *m_impl;
    // A new memory context draws on a one-pixel black image until a bitmap is selected.
    m.defaultBitmap = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
    m.defaultBitmap->fill(0xFF000000u);
    m.memImage = m.defaultBitmap;
    m.ownDevice = CDcDevice::ForImage(m.memImage.get());
    m.bitmapObj = nullptr;
    AttachDevice(m.ownDevice.get());
    return TRUE;
}

// Fails when no device was ever attached. Afterwards the context has no device, so GetRasterImage
// answers null.
BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    CDcImpl& m = *m_impl;
    m.dev = nullptr;
    m.ownDevice.reset();
    m.memImage.reset();
    m.bitmapObj = nullptr;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return TRUE;
}

QImage* CDC::GetRasterImage() const {
    const CDcImpl& m = *m_impl;
    return (m.dev && m.dev->IsRaster()) ? m.dev->GetImage() : nullptr;
}

void CDC::AttachDevice(CDcDevice* device) {
    CDcImpl& m = *m_impl;
    m.dev = device;
    ResetDefaults(m);
    m_hDC = &m.handle;
    m_hAttribDC = &m.handle;
}

CDcDevice* CDC::GetDevice() const { return m_impl->dev; }
void CDC::SetSink(CDcSink* sink) { m_impl->sink = sink; }

// ---- objects --------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
    CDcImpl& m = *m_impl;
    CPen* old = m.st.penObj;
    // The old pen is read first but returned only on success; a null or uncreated pen changes
    // nothing and gives null.
    if (!pen || !pen->IsCreated()) return nullptr;
    m.st.pen = pen->Data();
    m.st.penObj = pen;
    // A newly selected pen starts its dash pattern from the beginning.
    m.stylePhase = 0;
    m.Emit(DcOp::SelectPen, {m.st.pen.style, m.st.pen.width, static_cast<long>(m.st.pen.colour)});
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CDcImpl& m = *m_impl;
    CBrush* old = m.st.brushObj;
    if (!brush || !brush->IsCreated()) return nullptr;
    m.st.brush = brush->Data();
    m.st.brushObj = brush;
    m.Emit(DcOp::SelectBrush, {static_cast<long>(m.st.brush.style), static_cast<long>(m.st.brush.colour),
                               m.st.brush.hatch});
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    CDcImpl& m = *m_impl;
    CFont* old = m.st.fontObj;
    if (!font || !font->IsCreated()) return nullptr;
    m.st.font = font->Data();
    m.st.fontObj = font;
    m.InvalidateFont();
    m.Emit(DcOp::SelectFont, {m.st.font.lfHeight, m.st.font.lfWeight, m.st.font.lfEscapement},
           m.st.font.lfFaceName, static_cast<int>(::strnlen(m.st.font.lfFaceName, LF_FACESIZE)));
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CDcImpl& m = *m_impl;
    // Only a context with its own device, from CreateCompatibleDC, accepts a bitmap. The shared
    // pointer is taken rather than the pixels, so drawing lands in the bitmap itself. The clip
    // list is rebuilt because the device bounds change with the image.
    if (!bitmap || !bitmap->IsCreated() || !m.ownDevice) return nullptr;
    // The first selection after CreateCompatibleDC returns null, because the default one-pixel
    // image has no CBitmap object.
    CBitmap* old = m.bitmapObj;
    m.memImage = bitmap->SharedImage();
    m.bitmapObj = bitmap;
    m.ownDevice->SetImage(m.memImage.get());
    m.InvalidateClip();
    m.Emit(DcOp::SelectBitmap, {m.memImage->width(), m.memImage->height()});
    return old;
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    switch (object->GetObjectType()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return SelectObject(static_cast<CPen*>(object));
    case OBJ_BRUSH: return SelectObject(static_cast<CBrush*>(object));
    case OBJ_FONT: return SelectObject(static_cast<CFont*>(object));
    case OBJ_BITMAP: return SelectObject(static_cast<CBitmap*>(object));
    // A region selected as an object changes the clip but gives back no previous object.
    case OBJ_REGION: SelectClipRgn(static_cast<CRgn*>(object)); return nullptr;
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::GetStockObject(index)); }

CPen* CDC::GetCurrentPen() const { return m_impl->st.penObj; }
CBrush* CDC::GetCurrentBrush() const { return m_impl->st.brushObj; }
CFont* CDC::GetCurrentFont() const { return m_impl->st.fontObj; }
CBitmap* CDC::GetCurrentBitmap() const { return m_impl->bitmapObj; }

CGdiObject* CDC::GetCurrentObject(UINT objectType) const {
    switch (objectType) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return GetCurrentPen();
    case OBJ_BRUSH: return GetCurrentBrush();
    case OBJ_FONT: return GetCurrentFont();
    case OBJ_BITMAP: return GetCurrentBitmap();
    default: return nullptr;
    }
}

const CPenData& CDC::GetPenData() const { return m_impl->st.pen; }
const CBrushData& CDC::GetBrushData() const { return m_impl->st.brush; }
const LOGFONT& CDC::GetFontData() const { return m_impl->st.font; }

// ---- attributes -----------------------------------------------------------------------------

#define LM_DC_SETTER(Type, Name, field, op)                                   \
    Type CDC::Set##Name(Type value) {                                         \
        CDcImpl& m = *m_impl;                                                 \
        const Type old = m.st.field;                                          \
        m.st.field = value;                                                   \
        m.Emit(DcOp::op, {static_cast<long>(value)});                         \
        return old;                                                           \
    }                                                                         \
    Type CDC::Get##Name() const { return m_impl->st.field; }

// Each generated setter stores the value without checking it, passes it to Emit and returns the
// previous value; the matching getter reads the same field.
LM_DC_SETTER(COLORREF, TextColor, textColour, SetTextColor)
LM_DC_SETTER(COLORREF, BkColor, bkColour, SetBkColor)
LM_DC_SETTER(UINT, TextAlign, textAlign, SetTextAlign)
LM_DC_SETTER(int, PolyFillMode, fillMode, SetPolyFillMode)
LM_DC_SETTER(int, StretchBltMode, stretchMode, SetStretchBltMode)
#undef LM_DC_SETTER

int CDC::SetBkMode(int mode) {
    CDcImpl& m = *m_impl;
    // Modes other than TRANSPARENT and OPAQUE are refused with 0 and leave the current mode
    // unchanged.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int old = m.st.bkMode;
    m.st.bkMode = mode;
    m.Emit(DcOp::SetBkMode, {mode});
    return old;
}
int CDC::GetBkMode() const { return m_impl->st.bkMode; }

int CDC::SetROP2(int mode) {
    CDcImpl& m = *m_impl;
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    const int old = m.st.rop;
    m.st.rop = mode;
    m.Emit(DcOp::SetROP2, {mode});
    return old;
}
int CDC::GetROP2() const { return m_impl->st.rop; }

// Unlike the other attribute setters, a change of brush origin is not passed to Emit.
CPoint CDC::SetBrushOrg(int x, int y) {
    CPoint old = m_impl->st.brushOrg;
    m_impl->st.brushOrg = CPoint(x, y);
    return old;
}

// ---- mapping --------------------------------------------------------------------------------

int CDC::SetMapMode(int mode) {
    CDcImpl& m = *m_impl;
    // Out-of-range modes give 0 and change nothing. The metric modes make the viewport y extent
    // negative so that y grows upward: MM_LOMETRIC at 96 dpi maps 254 units, one inch, to 96
    // pixels.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    const int old = m.st.mapMode;
    // Without a device, 96 dots per inch is assumed on both axes.
    const int dx = m.dev ? m.dev->dpiX : 96, dy = m.dev ? m.dev->dpiY : 96;
    auto metric = [&](int unitsPerInch) {
        m.st.windowExt = CSize(unitsPerInch, unitsPerInch);
        m.st.viewportExt = CSize(dx, -dy);
    };
    switch (mode) {
    case MM_TEXT: m.st.windowExt = m.st.viewportExt = CSize(1, 1); break;
    case MM_LOMETRIC: metric(254); break;
    case MM_HIMETRIC: metric(2540); break;
    case MM_LOENGLISH: metric(100); break;
    case MM_HIENGLISH: metric(1000); break;
    case MM_TWIPS: metric(1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // Keeps the current scale until the extents are set, as a switch from a metric mode does.
        if (m.st.mapMode == MM_TEXT) m.st.windowExt = m.st.viewportExt = CSize(1, 1);
        break;
    }
    m.st.mapMode = mode;
    // A change of mode can change the scale, so the font's pixel size must be worked out again.
    m.InvalidateFont();
    m.Emit(DcOp::SetMapMode, {mode});
    return old;
}
int CDC::GetMapMode() const { return m_impl->st.mapMode; }

CPoint CDC::SetWindowOrg(int x, int y) {
    CDcImpl& m = *m_impl;
    const CPoint old = m.st.windowOrg;
    m.st.windowOrg = CPoint(x, y);
    m.Emit(DcOp::SetWindowOrg, {x, y});
    return old;
}
CPoint CDC::GetWindowOrg() const { return m_impl->st.windowOrg; }
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    const CPoint o = GetWindowOrg();
    return SetWindowOrg(o.x + dx, o.y + dy);
}

namespace {
void FixIsotropic(CDcState& st) {
    // Acts only in MM_ISOTROPIC, cutting the larger scale down to the smaller while keeping each
    // extent's sign. Window 100x100 and viewport 200x-50 give scales 2 and 0.5, so the viewport
    // becomes 50x-50.
    if (st.mapMode != MM_ISOTROPIC || st.windowExt.cx == 0 || st.windowExt.cy == 0) return;
    const double sx = std::abs(static_cast<double>(st.viewportExt.cx) / st.windowExt.cx);
    const double sy = std::abs(static_cast<double>(st.viewportExt.cy) / st.windowExt.cy);
    if (sx > sy) {
        const int v = static_cast<int>(std::lround(st.windowExt.cx * sy));
        st.viewportExt.cx = st.viewportExt.cx < 0 ? -std::abs(v) : std::abs(v);
    } else if (sy > sx) {
        const int v = static_cast<int>(std::lround(st.windowExt.cy * sx));
        st.viewportExt.cy = st.viewportExt.cy < 0 ? -std::abs(v) : std::abs(v);
    }
}
}  // namespace

CSize CDC::SetWindowExt(int cx, int cy) {
    CDcImpl& m = *m_impl;
    const CSize old = m.st.windowExt;
    // Extents can be set only in the two scalable modes; in any other mode the call returns the
    // current extent and changes nothing.
    if (m.st.mapMode != MM_ISOTROPIC && m.st.mapMode != MM_ANISOTROPIC) return old;
    // DevX and DevY divide by the window extent and LogX and LogY by the viewport extent, so a
    // zero is refused and (0,0) returned.
    if (cx == 0 || cy == 0) return CSize(0, 0);
    m.st.windowExt = CSize(cx, cy);
    // This runs after every extent change, so in MM_ISOTROPIC a viewport extent set earlier can be
    // shrunk by a later SetWindowExt.
    FixIsotropic(m.st);
    m.InvalidateFont();
    m.Emit(DcOp::SetWindowExt, {cx, cy});
    return old;
}
CSize CDC::GetWindowExt() const { return m_impl->st.windowExt; }

CPoint CDC::SetViewportOrg(int x, int y) {
    CDcImpl& m = *m_impl;
    const CPoint old = m.st.viewportOrg;
    m.st.viewportOrg = CPoint(x, y);
    m.Emit(DcOp::SetViewportOrg, {x, y});
    return old;
}
CPoint CDC::GetViewportOrg() const { return m_impl->st.viewportOrg; }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint o = GetViewportOrg();
    return SetViewportOrg(o.x + dx, o.y + dy);
}

CSize CDC::SetViewportExt(int cx, int cy) {
    CDcImpl& m = *m_impl;
    const CSize old = m.st.viewportExt;
    if (m.st.mapMode != MM_ISOTROPIC && m.st.mapMode != MM_ANISOTROPIC) return old;
    if (cx == 0 || cy == 0) return CSize(0, 0);
    m.st.viewportExt = CSize(cx, cy);
    FixIsotropic(m.st);
    m.InvalidateFont();
    m.Emit(DcOp::SetViewportExt, {cx, cy});
    return old;
}
CSize CDC::GetViewportExt() const { return m_impl->st.viewportExt; }

void CDC::DPtoLP(POINT* points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        points[i].x = m_impl->LogX(points[i].x);
        points[i].y = m_impl->LogY(points[i].y);
    }
}
// The RECT is read as two POINTs, left-top then right-bottom, which depends on that field order.
void CDC::DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }
void CDC::DPtoLP(SIZE* size) const {
    if (!size) return;
    // A size uses only the magnitude of the scale and no origin, so it stays positive in a y-up
    // mode.
    size->cx = static_cast<LONG>(std::lround(size->cx * std::abs(1.0 / m_impl->ScaleX())));
    size->cy = static_cast<LONG>(std::lround(size->cy * std::abs(1.0 / m_impl->ScaleY())));
}
void CDC::LPtoDP(POINT* points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        points[i].x = m_impl->DevX(points[i].x);
        points[i].y = m_impl->DevY(points[i].y);
    }
}
void CDC::LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
void CDC::LPtoDP(SIZE* size) const {
    if (!size) return;
    size->cx = static_cast<LONG>(std::lround(size->cx * std::abs(m_impl->ScaleX())));
    size->cy = static_cast<LONG>(std::lround(size->cy * std::abs(m_impl->ScaleY())));
}

int CDC::GetDeviceCaps(int index) const {
    const CDcDevice* d = m_impl->dev;
    // With no device, the answers come from a default CDcDevice sized 1024 by 768.
    CDcDevice fallback;
    if (!d) {
        fallback.sizePixels = CSize(1024, 768);
        d = &fallback;
    }
    // A memory context answers the size of the bitmap selected into it; a page of a preview
    // answers the printable area of its printer, whatever image it draws on (the preview
    // lays its job out on a probe of one pixel before it renders a page).
    const bool page = d->technology == DT_RASPRINTER;
    const CSize size = (d->GetImage() && d->IsRaster() && !page) ? CSize(d->GetImage()->width(), d->GetImage()->height())
                                                                  : d->sizePixels;
    switch (index) {
    case TECHNOLOGY: return d->technology;
    case HORZRES: return size.cx;
    case VERTRES: return size.cy;
    // Millimetres from pixels: 1000 pixels at 96 dpi give round(1000 * 25.4 / 96) = 265.
    case HORZSIZE: return static_cast<int>(std::lround(size.cx * 25.4 / d->dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(size.cy * 25.4 / d->dpiY));
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case BITSPIXEL: return d->bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return d->numColors;
    case RASTERCAPS:
        // The same fixed set of raster capabilities is answered for every device.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case PHYSICALWIDTH: return d->physicalSize.cx;
    case PHYSICALHEIGHT: return d->physicalSize.cy;
    case PHYSICALOFFSETX: return d->physicalOffset.x;
    case PHYSICALOFFSETY: return d->physicalOffset.y;
    default: return 0;
    }
}

// ---- clipping -------------------------------------------------------------------------------

namespace {
// Classifies the region by its rectangle count: empty, one rectangle, or more than one.
int RegionType(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode) {
    CDcImpl& m = *m_impl;
    if (!region || !region->IsCreated()) {
        // A null or uncreated region clears the clip only with RGN_COPY; any other mode fails.
        if (mode != RGN_COPY) return RGN_ERROR;
        m.st.hasClip = false;
        m.st.clip = QRegion();
    } else {
        const QRegion& r = region->Region();
        // The combining modes work against the current clip or, when none is selected, against the
        // whole device.
        const QRegion cur = m.st.hasClip ? m.st.clip : QRegion(m.DeviceBounds());
        switch (mode) {
        case RGN_AND: m.st.clip = cur.intersected(r); break;
        case RGN_OR: m.st.clip = cur.united(r); break;
        case RGN_XOR: m.st.clip = cur.xored(r); break;
        case RGN_DIFF: m.st.clip = cur.subtracted(r); break;
        // The region is used as given, in device pixels, without the logical mapping that
        // IntersectClipRect and ExcludeClipRect apply to their rectangles.
        case RGN_COPY: m.st.clip = r; break;
        default: return RGN_ERROR;
        }
        m.st.hasClip = true;
    }
    m.InvalidateClip();
    // The argument list is built only when a sink is set, since a complex clip can hold many
    // rectangles.
    if (m.sink) {
        std::vector<long> args{mode};
        if (m.st.hasClip) {
            for (const QRect& rc : m.st.clip) {
                // Each rectangle goes out with an exclusive right and bottom, adding back the 1
                // that QRect's inclusive corner drops.
                args.insert(args.end(), {rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1});
            }
        }
        m.EmitArgs(DcOp::SelectClipRgn, std::move(args));
    }
    return RegionType(m.ClipRegion());
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    CDcImpl& m = *m_impl;
    // The rectangle is mapped to device pixels before combining, so the clip keeps the mapping in
    // force at this call and does not move with a later change of origin.
    const QRect r = m.DevRect(left, top, right, bottom);
    const QRegion cur = m.st.hasClip ? m.st.clip : QRegion(m.DeviceBounds());
    m.st.clip = cur.intersected(r);
    m.st.hasClip = true;
    m.InvalidateClip();
    m.Emit(DcOp::IntersectClipRect, {left, top, right, bottom});
    return RegionType(m.ClipRegion());
}
int CDC::IntersectClipRect(const RECT* rect) {
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    CDcImpl& m = *m_impl;
    const QRect r = m.DevRect(left, top, right, bottom);
    const QRegion cur = m.st.hasClip ? m.st.clip : QRegion(m.DeviceBounds());
    m.st.clip = cur.subtracted(r);
    m.st.hasClip = true;
    m.InvalidateClip();
    m.Emit(DcOp::ExcludeClipRect, {left, top, right, bottom});
    return RegionType(m.ClipRegion());
}
int CDC::ExcludeClipRect(const RECT* rect) {
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::OffsetClipRgn(int dx, int dy) {
    CDcImpl& m = *m_impl;
    if (m.st.hasClip) {
        // The offset is a distance in logical units, so it is scaled but no origin is applied: at
        // a scale of 0.5, dx 10 moves the clip 5 pixels.
        m.st.clip.translate(static_cast<int>(std::lround(dx * m.ScaleX())),
                            static_cast<int>(std::lround(dy * m.ScaleY())));
        m.InvalidateClip();
    }
    // The offset is reported even when no clip is selected and nothing moved.
    m.Emit(DcOp::OffsetClipRgn, {dx, dy});
    return RegionType(m.ClipRegion());
}

int CDC::GetClipBox(RECT* rect) const {
    const CDcImpl& m = *m_impl;
    const QRegion r = m.ClipRegion();
    const QRect b = r.boundingRect();
    if (rect) {
        // An empty clip gives an all-zero rectangle.
        if (b.isEmpty()) {
            *rect = RECT{};
        } else {
            // The inclusive QRect corner becomes exclusive again before mapping back, so the box
            // matches the form of rectangles passed in.
            POINT pts[2] = {{b.left(), b.top()}, {b.right() + 1, b.bottom() + 1}};
            DPtoLP(pts, 2);
            rect->left = std::min(pts[0].x, pts[1].x);
            rect->right = std::max(pts[0].x, pts[1].x);
            rect->top = std::min(pts[0].y, pts[1].y);
            rect->bottom = std::max(pts[0].y, pts[1].y);
            // In a mode whose y grows upward the box reads top > bottom, as the callers expect.
            if (m.ScaleY() < 0) std::swap(rect->top, rect->bottom);
        }
    }
    return RegionType(r);
}

BOOL CDC::PtVisible(int x, int y) const {
    // The point is mapped to device pixels first, and the test includes the device bounds, so a
    // point off the surface is never visible.
    return m_impl->ClipRegion().contains(m_impl->Dev(x, y)) ? TRUE : FALSE;
}
BOOL CDC::RectVisible(const RECT* rect) const {
    if (!rect) return FALSE;
    return m_impl->ClipRegion().intersects(m_impl->DevRect(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

int CDC::SaveDC() {
    CDcImpl& m = *m_impl;
    // Saves a full copy of the state; the level returned counts from 1.
    m.saved.push_back(m.st);
    m.Emit(DcOp::SaveDC, {});
    return static_cast<int>(m.saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
    CDcImpl& m = *m_impl;
    const int n = static_cast<int>(m.saved.size());
    // A negative level counts back from the top: with 3 states saved, -1 restores level 3 and -3
    // restores level 1. A level of 0 or beyond the stack fails.
    const int level = savedDC < 0 ? n + 1 + savedDC : savedDC;
    if (level < 1 || level > n) return FALSE;
    m.st = m.saved[static_cast<std::size_t>(level - 1)];
    // The restored level and every one above it are dropped, so levels saved after it can no
    // longer be restored.
    m.saved.resize(static_cast<std::size_t>(level - 1));
    // Both caches are rebuilt, since the clip, the mapping and the font may all differ from
    // before.
    m.InvalidateClip();
    m.InvalidateFont();
    m.Emit(DcOp::RestoreDC, {savedDC});
    return TRUE;
}
