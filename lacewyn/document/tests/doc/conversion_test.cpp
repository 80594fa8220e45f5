/*
 * Tests how ConvertPicture turns a picture into the base layer of a chart. The picture is prepared
 * by the optional filters, fitted into the canvas inside its margins, and each target cell gets
 * the nearest floss, from the given list or from one chosen out of the brand. Layers above the
 * base survive a new conversion and are composed on top again. A failed step returns 0 and must
 * leave the chart as it was. PreparePicture and the nearest-floss search are also tested by
 * themselves.
 */
#include "doc_fixtures.h"

#include <platform/kvdith/nearest_grid.h>

#include <QDir>

#include <random>

namespace lacewyn {
namespace {

using namespace testing_support;
using Bytes = std::array<uint8_t, 3>;

class ConversionTest : public DocTest {
protected:
    ConversionTest() {
        doc.SetUi(&ui);
        // Margins of 1 leave 198 x 198 cells for the picture, and equal fabric counts make the
        // cells square.
        doc.m_params.canvasWidth = 200;
        doc.m_params.canvasHeight = 200;
        doc.m_params.margins = {1, 1, 1, 1};
        doc.m_params.fabricAcross = doc.m_params.fabricDown = 552;
        doc.m_params.stitchKind = 0;
    }
    // Flosses black, white, red, green, blue, chosen.
    void UseBasicFlosses() {
        // The order matters: the tests compare a cell's first byte with the index in this list, so
        // red is 2, green 3 and blue 4. With flossesChosen set, the conversion keeps the list
        // instead of choosing its own.
        doc.m_params.flosses.clear();
        for (auto [r, g, b] : {Bytes{0, 0, 0}, Bytes{255, 255, 255}, Bytes{200, 20, 30}, Bytes{10, 150, 40},
                               Bytes{20, 40, 160}})
            doc.m_params.flosses.push_back(CFlossColor{"Basic", "", "", 1, -1, r, g, b});
        doc.m_params.flossesChosen = 1;
    }
    void SetPicture(KvWA2000::WA *picture) {
        // WAPtr takes its own reference, so the creator's is released and the document is left as
        // the only holder. The IsShared checks further down rely on this.
        doc.m_pPicture = WAPtr(picture);
        picture->Release();
    }
    // Rows (grid rows) holding at least one stitch.
    std::pair<int, int> StitchedRows() const {
        // Stays at {-1, -1} when the chart has no stitch.
        int first = -1, last = -1;
        for (int y = 0; y < doc.m_pStitchImage->GetH(); ++y)
            for (int x = 0; x < doc.m_pStitchImage->GetW(); ++x)
                if (!(Cell(doc.m_pStitchImage, x, y)[1] & kEmptyBit)) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return {first, last};
    }
    int StitchCount() const {
        int count = 0;
        for (int y = 0; y < doc.m_pStitchImage->GetH(); ++y)
            for (int x = 0; x < doc.m_pStitchImage->GetW(); ++x)
                count += !(Cell(doc.m_pStitchImage, x, y)[1] & kEmptyBit);
        return count;
    }

    // Declared in the derived class, so it is destroyed before the fake UI of the base class that
    // it points to.
    CLacewyn40Doc doc;
};

auto Red = [](int, int) { return Bytes{200, 20, 30}; };

TEST_F(ConversionTest, KeepsProportionsInsideTheMargins) {
    UseBasicFlosses();
    SetPicture(MakePicture(100, 50, Red));
    ASSERT_EQ(doc.ConvertPicture(0), 1);
    EXPECT_EQ(doc.m_pStitchImage->GetW(), 200);
    // At twice as wide as high, the picture gets 198 x 99 cells. Of the 99 free rows, 99 / 2 = 49
    // go below it, so with the margin it fills rows 50 to 148.
    EXPECT_EQ(StitchedRows(), std::make_pair(50, 148));
    EXPECT_EQ(StitchCount(), 198 * 99);
    EXPECT_EQ(Cell(doc.m_pStitchImage, 1, 50), (Bytes{2, 0, 0}));
    // Column 0 is margin and must hold an empty cell.
    EXPECT_EQ(Cell(doc.m_pStitchImage, 0, 50), (Bytes{0, 1, 0}));
    EXPECT_EQ(Cell(doc.m_pSecondPlane, 1, 50), (Bytes{0, 0, 0}));
    ASSERT_EQ(doc.GetLayerCount(), 1);
    EXPECT_EQ(doc.GetCurrentLayerIndex(), 0);
    // A conversion with argument 0 refreshes each of these parts of the UI exactly once.
    EXPECT_EQ(ui.paletteShows, 1);
    EXPECT_EQ(ui.colorRefreshes, 1);
    EXPECT_EQ(ui.layerPaletteRefreshes, 1);
    EXPECT_EQ(doc.m_bChartEdited, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ConversionTest, WithoutProportionsFillsTheMarginRectangle) {
    UseBasicFlosses();
    doc.m_bKeepProportions = 0;
    // Three differently coloured areas show that the picture is stretched to the corners and not
    // mirrored: y < 25 must arrive at the low grid rows.
    SetPicture(MakePicture(100, 50, [](int x, int y) {
        return x < 50 ? Bytes{200, 20, 30} : (y < 25 ? Bytes{10, 150, 40} : Bytes{255, 255, 255});
    }));
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    EXPECT_EQ(StitchCount(), 198 * 198);
    EXPECT_EQ(Cell(doc.m_pStitchImage, 1, 1)[0], 2);
    EXPECT_EQ(Cell(doc.m_pStitchImage, 198, 1)[0], 3);
    EXPECT_EQ(Cell(doc.m_pStitchImage, 198, 198)[0], 1);
    EXPECT_EQ(ui.colorRefreshes, 0) << "quiet";
}

TEST_F(ConversionTest, NonSquareCellsKeepTheOnScreenAspect) {
    UseBasicFlosses();
    doc.m_params.fabricAcross = 552;
    doc.m_params.fabricDown = 276; // cells 16 x 32
    SetPicture(MakePicture(100, 50, Red));
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    // Cells are twice as high as wide. 198 columns of 16 make 3168, half of that is 1584, and 1584
    // / 32 rounds down to 49 rows. They start at 1 + (198 - 49) / 2 = 75.
    EXPECT_EQ(StitchCount(), 198 * 49);
    EXPECT_EQ(ConversionTarget(doc.m_params, doc.GetCellSize(), {100, 50}, true), QRect(1, 75, 198, 49));
}

TEST_F(ConversionTest, APictureOfTheTargetSizeIsCopiedCellForCell) {
    UseBasicFlosses();
    // Less the margins this leaves 10 x 5 cells, exactly the picture's size, so no sampling may
    // shift a pixel.
    doc.m_params.canvasWidth = 12;
    doc.m_params.canvasHeight = 7;
    const Bytes colours[5] = {{0, 0, 0}, {255, 255, 255}, {200, 20, 30}, {10, 150, 40}, {20, 40, 160}};
    // Direct neighbours always differ in colour, as a step in x adds 3 and a step in y adds 1
    // modulo 5; a shift by one cell would be noticed.
    SetPicture(MakePicture(10, 5, [&](int x, int y) { return colours[(x * 3 + y) % 5]; }));
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(Cell(doc.m_pStitchImage, x + 1, y + 1)[0], (x * 3 + y) % 5) << x << "," << y;
}

TEST_F(ConversionTest, NoPictureGivesAnEmptyChartOfBrandFlosses) {
    doc.m_params.flossesChosen = 0;
    doc.m_params.wantedColors = 3;
    doc.m_params.stitchKind = 4;
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    EXPECT_EQ(doc.m_params.flossesChosen, 1);
    EXPECT_EQ(doc.m_params.FlossCount(), 3);
    EXPECT_EQ(doc.m_params.flosses[0].brandName, "Basic");
    EXPECT_EQ(StitchCount(), 0);
    // Empty cells still carry the chosen stitch kind: 4 << 1 with the empty bit set.
    EXPECT_EQ(Cell(doc.m_pStitchImage, 100, 100), (Bytes{0, 4 << 1 | 1, 0}));
}

TEST_F(ConversionTest, FlossesAreChosenForGreyAndPalettePictures) {
    for (int type : {int(WA_GRAY), int(WA_4BIT)}) {
        // This document has no UI attached, which a quiet conversion must cope with.
        CLacewyn40Doc fresh;
        fresh.m_params.flossesChosen = 0;
        fresh.m_params.wantedColors = 2;
        PALETTEENTRY palette[16] = {};
        palette[1] = {200, 20, 30, 0};
        auto *picture = new KvWA2000::WA(type, 8, 8, palette, true);
        const auto access = picture->GetAccess();
        // In the 4-bit picture a byte holds two pixels, so 0x11 sets both to palette entry 1, the
        // red one.
        for (int y = 0; y < 8; ++y)
            std::fill_n(access->GetWriteRow(y), picture->GetBPLine(), type == WA_GRAY ? 180 : 0x11);
        fresh.m_pPicture = WAPtr(picture);
        picture->Release();
        ASSERT_EQ(fresh.ConvertPicture(1), 1) << type;
        EXPECT_EQ(fresh.m_params.flossesChosen, 1);
        EXPECT_EQ(Cell(fresh.m_pStitchImage, 50, 100)[1], 0) << type;
    }
}

TEST_F(ConversionTest, FailuresLeaveTheDocumentUnchanged) {
    // Without a brand folder there are no flosses to choose from. The conversion must then fail
    // before it touches the document's floss list, grids or layers.
    QDir(t.app.Folders().brand).removeRecursively();
    CLacewyn40Doc noBrand;
    noBrand.m_params.flossesChosen = 0;
    EXPECT_EQ(noBrand.ConvertPicture(1), 0);
    EXPECT_EQ(noBrand.m_params.FlossCount(), 36);
    EXPECT_FALSE(noBrand.m_pStitchImage);
    EXPECT_TRUE(noBrand.m_layers.empty());

    UseBasicFlosses();
    // With no width there is no room for a target rectangle, even though the flosses are given.
    doc.m_params.canvasWidth = 0;
    EXPECT_EQ(doc.ConvertPicture(1), 0);
    EXPECT_FALSE(doc.m_pStitchImage);
}

TEST_F(ConversionTest, ReconvertingReplacesOnlyTheBaseAndKeepsUpperLayersOnTop) {
    UseBasicFlosses();
    SetPicture(MakePicture(198, 198, Red));
    // The first conversion creates the base, which has to be layer 0 before another layer is
    // appended.
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    auto upper = std::make_unique<CLayer>(3, 3);
    upper->position = QPoint(10, 10);
    SetCell(upper->first, 0, 0, {4, 0, 0});
    upper->backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 4, 1, nullptr));
    doc.m_layers.push_back(std::move(upper));
    doc.RebuildStitchImage();
    SetPicture(MakePicture(198, 198, [](int, int) { return Bytes{10, 150, 40}; }));
    ASSERT_EQ(doc.ConvertPicture(1), 1);
    ASSERT_EQ(doc.GetLayerCount(), 2);
    // The upper layer covers (10, 10) to (12, 12) but has a stitch only in its first cell. At (11,
    // 11) the new green base shows through, at (10, 10) floss 4 stays on top.
    EXPECT_EQ(Cell(doc.m_pStitchImage, 11, 11)[0], 3);
    EXPECT_EQ(Cell(doc.m_pStitchImage, 10, 10)[0], 4);
    EXPECT_TRUE(doc.m_layers[0]->backStitches.IsEmpty()) << "the upper layer's stitch stays its own";
    // The composed list still holds the upper layer's stitch; it must be gathered from the layers
    // and not be moved into the new base.
    EXPECT_EQ(doc.m_backStitches.GetSize(), 1);
}

TEST(NearestFloss, SearchEqualsTheBruteForceScan) {
    std::mt19937 random(255);
    std::vector<PALETTEENTRY> palette(255);
    for (auto &entry : palette)
        entry = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    palette[7] = palette[200]; // a tie: the lower index wins
    NearestGrid search(palette);
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                // Spreads 32 steps over the whole range, from 0 at step 0 through 8 at step 1 to
                // 255 at step 31, so that both ends are searched too.
                const BYTE R = BYTE(r * 255 / 31), G = BYTE(g * 255 / 31), B = BYTE(b * 255 / 31);
                ASSERT_EQ(search.Find(R, G, B), GetNearestPaletteIndex(palette, R, G, B)) << r << g << b;
            }
}

class PreparePictureTest : public ConversionTest {
protected:
    void SetOptions(int handDraw, int brightness, int contrast) {
        t.app.Options().preprocessHandDraw = handDraw;
        t.app.Options().preprocessBrightness = brightness;
        t.app.Options().preprocessContrast = contrast;
    }
    // One byte is enough because Grey gives all channels and pixels the same level.
    uint8_t Channel(const WAPtr &picture) const { return picture->GetReadAccess()->GetReadRow(0)[0]; }
    void Grey(uint8_t level) {
        SetPicture(MakePicture(4, 4, [=](int, int) { return Bytes{level, level, level}; }));
    }
};

TEST_F(PreparePictureTest, WithoutSettingsSharesThePicturesBands) {
    SetOptions(0, 0, 0);
    EXPECT_FALSE(doc.PreparePicture());
    Grey(90);
    const WAPtr prepared = doc.PreparePicture();
    ASSERT_TRUE(prepared);
    // The result is an object of its own, but its rows have the same addresses as the picture's,
    // so no pixels were copied.
    EXPECT_NE(prepared.get(), doc.m_pPicture.get());
    EXPECT_EQ(prepared->GetReadAccess()->GetReadRow(3), doc.m_pPicture->GetReadAccess()->GetReadRow(3));
}

TEST_F(PreparePictureTest, BrightnessAndContrast) {
    struct Case {
        int brightness, contrast;
        uint8_t in, out;
    } cases[] = {
        {0, 50, 100, 71}, {0, 50, 200, 255}, {0, 50, 64, 0},
        {-20, 0, 15, 0},  {-20, 0, 100, 80}, {-20, 50, 120, 71},
    };
    for (const Case &c : cases) {
        SetOptions(0, c.brightness, c.contrast);
        Grey(c.in);
        const WAPtr prepared = doc.PreparePicture();
        ASSERT_TRUE(prepared);
        EXPECT_EQ(Channel(prepared), c.out) << c.brightness << " " << c.contrast << " " << int(c.in);
        EXPECT_EQ(Channel(doc.m_pPicture), c.in) << "the picture itself is never changed";
    }
}

TEST_F(PreparePictureTest, FiltersRunInOrderAndANullEndsThePreparation) {
    Grey(50);
    std::vector<std::string> calls;
    PictureFilters filters;
    // Each filter returns a new object with a reference that PreparePicture has to release.
    auto copy = [](const KvWA2000::WA *picture) { return new KvWA2000::WA(*picture, true); };
    filters.handDraw = [&](const KvWA2000::WA *p) {
        calls.push_back("hand");
        return copy(p);
    };
    filters.brightness = [&](const KvWA2000::WA *p, int step) {
        calls.push_back("brightness " + std::to_string(step));
        return copy(p);
    };
    filters.contrast = [&](const KvWA2000::WA *p, double amount) {
        calls.push_back("contrast " + std::to_string(amount));
        return copy(p);
    };
    SetOptions(1, 3, 25);
    EXPECT_TRUE(doc.PreparePicture(filters));
    // The contrast option is passed on as a fraction of 50, so 25 arrives as 0.5, while brightness
    // is passed unchanged.
    EXPECT_EQ(calls, (std::vector<std::string>{"hand", "brightness 3", "contrast 0.500000"}));

    calls.clear();
    // Only brightness is replaced, so hand drawing still runs and its result must be released when
    // this step fails. Contrast must not be called any more.
    filters.brightness = [&](const KvWA2000::WA *, int) -> KvWA2000::WA * {
        calls.push_back("failed");
        return nullptr;
    };
    EXPECT_FALSE(doc.PreparePicture(filters));
    EXPECT_EQ(calls, (std::vector<std::string>{"hand", "failed"}));
    EXPECT_FALSE(doc.m_pPicture->IsShared()) << "every intermediate reference is released";
}

TEST_F(PreparePictureTest, MissingHandDrawingToolFailsTheConversion) {
    UseBasicFlosses();
    // Hand drawing is switched on without a filter being supplied, so the default one runs and
    // finds no tool.
    SetOptions(1, 0, 0);
    Grey(50);
    EXPECT_FALSE(doc.PreparePicture());
    EXPECT_FALSE(doc.m_pPicture->IsShared());
    EXPECT_EQ(doc.ConvertPicture(1), 0);
    EXPECT_FALSE(doc.m_pStitchImage);
    // One message in total, counted over the direct call and the conversion.
    EXPECT_EQ(ui.texts.size(), 1);
    SetOptions(0, 0, 0);
}

} // namespace
} // namespace lacewyn
