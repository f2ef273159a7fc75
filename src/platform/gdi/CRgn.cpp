/*
 * Holds a QRegion behind a pointer and maps the GDI region calls onto it. GDI rectangles exclude
 * their right and bottom edges while QRect includes them, so FromLTRB subtracts one on the way in
 * and GetRgnBox adds one on the way out. The Create calls fail once the region has been created;
 * SetRectRgn and SetRegion overwrite it instead and mark it created.
 */
#include "platform/gdi/CRgn.h"

#include <QRegion>

namespace {
QRect FromLTRB(int l, int t, int r, int b) {
    // Reversed edges are swapped, so (10,10,0,0) gives the same region as (0,0,10,10); equal edges
    // give an empty rectangle, e.g. left 5 and right 5 yield width 4-5+1 = 0.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}
int TypeOf(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    // One rectangle answers SIMPLEREGION; a region stored as more rectangles answers
    // COMPLEXREGION.
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

CRgn::CRgn() : m_region(std::make_unique<QRegion>()) {}
CRgn::~CRgn() = default;

void CRgn::ResetData() { *m_region = QRegion(); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    if (IsCreated()) return FALSE;
    *m_region = QRegion(FromLTRB(left, top, right, bottom));
    MarkCreated();
    return TRUE;
}
BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}
BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    if (IsCreated()) return FALSE;
    *m_region = QRegion(FromLTRB(left, top, right, bottom), QRegion::Ellipse);
    MarkCreated();
    return TRUE;
}
BOOL CRgn::CreateEllipticRgnIndirect(const RECT* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}
void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
    *m_region = QRegion(FromLTRB(left, top, right, bottom));
    if (!IsCreated()) MarkCreated();
}
void CRgn::SetRectRgn(const RECT* rect) {
    if (rect) SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    if (!IsCreated() || !a || !a->IsCreated()) return RGN_ERROR;
    // RGN_COPY uses only a, so b may be null, which CopyRgn relies on.
    if (mode == RGN_COPY) {
        *m_region = *a->m_region;
        return TypeOf(*m_region);
    }
    if (!b || !b->IsCreated()) return RGN_ERROR;
    switch (mode) {
    case RGN_AND: *m_region = a->m_region->intersected(*b->m_region); break;
    case RGN_OR: *m_region = a->m_region->united(*b->m_region); break;
    case RGN_XOR: *m_region = a->m_region->xored(*b->m_region); break;
    case RGN_DIFF: *m_region = a->m_region->subtracted(*b->m_region); break;
    // An unknown mode fails and leaves this region unchanged.
    default: return RGN_ERROR;
    }
    return TypeOf(*m_region);
}

int CRgn::CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }

int CRgn::OffsetRgn(int dx, int dy) {
    if (!IsCreated()) return RGN_ERROR;
    m_region->translate(dx, dy);
    return TypeOf(*m_region);
}

int CRgn::GetRgnBox(RECT* rect) const {
    if (!IsCreated()) return RGN_ERROR;
    const QRect b = m_region->boundingRect();
    // An empty region reports an all-zero box along with NULLREGION.
    if (rect) *rect = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return TypeOf(*m_region);
}

// This and RectInRegion do not check IsCreated; a region not yet created is empty and answers
// FALSE.
BOOL CRgn::PtInRegion(int x, int y) const { return m_region->contains(QPoint(x, y)) ? TRUE : FALSE; }
BOOL CRgn::RectInRegion(const RECT* rect) const {
    return rect && m_region->intersects(FromLTRB(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}
BOOL CRgn::EqualRgn(const CRgn* other) const { return other && *m_region == *other->m_region ? TRUE : FALSE; }

const QRegion& CRgn::Region() const { return *m_region; }
void CRgn::SetRegion(const QRegion& region) {
    *m_region = region;
    if (!IsCreated()) MarkCreated();
}
