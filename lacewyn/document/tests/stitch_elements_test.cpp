#include <lacewyn/document/model/stitch_elements.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

TEST(CBSObArray, AddUniqueReplacesAReversedDuplicate) {
    CBSObArray stitches;
    stitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, nullptr));
    stitches.AddUnique(std::make_unique<CBackStitch>(7, 4, 3, 4, 1, 1, nullptr));
    EXPECT_EQ(stitches.AddUnique(std::make_unique<CBackStitch>(3, 4, 7, 4, 5, 2, nullptr)), 1);
    ASSERT_EQ(stitches.GetSize(), 2);
    const CBackStitch &kept = stitches.At(1);
    EXPECT_EQ(std::tie(kept.x1, kept.y1, kept.x2, kept.y2), std::make_tuple(7, 4, 3, 4));
    EXPECT_EQ(kept.floss, 5);
    EXPECT_EQ(kept.thickness, 2);
    EXPECT_EQ(stitches.AddUnique(std::make_unique<CBackStitch>(3, 4, 7, 5, 5, 2, nullptr)), 2);
}

TEST(CFKObArray, AddKnotTakesOnlyTheFloss) {
    CFKObArray knots;
    knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 1, 7, nullptr));
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 4, 1, nullptr)), 0);
    ASSERT_EQ(knots.GetSize(), 1);
    EXPECT_EQ(knots.At(0).floss, 4);
    EXPECT_EQ(knots.At(0).value, 7);
    EXPECT_THROW(knots.At(1), InvalidArgument);
}

TEST(CFlossColor, EqualityIgnoresSymbolButNotCase) {
    CFlossColor a{"DMC", "/x/DMC.dat", "Red", 321, 4, 200, 10, 20};
    CFlossColor b = a;
    b.symbol = 9;
    EXPECT_EQ(a, b);
    b.name = "red";
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetKey(), "DMC_Red_321");
}

TEST(ElementColor, BlackForNoFlossAndErrorOutside) {
    const FlossArray flosses = {CFlossColor{{}, {}, {}, 1, 0, 10, 20, 30}};
    EXPECT_EQ(ElementColor(&flosses, -1), RGB(0, 0, 0));
    EXPECT_EQ(ElementColor(&flosses, 0), RGB(10, 20, 30));
    EXPECT_THROW(ElementColor(&flosses, 1), InvalidArgument);
    EXPECT_THROW(ElementColor(&flosses, -2), InvalidArgument);
}

class DrawingTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
    QImage image{40, 40, QImage::Format_RGB32};
    TestAppContext app;
    ScopedApp scoped{app};
    FlossArray flosses = {CFlossColor{{}, {}, {}, 1, 0, 255, 0, 0}};
};

int RowRun(const QImage &image, int x, QRgb colour) {
    int run = 0;
    for (int y = 0; y < image.height(); ++y)
        run += image.pixel(x, y) == colour;
    return run;
}

TEST_F(DrawingTest, BackStitchPenIsTwiceTheThickness) {
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CBackStitch(0, 2, 4, 2, 0, 3, &flosses).Draw(painter, 8, 8, 0, 0, 0, 0);
    }
    EXPECT_EQ(RowRun(image, 16, qRgb(255, 0, 0)), 6);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CBackStitch(0, 2, 4, 2, -1, 1, &flosses).Draw(painter, 8, 8, 0, 0, 0, 0);
    }
    EXPECT_EQ(RowRun(image, 16, qRgb(0, 0, 0)), 2);
}

TEST_F(DrawingTest, KnotStylesFollowTheDisplayMode) {
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CFrenchKnot(4, 4, 0, 1, &flosses).Draw(painter, 12, 12, 0, 0, 3, nullptr, 0, 0);
    }
    EXPECT_EQ(image.pixel(24, 24), qRgb(255, 0, 0)); // a filled disc in mode 3
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CFrenchKnot(4, 4, 0, 1, &flosses).Draw(painter, 12, 12, 0, 0, 1, nullptr, 0, 0);
    }
    EXPECT_EQ(image.pixel(24, 24), qRgb(255, 255, 255)); // a hollow ring in mode 1
    EXPECT_EQ(image.pixel(24 - 4, 24), qRgb(0, 0, 0));
}

TEST_F(DrawingTest, StitchPatternKnotIsThreeSmallCircles) {
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // cellWidth 2: r = 1, d = 1; centre (10, 10).
        CFrenchKnot(10, 10, 0, 1, &flosses).Draw(painter, 2, 2, 0, 0, 2, nullptr, 0, 0);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    // Circles in the squares (9, 10)-(11, 12), (8, 8)-(10, 10) and (10, 8)-(12, 10), right and
    // bottom edges left out.
    EXPECT_EQ(ink, QRect(QPoint(8, 8), QPoint(11, 11)));
}

TEST(CFrenchKnot, RepaintRectangleCoversTheKnotAndItsMargin) {
    const CFrenchKnot knot(4, 6, 0, 1, nullptr);
    // Centre (16, 24), r = 2, grown by 2r + 2 on every side.
    const QRect rect = knot.GetRect(8, 8, 0, 0, 0, 0);
    EXPECT_EQ(rect, QRect(QPoint(16 - 8, 24 - 8), QPoint(16 + 8 - 1, 24 + 8 - 1)));
}

} // namespace
} // namespace lacewyn
