/*
 * Opens a painter for one drawing operation, and the destructor finishes it. With R2_COPYPEN on a
 * raster device it paints straight into the image under the context's clip. With another raster
 * operation it paints into a transparent ARGB layer covering the bounds cut to the clip; the
 * destructor then merges the layer into the image through RasterOps::CombineLayer. On a paint
 * device it saves and later restores the open painter's state. Callers must check IsActive before
 * painting.
 */
#include "platform/gdi/CDcCanvas.h"

CDcCanvas::CDcCanvas(CDcImpl& m, const QRect& bounds, int rop) : m_m(m), m_rop(rop) {
    // No device or R2_NOP leaves the canvas inactive.
    if (!m.dev || rop == R2_NOP) return;
    if (m.dev->IsRaster()) {
        QImage& target = *m.dev->GetImage();
        if (rop == R2_COPYPEN) {
            m_image = &target;
            m_clip = &m.Clip();
            // An empty clip leaves the canvas inactive, since nothing could be drawn.
            if (m_clip->empty()) return;
            m_own.begin(&target);
            m_ownActive = true;
            if (m.st.hasClip) m_own.setClipRegion(m.ClipRegion());
        } else {
            const QRect b = bounds.intersected(m.ClipRegion().boundingRect());
            if (b.isEmpty()) return;
            m_layer = QImage(b.size(), QImage::Format_ARGB32);
            m_layer.fill(0);
            // The offset moves device coordinates into the layer. With the layer at (50,40),
            // device point (55,42) lands at (5,2).
            m_offset = -b.topLeft();
            m_layerClip = {m_layer.rect()};
            m_clip = &m_layerClip;
            m_image = &m_layer;
            m_own.begin(&m_layer);
            m_ownActive = true;
            m_own.translate(m_offset);
        }
        m_painter = &m_own;
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    } else if (QPainter* p = m.dev->GetPainter(); p && p->isActive()) {
        m_painter = p;
        p->save();
        m_saved = true;
        if (m.st.hasClip) p->setClipRegion(m.st.clip);
        else p->setClipping(false);
        p->setRenderHint(QPainter::Antialiasing, false);
    }
}

CDcCanvas::~CDcCanvas() {
    if (m_ownActive) m_own.end();
    if (m_saved) m_painter->restore();
    // The layer is combined only after its painter has ended, at the device position it was cut
    // from.
    if (!m_layer.isNull() && m_m.dev && m_m.dev->IsRaster()) {
        RasterOps::CombineLayer(*m_m.dev->GetImage(), m_m.Clip(), m_layer, -m_offset.x(), -m_offset.y(), m_rop);
    }
}
