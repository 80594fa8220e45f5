#include "chart_fixture.h"

#include <kvfrg/kvfrg.h>

namespace lacewyn::testing_support {
namespace {

const QRgb kGrey = Rgb(192, 192, 192);
const QRgb kWhite = Rgb(255, 255, 255);
const QRgb kBlack = Rgb(0, 0, 0);

// Flosses: yellow, dark blue, the two sides of the brightness rule, red.
const std::vector<FixtureFloss> kFlosses = {
    {255, 255, 0}, {0, 0, 128}, {127, 127, 127}, {128, 127, 127}, {200, 20, 30}};
const QRgb kRed = Rgb(200, 20, 30);

class FixtureChart : public ChartRenderTest {
protected:
    // 6 x 4 cells. Top row: kinds 0, 1, 3, 11, 17, 22; next row: kind 33 with four flosses,
    // an empty cell with half-stitch bits, kind 25. A back stitch and a knot.
    FixtureChart() : doc(NewChart(6, 4, kFlosses)) {
        const int kinds[] = {0, 1, 3, 11, 17, 22};
        for (int c = 0; c < 6; ++c)
            Set(*doc, c, 3, kinds[c], c % 5);
        Set(*doc, 0, 2, 33, 0, {1, 2, 3});
        SetCell(doc->m_pStitchImage, 1, 2, {0, 1 << 1 | kEmptyBit, 0});
        Set(*doc, 2, 2, 25, 2, {4, 0, 0});
        doc->m_backStitches.Append(std::make_unique<CBackStitch>(0, 4, 6, 4, 4, 1, &doc->m_params.flosses));
        doc->m_frenchKnots.Append(std::make_unique<CFrenchKnot>(9, 7, 4, 1, &doc->m_params.flosses));
    }

    QImage PaintMode(int mode, int numerator = 1000) {
        doc->m_nDisplayMode = mode;
        return PaintWhole(*doc, numerator);
    }

    std::unique_ptr<CLacewyn40Doc> doc;
};

int CountIn(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &match) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(Pixel(image, x, y)) ? 1 : 0;
    return n;
}

TEST_F(FixtureChart, ColourBlocksFillCellsInsideTheGreyOutline) {
    const QImage image = PaintMode(DISPLAY_BLOCKS);
    // Outlines of an empty cell (chart row 0, column 3) and of the first cell.
    EXPECT_EQ(Pixel(image, 48, 50), kGrey);
    EXPECT_EQ(Pixel(image, 50, 48), kGrey);
    EXPECT_EQ(Pixel(image, 55, 55), kWhite);
    EXPECT_EQ(Pixel(image, 0, 5), kGrey);
    EXPECT_EQ(Pixel(image, 5, 0), kGrey);
    EXPECT_EQ(Pixel(image, 96, 40), kGrey); // the right outline
    // Kind 0: the whole inside, without text in mode 3.
    EXPECT_EQ(CountIn(image, QRect(1, 1, 15, 15), [](QRgb p) { return p != Rgb(255, 255, 0); }), 0);
    // Kind 3 (top half, floss 2): quarter fills keep the left and top outline.
    EXPECT_EQ(Pixel(image, 38, 2), Rgb(127, 127, 127));
    EXPECT_EQ(Pixel(image, 45, 5), Rgb(127, 127, 127));
    EXPECT_EQ(Pixel(image, 32, 4), kGrey);
    EXPECT_EQ(Pixel(image, 44, 0), kGrey);
    EXPECT_EQ(Pixel(image, 36, 12), kWhite);
    // Kind 11 (all but quarter 2): a triangle over the top right half.
    EXPECT_EQ(Pixel(image, 61, 3), Rgb(128, 127, 127));
    EXPECT_EQ(Pixel(image, 51, 12), kWhite);
    // Kind 33 with four flosses: four quarters.
    EXPECT_EQ(Pixel(image, 4, 20), Rgb(255, 255, 0));
    EXPECT_EQ(Pixel(image, 12, 20), Rgb(0, 0, 128));
    EXPECT_EQ(Pixel(image, 4, 28), Rgb(127, 127, 127));
    EXPECT_EQ(Pixel(image, 12, 28), Rgb(128, 127, 127));
    // Kind 25: the top half split between floss 2 and floss 4, the bottom half white.
    EXPECT_EQ(Pixel(image, 36, 20), Rgb(127, 127, 127));
    EXPECT_EQ(Pixel(image, 44, 20), kRed);
    EXPECT_EQ(Pixel(image, 40, 28), kWhite);
    // The empty cell with half-stitch bits shows grey lines but no fill.
    EXPECT_GT(CountIn(image, QRect(17, 17, 15, 15), [](QRgb p) { return p == kGrey; }), 0);
    EXPECT_EQ(CountIn(image, QRect(17, 17, 15, 15), [](QRgb p) { return p != kGrey && p != kWhite; }), 0);
}

TEST_F(FixtureChart, SymbolsAppearOnlyInModeFour) {
    const QImage blocks = PaintMode(DISPLAY_BLOCKS);
    const QImage symbols = PaintMode(DISPLAY_BLOCKS_SYMBOLS);
    EXPECT_GT(CountIn(symbols, QRect(1, 1, 15, 15), [](QRgb p) { return p == kBlack; }), 0);
    // Mode 3 holds no text pixel anywhere: black appears only as the knot's outline.
    const QRect knot(72 - 16, 56 - 16, 32, 32);
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x)
            if (!knot.contains(x, y)) {
                ASSERT_NE(Pixel(blocks, x, y), kBlack) << x << "," << y;
            }
}

TEST_F(ChartRenderTest, SymbolColourFollowsTheBrightnessRule) {
    struct Case {
        FixtureFloss floss;
        QRgb text, other;
    } cases[] = {{{255, 255, 0}, kBlack, kWhite},
                 {{0, 0, 128}, kWhite, kBlack},
                 {{127, 127, 127}, kWhite, kBlack},
                 {{128, 127, 127}, kBlack, kWhite}};
    for (const Case &c : cases) {
        auto doc = NewChart(1, 1, {c.floss});
        Set(*doc, 0, 0, 0, 0);
        doc->m_nDisplayMode = DISPLAY_BLOCKS_SYMBOLS;
        const QImage image = PaintWhole(*doc, 4000);
        const QRect inside(1, 1, 62, 62);
        EXPECT_GT(CountIn(image, inside, [&](QRgb p) { return p == c.text; }), 20);
        EXPECT_EQ(CountIn(image, inside, [&](QRgb p) { return p == c.other; }), 0);
    }
}

TEST_F(FixtureChart, SymbolChartDrawsOpaqueSymbolsAndTheThreeQuarterDiagonal) {
    const QImage image = PaintMode(DISPLAY_SYMBOLS);
    // Every cell is white inside its grey outline; the symbol is dark.
    EXPECT_EQ(Pixel(image, 48, 50), kGrey);
    EXPECT_EQ(Pixel(image, 55, 55), kWhite);
    EXPECT_GT(CountIn(image, QRect(1, 1, 15, 15), [](QRgb p) { return qGray(p) < 64; }), 0);
    // Kind 11: the long arm in dark grey through quarter 0, the symbol in quarter 1.
    EXPECT_EQ(Pixel(image, 53, 5), Rgb(92, 92, 92));
    EXPECT_GT(CountIn(image, QRect(57, 1, 7, 7), [](QRgb p) { return qGray(p) < 64; }), 0);
    // Kind 22's mark runs from (96, 0) to (80, 8): the opaque symbol covers it where it stands.
    EXPECT_EQ(Pixel(image, 82, 7), kGrey);
    EXPECT_NE(Pixel(image, 88, 4), kGrey);
    // No colour in the symbol chart's cells.
    EXPECT_EQ(CountIn(image, QRect(0, 0, 97, 33),
                      [](QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); }),
              0);
}

TEST_F(ChartRenderTest, StitchPatternShadesTheTopHalfOfKindThree) {
    for (const int numerator : {1000, 500}) {
        auto doc = NewChart(2, 1, {{200, 20, 30}});
        Set(*doc, 0, 0, 3, 0);
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        fakeView.zoomNumerator = numerator;
        doc->ResetCellBitmaps();
        doc->ScaleCellBitmaps();
        const QImage image = PaintWhole(*doc, numerator);
        const int side = 16 * numerator / 1000;
        auto reddish = [](QRgb p) { return qRed(p) - qGreen(p) > 60; };
        EXPECT_GT(CountIn(image, QRect(0, 0, side, side / 2), reddish), side * side / 8) << numerator;
        EXPECT_EQ(CountIn(image, QRect(0, side / 2, side, side / 2), reddish), 0) << numerator;
        // The empty cell is canvas texture only.
        EXPECT_EQ(CountIn(image, QRect(side, 0, side, side), reddish), 0) << numerator;
        EXPECT_EQ(CountIn(image, QRect(0, 0, 2 * side, side), [](QRgb p) { return p == Rgb(255, 0, 255); }),
                  0);
    }
}

TEST_F(FixtureChart, FrenchKnotsPerMode) {
    // At 4:1 the knot at half cells (9, 7) has its centre at (288, 224) and radius 21.
    const QPoint centre(288, 224);
    const QImage symbols = PaintMode(DISPLAY_SYMBOLS, 4000);
    EXPECT_NE(Pixel(symbols, centre.x(), centre.y() - 10), kRed); // hollow
    EXPECT_EQ(Pixel(symbols, centre.x() - 21, centre.y()), kBlack);
    const QImage pattern = PaintMode(DISPLAY_STITCHES, 4000);
    // Three small circles of radius 16, moved by 5.
    EXPECT_EQ(Pixel(pattern, centre.x(), centre.y() + 5 + 10), kRed);
    EXPECT_EQ(Pixel(pattern, centre.x() - 5 - 10, centre.y() - 5), kRed);
    EXPECT_EQ(Pixel(pattern, centre.x() + 5 + 10, centre.y() - 5), kRed);
    const QImage blocks = PaintMode(DISPLAY_BLOCKS, 4000);
    const QRect box(centre.x() - 14, centre.y() - 14, 29, 29);
    EXPECT_EQ(CountIn(blocks, box, [](QRgb p) { return p != kRed; }), 0);
    const QImage withSymbols = PaintMode(DISPLAY_BLOCKS_SYMBOLS, 4000);
    EXPECT_GT(CountIn(withSymbols, box, [](QRgb p) { return p == kRed; }), 0);
    EXPECT_GT(CountIn(withSymbols, box, [](QRgb p) { return p != kRed; }), 0);
}

TEST_F(FixtureChart, BackStitchIsDrawnInItsFlossColour) {
    const QImage image = PaintMode(DISPLAY_BLOCKS);
    // From corner (0, 4) to (6, 4): along the chart's bottom edge.
    EXPECT_EQ(Pixel(image, 40, 63), kRed);
}

TEST_F(ChartRenderTest, FlossBeyondTheListDrawsAnEmptyCell) {
    auto doc = NewChart(2, 1, {{200, 20, 30}});
    Set(*doc, 0, 0, 0, 7);
    Set(*doc, 1, 0, 33, 0, {0, 9, 0});
    for (const int mode : {DISPLAY_SYMBOLS, DISPLAY_STITCHES, DISPLAY_BLOCKS, DISPLAY_BLOCKS_SYMBOLS}) {
        doc->m_nDisplayMode = mode;
        const QImage image = PaintWhole(*doc);
        auto empty = NewChart(2, 1, {{200, 20, 30}});
        empty->m_nDisplayMode = mode;
        EXPECT_EQ(image, PaintWhole(*empty)) << mode;
    }
}

class LayerFrame : public ChartRenderTest {
protected:
    LayerFrame() : doc(NewChart(6, 4, kFlosses)) {
        auto layer = std::make_unique<CLayer>(2, 2);
        layer->position = {1, 1};
        doc->m_layers.push_back(std::move(layer));
        doc->SetCurrentLayer(1);
    }
    QImage Frame(int times) {
        const ViewGeometry view = ViewOf(*doc);
        QImage image = PaintWhole(*doc);
        image.fill(QColor(10, 20, 30));
        QPainter painter(&image);
        for (int i = 0; i < times; ++i)
            DrawLayerFrame(ChartPaint{*doc, view, painter, image.rect()});
        return image;
    }
    std::unique_ptr<CLacewyn40Doc> doc;
};

TEST_F(LayerFrame, InvertsAFourPixelBorderAndRestoresOnTheSecondPaint) {
    // The layer covers cells (1, 1) to (3, 3): canvas (16, 16) to (48, 48).
    const QImage once = Frame(1);
    const QRgb inverted = Rgb(245, 235, 225), plain = Rgb(10, 20, 30);
    for (const int x : {14, 15, 16, 17})
        EXPECT_EQ(Pixel(once, x, 30), inverted) << x;
    EXPECT_EQ(Pixel(once, 13, 30), plain);
    EXPECT_EQ(Pixel(once, 18, 30), plain);
    for (const int x : {45, 46, 47, 48})
        EXPECT_EQ(Pixel(once, x, 30), inverted) << x;
    EXPECT_EQ(Pixel(once, 49, 30), plain);
    EXPECT_EQ(Pixel(once, 14, 14), inverted);
    const QImage twice = Frame(2);
    EXPECT_EQ(CountIn(twice, twice.rect(), [&](QRgb p) { return p != plain; }), 0);
}

TEST_F(LayerFrame, NoneForTheBaseLayerAHiddenLayerOrPictureEditing) {
    const QRgb plain = Rgb(10, 20, 30);
    doc->SetCurrentLayer(0);
    EXPECT_EQ(CountIn(Frame(1), Frame(1).rect(), [&](QRgb p) { return p != plain; }), 0);
    doc->SetCurrentLayer(1);
    doc->m_layers[1]->visible = 0;
    EXPECT_EQ(CountIn(Frame(1), Frame(1).rect(), [&](QRgb p) { return p != plain; }), 0);
    doc->m_layers[1]->visible = 1;
    doc->m_bPictureEditing = 1;
    const QImage painted = PaintWhole(*doc);
    EXPECT_EQ(CountIn(painted, painted.rect(), [](QRgb p) { return p != Rgb(255, 0, 255); }), 0);
}

class WindowedPaint : public ChartRenderTest, public ::testing::WithParamInterface<int> {
protected:
    // Cells of many kinds and flosses, a back stitch and a knot.
    static void FillMixed(CLacewyn40Doc &doc) {
        const int kinds[] = {0, 1, 2, 3, 11, 14, 17, 20, 22, 25, 29, 33, 35};
        unsigned seed = 7;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 30; ++c) {
                seed = seed * 1103515245u + 12345u;
                const int pick = static_cast<int>(seed >> 16) % 16;
                if (pick < 13)
                    Set(doc, c, r, kinds[pick], pick % 5, {1, 2, 3});
            }
        doc.m_backStitches.Append(std::make_unique<CBackStitch>(1, 1, 20, 15, 4, 2, &doc.m_params.flosses));
        doc.m_frenchKnots.Append(std::make_unique<CFrenchKnot>(11, 13, 1, 1, &doc.m_params.flosses));
    }
};

// A paint of part of the window equals that part of a paint of the whole chart.
TEST_P(WindowedPaint, EqualsTheCropOfAFullPaint) {
    auto doc = NewChart(30, 20, kFlosses);
    FillMixed(*doc);
    doc->m_nDisplayMode = GetParam();
    doc->m_params.fabricAcross = 1600;
    doc->m_params.fabricDown = 2100;
    for (const int numerator : {1000, 2000}) {
        const QImage full = PaintWhole(*doc, numerator);
        const QSize client(90, 70);
        const QPoint scrolls[] = {{0, 0},     {5, 7},     {16, 21},  {33, 50}, {100, 3},
                                  {201, 199}, {250, 240}, {17, 100}, {63, 84}, {300, 200}};
        for (const QPoint scroll : scrolls) {
            const ViewGeometry view = ViewOf(*doc, numerator, scroll);
            ASSERT_LE(scroll.x() + client.width(), full.width());
            ASSERT_LE(scroll.y() + client.height(), full.height());
            const QRect clip(10, 6, 50, 40);
            const QImage part = Paint(*doc, view, client, clip);
            EXPECT_EQ(part.copy(clip), full.copy(clip.translated(scroll)))
                << "mode " << GetParam() << " zoom " << numerator << " at " << scroll.x() << ","
                << scroll.y();
        }
    }
}

// Stamped cell images, used on a target painted straight, give the pixels of cells drawn one by
// one, which a non-premultiplied target still gets.
TEST_P(WindowedPaint, StampedCellsEqualCellsDrawnOneByOne) {
    auto doc = NewChart(30, 20, kFlosses);
    FillMixed(*doc);
    doc->m_nDisplayMode = GetParam();
    for (const int numerator : {125, 250, 1000, 2000, 3000, 4000}) {
        const ViewGeometry view = ViewOf(*doc, numerator);
        const QSize size = view.ScrollTotal() + QSize(1, 1);
        QImage stamped(size, QImage::Format_ARGB32_Premultiplied);
        QImage drawn(size, QImage::Format_ARGB32);
        for (QImage *image : {&stamped, &drawn}) {
            image->fill(QColor(255, 0, 255));
            QPainter painter(image);
            Draw(ChartPaint{*doc, view, painter, QRect(QPoint(0, 0), size)});
        }
        EXPECT_EQ(stamped.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32))
            << "mode " << GetParam() << " zoom " << numerator;
    }
}

INSTANTIATE_TEST_SUITE_P(ChartModes, WindowedPaint,
                         ::testing::Values(DISPLAY_SYMBOLS, DISPLAY_STITCHES, DISPLAY_BLOCKS,
                                           DISPLAY_BLOCKS_SYMBOLS));

TEST_F(ChartRenderTest, ColourBlocksInRectCentreTheWholeChart) {
    auto doc = NewChart(2, 1, {{200, 20, 30}});
    Set(*doc, 0, 0, 0, 0);
    doc->m_backStitches.Append(std::make_unique<CBackStitch>(0, 0, 2, 0, 0, 1, &doc->m_params.flosses));
    QImage image(50, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    DrawColorBlocksInRect(*doc, painter, QRect(0, 0, 50, 30));
    painter.end();
    // Cells of 25 x 30 from (0, 0): the left one red, the right one white.
    EXPECT_EQ(Pixel(image, 12, 15), kRed);
    EXPECT_EQ(Pixel(image, 37, 15), kWhite);
    EXPECT_EQ(Pixel(image, 25, 15), kGrey);
    EXPECT_EQ(Pixel(image, 30, 0), kRed); // the back stitch along the top edge
}

TEST_F(ChartRenderTest, NothingWithoutAStitchImage) {
    auto doc = NewChart(2, 2, kFlosses);
    doc->m_pStitchImage = nullptr;
    for (const int mode : {DISPLAY_SYMBOLS, DISPLAY_STITCHES, DISPLAY_BLOCKS, DISPLAY_BLOCKS_SYMBOLS}) {
        doc->m_nDisplayMode = mode;
        ViewGeometry view;
        const QImage image = Paint(*doc, view, QSize(40, 40));
        EXPECT_EQ(CountIn(image, image.rect(), [](QRgb p) { return p != Rgb(255, 0, 255); }), 0);
    }
}

} // namespace
} // namespace lacewyn::testing_support
