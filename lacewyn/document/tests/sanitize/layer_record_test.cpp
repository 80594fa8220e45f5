/*
 * Stores whole layers and loads them again, with and without text, then feeds the loader damaged
 * ones. Sample() builds the common layer: two 5 by 3 grids, one back stitch, one knot and, on
 * request, the text fields. Bad values have to end in BadFormat, while for a cut record the tests
 * accept an ArchiveException of whatever cause.
 */
#include "../layer_fixtures.h"
#include "archive_fixtures.h"

#include <platform/archive/archive.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::Cell;
using testing_support::Load;
using testing_support::SetCell;
using testing_support::Store;

CLayer Sample(bool text) {
    CLayer layer(5, 3);
    layer.position = {4, 6};
    layer.scaleX = 1500;
    // The two grids get different bytes in the same cell, so loading them in the wrong order
    // shows.
    SetCell(layer.first, 2, 1, {3, 26 << 1, 0});
    SetCell(layer.second, 2, 1, {1, 2, 3});
    layer.backStitches.AddUnique(std::make_unique<CBackStitch>(1, 2, 3, 4, 0, 2, nullptr));
    layer.knots.AddKnot(std::make_unique<CFrenchKnot>(3, 3, -1, 1, nullptr));
    if (text) {
        layer.textLayer = 1;
        layer.text = "Ab€";
        layer.textFloss = 2;
        layer.textColorMode = 4;
        layer.angle = 30.5;
    }
    return layer;
}

TEST(LayerRecord, RoundTripsWithAndWithoutText) {
    for (bool text : {false, true}) {
        CLayer layer = Sample(text);
        const QByteArray bytes = Store([&](Archive &a) { layer.Serialize(a); });
        CLayer back;
        EXPECT_TRUE(Load(bytes, [&](Archive &a) { back.Serialize(a); }));
        EXPECT_EQ(back.position, layer.position);
        EXPECT_EQ(back.scaleX, 1500);
        EXPECT_EQ(back.text, layer.text);
        EXPECT_EQ(back.textColorMode, layer.textColorMode);
        EXPECT_EQ(back.angle, layer.angle);
        EXPECT_EQ(Cell(back.first, 2, 1), (std::array<uint8_t, 3>{3, 26 << 1, 0}));
        EXPECT_EQ(Cell(back.second, 2, 1), (std::array<uint8_t, 3>{1, 2, 3}));
        EXPECT_EQ(back.backStitches.At(0).thickness, 2);
        EXPECT_EQ(back.knots.GetSize(), 1);
        // Without text the record has no text fields: the angle follows the text-layer flag.
        if (!text) {
            EXPECT_EQ(bytes.mid(28, 8), QByteArray(8, '\0'));
        }
    }
}

TEST(LayerRecord, RefusesBadScalesAndGrids) {
    const QByteArray good = Store([](Archive &a) { Sample(false).Serialize(a); });
    QByteArray zeroScale = good;
    // The four bytes at offset 16 hold a scale; overwriting them with as many zeros keeps the rest
    // of the record in place.
    zeroScale.replace(16, 4, QByteArray(4, '\0'));
    CLayer mismatched = Sample(false);
    mismatched.second = WAPtr(new KvWA2000::WA(WA_RGB, 4, 3, nullptr, false));
    CLayer grey = Sample(false);
    grey.first = WAPtr(new KvWA2000::WA(WA_GRAY, 5, 3, nullptr, false));
    CLayer half = Sample(false);
    half.second = nullptr;
    // The refusal has to come from loading: 4 by 3 against 5 by 3, grey in place of RGB, and one
    // grid missing. These Store() calls stand outside the try block, so an exception while storing
    // would fail the test.
    const QByteArray cases[] = {
        zeroScale,
        Store([&](Archive &a) { mismatched.Serialize(a); }),
        Store([&](Archive &a) { grey.Serialize(a); }),
        Store([&](Archive &a) { half.Serialize(a); }),
    };
    for (const QByteArray &bytes : cases) {
        try {
            Load(bytes, [](Archive &a) { CLayer().Serialize(a); });
            ADD_FAILURE();
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.cause(), ArchiveException::BadFormat) << e.what();
        }
    }
}

TEST(LayerRecord, EveryCutIsRefused) {
    // Sample(true) is used so that the cuts pass through the text fields too.
    const QByteArray bytes = Store([](Archive &a) { Sample(true).Serialize(a); });
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(Load(bytes.left(cut), [](Archive &a) { CLayer().Serialize(a); }), ArchiveException)
            << cut;
}

} // namespace
} // namespace lacewyn
