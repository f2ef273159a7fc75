/*
 * Holds a flag that gates window translucency, turns percentages into opacity, reads the sizes and
 * pixel density of the screens the Qt GUI application reports, and caches small icons from
 * embedded resources by id. FreeDynamicUser32 clears the flag, so SetLayeredAlpha does nothing
 * until InitLayeredWindowApi sets it again. Without an application instance, the screen queries
 * give 0 sizes and a density of 1.
 */
#include "common/controls/WindowFunctions.h"

#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <map>
#include <memory>

#include "platform/gdi/CIcon.h"

#include "platform/ui/CView.h"
#include "platform/ui/CWnd.h"

namespace {
bool g_layeredAvailable = true;
} // namespace

bool InitLayeredWindowApi() {
    g_layeredAvailable = true;
    return true;
}

void FreeDynamicUser32() {
    g_layeredAvailable = false;
}

bool IsLayeredWindowSupported() {
    return g_layeredAvailable;
}

BYTE LayeredAlphaFromPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    // Integer division truncates, so 50 percent gives 12750 / 100 = 127.
    return static_cast<BYTE>(percent * 255 / 100);
}

void SetLayeredAlpha(CWnd* window, bool on, int percent) {
    if (!g_layeredAvailable || !window || !window->IsWindow())
        return;
    if (on) {
        window->ModifyStyleEx(0, WS_EX_LAYERED);
        window->SetWindowOpacity(LayeredAlphaFromPercent(percent));
    } else {
        // The style is dropped and opacity restored to 255, then the frame and all children are
        // repainted so no translucent pixels remain.
        window->ModifyStyleEx(WS_EX_LAYERED, 0);
        window->SetWindowOpacity(255);
        window->RedrawWindow(nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void GetMonitorRects(int* width, int* height) {
    int w = 0, h = 0;
    if (QGuiApplication::instance()) {
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            w = primary->geometry().width();
            h = primary->geometry().height();
        }
        // When screens can be listed, the primary's size is discarded and each axis takes its own
        // maximum: 1920x1080 and 1280x1440 give 1920x1440.
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (!screens.isEmpty()) {
            w = h = 0;
            for (QScreen* s : screens) {
                w = std::max(w, s->geometry().width());
                h = std::max(h, s->geometry().height());
            }
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int GetDesktopDeviceCaps() {
    if (!QGuiApplication::instance())
        return 1;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 1;
    // Rounded to nearest, so 95.6 logical dpi gives 96; zero or less falls back to 1.
    int dpi = static_cast<int>(primary->logicalDotsPerInchY() + 0.5);
    return dpi > 0 ? dpi : 1;
}

const CIcon* LoadSmallIcon(UINT resourceId) {
    // A failed lookup is cached too, as a null icon, so a missing resource is searched for only
    // once.
    static std::map<UINT, std::unique_ptr<CIcon>> cache;
    auto it = cache.find(resourceId);
    if (it != cache.end())
        return it->second.get();
    QImage image;
    // PNG is tried before SVG; the first picture that loads wins.
    for (const char* ext : {"png", "svg"}) {
        image = QImage(QStringLiteral(":/icons/%1.%2").arg(resourceId).arg(QLatin1String(ext)));
        if (!image.isNull())
            break;
    }
    std::unique_ptr<CIcon> icon;
    if (!image.isNull())
        icon = std::make_unique<CIcon>(
            image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const CIcon* result = icon.get();
    cache.emplace(resourceId, std::move(icon));
    return result;
}

CFrameWnd* FindParentFrame(const CWnd* wnd) { return GetParentFrameOf(wnd); }
