/*
 * Keeps pointer shapes as CursorShape objects handed out as HCURSOR pointers, built from svg
 * resources or Qt's standard shapes and cached for the program's life. DeliverSetCursor aims the
 * shared target at a widget, clears the flag that SetCursor raises, and sends WM_SETCURSOR. A
 * handler's SetCursor then applies its shape to that widget. When the handler declines or sets
 * nothing, the widget's cursor is unset and the current shape is cleared.
 */
#include "platform/ui/MouseCursor.h"

#include <QCursor>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QWidget>

#include <map>
#include <memory>

#include "platform/ui/CRectTracker.h"
#include "platform/ui/CWnd.h"

// Either a resource shape (resourceId set, standard left at -1) or a standard kind (standard set,
// resourceId 0).
struct CursorShape {
    UINT resourceId = 0;
    int standard = -1;
    QCursor cursor;
};

namespace {

constexpr int kPointerSize = 32;

QPointer<QWidget> g_target;     // the window whose WM_SETCURSOR runs, or ran last
bool g_shapeSet = false;        // its handler set a shape
HCURSOR g_current = nullptr;
DWORD g_messagePos = 0;

std::map<UINT, std::unique_ptr<CursorShape>>& Resources() {
    static std::map<UINT, std::unique_ptr<CursorShape>> cache;
    return cache;
}

QCursor MakeResourceCursor(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QCursor();
    const QByteArray svgText = file.readAll();
    QSvgRenderer svg(svgText);
    if (!svg.isValid()) return QCursor();
    // The svg's own size is the pointer's design grid; the hot spot is given in it.
    const QSize design = svg.defaultSize().isValid() ? svg.defaultSize() : QSize(kPointerSize, kPointerSize);
    QPixmap pixmap(kPointerSize, kPointerSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        // Render with no target rectangle stretches the svg over the whole 32x32 pixmap, whatever
        // its design size.
        svg.render(&p);
    }
    int hx = 0, hy = 0;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("data-hotspot=\"(\\d+) (\\d+)\"")).match(QString::fromUtf8(svgText));
    if (m.hasMatch()) {
        // The hot spot is scaled from the design grid to the pointer: a 24x24 svg with
        // data-hotspot="12 6" gives 12*32/24 = 16 and 6*32/24 = 8.
        hx = m.captured(1).toInt() * kPointerSize / std::max(1, design.width());
        hy = m.captured(2).toInt() * kPointerSize / std::max(1, design.height());
    }
    return QCursor(pixmap, hx, hy);
}

}  // namespace

HCURSOR LoadCursorResource(UINT resourceId) {
    auto& cache = Resources();
    if (auto it = cache.find(resourceId); it != cache.end()) return it->second.get();
    const QString path = QStringLiteral(":/cursors/%1.svg").arg(resourceId);
    std::unique_ptr<CursorShape> shape;
    if (QFile::exists(path)) {
        shape = std::make_unique<CursorShape>();
        shape->resourceId = resourceId;
        shape->cursor = MakeResourceCursor(path);
    }
    HCURSOR result = shape.get();
    // A missing file is cached as a null entry, so later calls for that id answer null without
    // asking the file system again.
    cache.emplace(resourceId, std::move(shape));
    return result;
}

HCURSOR LoadStandardCursor(int which) {
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::CrossCursor,   Qt::SizeAllCursor, Qt::SizeVerCursor,
                                             Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                             Qt::BlankCursor};
    constexpr int count = static_cast<int>(sizeof shapes / sizeof shapes[0]);
    // Slots are filled lazily; standard < 0 marks an unfilled one, so each QCursor is built on
    // first request and the same address is returned afterwards.
    static CursorShape standard[count];
    if (which < 0 || which >= count) return nullptr;
    CursorShape& s = standard[which];
    if (s.standard < 0) {
        s.standard = which;
        s.cursor = QCursor(shapes[which]);
    }
    return &s;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_current;
    g_current = cursor;
    // Raised even for a null cursor, so DeliverSetCursor counts a handler that sets null as having
    // chosen a shape.
    g_shapeSet = true;
    // g_target is a QPointer, so a widget deleted since delivery is skipped and only g_current
    // changes.
    if (g_target) {
        if (cursor) g_target->setCursor(cursor->cursor);
        else g_target->unsetCursor();
    }
    return previous;
}

HCURSOR GetCursor() { return g_current; }

UINT CursorResourceId(HCURSOR cursor) { return cursor ? cursor->resourceId : 0; }

int CursorStandardKind(HCURSOR cursor) { return cursor ? cursor->standard : -1; }

DWORD GetMessagePos() { return g_messagePos; }

bool SetTrackerCursor(const CRectTracker& tracker, POINT client) {
    // Opposite corners or sides share one arrow; any other hit leaves the cursor alone and returns
    // false.
    switch (tracker.HitTest(client)) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight: SetCursor(LoadStandardCursor(kCursorSizeNWSE)); return true;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft: SetCursor(LoadStandardCursor(kCursorSizeNESW)); return true;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom: SetCursor(LoadStandardCursor(kCursorSizeNS)); return true;
    case CRectTracker::hitLeft:
    case CRectTracker::hitRight: SetCursor(LoadStandardCursor(kCursorSizeWE)); return true;
    case CRectTracker::hitMiddle: SetCursor(LoadStandardCursor(kCursorSizeAll)); return true;
    default: return false;
    }
}

void DeliverSetCursor(CWnd* wnd, QWidget* widget, POINT screen, UINT mouseMessage) {
    // Packed before the null checks, so GetMessagePos has the point even when no window gets the
    // message; x = -1, y = 5 packs to 0x0005FFFF.
    g_messagePos = static_cast<DWORD>((screen.x & 0xFFFF) | ((screen.y & 0xFFFF) << 16));
    if (!wnd || !widget) return;
    g_target = widget;
    // Cleared before sending, so only a SetCursor made during this WM_SETCURSOR counts.
    g_shapeSet = false;
    const LRESULT handled = wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                                             static_cast<LPARAM>((HTCLIENT & 0xFFFF) | ((mouseMessage & 0xFFFF) << 16)));
    // The class cursor: the arrow.
    if ((!handled || !g_shapeSet) && widget) {
        widget->unsetCursor();
        g_current = nullptr;
    }
}
