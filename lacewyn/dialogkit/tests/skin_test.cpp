/*
 * Pins down the arithmetic and lookups beneath the skinned look: snapping to tiles, picture sizes
 * and formats, command bitmaps, fonts, dialog units and the tiled background. Most tests compare a
 * function's result with figures worked out by hand. The background test instead compares the
 * painter under test with a plain reference painter, pixel by pixel, over several client sizes.
 */
#include "kit_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/skin_background.h>

#include <QDirIterator>
#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace lacewyn::test {
namespace {

using SkinTest = LookTest;
LACEWYN_BOTH_LOOKS(SkinTest);

struct SnapCase {
    int edge;
    RECT expected;
};

TEST_P(SkinTest, SnapKeepsOuterSizeOnWholeTilesRoundingDown) {
    // 250 x 123 with 16 x 16 tiles: 240 x 112 after snapping.
    const RECT dragged{100, 50, 350, 173};
    // 250 is 15 * 16 + 10 and 123 is 7 * 16 + 11, so 10 and 11 pixels come off. They come off at
    // the dragged edge: left moves from 100 to 110, or right from 350 to 340, while the opposite
    // edge stays. Dragging a side leaves the other dimension alone even when it is not a whole
    // number of tiles.
    const SnapCase cases[] = {
        {kEdgeLeft, {110, 50, 350, 173}},       {kEdgeRight, {100, 50, 340, 173}},
        {kEdgeTop, {100, 61, 350, 173}},        {kEdgeTopLeft, {110, 61, 350, 173}},
        {kEdgeTopRight, {100, 61, 340, 173}},   {kEdgeBottom, {100, 50, 350, 162}},
        {kEdgeBottomLeft, {110, 50, 350, 162}}, {kEdgeBottomRight, {100, 50, 340, 162}},
    };
    for (const SnapCase &c : cases) {
        const RECT snapped = SnapSizingRect(c.edge, dragged, QSize(16, 16));
        EXPECT_EQ(snapped.left, c.expected.left) << c.edge;
        EXPECT_EQ(snapped.top, c.expected.top) << c.edge;
        EXPECT_EQ(snapped.right, c.expected.right) << c.edge;
        EXPECT_EQ(snapped.bottom, c.expected.bottom) << c.edge;
    }
}

TEST_P(SkinTest, SnapWithEmptyTileChangesNothing) {
    const RECT dragged{0, 0, 250, 123};
    // A default QSize is -1 by -1 and counts as empty, so there is no tile to divide by and the
    // rectangle must come back as it was.
    const RECT snapped = SnapSizingRect(kEdgeBottomRight, dragged, QSize());
    EXPECT_EQ(snapped.right, 250);
    EXPECT_EQ(snapped.bottom, 123);
}

TEST_P(SkinTest, ShortfallToWholeTiles) {
    // 100 is 4 past 6 * 16 and needs 12 more to reach 112; 61 is 13 past 3 * 16 and needs 3 more
    // to reach 64.
    EXPECT_EQ(TileShortfall(QSize(100, 61), QSize(16, 16)), QSize(12, 3));
    // Exact multiples need nothing, rather than one more full tile.
    EXPECT_EQ(TileShortfall(QSize(112, 64), QSize(16, 16)), QSize(0, 0));
    // One zero dimension makes the whole tile empty, so the height reports 0 too, although 61
    // against 16 alone would give 3.
    EXPECT_EQ(TileShortfall(QSize(100, 61), QSize(0, 16)), QSize(0, 0));
}

TEST_P(SkinTest, ArtworkHasTheSizesLayoutReliesOn) {
    struct Expected {
        int id;
        QSize size;
    };
    // Other code and tests use these sizes as fixed pixel offsets, for instance the 740 columns of
    // picture 337 and the 194 of picture 335, so artwork of another size would shift what is
    // painted.
    const Expected sizes[] = {{330, {16, 16}},  {321, {16, 16}},  {328, {16, 16}},  {329, {128, 24}},
                              {237, {128, 24}}, {243, {15, 15}},  {251, {15, 15}},  {240, {13, 13}},
                              {204, {13, 13}},  {339, {34, 12}},  {208, {60, 512}}, {334, {548, 65}},
                              {335, {194, 65}}, {302, {32, 128}}, {337, {740, 19}}, {211, {600, 400}},
                              {319, {60, 240}}, {286, {60, 232}}, {123, {20, 80}},  {281, {60, 240}}};
    for (const Expected &e : sizes)
        EXPECT_EQ(LoadSkin(e.id).size(), e.size) << e.id;
    for (const CommandBitmap &pair : KitCommandBitmaps())
        EXPECT_FALSE(LoadSkin(static_cast<int>(pair.bitmap)).isNull()) << pair.bitmap;
    EXPECT_EQ(SkinTileSize(), QSize(16, 16));
}

TEST_P(SkinTest, OpaqueArtworkIsStoredWithoutAlphaSoItLoadsWithoutConversion) {
    // The splash, a bar background and a strip with transparent pixels, then every picture.
    const std::pair<int, bool> kept[] = {{211, false}, {334, false}, {216, true}};
    for (const auto &[id, transparent] : kept)
        EXPECT_EQ(QImage(QStringLiteral(":/bitmaps/%1.png").arg(id)).hasAlphaChannel(), transparent) << id;
    QDirIterator pictures(QStringLiteral(":/bitmaps"));
    int seen = 0;
    while (pictures.hasNext()) {
        const QImage picture(pictures.next());
        ASSERT_FALSE(picture.isNull()) << pictures.filePath().toStdString();
        ++seen;
        if (!picture.hasAlphaChannel())
            continue;
        // ARGB32 stores each pixel as one QRgb, so the scan line can be read as an array whatever
        // format the file was loaded in.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        bool anyTransparent = false;
        // The search ends at the first row holding a pixel that is not fully opaque.
        for (int y = 0; y < argb.height() && !anyTransparent; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            anyTransparent = std::any_of(row, row + argb.width(), [](QRgb p) { return qAlpha(p) != 255; });
        }
        EXPECT_TRUE(anyTransparent) << pictures.filePath().toStdString()
                                    << " keeps an alpha channel it never uses";
    }
    // Without this, an empty or misnamed resource folder would skip the loop and let the test
    // pass.
    EXPECT_GT(seen, 0);
}

TEST_P(SkinTest, KitTableRegistersEveryPairAndLaterEntriesReplace) {
    EXPECT_EQ(KitCommandBitmaps().size(), 46u);
    EXPECT_EQ(LookupCommandBitmap(kPickColor), 286u);
    EXPECT_EQ(LookupCommandBitmap(kUndo), 123u);
    EXPECT_FALSE(LookupCommandBitmap(12345));
    // Replacing an entry changes the table for the whole process; the fixture clears and refills
    // it around each test, so the change does not leak.
    RegisterCommandBitmap(kPickColor, 319);
    EXPECT_EQ(LookupCommandBitmap(kPickColor), 319u);
}

// The font size is given in tenths of a point: 80 is 8 points, and 8 * 96 / 72 = 10.67 rounds to
// 11 pixels.
TEST_P(SkinTest, TemplateFacesMapToTheDefaultGuiFace) {
    EXPECT_EQ(KitFontFace(QStringLiteral("MS Shell Dlg")), context_.DefaultGuiFontName());
    EXPECT_EQ(KitFontFace(QStringLiteral("Small Fonts")), context_.DefaultGuiFontName());
    EXPECT_EQ(KitFontFace(QStringLiteral("Arial")), QStringLiteral("Arial"));
    // 8 points at 96 dots per inch.
    EXPECT_EQ(KitFont(80).pixelSize(), 11);
}

TEST_P(SkinTest, DialogUnitsConvertCornersOnTheGuiFace) {
    const DialogUnits units(QStringLiteral("MS Shell Dlg"));
    const DialogUnits plain;
    EXPECT_EQ(units.BaseX(), plain.BaseX());
    EXPECT_EQ(units.BaseY(), plain.BaseY());
    EXPECT_GT(units.BaseX(), 3);
    EXPECT_GT(units.BaseY(), 10);
    // Four horizontal units make one base width and eight vertical units one base height.
    EXPECT_EQ(units.X(4), units.BaseX());
    EXPECT_EQ(units.Y(8), units.BaseY());
    // Both corners are converted and the size is their difference: the right edge is X(7 + 92) =
    // X(99) and the bottom Y(31 + 10) = Y(41). Converting the width by itself could round
    // differently and leave neighbouring controls a pixel apart.
    const QRect rect = units.Rect(7, 31, 92, 10);
    EXPECT_EQ(rect.left(), units.X(7));
    EXPECT_EQ(rect.left() + rect.width(), units.X(99));
    EXPECT_EQ(rect.top() + rect.height(), units.Y(41));
}

TEST_P(SkinTest, ControlIdsAreKeptOnWidgets) {
    QWidget widget;
    // 0 stands for no id, both on a fresh widget and for a null pointer.
    EXPECT_EQ(ControlId(&widget), 0);
    SetControlId(&widget, 1034);
    EXPECT_EQ(ControlId(&widget), 1034);
    EXPECT_EQ(ControlId(nullptr), 0);
}

TEST_P(SkinTest, LookIsReadAtEveryUse) {
    EXPECT_EQ(GraphicalLook(), Graphical());
    // The option is flipped while the context stays installed, so a value cached at start-up would
    // fail here.
    context_.Options().winInterface = Graphical() ? kStandardLook : kSkinnedLook;
    EXPECT_EQ(GraphicalLook(), !Graphical());
    context_.Options().animation = 0;
    EXPECT_FALSE(AnimationOn());
}

} // namespace
} // namespace lacewyn::test

namespace lacewyn::test {
namespace {

// The nine pieces painted one tile at a time, in order, as the background is defined.
QImage PaintPieceByPiece(QSize client, QSize tile) {
    QImage image(client, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const int tw = tile.width(), th = tile.height(), w = client.width(), h = client.height();
    // Copies only the top-left tile of a piece, however large the piece is.
    const auto tileAt = [&](int id, int x, int y) { painter.drawPixmap(x, y, LoadSkin(id), 0, 0, tw, th); };
    tileAt(kSkinTopLeft, 0, 0);
    // The last tile may run under the far corner. With a width of 37 and tiles of 12, tiles go to
    // 12 and 24, and the second covers columns 24 to 35 while the corner starts at 25. Whichever
    // piece is painted later wins there, so the order of all these steps is part of the expected
    // result.
    for (int x = tw; x < w - tw; x += tw)
        tileAt(kSkinTop, x, 0);
    tileAt(kSkinTopRight, w - tw, 0);
    for (int y = th; y < h - th; y += th)
        tileAt(kSkinRight, w - tw, y);
    tileAt(kSkinBottomRight, w - tw, h - th);
    for (int x = tw; x < w - tw; x += tw)
        tileAt(kSkinBottom, x, h - th);
    tileAt(kSkinBottomLeft, 0, h - th);
    for (int y = th; y < h - th; y += th)
        tileAt(kSkinLeft, 0, y);
    // The centre comes last and so covers part of the right and bottom edges when the client is
    // not a whole number of tiles.
    for (int y = th; y < h - th; y += th)
        for (int x = tw; x < w - tw; x += tw)
            tileAt(kSkinCentre, x, y);
    return image;
}

TEST_P(SkinTest, BackgroundEqualsThePiecesPaintedOneTileAtATime) {
    // Distinct opaque pieces larger than the tile: only their top-left tile counts.
    const int pieces[] = {kSkinTopLeft, kSkinTop,        kSkinTopRight, kSkinRight, kSkinBottomRight,
                          kSkinBottom,  kSkinBottomLeft, kSkinLeft,     kSkinCentre};
    // Hues 40 degrees apart tell the nine pieces apart. The pattern only supplies a 24 x 20 image
    // and is painted over. The two marked pixels lie inside the 12 x 10 tile, (11, 9) being its
    // last one, so a shifted or clipped tile shows up.
    for (size_t i = 0; i < std::size(pieces); ++i) {
        QImage image = PatternBitmap(24, 20).toImage();
        image.fill(QColor::fromHsv(static_cast<int>(i) * 40, 200, 100 + static_cast<int>(i) * 15));
        image.setPixel(3, 5, qRgb(0, 0, 0));
        image.setPixel(11, 9, qRgb(255, 255, 255));
        context_.SetBitmap(pieces[i], QPixmap::fromImage(image));
    }
    const QSize tile(12, 10);
    // The sizes run from whole multiples of the tile down to a single tile. At 12 x 10 all four
    // corners land on (0, 0) and the bottom-left one, painted last, remains; at 20 x 15 no edge or
    // centre tile is painted at all.
    for (QSize client : {QSize(120, 100), QSize(100, 61), QSize(37, 29), QSize(20, 15), QSize(12, 10),
                         QSize(40, 100), QSize(13, 45)}) {
        QImage image(client, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        PaintSkinBackground(painter, client, tile, QRegion(QRect(QPoint(0, 0), client)));
        painter.end();
        EXPECT_EQ(image, PaintPieceByPiece(client, tile)) << client.width() << "x" << client.height();
    }
}

} // namespace
} // namespace lacewyn::test
