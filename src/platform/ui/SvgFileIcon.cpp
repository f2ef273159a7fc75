/*
 * Provides a QIcon drawn from one SVG file at whatever size is asked. The engine loads the file on
 * first use and renders it keeping its aspect ratio. It lets the application style give the result
 * the look of each icon mode and caches every result by width, height and mode, so repeated
 * requests at one size render only once.
 */
#include "platform/ui/SvgFileIcon.h"

#include <map>
#include <memory>
#include <tuple>

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

class SvgFileIconEngine final : public QIconEngine {
public:
    explicit SvgFileIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize size = rect.size();
        // The pixmap is requested in device pixels so it stays sharp on a high-density screen;
        // drawPixmap then fits it into rect.
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap pm = pixmap(size, mode, state);
        // The size can be smaller than asked on one side, since rendering keeps the aspect ratio.
        return pm.isNull() ? QSize() : pm.size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        // The state is not in the key, because it does not change what is drawn.
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        if (auto it = m_pixmaps.find(key); it != m_pixmaps.end())
            return it->second;
        QPixmap pm = Render(size, mode);
        // An empty pixmap from a failed render is cached too, so that size is not rendered again.
        m_pixmaps.emplace(key, pm);
        return pm;
    }

    bool isNull() override { return !Renderer().isValid(); }
    QString key() const override { return QStringLiteral("svg"); }
    // A clone gets only the path and starts with no renderer and an empty cache.
    QIconEngine* clone() const override { return new SvgFileIconEngine(m_path); }

private:
    QSvgRenderer& Renderer() {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_path);
        return *m_renderer;
    }

    QPixmap Render(const QSize& size, QIcon::Mode mode) {
        QSvgRenderer& svg = Renderer();
        if (!svg.isValid())
            return QPixmap();
        QSize actual = svg.defaultSize();
        if (!actual.isNull())
            actual.scale(size, Qt::KeepAspectRatio);
        if (actual.isEmpty())
            return QPixmap();
        // Drawn into an image, not a pixmap: text in an image is drawn without subpixel
        // smoothing, as QIcon's own engine draws it.
        QImage image(actual, QImage::Format_ARGB32_Premultiplied);
        // The image starts fully transparent, so areas the drawing leaves untouched stay
        // see-through.
        image.fill(0);
        {
            QPainter p(&image);
            svg.render(&p);
        }
        QPixmap pm = QPixmap::fromImage(std::move(image));
        // The mode's look (greyed when disabled, tinted when selected) as the style makes it.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        return pm;
    }

    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
    std::map<std::tuple<int, int, int>, QPixmap> m_pixmaps;
};

} // namespace

QIcon SvgFileIcon(const QString& path) {
    return QIcon(new SvgFileIconEngine(path));
}
