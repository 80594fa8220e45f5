/*
 * Tests back stitches and French knots in two ways: as arrays that merge duplicates, and as shapes
 * painted into a small image. AddUnique and AddKnot are checked for the index they return and for
 * what they overwrite in the element already held, also after elements were moved, appended or
 * removed directly. The drawing tests share a fixture with a white-filled image, an application
 * context and one red floss, and judge the result by counting or comparing pixels. Element
 * coordinates are in half cells, so coordinate 4 with 12-pixel cells lies at pixel 24.
 */
#include <lacewyn/document/model/stitch_elements.h>
#include <platform/testing/test_application.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace lacewyn {
namespace {

TEST(CBSObArray, AddUniqueReplacesAReversedDuplicate) {
    CBSObArray stitches;
    stitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, nullptr));
    stitches.AddUnique(std::make_unique<CBackStitch>(7, 4, 3, 4, 1, 1, nullptr));
    // The same line from its other end: index 1 comes back, and floss and thickness are taken over
    // while the stored end points keep their direction.
    EXPECT_EQ(stitches.AddUnique(std::make_unique<CBackStitch>(3, 4, 7, 4, 5, 2, nullptr)), 1);
    ASSERT_EQ(stitches.GetSize(), 2);
    const CBackStitch &kept = stitches.At(1);
    EXPECT_EQ(std::tie(kept.x1, kept.y1, kept.x2, kept.y2), std::make_tuple(7, 4, 3, 4));
    EXPECT_EQ(kept.floss, 5);
    EXPECT_EQ(kept.thickness, 2);
    // One coordinate differs, so this is a new stitch and goes to index 2.
    EXPECT_EQ(stitches.AddUnique(std::make_unique<CBackStitch>(3, 4, 7, 5, 5, 2, nullptr)), 2);
}

// A long run of adds, appends, removals and moved stitches answers as a scan of the array from its
// start would: the first stitch with the same end points either way round takes the floss and
// thickness, anything else goes to the end.
TEST(CBSObArray, AddUniqueAnswersAsAScanFromTheStart) {
    struct Ends {
        int x1, y1, x2, y2, floss, thickness;
    };
    std::vector<Ends> model;
    // The reference answer: a plain linear search that also updates the model. It must run exactly
    // once for each AddUnique, or model and array drift apart.
    auto scan = [&](const Ends &e) {
        for (size_t i = 0; i < model.size(); ++i) {
            Ends &m = model[i];
            if ((m.x1 == e.x1 && m.y1 == e.y1 && m.x2 == e.x2 && m.y2 == e.y2) ||
                (m.x1 == e.x2 && m.y1 == e.y2 && m.x2 == e.x1 && m.y2 == e.y1)) {
                m.floss = e.floss;
                m.thickness = e.thickness;
                return static_cast<int>(i);
            }
        }
        model.push_back(e);
        return static_cast<int>(model.size()) - 1;
    };
    auto same = [&](const CBSObArray &stitches) {
        if (stitches.GetSize() != static_cast<int>(model.size()))
            return false;
        for (int i = 0; i < stitches.GetSize(); ++i) {
            const CBackStitch &s = stitches.At(i);
            const Ends &m = model[static_cast<size_t>(i)];
            if (std::tie(s.x1, s.y1, s.x2, s.y2, s.floss, s.thickness) !=
                std::tie(m.x1, m.y1, m.x2, m.y2, m.floss, m.thickness))
                return false;
        }
        return true;
    };

    CBSObArray stitches;
    std::minstd_rand random(7);
    // Four values per coordinate leave only 256 possible pairs of end points, so equal and
    // reversed stitches turn up often among at most about 60 elements.
    auto coordinate = [&] { return static_cast<int>(random() % 4); };
    for (int step = 0; step < 4000; ++step) {
        // Braces evaluate their values from left to right, so the fixed seed gives the same steps
        // with any compiler.
        const Ends e{coordinate(),
                     coordinate(),
                     coordinate(),
                     coordinate(),
                     static_cast<int>(random() % 50),
                     static_cast<int>(random() % 3) + 1};
        switch (random() % 10) {
        case 0: // a duplicate the array holds as it was given
            // Append does not look for duplicates, so the array can now hold several equal
            // stitches, and AddUnique must answer with the lowest index.
            stitches.Append(
                std::make_unique<CBackStitch>(e.x1, e.y1, e.x2, e.y2, e.floss, e.thickness, nullptr));
            model.push_back(e);
            break;
        case 1: // a stitch moved in place
            if (!model.empty()) {
                const int i = static_cast<int>(random() % model.size());
                // Changes an end point through the reference, without a call that tells the array.
                // A later AddUnique must match the new position and no longer the old one.
                stitches.At(i).x1 = e.x1;
                model[static_cast<size_t>(i)].x1 = e.x1;
            }
            break;
        case 2:
            if (!model.empty()) {
                const int i = static_cast<int>(random() % model.size());
                // Later elements move down by one, so indices remembered from before the removal
                // would be wrong.
                stitches.RemoveAt(i);
                model.erase(model.begin() + i);
            }
            break;
        case 3: { // a copy answers for itself
            CBSObArray copy = stitches;
            // Moving the copy back means the following steps run on the copied array, which must
            // find its own elements and not those of the array it was copied from.
            stitches = std::move(copy);
            break;
        }
        default: {
            // The expected index is taken before the real call, from a model in the same state as
            // the array.
            const int expected = scan(e);
            ASSERT_EQ(stitches.AddUnique(std::make_unique<CBackStitch>(e.x1, e.y1, e.x2, e.y2, e.floss,
                                                                       e.thickness, nullptr)),
                      expected)
                << "step " << step;
        }
        }
        ASSERT_TRUE(same(stitches)) << "step " << step;
        // Keeps the scans short and also checks that the emptied array starts afresh: a stitch
        // added before the clearing must not be found after it.
        if (model.size() > 60) {
            stitches.RemoveAll();
            model.clear();
        }
    }
}

TEST(CFKObArray, AddKnotTakesOnlyTheFloss) {
    CFKObArray knots;
    knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 1, 7, nullptr));
    // Same position, so index 0 is returned; floss 1 becomes 4, but the value 7 is kept and the 1
    // of the new knot is dropped.
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 4, 1, nullptr)), 0);
    ASSERT_EQ(knots.GetSize(), 1);
    EXPECT_EQ(knots.At(0).floss, 4);
    EXPECT_EQ(knots.At(0).value, 7);
    EXPECT_THROW(knots.At(1), InvalidArgument);
}

TEST(CFKObArray, AddKnotFindsTheFirstKnotWhereItIsNow) {
    CFKObArray knots;
    knots.Append(std::make_unique<CFrenchKnot>(1, 1, 1, 1, nullptr));
    knots.Append(std::make_unique<CFrenchKnot>(2, 2, 2, 1, nullptr));
    knots.Append(std::make_unique<CFrenchKnot>(2, 2, 3, 1, nullptr));
    // Two knots share (2, 2) because Append allows it; only the first of them, at index 1, changes
    // floss.
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(2, 2, 9, 1, nullptr)), 1);
    EXPECT_EQ(knots.At(1).floss, 9);
    EXPECT_EQ(knots.At(2).floss, 3);
    // After this move a knot at (5, 1) matches index 0, while (1, 1) matches nothing and is
    // appended as index 3. Removing index 0 then shifts that knot to index 2.
    knots.At(0).x = 5;
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(5, 1, 4, 1, nullptr)), 0);
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 4, 1, nullptr)), 3);
    knots.RemoveAt(0);
    EXPECT_EQ(knots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 6, 1, nullptr)), 2);
    EXPECT_EQ(knots.GetSize(), 3);
}

TEST(CFlossColor, EqualityIgnoresSymbolButNotCase) {
    CFlossColor a{"DMC", "/x/DMC.dat", "Red", 321, 4, 200, 10, 20};
    CFlossColor b = a;
    b.symbol = 9;
    EXPECT_EQ(a, b);
    b.name = "red";
    EXPECT_FALSE(a == b);
    // The key joins the first string, the name and the number with underscores; the path and the
    // symbol take no part.
    EXPECT_EQ(a.GetKey(), "DMC_Red_321");
}

TEST(ElementColor, BlackForNoFlossAndErrorOutside) {
    const FlossArray flosses = {CFlossColor{{}, {}, {}, 1, 0, 10, 20, 30}};
    // -1 is the one negative index allowed, standing for no floss. An index equal to the floss
    // count already throws.
    EXPECT_EQ(ElementColor(&flosses, -1), RGB(0, 0, 0));
    EXPECT_EQ(ElementColor(&flosses, 0), RGB(10, 20, 30));
    EXPECT_THROW(ElementColor(&flosses, 1), InvalidArgument);
    EXPECT_THROW(ElementColor(&flosses, -2), InvalidArgument);
}

// Gives each drawing test a fresh image and context. The application object is set up once for the
// suite, since Qt needs one before fonts and text can be used.
class DrawingTest : public testing::Test {
protected:
    static void SetUpTestSuite() { platform::testing::EnsureApplication<QGuiApplication>("test"); }
    QImage image{40, 40, QImage::Format_RGB32};
    // Must be declared before scoped, which is built from it; members are constructed in order and
    // destroyed in reverse.
    TestAppContext app;
    ScopedApp scoped{app};
    FlossArray flosses = {CFlossColor{{}, {}, {}, 1, 0, 255, 0, 0}};
};

// Counts the pixels of one colour down column x, which for a horizontal line is its width. The
// pixels need not be adjacent.
int RowRun(const QImage &image, int x, QRgb colour) {
    int run = 0;
    for (int y = 0; y < image.height(); ++y)
        run += image.pixel(x, y) == colour;
    return run;
}

TEST_F(DrawingTest, BackStitchPenIsTwiceTheThickness) {
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are read
        // and the image is filled again.
        QPainter painter(&image);
        CBackStitch(0, 2, 4, 2, 0, 3, &flosses).Draw(painter, 8, 8, 0, 0, 0, 0);
    }
    // With 8-pixel cells the line runs from x 0 to 32 at y 16. Column 16 is its middle, away from
    // the line ends; thickness 3 gives 6 rows.
    EXPECT_EQ(RowRun(image, 16, qRgb(255, 0, 0)), 6);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CBackStitch(0, 2, 4, 2, -1, 1, &flosses).Draw(painter, 8, 8, 0, 0, 0, 0);
    }
    EXPECT_EQ(RowRun(image, 16, qRgb(0, 0, 0)), 2);
}

// A thickness read from a damaged file is drawn as the widest pen, not doubled past int.
TEST_F(DrawingTest, AHugeThicknessFromAFileDrawsTheWidestPen) {
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Doubled, this thickness would be 3903193088, beyond the largest int of 2147483647.
        CBackStitch(0, 2, 1, 2, 0, 1951596544, &flosses).Draw(painter, 8, 8, 0, 0, 0, 0);
    }
    EXPECT_EQ(RowRun(image, 4, qRgb(255, 0, 0)), image.height());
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
    // The radius here is 4, so this pixel lies on the left of the ring. It is black although the
    // floss is red.
    EXPECT_EQ(image.pixel(24 - 4, 24), qRgb(0, 0, 0));
}

TEST_F(DrawingTest, StitchPatternKnotIsThreeSmallCircles) {
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // cellWidth 2: r = 1, d = 1; centre (10, 10).
        CFrenchKnot(10, 10, 0, 1, &flosses).Draw(painter, 2, 2, 0, 0, 2, nullptr, 0, 0);
    }
    // Starts empty and grows by each pixel that is not white, ending as the bounding box of the
    // drawing.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    // Circles in the squares (9, 10)-(11, 12), (8, 8)-(10, 10) and (10, 8)-(12, 10), right and
    // bottom edges left out.
    EXPECT_EQ(ink, QRect(QPoint(8, 8), QPoint(11, 11)));
}

// In digits mode a knot shows its floss's symbol index + 1, as the cells do: two flosses with
// one symbol give one picture, whatever their floss indices.
TEST_F(DrawingTest, DigitKnotShowsTheSymbolNumberNotTheFlossIndex) {
    app.Options().symbolsAsDigits = 1;
    // All three are black, so the pictures can differ only in the digit drawn: symbols 7, 7 and 3
    // show as 8, 8 and 4.
    const FlossArray symbols = {CFlossColor{{}, {}, {}, 1, 7, 0, 0, 0},
                                CFlossColor{{}, {}, {}, 2, 7, 0, 0, 0},
                                CFlossColor{{}, {}, {}, 3, 3, 0, 0, 0}};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const auto knot = [&](int floss) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        CFrenchKnot(2, 2, floss, 1, &symbols)
            .Draw(painter, 24, 24, 0, 0, 1, &font, 0, 0); // centre (24, 24), r 8
        return picture;
    };
    const auto text = [&](const QString &digits) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setFont(font);
        // The square around a circle of centre (24, 24) and radius 8, so that the digit lands
        // where the knot puts it.
        painter.drawText(QRect(16, 16, 16, 16), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         digits);
        return picture;
    };
    EXPECT_EQ(knot(0), knot(1));
    EXPECT_NE(knot(0), knot(2));
    // The centre shows "8" (symbol 7), not "0" (floss 0).
    const QRect centre(20, 20, 8, 8);
    // Only the middle 8 by 8 pixels are compared, because the reference picture has no ring around
    // its digit.
    EXPECT_EQ(knot(0).copy(centre), text(QStringLiteral("8")).copy(centre));
}

TEST(CFrenchKnot, RepaintRectangleCoversTheKnotAndItsMargin) {
    const CFrenchKnot knot(4, 6, 0, 1, nullptr);
    // Centre (16, 24), r = 2, grown by 2r + 2 on every side.
    const QRect rect = knot.GetRect(8, 8, 0, 0, 0, 0);
    // The radius 2 and the margin 6 make 8 on each side of the centre. The corner is included,
    // hence the -1: 16 pixels each way.
    EXPECT_EQ(rect, QRect(QPoint(16 - 8, 24 - 8), QPoint(16 + 8 - 1, 24 + 8 - 1)));
}

} // namespace
} // namespace lacewyn
