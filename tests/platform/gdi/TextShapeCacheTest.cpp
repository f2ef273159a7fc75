// Remembered text shapes must give exactly what the uncached calls give: the font metrics'
// advance, and the pixels of QPainter::drawText, for the first and every later draw, over
// faces, sizes, weights, scripts, offsets and texts that must not be cached at all.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "GdiTestUtil.h"
#include "platform/gdi/TextShapeCache.h"

namespace {

QImage Drawn(const QFont& font, const QPointF& at, const QString& text, bool cached) {
    QImage img(160, 36, QImage::Format_RGB32);
    img.fill(QColor(16, 32, 48));
    QPainter p(&img);
    p.setFont(font);
    p.setPen(QColor(250, 200, 10));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (cached) TextShapeCache::Draw(p, at, text);
    else p.drawText(at, text);
    return img;
}

}  // namespace

TEST(TextShapeCache, SameAdvanceAndPixelsAsTheUncachedCalls) {
    EnsureGuiApp();
    const QString texts[] = {
        QStringLiteral("4.47393ks"), QStringLiteral("-1.2345ms"), QStringLiteral("12:34:56.789"),
        QStringLiteral("AVWa fi ffl T\u00f8x"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e 5V"),
        // Not cached: right-to-left, a tab, a line break.
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d abc"), QStringLiteral("a\tb"),
        QStringLiteral("a\nb")};
    for (const char* face : {"Times New Roman", "Arial", "Courier New"})
        for (int px : {9, 13, 20})
            for (int style : {0, 1, 2}) {  // plain, bold, underlined and struck out
                QFont f(QString::fromLatin1(face));
                f.setPixelSize(px);
                f.setBold(style == 1);
                f.setUnderline(style == 2);
                f.setStrikeOut(style == 2);
                for (const QString& t : texts) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(px) + " style " +
                                 std::to_string(style) + " " + t.toStdString());
                    const int advance = QFontMetrics(f).horizontalAdvance(t);
                    const QPointF at(3.0 + px % 3, 4.0 + QFontMetrics(f).ascent());
                    const QImage want = Drawn(f, at, t, false);
                    for (int pass = 0; pass < 2; ++pass) {  // shaped, then from the cache
                        EXPECT_EQ(TextShapeCache::Advance(f, t), advance);
                        EXPECT_TRUE(Drawn(f, at, t, true) == want) << "pass " << pass;
                    }
                }
            }
}
