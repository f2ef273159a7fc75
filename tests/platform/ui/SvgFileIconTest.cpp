// The tool bars' SVG icons, read at first use: every picture, size, mode and painted rectangle
// comes out as the one QIcon makes of the same file, and a file that is no picture is as null.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QIcon>
#include <QImage>
#include <QPainter>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/ui/SvgFileIcon.h"

namespace {

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF336699u);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    return image;
}

QImage Pixels(const QPixmap& pm) {
    return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(SvgFileIcon, EveryShippedPictureLooksAsQIconDrawsIt) {
    EnsureApplication();
    const std::filesystem::path dir = std::filesystem::path(TestSourceDir()) / "resources/icons";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg")
            continue;
        ++files;
        const QString path = QString::fromStdString(entry.path().string());
        const QIcon lazy = SvgFileIcon(path), eager(path);
        ASSERT_FALSE(lazy.isNull()) << entry.path();
        for (const QIcon::Mode mode :
             {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (const QSize size : {QSize(16, 16), QSize(20, 20), QSize(32, 32), QSize(48, 24)}) {
                SCOPED_TRACE(entry.path().filename().string() + " mode " + std::to_string(mode) +
                             " " + std::to_string(size.width()) + "x" +
                             std::to_string(size.height()));
                const QPixmap want = eager.pixmap(size, mode), got = lazy.pixmap(size, mode);
                ASSERT_FALSE(got.isNull());
                // The pixels, not the pixmap's storage: a picture without a transparent
                // pixel may be kept without alpha by one engine and with it by the other.
                EXPECT_EQ(Pixels(got), Pixels(want));
                EXPECT_EQ(lazy.actualSize(size, mode), eager.actualSize(size, mode));
            }
            EXPECT_EQ(Painted(lazy, QRect(3, 5, 16, 16), mode),
                      Painted(eager, QRect(3, 5, 16, 16), mode));
        }
    }
    EXPECT_GT(files, 20);
}

TEST(SvgFileIcon, AFileThatIsNoPictureGivesANullIconAndNoPixmap) {
    EnsureApplication();
    const std::string bad = std::string(TestOutputDir()) + "/not-a-picture.svg";
    std::ofstream(bad) << "<svg xmlns=\"http://www.w3.org/2000/svg\" <<<";
    for (const std::string& path : {bad, std::string("/nonexistent/none.svg")}) {
        const QIcon lazy = SvgFileIcon(QString::fromStdString(path));
        EXPECT_TRUE(lazy.isNull()) << path;
        EXPECT_TRUE(lazy.pixmap(16, 16).isNull()) << path;
        EXPECT_EQ(lazy.actualSize(QSize(16, 16)), QSize()) << path;
    }
}

} // namespace
