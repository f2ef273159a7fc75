#pragma once
// The private state of a device context, shared by the CDC*.cpp files and nothing else.
#include <memory>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/CDcSink.h"
#include "platform/gdi/RasterOps.h"

struct CDcHandle {
    CDC* owner = nullptr;
};

// What SaveDC saves.
struct CDcState {
    CPenData pen;
    CPen* penObj = nullptr;
    CBrushData brush;
    CBrush* brushObj = nullptr;
    LOGFONT font;
    CFont* fontObj = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    CPoint brushOrg;
    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    CSize windowExt{1, 1}, viewportExt{1, 1};
    bool hasClip = false;
    QRegion clip;  // device coordinates
    CPoint pos;    // logical
};

struct CDcImpl {
    CDcHandle handle;
    CDcHandle attribHandle;
    CDcState st;
    std::vector<CDcState> saved;
    CDcDevice* dev = nullptr;
    std::unique_ptr<CDcDevice> ownDevice;   // memory contexts
    std::shared_ptr<QImage> memImage;       // the selected bitmap's pixels (memory contexts)
    std::shared_ptr<QImage> defaultBitmap;  // the 1x1 bitmap of a new memory context
    CBitmap* bitmapObj = nullptr;
    CDcSink* sink = nullptr;
    std::vector<quint32> bandKeep;  // ScrollBands: the pixels outside the bands
    int depth = 0;
    int stylePhase = 0;
    // path under construction (device coordinates)
    bool inPath = false;
    bool pathReady = false;
    QPainterPath path;
    // caches
    bool clipValid = false;
    RasterOps::ClipRects clipRects;
    bool fontValid = false;
    QFont qfont;
    int fontEm = 12;

    // mapping
    bool IsIdentityScale() const {
        return st.windowExt.cx == st.viewportExt.cx && st.windowExt.cy == st.viewportExt.cy;
    }
    double ScaleX() const { return static_cast<double>(st.viewportExt.cx) / st.windowExt.cx; }
    double ScaleY() const { return static_cast<double>(st.viewportExt.cy) / st.windowExt.cy; }
    // Scales of the current font's text along its baseline and across it (device pixels per
    // logical unit): a text runs along x, or along y when its escapement is near a quarter
    // turn. Under unequal scales a text keeps its shape at the smaller of the two.
    bool TextRunsVertically() const;
    double TextScaleAlong() const;
    double TextScaleAcross() const;
    int DevX(int x) const;
    int DevY(int y) const;
    QPoint Dev(int x, int y) const { return QPoint(DevX(x), DevY(y)); }
    int LogX(int x) const;
    int LogY(int y) const;
    // A logical rectangle as a normalised device rectangle (right/bottom exclusive edges
    // kept as the QRect's right+1/bottom+1).
    QRect DevRect(int l, int t, int r, int b) const;

    QRect DeviceBounds() const;
    const RasterOps::ClipRects& Clip();
    QRegion ClipRegion() const;  // clip region cut to the device
    void InvalidateClip() { clipValid = false; }
    const QFont& Font();
    void InvalidateFont() { fontValid = false; }
    // Device width of the current pen; 1 for cosmetic pens.
    int PenWidth() const;
    bool PenIsThin() const { return PenWidth() <= 1; }
    QPen MakePen() const;
    QBrush MakeBrush() const;

    void Emit(DcOp op, std::initializer_list<long> args, const char* text = nullptr, int textLen = 0) {
        if (!sink) return;
        CDcCall call{op, depth, std::vector<long>(args), {}};
        if (text && textLen > 0) call.text.assign(text, static_cast<std::size_t>(textLen));
        sink->OnCall(*handle.owner, call);
    }
    void EmitArgs(DcOp op, std::vector<long> args) {
        if (!sink) return;
        sink->OnCall(*handle.owner, CDcCall{op, depth, std::move(args), {}});
    }
};

// Marks the calls made inside a composite call as inner calls for the sink.
struct CDcNested {
    explicit CDcNested(CDcImpl& m) : m_(m) { ++m_.depth; }
    ~CDcNested() { --m_.depth; }
    CDcImpl& m_;
};

// The dash runs of a thin pen style; null for solid.
const std::vector<int>* ThinPenRuns(const CPenData& pen, std::vector<int>& storage);
