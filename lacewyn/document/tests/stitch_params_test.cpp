/*
 * Exercises CStitchParams: its defaults and stored settings, copying and comparing, the current
 * floss, the bitmaps derived from its colours, and palette files. Constructing one needs a brand
 * file in the test application's folders, so the fixture adds one before the test body runs. The
 * bitmap tests read raw DIB bytes, where a 40-byte header and 256 palette entries of four bytes
 * put the pixels at offset 1064.
 */
#include "chart_fixtures.h"

#include <lacewyn/document/model/cell_bitmaps.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <platform/archive/archive.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::ChartTestApp;

class StitchParamsTest : public testing::Test {
protected:
    ChartTestApp t;
    // Declared after t because its initialiser writes the brand file through t.
    QString brand = t.AddBrand("Basic.dat", "Basic", {{"White", 1, 255, 255, 255}, {"Black", 2, 0, 0, 0}});
};

TEST_F(StitchParamsTest, NewObjectWithoutSettings) {
    const CStitchParams params;
    EXPECT_EQ(params.wantedColors, 32);
    EXPECT_EQ(std::tie(params.canvasWidth, params.canvasHeight), std::make_tuple(200, 200));
    EXPECT_EQ(std::tie(params.fabricAcross, params.fabricDown), std::make_tuple(552, 552));
    EXPECT_EQ(params.margins, (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(params.canvasColor, (std::array<uint8_t, 3>{255, 232, 196}));
    ASSERT_EQ(params.FlossCount(), 36);
    for (int k = 0; k < 36; ++k)
        EXPECT_EQ(params.flosses[static_cast<size_t>(k)].symbol, k);
    EXPECT_EQ(params.flosses[35].red, 170);
    EXPECT_EQ(params.flosses[35].green, 191);
    EXPECT_EQ(params.flosses[35].blue, 170);
    EXPECT_EQ(params.flosses[4].green, 63);
    EXPECT_EQ(params.brandPath, brand);
    EXPECT_EQ(params.flossesChosen, 0);
}

TEST_F(StitchParamsTest, SettingsAreReadAndWritten) {
    // Written before the object exists, because the constructor is what reads the settings.
    t.app.Settings().WriteProfileInt("SETTINGS", "NEEDEDNUMCOLORS", 12);
    t.app.Settings().WriteProfileInt("TEXT", "BACKSTITCH", 1);
    CStitchParams params;
    EXPECT_EQ(params.wantedColors, 12);
    EXPECT_EQ(params.backstitchText, 1);
    params.penWidth = 5;
    params.WriteSettings();
    EXPECT_EQ(t.app.Settings().GetProfileInt("SETTINGS", "PENWIDTH", 0), 5);
    // No brand was set, so the path the constructor found for itself is what gets stored.
    EXPECT_EQ(t.app.Settings().GetProfileString("SETTINGS", "BRAND"), brand);
}

TEST_F(StitchParamsTest, EmptyBrandTakesTheFirstFileByName) {
    t.AddBrand("Aardvark.dat", "A", {{"A", 1, 1, 1, 1}});
    // Aardvark.dat sorts before the fixture's Basic.dat. Once the setting names a brand, the order
    // of the files no longer matters.
    EXPECT_EQ(CStitchParams().brandPath, t.app.Folders().brand + "Aardvark.dat");
    t.app.Settings().WriteProfileString("SETTINGS", "BRAND", brand);
    EXPECT_EQ(CStitchParams().brandPath, brand);
}

// Uses its own application without the fixture, which would have added a brand. The exception is
// caught by hand so that its cause can be checked.
TEST(StitchParams, NoBrandAtAllIsFileNotFound) {
    ChartTestApp t;
    try {
        CStitchParams params;
        ADD_FAILURE();
    } catch (const FileException &e) {
        EXPECT_EQ(e.cause(), FileException::FileNotFound);
    }
}

TEST_F(StitchParamsTest, CopyAssignAndCompare) {
    CStitchParams source;
    source.holeColor = {1, 2, 3};
    source.penWidth = 4;
    source.currentFloss = 7;
    const CStitchParams copy(source);
    EXPECT_EQ(copy.holeColor, source.holeColor);
    EXPECT_EQ(copy.penWidth, 4);
    EXPECT_EQ(copy, source);

    CStitchParams target;
    target.penWidth = 9;
    // Unlike the copy constructor, assignment leaves penWidth alone. Comparison does include it,
    // so the two stay unequal until it is set to 4 by hand.
    target = source;
    EXPECT_EQ(target.penWidth, 9);
    EXPECT_EQ(target.currentFloss, 7);
    EXPECT_FALSE(target == source);
    target.penWidth = 4;
    EXPECT_EQ(target, source);
    target.flosses[3].symbol = 99; // symbols take no part
    EXPECT_EQ(target, source);
}

TEST_F(StitchParamsTest, SyncCurrentColor) {
    CStitchParams params;
    params.flosses.resize(3);
    // Entry i is the brand index of floss i, so it needs as many entries as there are flosses.
    const int brandIndex[] = {4, 7, 9};
    params.currentBrandFloss = 7;
    EXPECT_EQ(params.SyncCurrentColor(brandIndex), 7);
    EXPECT_EQ(params.currentFloss, 1);
    params.currentBrandFloss = 8;
    // Brand index 8 is not in the list, so the first floss becomes current and its brand index 4
    // is returned.
    EXPECT_EQ(params.SyncCurrentColor(brandIndex), 4);
    EXPECT_EQ(params.currentFloss, 0);
    params.currentBrandFloss = -1;
    params.currentFloss = 2;
    // With no brand floss set, the current floss decides: position 2 holds 9.
    EXPECT_EQ(params.SyncCurrentColor(brandIndex), 9);
}

TEST_F(StitchParamsTest, FlossPalettesAndTextures) {
    CStitchParams params;
    params.flosses[0].red = params.flosses[0].green = params.flosses[0].blue = 0;
    params.holeColor = {10, 20, 30};
    for (int canvasKind : {0, 6}) {
        params.canvasKind = canvasKind;
        // Has to be called after each change of colours or canvas kind, since the bitmaps are
        // built from those values.
        params.BuildStitchBitmaps();
        const auto plain = LoadCellBitmap(246);
        ASSERT_TRUE(plain);
        // Only the pixels are compared, from offset 1064 on; the palette in between is coloured
        // from the parameters. Canvas kinds 0 and 6 both use the pixels of bitmap 246.
        EXPECT_TRUE(
            std::equal(plain->begin() + 1064, plain->end(), params.Bitmaps().canvasTexture.begin() + 1064));
    }
    // Palette entries 0 to 31 hold the floss's shades, and for a black floss they all stay black.
    // Entry 128, checked below for each floss, is the hole colour.
    const auto &black = params.Bitmaps().flossBitmaps[0];
    for (int j = 0; j < 32; ++j)
        EXPECT_EQ(black[40 + 4 * j] | black[41 + 4 * j] | black[42 + 4 * j], 0) << j;
    for (int i = 0; i < params.FlossCount(); ++i) {
        const auto &bitmap = params.Bitmaps().flossBitmaps[static_cast<size_t>(i)];
        EXPECT_EQ(bitmap[40 + 4 * 128], 30); // stored blue, green, red
        EXPECT_EQ(bitmap[41 + 4 * 128], 20);
        EXPECT_EQ(bitmap[42 + 4 * 128], 10);
    }
    EXPECT_EQ(params.Bitmaps().canvasTexture[40], 30);
}

// Every mask has stitch pixels only in the quarters its kind covers, tagged with the quarter for
// the split kinds and with quarter 0 for the rest; the split masks of kind 33 show the whole cross.
TEST_F(StitchParamsTest, MasksStayInTheirQuarters) {
    const CStitchParams params;
    for (int kind = 0; kind < kStitchKindCount; ++kind) {
        int covered[4] = {0, 0, 0, 0};
        GetStitchKindQuarters(kind, covered);
        int stitchPixels[4] = {0, 0, 0, 0};
        const auto &mask = params.Bitmaps().masks[static_cast<size_t>(kind)];
        for (int storedRow = 0; storedRow < 16; ++storedRow) {
            for (int column = 0; column < 16; ++column) {
                const int value = mask[static_cast<size_t>(storedRow * 16 + column)];
                // Values from 128 up are not stitch pixels. Below that each quarter has a block of
                // 32, so value 70 belongs to quarter 2.
                if (value >= 128)
                    continue;
                // Rows are stored bottom first. Stored row 3 is displayed row 12, and with column
                // 10 that gives quarter 2 + 1 = 3.
                const int displayedRow = 15 - storedRow;
                const int quarter = (displayedRow < 8 ? 0 : 2) + (column < 8 ? 0 : 1);
                EXPECT_TRUE(covered[quarter]) << "kind " << kind << " quarter " << quarter;
                EXPECT_EQ(value / 32, kind >= kFirstSplitKind ? quarter : 0) << "kind " << kind;
                ++stitchPixels[quarter];
            }
        }
        for (int q = 0; q < 4; ++q) {
            // Kinds 15 to 24 are left out: they must stay within their quarters, but need not have
            // a pixel in each one.
            if (kind <= 14 || kind >= kFirstSplitKind) {
                EXPECT_EQ(stitchPixels[q] > 0, covered[q] == 1) << "kind " << kind << " quarter " << q;
            }
        }
    }
}

TEST_F(StitchParamsTest, PaletteFilesRoundTrip) {
    QTemporaryDir dir;
    CStitchParams params;
    params.flosses.resize(2);
    params.flosses[1].name = "Ünique";
    params.flosses[1].symbol = 17;
    const QString path = dir.filePath("mine.pal");
    // First argument 0 writes and 1 reads; the result is 1 on success and 0 on failure.
    EXPECT_EQ(params.SerializeColorSetFile(0, path), 1);
    CStitchParams back;
    EXPECT_EQ(back.SerializeColorSetFile(1, path), 1);
    // The object began with the default 36 flosses, so reading replaces the list and does not add
    // to it.
    ASSERT_EQ(back.FlossCount(), 2);
    EXPECT_EQ(back.flosses[1].name, "Ünique");
    EXPECT_EQ(back.flosses[1].symbol, 17);
    EXPECT_EQ(back.flossesChosen, 1);
    EXPECT_EQ(back.SerializeColorSetFile(1, dir.filePath("none.pal")), 0);
    QFile bad(dir.filePath("bad.pal"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Only these four bytes are in the file. Reading it must end in 0 and not in an exception.
    bad.write("\x05\x00\x00\x00", 4);
    bad.close();
    EXPECT_EQ(back.SerializeColorSetFile(1, bad.fileName()), 0);
}

TEST(CStitchParams, DarkestFlossGetsTheInkiestSymbol) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    t.app.Options().symbolsAsDigits = 1; // symbols drawn as the digits of index + 1
    CStitchParams params;
    // Symbols 0, 7 and 3 draw "1", "8" and "4": "8" leaves the least white, "1" the most.
    params.flosses = {CFlossColor{{}, {}, {}, 1, 0, 0, 0, 0}, CFlossColor{{}, {}, {}, 2, 7, 255, 255, 255},
                      CFlossColor{{}, {}, {}, 3, 3, 128, 128, 128}};
    // Only the symbols are dealt out anew among the flosses, which keep their places: black takes
    // 7, mid grey 3 and white 0.
    params.SortSymbolsByLightness();
    EXPECT_EQ(params.flosses[0].symbol, 7);
    EXPECT_EQ(params.flosses[1].symbol, 0);
    EXPECT_EQ(params.flosses[2].symbol, 3);
}

} // namespace
} // namespace lacewyn
