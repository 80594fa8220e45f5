#include <platform/gdi/gdi.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class Gdi : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gdi-test";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
    Gdi() { image.fill(Qt::white); }
    int Inked() const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    }
    QRect InkBox() const {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QImage image{20, 20, QImage::Format_RGB32};
};

TEST(PointFont, PixelSizeFollowsTheDeviceResolution) {
    EXPECT_EQ(platform::PointFontPixelSize(100, 96), 13); // 10 pt at 96 dpi: 13.33
    EXPECT_EQ(platform::PointFontPixelSize(120, 72), 12);
    EXPECT_EQ(platform::PointFontPixelSize(1, 72), 1);
    EXPECT_EQ(platform::PointFontPixelSize(0, 96), 1);
}

TEST_F(Gdi, RectangleLeavesOutRightAndBottom) {
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        platform::GdiRectangle(painter, {2, 3, 6, 8});
    }
    EXPECT_EQ(InkBox(), QRect(QPoint(2, 3), QPoint(5, 7)));
    EXPECT_EQ(Inked(), 4 * 5);
}

TEST_F(Gdi, EllipseStaysInsideItsBox) {
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        platform::GdiEllipse(painter, {2, 2, 12, 12});
    }
    EXPECT_EQ(InkBox(), QRect(QPoint(2, 2), QPoint(11, 11)));
}

TEST_F(Gdi, LineLeavesOutItsLastPoint) {
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        platform::GdiLine(painter, {1, 1}, {6, 1});
        platform::GdiLine(painter, {1, 5}, {1, 5});
    }
    EXPECT_EQ(InkBox(), QRect(QPoint(1, 1), QPoint(5, 1)));
    EXPECT_EQ(Inked(), 5);
}

} // namespace
