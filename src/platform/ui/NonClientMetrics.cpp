/*
 * Bridges Qt's application palette, title font and screens to the classic system-metric calls.
 * FillFromPalette copies a fixed set of palette roles into the system colour table through
 * SetSysColor. SyncSysColorsFromPalette fills it once and, when asked to follow, installs a single
 * PaletteWatcher on the application that refills it on each ApplicationPaletteChange.
 * GetCaptionLogFont and GetScreenSizes read Qt's state on each call and keep nothing, and every
 * entry point returns early when there is no application object.
 */
#include "platform/ui/NonClientMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QScreen>
#include <cstring>

#include "platform/gdi/SysColor.h"

namespace {

// Alpha is dropped; only the three colour channels go into the COLORREF.
COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

void FillFromPalette() {
    const QPalette pal = QApplication::palette();
    struct Entry {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // Indexes of the classic table that a palette role stands for.
    const Entry entries[] = {
        {2, QPalette::Active, QPalette::Highlight},          // active caption
        {3, QPalette::Inactive, QPalette::Mid},              // inactive caption
        {4, QPalette::Active, QPalette::Window},             // menu
        {5, QPalette::Active, QPalette::Base},               // window
        {7, QPalette::Active, QPalette::WindowText},         // menu text
        {8, QPalette::Active, QPalette::Text},               // window text
        {9, QPalette::Active, QPalette::HighlightedText},    // caption text
        {13, QPalette::Active, QPalette::Highlight},         // highlight
        {14, QPalette::Active, QPalette::HighlightedText},   // highlight text
        {15, QPalette::Active, QPalette::Button},            // button face
        {16, QPalette::Active, QPalette::Dark},              // button shadow
        {17, QPalette::Disabled, QPalette::Text},            // grey text
        {18, QPalette::Active, QPalette::ButtonText},        // button text
        {19, QPalette::Inactive, QPalette::Light},           // inactive caption text
        {20, QPalette::Active, QPalette::Light},             // button highlight
        {21, QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
        {22, QPalette::Active, QPalette::Midlight},          // 3-D light
        {23, QPalette::Active, QPalette::ToolTipText},       // info text
        {24, QPalette::Active, QPalette::ToolTipBase},       // info background
    };
    // Indexes not listed in the table are not touched here.
    for (const Entry& e : entries) SetSysColor(e.index, ToColorRef(pal.color(e.group, e.role)));
}

// Refills the table when the application palette changes.
class PaletteWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event go on to other filters and the application unchanged.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) FillFromPalette();
        return false;
    }
};

} // namespace

bool GetCaptionLogFont(LOGFONT& font) {
    if (!qApp) return false;
    const QFont f = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    const QFontInfo info(f);
    font = LOGFONT{};
    // A negative height means a character height in pixels: a 15-pixel title font becomes -15, and
    // 12 is used when the font info gives no positive size.
    font.lfHeight = -(info.pixelSize() > 0 ? info.pixelSize() : 12);
    // Only bold or not is kept: any bold weight maps to 700, anything else to 400.
    font.lfWeight = f.bold() ? 700 : 400;
    font.lfItalic = f.italic() ? 1 : 0;
    const QByteArray face = info.family().toUtf8();
    // The struct was zeroed above and at most LF_FACESIZE - 1 bytes are copied, so the last byte
    // stays the terminator even when a long family name is cut.
    std::strncpy(font.lfFaceName, face.constData(), LF_FACESIZE - 1);
    return true;
}

void SyncSysColorsFromPalette(bool follow) {
    if (!qApp) return;
    FillFromPalette();
    // Static, so repeated calls install at most one watcher; parented to qApp so the application
    // deletes it. A later call with follow false leaves an installed watcher in place.
    static PaletteWatcher* watcher = nullptr;
    if (follow && !watcher) {
        watcher = new PaletteWatcher;
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
    }
}

void GetScreenSizes(CSize& primary, CSize& virtualScreen) {
    primary = virtualScreen = CSize(0, 0);
    QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return;
    primary = CSize(screen->geometry().width(), screen->geometry().height());
    // virtualGeometry is the bounding rectangle of the screens that share the primary's virtual
    // desktop.
    const QRect v = screen->virtualGeometry();
    virtualScreen = CSize(v.width(), v.height());
}
