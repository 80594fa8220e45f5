/*
 * Saves documents and loads them again, then compares the two field by field. The last test goes
 * through real files and loads into a document that already holds a chart; the others keep the
 * bytes in memory. Two tests also look at the stored bytes themselves, so a change made alike in
 * writer and reader, which a round trip would not notice, can still fail there.
 */
#include "fake_chart_frame.h"
#include "project_fixtures.h"

#include <platform/archive/archive.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace lacewyn::testing_support {
namespace {

void ExpectSameLayer(const CLayer &a, const CLayer &b) {
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.scaleX, b.scaleX);
    EXPECT_EQ(a.scaleY, b.scaleY);
    EXPECT_EQ(a.textLayer, b.textLayer);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.textFloss, b.textFloss);
    EXPECT_EQ(a.textColorMode, b.textColorMode);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_TRUE(SamePixels(a.first.get(), b.first.get()));
    EXPECT_TRUE(SamePixels(a.second.get(), b.second.get()));
    EXPECT_TRUE(SameElements(a.backStitches, b.backStitches));
    EXPECT_TRUE(SameElements(a.knots, b.knots));
}

void ExpectSameProject(const CLacewyn40Doc &a, const CLacewyn40Doc &b) {
    EXPECT_TRUE(SamePixels(a.m_pPicture.get(), b.m_pPicture.get()));
    EXPECT_TRUE(SamePixels(a.m_pStitchImage.get(), b.m_pStitchImage.get()));
    EXPECT_TRUE(SamePixels(a.m_pSecondPlane.get(), b.m_pSecondPlane.get()));
    EXPECT_EQ(a.m_nPictureOrigin, b.m_nPictureOrigin);
    EXPECT_EQ(a.m_nDisplayMode, b.m_nDisplayMode);
    EXPECT_EQ(a.m_strPicturePath, b.m_strPicturePath);
    EXPECT_TRUE(a.m_params == b.m_params);
    EXPECT_TRUE(SameElements(a.m_backStitches, b.m_backStitches));
    EXPECT_TRUE(SameElements(a.m_frenchKnots, b.m_frenchKnots));
    // Stops before the loop, which indexes both lists by the first one's size and could run past
    // the end of the second.
    ASSERT_EQ(a.m_layers.size(), b.m_layers.size());
    for (size_t i = 0; i < a.m_layers.size(); ++i)
        ExpectSameLayer(*a.m_layers[i], *b.m_layers[i]);
}

class ProjectRoundTrip : public ProjectTest {};

TEST_F(ProjectRoundTrip, EveryStoredFieldComesBackWithBigTagsAndThreeLayers) {
    // The stitches below fill 300 per row, so i = 39999 starts at (99, 133) and still lies inside
    // the 300 by 200 chart.
    auto doc = SmallProject(300, 200);
    PALETTEENTRY palette[256]{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    doc->m_pPicture = WAPtr(new KvWA2000::WA(WA_8BIT, 37, 19, palette, false));
    // 40,000 distinct back stitches push the knots' class past the 16-bit tags.
    for (int i = 0; i < 40000; ++i)
        doc->m_backStitches.Append(std::make_unique<CBackStitch>(i % 300, i / 300, i % 300 + 1, i / 300 + 1,
                                                                 i % 5, 1 + i % 3, nullptr));
    // Classes and objects share one count: class 1, then 40,001 stitches as 2 to 40002, so the
    // knots' class becomes 40003, above the 32767 that fits beside the 0x8000 class bit. More than
    // one knot is needed because only a repeated class is written as a tag.
    doc->m_frenchKnots.Append(std::make_unique<CFrenchKnot>(5, 7, -1, 2, nullptr));
    doc->m_frenchKnots.Append(std::make_unique<CFrenchKnot>(9, 9, 3, 1, nullptr));
    auto second = std::make_unique<CLayer>(20, 10);
    second->position = QPoint(5, 6);
    second->scaleX = 2000;
    auto text = std::make_unique<CLayer>(12, 8);
    text->textLayer = 1;
    text->text = QStringLiteral("Rosé %2");
    text->textFloss = 2;
    text->angle = 30.5;
    text->knots.Append(std::make_unique<CFrenchKnot>(1, 1, 1, 1, nullptr));
    doc->m_layers.push_back(std::move(second));
    doc->m_layers.push_back(std::move(text));
    doc->m_nDisplayMode = DISPLAY_BLOCKS_SYMBOLS;

    auto loaded = ReadProjectBytes(ProjectBytes(*doc));
    ExpectSameProject(*doc, *loaded);
    // Loaded elements draw with the loaded document's flosses.
    EXPECT_EQ(loaded->m_backStitches.At(0).flosses, &loaded->m_params.flosses);
    // The elements were made with a null flosses pointer and SameElements ignores it, so loading
    // has to set it and this is checked apart, for layers too.
    EXPECT_EQ(loaded->m_layers[2]->knots.At(0).flosses, &loaded->m_params.flosses);
}

struct PictureCase {
    int type;
    // A 4-bit picture comes back as 8-bit, so the type after loading can differ from the one
    // saved.
    int expectedType;
};

class PictureTypes : public ProjectTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTypes, StoredPictureKeepsPixelsAndPalette) {
    auto doc = SmallProject();
    PALETTEENTRY palette[256]{};
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<uint8_t>(16 * i), 3, static_cast<uint8_t>(200 - i), 0};
    doc->m_pPicture = WAPtr(new KvWA2000::WA(GetParam().type, 13, 5, palette, false));
    // The first value is a palette index in the 4-bit and 8-bit cases; % 16 keeps it within 0 to
    // 15, as x 12, y 4 gives 0.
    auto access = doc->m_pPicture->GetAccess();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            access->SetPixel(x, y, static_cast<unsigned short>((x + y) % 16), static_cast<unsigned short>(x),
                             static_cast<unsigned short>(y));
    auto loaded = ReadProjectBytes(ProjectBytes(*doc));
    ASSERT_TRUE(loaded->m_pPicture);
    EXPECT_EQ(loaded->m_pPicture->GetType(), GetParam().expectedType);
    const auto before = doc->m_pPicture->GetReadAccess();
    const auto after = loaded->m_pPicture->GetReadAccess();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            unsigned short a[3]{}, b[3]{};
            before->GetPixel(x, y, &a[0], &a[1], &a[2]);
            after->GetPixel(x, y, &b[0], &b[1], &b[2]);
            EXPECT_EQ(a[0], b[0]);
            // The second and third values are compared for WA_RGB alone; for the palette types the
            // colour is checked through the palette's red values further down.
            if (GetParam().type == WA_RGB) {
                EXPECT_EQ(a[1], b[1]);
                EXPECT_EQ(a[2], b[2]);
            }
        }
    if (GetParam().expectedType == WA_8BIT) {
        PALETTEENTRY stored[16]{};
        loaded->m_pPicture->GetPaletteEntries(0, 16, stored);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(stored[i].peRed, palette[i].peRed);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, PictureTypes,
                         ::testing::Values(PictureCase{WA_8BIT, WA_8BIT}, PictureCase{WA_4BIT, WA_8BIT},
                                           PictureCase{WA_RGB, WA_RGB}));

TEST_F(ProjectRoundTrip, NoPictureIsStoredAsMinusOnesAndReadBackAsNone) {
    auto doc = SmallProject();
    // The offset below is 1 + 2 + 1 + 18 = 22. Twelve FF bytes read as -1 at any signed width.
    const QByteArray bytes = ProjectBytes(*doc);
    // Magic: 0xFF, 0xFFFE, length 9, then 18 bytes; the picture stream follows.
    EXPECT_EQ(bytes.mid(22, 12), QByteArray(12, '\xff'));
    EXPECT_FALSE(ReadProjectBytes(bytes)->m_pPicture);
}

TEST_F(ProjectRoundTrip, LayoutAndObjectTagsAreByteExactOutsideTheCompressedRows) {
    auto doc = SmallProject(3, 2);
    doc->m_backStitches.Append(std::make_unique<CBackStitch>(1, 0, 2, 1, -1, 2, nullptr));
    const QByteArray bytes = ProjectBytes(*doc);
    QByteArray magic = QByteArray::fromHex("fffeff09");
    for (char c : QByteArray("LACEWYN40"))
        magic += QByteArray(1, c) + QByteArray(1, '\0');
    EXPECT_TRUE(bytes.startsWith(magic));
    // The element arrays start right after the picture path: two back stitches (class 1, object
    // 2, then tag 0x8001), one knot (new class) and one layer (new class).
    QByteArray path = QByteArray::fromHex("fffeff12");
    // The 12 in the prefix is hexadecimal: the path has 18 characters, and that byte has to change
    // with its length.
    for (QChar c : doc->m_strPicturePath)
        path += QByteArray(1, static_cast<char>(c.unicode())) + QByteArray(1, '\0');
    // What precedes the path includes compressed rows of no fixed size, so its place is searched
    // for; -1 would mean not found.
    const qsizetype at = bytes.indexOf(path);
    ASSERT_GT(at, 0);
    const QByteArray tail = bytes.mid(at + path.size());
    // Count 2, then ffff for a new class and 0b00 for the 11 letters of its name. Numbers are
    // little-endian.
    EXPECT_EQ(tail.left(8), QByteArray::fromHex("0200ffff01000b00"));
    EXPECT_EQ(tail.mid(8, 11), QByteArray("CBackStitch"));
    // Six 32-bit values: x1 0, y1 0, x2 1, y2 1, floss 2, thickness 1.
    const QByteArray firstRecord = QByteArray::fromHex("000000000000000001000000010000000200000001000000");
    EXPECT_EQ(tail.mid(19, 24), firstRecord);
    // 0x8000 marks a class already named, and the low bits give its number, 1.
    EXPECT_EQ(tail.mid(43, 2), QByteArray::fromHex("0180"));
    EXPECT_EQ(tail.mid(45, 24), QByteArray::fromHex("010000000000000002000000010000"
                                                    "00ffffffff02000000"));
    EXPECT_EQ(tail.mid(69, 2), QByteArray::fromHex("0100"));
    EXPECT_EQ(tail.mid(71, 6), QByteArray::fromHex("ffff01000b00"));
    EXPECT_EQ(tail.mid(77, 11), QByteArray("CFrenchKnot"));
    EXPECT_EQ(tail.mid(88, 16), QByteArray::fromHex("01000000030000000400000001000000"));
    EXPECT_EQ(tail.mid(104, 2), QByteArray::fromHex("0100"));
    EXPECT_EQ(tail.mid(106, 12), QByteArray::fromHex("ffff01000600") + QByteArray("CLayer"));
}

TEST_F(ProjectRoundTrip, AProjectWithoutLayersGetsABaseLayerFromItsChart) {
    auto doc = SmallProject();
    doc->m_layers.clear();
    auto loaded = ReadProjectBytes(ProjectBytes(*doc));
    ASSERT_EQ(loaded->GetLayerCount(), 1);
    EXPECT_EQ(loaded->GetCurrentLayerIndex(), 0);
    EXPECT_TRUE(SamePixels(loaded->m_layers[0]->first.get(), doc->m_pStitchImage.get()));
    EXPECT_TRUE(SameElements(loaded->m_layers[0]->backStitches, doc->m_backStitches));
}

TEST_F(ProjectRoundTrip, OpeningAFileReplacesTheChartOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.cse");
    const QString bad = dir.filePath("bad.cse");
    auto source = SmallProject();
    SaveProjectFile(*source, good);
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 100 bytes reach past the 22-byte magic, so the start looks valid and reading fails later.
    file.write(ProjectBytes(*source).left(100));
    file.close();

    auto doc = NewChart(3, 3);
    doc->SetModifiedFlag();
    EXPECT_THROW(LoadProjectFile(*doc, bad), ProjectReadError);
    // The source chart is 6 wide, so 3 means the old chart survived.
    EXPECT_EQ(doc->m_pStitchImage->GetW(), 3);
    EXPECT_TRUE(doc->IsModified());

    // Gives the document something to undo, otherwise CanUndo could be false below whatever the
    // load did.
    doc->PushUndo();
    FakeChartFrame frame;
    doc->m_pFrame = &frame;
    LoadProjectFile(*doc, good);
    EXPECT_TRUE(frame.stitchMode);
    ExpectSameProject(*source, *doc);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), good);
}

} // namespace
} // namespace lacewyn::testing_support
