/*
 * Covers the record of the stitch parameters: the current layout through Serialize() and the
 * oldest one through LoadFormat20(). The expected bytes are put together from U() for texts and
 * I() for numbers, apart from the code under test. A record holds just the name of the floss
 * brand, so loading has to find the brand file again, and the fixture provides an application with
 * a Silk brand for that.
 */
#include "../chart_fixtures.h"
#include "archive_fixtures.h"

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::ChartTestApp;
using testing_support::Hex;
using testing_support::Load;
using testing_support::Store;

QByteArray U(const char *ascii) {
    QByteArray bytes = Hex("fffeff");
    bytes += static_cast<char>(std::strlen(ascii));
    for (const char *c = ascii; *c; ++c) {
        bytes += *c;
        bytes += '\0';
    }
    return bytes;
}

QByteArray I(std::initializer_list<int32_t> values) {
    QByteArray bytes;
    for (int32_t v : values)
        bytes += QByteArray(reinterpret_cast<const char *>(&v), 4);
    return bytes;
}

class ParamsRecordTest : public testing::Test {
protected:
    ChartTestApp t;
    // t has to be declared first, since this initialiser already uses it.
    QString silk = t.AddBrand("silk.DAT", "Silk", {{"Red", 1, 255, 0, 0}, {"Blue", 2, 0, 0, 255}});

    CStitchParams Sample() {
        CStitchParams params;
        params.flosses = {CFlossColor{"B", "P", "N", 5, 3, 1, 2, 3}};
        params.wantedColors = 7;
        params.stitchKind = 2;
        params.canvasKind = 1;
        params.brandPath = "/some/where/Silk.dat";
        params.canvasColor = {10, 11, 12};
        params.holeColor = {13, 14, 15};
        params.canvasWidth = 30;
        params.canvasHeight = 40;
        params.fabricAcross = 552;
        params.fabricDown = 600;
        params.margins = {1, 2, 3, 4};
        params.currentFloss = 0;
        params.currentBrandFloss = -1;
        params.drawStitch = 5;
        return params;
    }
    QByteArray SampleBytes() {
        // Sample()'s values in record order. The floss keeps its symbol 3 after its number 5,
        // which the plain CFlossColor record leaves out, and brandPath shrinks to Silk. The 0
        // after 600 is a value Sample() doesn't set; the margins 1 to 4 follow it.
        return I({1, 7}) + I({1}) + U("B") + U("P") + U("N") + I({5, 3}) + Hex("010203") + I({2, 1}) +
               U("Silk") + Hex("0a0b0c0d0e0f") + I({30, 40, 552, 600, 0, 1, 2, 3, 4, 0, -1, 5});
    }
};

TEST_F(ParamsRecordTest, RecordMatchesHandMadeBytesAndResolvesTheBrand) {
    CStitchParams params = Sample();
    EXPECT_EQ(Store([&](Archive &a) { params.Serialize(a); }).toHex(), SampleBytes().toHex());
    CStitchParams back;
    EXPECT_TRUE(Load(SampleBytes(), [&](Archive &a) { back.Serialize(a); }));
    EXPECT_EQ(back.brandPath, silk); // any case, found in the brand folder
    // The loaded path is that of the fixture's silk.DAT, so it is set to the original before the
    // whole structures are compared.
    back.brandPath = params.brandPath;
    EXPECT_EQ(back, params);
    EXPECT_EQ(back.holeColor, params.holeColor);
    EXPECT_EQ(back.flosses[0].symbol, 3);
    EXPECT_EQ(back.flossesChosen, 1);
}

TEST_F(ParamsRecordTest, StoredBrandNamesCannotLeaveTheFolders) {
    // Folders in the stored name are dropped, which leaves Silk, and .. leaves no name at all. A
    // brand that isn't found gives a path in the program folder instead of an error.
    EXPECT_EQ(ResolveStoredBrand("../../etc/Silk", ".DAT"), silk);
    EXPECT_EQ(ResolveStoredBrand("..", ".DAT"), t.app.Folders().program + ".DAT");
    EXPECT_EQ(ResolveStoredBrand("Missing", ".OLD3"), t.app.Folders().program + "Missing.OLD3");
}

TEST_F(ParamsRecordTest, FlossCountsOutsideTheArrayAreBadFormat) {
    for (int32_t count : {-1, 257}) {
        // The data ends after these three numbers, so BadFormat instead of EndOfFile shows that
        // the count is checked before a floss is read.
        const QByteArray bytes = I({count, 7, count});
        try {
            Load(bytes, [](Archive &a) {
                CStitchParams params;
                params.Serialize(a);
            });
            ADD_FAILURE() << count;
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.cause(), ArchiveException::BadFormat) << count;
        }
    }
}

TEST_F(ParamsRecordTest, ZeroFabricCountIsBadFormat) {
    QByteArray bytes = SampleBytes();
    bytes.replace(I({552, 600}), I({0, 600}));
    EXPECT_THROW(Load(bytes, [](Archive &a) { CStitchParams().Serialize(a); }), ArchiveException);
}

QByteArray Format20(int32_t count, const char *brandName) {
    QByteArray palette(1024, '\0');
    QByteArray brandIndex;
    // Palette entry i gets red i and green 100, so a loaded floss shows which entry it came from.
    // The brand indices are 1, 9 and then -1: a valid floss, one past the end of a two-floss
    // brand, and none.
    for (int i = 0; i < 256; ++i) {
        palette[4 * i] = static_cast<char>(i);
        palette[4 * i + 1] = static_cast<char>(100);
        brandIndex += I({i == 0 ? 1 : (i == 1 ? 9 : -1)});
    }
    return I({count, 5}) + palette + brandIndex + I({0, 4}) + U(brandName) + Hex("ffe8c4") +
           I({20, 20, 552, 552, 0, 1, 1, 1, 1, 0, -1, 0});
}

TEST_F(ParamsRecordTest, OldestParametersBuildFlossesFromThePalette) {
    t.AddBrand("Silk.OLD2", "Silk", {{"Red", 1, 255, 0, 0}, {"Blue", 2, 0, 0, 255}});
    CStitchParams params;
    EXPECT_TRUE(Load(Format20(3, "Silk"), [&](Archive &a) { params.LoadFormat20(a); }));
    ASSERT_EQ(params.FlossCount(), 3);
    EXPECT_EQ(params.flosses[0].name, "Blue"); // brand index 1
    EXPECT_EQ(params.flosses[0].number, 2);
    EXPECT_EQ(params.flosses[1].name, ""); // index past the list
    EXPECT_EQ(params.flosses[1].number, -1);
    EXPECT_EQ(params.flosses[2].red, 2);
    EXPECT_EQ(params.flosses[2].symbol, 2);
    EXPECT_EQ(params.flossesChosen, 1);
}

TEST_F(ParamsRecordTest, OldestParametersKeepColoursWithoutTheirBrand) {
    CStitchParams params;
    // The first brand index is 1 here too, but with no brand to look it up in, the name stays
    // empty and the number -1, while the colours come from the palette.
    EXPECT_TRUE(Load(Format20(2, "Gone"), [&](Archive &a) { params.LoadFormat20(a); }));
    ASSERT_EQ(params.FlossCount(), 2);
    EXPECT_EQ(params.flosses[1].red, 1);
    EXPECT_EQ(params.flosses[1].green, 100);
    EXPECT_EQ(params.flosses[0].name, "");
    EXPECT_EQ(params.flosses[0].number, -1);
    EXPECT_THROW(Load(Format20(300, "Gone"), [&](Archive &a) { params.LoadFormat20(a); }), ArchiveException);
}

TEST_F(ParamsRecordTest, EveryCutGivesEndOfFile) {
    const QByteArray bytes = SampleBytes();
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        // A cut must not turn up as BadFormat, so a read past the end has to throw before the
        // value is checked.
        try {
            Load(bytes.left(cut), [](Archive &a) { CStitchParams().Serialize(a); });
            ADD_FAILURE() << cut;
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.cause(), ArchiveException::EndOfFile) << cut;
        }
    }
}

} // namespace
} // namespace lacewyn
