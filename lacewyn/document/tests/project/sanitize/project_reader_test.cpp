/*
 * Feeds damaged projects to ReadProjectBytes and expects either a document or a ProjectReadError,
 * never another outcome. Loads() turns that into a bool and is the way in for all the tests. Some
 * of them damage the stored bytes by cutting, patching or flipping them, while the BrokenProject
 * cases change the document first and then store it. Several tests load the undamaged project
 * beforehand, so that a later refusal can be put down to the damage.
 */
#include "../project_fixtures.h"

#include <functional>
#include <random>

namespace lacewyn::testing_support {
namespace {

class ProjectReader : public ProjectTest {
protected:
    // Either loads or is refused with ProjectReadError; anything else fails the test.
    static bool Loads(const QByteArray &bytes) {
        try {
            ReadProjectBytes(bytes);
            return true;
        } catch (const ProjectReadError &error) {
            // A refusal counts only if its message starts with the file name; otherwise the test
            // fails although the function still returns false.
            EXPECT_TRUE(std::string(error.what()).starts_with("memory.cse: ")) << error.what();
            return false;
        }
    }
};

TEST_F(ProjectReader, EveryPrefixOfAProjectIsRefused) {
    auto doc = SmallProject();
    const QByteArray bytes = ProjectBytes(*doc);
    ASSERT_TRUE(Loads(bytes));
    // The length grows byte by byte and stops one short of the whole file, so the reader has to
    // notice even a single missing byte at the end.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Loads(bytes.left(size))) << "prefix of " << size << " bytes";
}

struct BrokenCase {
    const char *name;
    std::function<void(CLacewyn40Doc &)> breakIt;
};

class BrokenProject : public ProjectReader, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenProject, IsRefused) {
    auto doc = SmallProject();
    ASSERT_TRUE(Loads(ProjectBytes(*doc)));
    // The bad value passes through the normal writer, which has to store it unchanged for the case
    // to test the reader. A writer that threw on it would make the test fail.
    GetParam().breakIt(*doc);
    EXPECT_FALSE(Loads(ProjectBytes(*doc)));
}

void SetChartCell(CLacewyn40Doc &doc, std::array<uint8_t, 3> cell) {
    SetCell(doc.m_pStitchImage, 4, 3, cell);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BrokenProject,
    ::testing::Values(
        BrokenCase{"UnknownKind",
                   [](CLacewyn40Doc &d) {
                       // The kind sits above the lowest bit, so this stores 72 to get kind 36.
                       SetChartCell(d, {0, 36 << 1, 0});
                   }},
        BrokenCase{"CellFlossMissing",
                   [](CLacewyn40Doc &d) {
                       // Floss 5 has to lie past the end of SmallProject's list, here and in the
                       // back stitch and layer knot cases. If the fixture gained more flosses,
                       // these projects would become valid and the cases would fail.
                       SetChartCell(d, {5, 0, 0});
                   }},
        BrokenCase{"SplitQuarterFlossMissing",
                   [](CLacewyn40Doc &d) {
                       SetCell(d.m_layers[0]->second, 2, 1, {1, 9, 0});
                   }},
        BrokenCase{"LayerCellFlossMissing",
                   [](CLacewyn40Doc &d) {
                       SetCell(d.m_layers[0]->first, 0, 0, {7, 0, 0});
                   }},
        BrokenCase{"BackStitchFlossMissing", [](CLacewyn40Doc &d) { d.m_backStitches.At(0).floss = 5; }},
        BrokenCase{"BackStitchFlossBelowNone", [](CLacewyn40Doc &d) { d.m_backStitches.At(0).floss = -2; }},
        BrokenCase{"KnotFlossMissing", [](CLacewyn40Doc &d) { d.m_frenchKnots.At(0).floss = 9; }},
        BrokenCase{"LayerKnotFlossMissing", [](CLacewyn40Doc &d) { d.m_layers[0]->knots.At(0).floss = 5; }},
        BrokenCase{"SecondPlaneMissing", [](CLacewyn40Doc &d) { d.m_pSecondPlane = nullptr; }},
        BrokenCase{"SecondPlaneSize", [](CLacewyn40Doc &d) { d.m_pSecondPlane = NewGrid(WA_RGB, 2, 2, 0); }},
        BrokenCase{"GridType",
                   [](CLacewyn40Doc &d) {
                       // Both planes change together, so they still agree in size and type with
                       // each other and the grid type is what is left to refuse.
                       d.m_pStitchImage = NewGrid(WA_GRAY, 6, 4, 0);
                       d.m_pSecondPlane = NewGrid(WA_GRAY, 6, 4, 0);
                   }},
        BrokenCase{"LayerScale", [](CLacewyn40Doc &d) { d.m_layers[0]->scaleY = 0; }},
        BrokenCase{"FabricCount", [](CLacewyn40Doc &d) { d.m_params.fabricAcross = 0; }},
        BrokenCase{"DisplayMode", [](CLacewyn40Doc &d) { d.m_nDisplayMode = 5; }},
        BrokenCase{"TooManyFlosses", [](CLacewyn40Doc &d) { d.m_params.flosses.resize(257); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Replaces the first occurrence of from (after start) with to.
QByteArray Patched(QByteArray bytes, const QByteArray &from, const QByteArray &to, qsizetype start = 0) {
    const qsizetype at = bytes.indexOf(from, start);
    EXPECT_GE(at, 0);
    // A missing pattern has already been reported above, and returning the bytes unchanged avoids
    // a replace at -1. The number of bytes overwritten is the length of the new text, so both
    // texts must be equally long if later offsets are to stay put; "CFrenchKnot" and "CBackStitch"
    // both have 11 letters.
    return at < 0 ? bytes : bytes.replace(at, to.size(), to);
}

TEST_F(ProjectReader, MalformedObjectTagsAreRefused) {
    auto doc = SmallProject();
    // A second stitch is needed because the first one spells out its class name, and the short tag
    // patched below appears only when the class is used again.
    doc->m_backStitches.Append(std::make_unique<CBackStitch>(3, 3, 4, 4, 1, 1, nullptr));
    const QByteArray bytes = ProjectBytes(*doc);
    ASSERT_TRUE(Loads(bytes));
    // The search for the tag starts here because the bytes 01 80 might also occur earlier in the
    // file, in data that has nothing to do with stitches.
    const qsizetype arrays = bytes.indexOf("CBackStitch");
    // The second stitch refers back to the first object (two owners), is null, or names a class
    // that is not a back stitch.
    EXPECT_FALSE(Loads(Patched(bytes, QByteArray::fromHex("0180"), QByteArray::fromHex("0200"), arrays)));
    EXPECT_FALSE(Loads(Patched(bytes, QByteArray::fromHex("0180"), QByteArray::fromHex("0000"), arrays)));
    EXPECT_FALSE(Loads(Patched(bytes, "CFrenchKnot", "CBackStitch")));
    EXPECT_FALSE(Loads(Patched(bytes, "CLayer", "CLayeX")));
}

TEST_F(ProjectReader, ALengthBeyondARowsLimitIsRefused) {
    auto doc = SmallProject();
    QByteArray bytes = ProjectBytes(*doc);
    // The stitch image header (6, 4, 16) is followed by the first row's chunk length.
    const QByteArray header = QByteArray::fromHex("060000000400000010000000");
    const qsizetype at = bytes.indexOf(header);
    // Stops before the replace if the header was not found. The length written there is 0x69, or
    // 105, one more than the limit of 104.
    ASSERT_GT(at, 0);
    // A row of six cells takes 20 bytes, so no chunk may be longer than 2 x 20 + 64.
    bytes.replace(at + header.size(), 4, QByteArray::fromHex("69000000"));
    EXPECT_FALSE(Loads(bytes));
}

TEST_F(ProjectReader, RandomByteFlipsLoadOrAreRefusedCleanly) {
    auto doc = SmallProject();
    const QByteArray bytes = ProjectBytes(*doc);
    // A fixed seed repeats the same flips on each run with the same standard library. Another
    // library may turn the same seed into other positions and values, because the distributions
    // are not specified exactly.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<qsizetype> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int i = 0; i < 600; ++i) {
        QByteArray flipped = bytes;
        // Changes one, two or three bytes in turn. A new value can equal the old one, so some
        // rounds may leave the project intact.
        for (int j = 0; j < 1 + i % 3; ++j)
            flipped[position(random)] = static_cast<char>(value(random));
        // The result is ignored because both answers are fine; an exception of another type would
        // escape and fail the test.
        Loads(flipped);
    }
}

TEST_F(ProjectReader, AnUnknownFirstStringIsRefused) {
    QByteArray bytes = ProjectBytes(*SmallProject());
    // In the literal, \000 is one zero byte and the 0 after it is a digit, so the four bytes are
    // '4', 0, '0', 0: the text "40" in little-endian UTF-16. It becomes "50". The explicit size is
    // needed because a plain C string would end at the first zero.
    EXPECT_FALSE(Loads(Patched(bytes, QByteArray("4\0000\0", 4), QByteArray("5\0000\0", 4))));
}

} // namespace
} // namespace lacewyn::testing_support
