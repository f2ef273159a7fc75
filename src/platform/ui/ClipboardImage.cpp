/*
 * Puts images and SVG on the Qt clipboard and reads back its formats, image and raw data. Each
 * call reaches the clipboard through Clipboard(), which is null without an application object;
 * then setters return false and getters return empty results.
 */
#include "platform/ui/ClipboardImage.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace {
QClipboard* Clipboard() { return qApp ? QGuiApplication::clipboard() : nullptr; }
} // namespace

bool SetClipboardImage(const QImage& image) {
    QClipboard* cb = Clipboard();
    if (!cb || image.isNull()) return false;
    // The clipboard takes ownership of the mime data.
    auto* data = new QMimeData;
    data->setImageData(image);
    cb->setMimeData(data);
    return true;
}

bool SetClipboardSvg(const QByteArray& svg, const QImage& rendering) {
    QClipboard* cb = Clipboard();
    if (!cb || svg.isEmpty()) return false;
    auto* data = new QMimeData;
    data->setData("image/svg+xml", svg);
    // The raster copy goes along when one is given, so a reader that does not take SVG can still
    // paste an image.
    if (!rendering.isNull()) data->setImageData(rendering);
    cb->setMimeData(data);
    return true;
}

std::vector<CString> GetClipboardFormats() {
    std::vector<CString> out;
    QClipboard* cb = Clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data) return out;
    for (const QString& f : data->formats()) out.emplace_back(f.toUtf8().constData());
    return out;
}

QImage GetClipboardImage() {
    QClipboard* cb = Clipboard();
    return cb ? cb->image() : QImage();
}

QByteArray GetClipboardData(const char* mimeType) {
    QClipboard* cb = Clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    return data ? data->data(mimeType) : QByteArray();
}
