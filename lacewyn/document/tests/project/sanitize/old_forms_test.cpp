// Projects of the older forms, generated here field by field from their published layouts.
#include "../project_fixtures.h"

#include "../../sanitize/archive_fixtures.h"

namespace lacewyn::testing_support {
namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
// The check of cell (1, 1) needs at least 3 colours: (1 + 1) % 3 is floss 2, while with 2 colours
// it would be floss 0.
constexpr int kColours = 3;

// The length goes into a single byte, so a text may have at most 255 bytes. At 256 the stored
// length would wrap to 0 while the text was still written in full, and the fields after it would
// be out of step.
void Write8Bit(Archive &a, const QByteArray &text) {
    a.WriteUInt8(static_cast<uint8_t>(text.size()));
    a.WriteBytes(
        std::span(reinterpret_cast<const uint8_t *>(text.constData()), static_cast<size_t>(text.size())));
}

// Cells with flosses 0..2 and kind 5, as a stitch grid.
WAPtr OldChart() {
    WAPtr grid(new KvWA2000::WA(WA_RGB, kWidth, kHeight, nullptr, false));
    // Cell (1, 1), which the test reads back, gets floss 2 and the middle byte 5 << 1 = 10.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            SetCell(grid, x, y, {static_cast<uint8_t>((x + y) % kColours), 5 << 1, 0});
    return grid;
}

// Format20 and Format30 share this stretch and differ in it by the three bytes behind
// withHoleColour. The values follow one another without names, so their order and widths are the
// layout itself.
void WriteTail(Archive &a, bool withHoleColour) {
    a.WriteInt32(5);               // stitch kind
    a.WriteInt32(2);               // canvas kind
    Write8Bit(a, "Gone");          // brand, no longer shipped
    for (uint8_t c : {10, 20, 30}) // canvas colour
        a.WriteUInt8(c);
    if (withHoleColour)
        for (uint8_t c : {1, 2, 3})
            a.WriteUInt8(c);
    for (int32_t v : {kWidth, kHeight, 140, 140, 0, 1, 1, 1, 1, 0, -1, 0})
        a.WriteInt32(v);
}

// With fiveValues false a sixth number, 3, follows, and the Format20 case expects it back as the
// thickness. The Format30 cases leave it out and expect thickness 1.
void WriteOldBackStitches(Archive &a, bool fiveValues) {
    a.WriteCount(2);
    for (int i = 0; i < 2; ++i) {
        a.WriteObjectTag("CBackStitch");
        for (int32_t v : {0, 0, 1 + i, 1, 1})
            a.WriteInt32(v);
        if (!fiveValues)
            a.WriteInt32(3);
    }
}

QByteArray Format20(const QByteArray &magic) {
    return Store([&](Archive &a) {
        Write8Bit(a, magic);
        WriteWorkArea(a, nullptr);
        WAPtr chart = OldChart();
        WriteWorkArea(a, chart.get());
        WAPtr second(new KvWA2000::WA(WA_RGB, kWidth, kHeight, nullptr, false));
        WriteWorkArea(a, second.get());
        a.WriteInt32(0); // origin
        a.WriteInt32(2); // display mode
        a.WriteInt32(kColours);
        a.WriteInt32(32);
        // The table has 256 entries of four bytes although kColours says that 3 are in use, and
        // the test expects just those 3 back. i * 50 gives entry 1 the red value 50 that the test
        // looks for; from i = 6 on it wraps (300 becomes 44), which does no harm because those
        // entries are not in use.
        for (int i = 0; i < 256; ++i)
            for (uint8_t c : {uint8_t(i * 50), uint8_t(7), uint8_t(9), uint8_t(0)})
                a.WriteUInt8(c);
        for (int i = 0; i < 256; ++i)
            a.WriteInt32(-1);
        WriteTail(a, false);
        Write8Bit(a, "C:\\pictures\\old.bmp");
        WriteOldBackStitches(a, false);
    });
}

QByteArray Format30(const QByteArray &magic) {
    return Store([&](Archive &a) {
        Write8Bit(a, magic);
        WriteWorkArea(a, nullptr);
        WAPtr chart = OldChart();
        WriteWorkArea(a, chart.get());
        WAPtr second(new KvWA2000::WA(WA_RGB, kWidth, kHeight, nullptr, false));
        WriteWorkArea(a, second.get());
        a.WriteInt32(1);
        a.WriteInt32(3);
        a.WriteInt32(kColours);
        a.WriteInt32(32);
        a.WriteInt32(kColours);
        // Unlike the fixed table of Format20, this form holds exactly kColours records. A record
        // is three strings, two numbers and three colour bytes, with no fourth byte to fill up the
        // colour.
        for (int i = 0; i < kColours; ++i) {
            Write8Bit(a, "Gone");
            Write8Bit(a, "Gone.dat");
            Write8Bit(a, "Floss " + QByteArray::number(i));
            a.WriteInt32(100 + i);
            a.WriteInt32(i);
            for (uint8_t c : {uint8_t(i * 50), uint8_t(7), uint8_t(9)})
                a.WriteUInt8(c);
        }
        WriteTail(a, true);
        Write8Bit(a, "old.bmp");
        WriteOldBackStitches(a, true);
    });
}

QByteArray Oldest(bool compressed) {
    return Store([&](Archive &a) {
        // This form starts with a number instead of a magic string. It also tells how the chart is
        // stored: 1 for a work area stream, 0 for three numbers followed by bare rows.
        a.WriteInt32(compressed ? 1 : 0);
        for (int i = 0; i < 3; ++i) // no picture
            a.WriteInt32(-1);
        WAPtr chart = OldChart();
        if (compressed) {
            WriteWorkArea(a, chart.get());
        } else {
            for (int32_t v : {kWidth, kHeight, 16})
                a.WriteInt32(v);
            // The 12 bytes are 4 cells of 3 bytes. The literal does not follow kWidth, so a change
            // of the width has to change it as well.
            for (int y = 0; y < kHeight; ++y)
                a.WriteBytes(std::span(chart->GetReadAccess()->GetReadRow(y), 12));
        }
        a.WriteInt32(1); // display mode
        // Offsets in the block: the colours take 4 + 4 * 256 = 1028 bytes including the first
        // field, the second table runs from 1028 to 2051, and single fields four bytes apart start
        // at 2052. Setting just the first byte of a zeroed field stores a little-endian number,
        // which works for values up to 255.
        std::array<uint8_t, 2076> block{};
        block[0] = kColours;
        for (int i = 0; i < 256; ++i) {
            block[4 + 4 * i] = static_cast<uint8_t>(i * 50);
            for (int b = 0; b < 4; ++b)
                block[1028 + 4 * i + b] = 0xFF;
        }
        // The cells of OldChart carry kind 5, yet the oldest cases expect kind 7 at cell (1, 1).
        // In this form the kind therefore has to come from this field and not from the cells.
        block[2052] = 7; // default stitch kind
        block[2056] = 1;
        block[2060] = 200;
        block[2064] = kWidth;
        block[2068] = kHeight;
        a.WriteBytes(block);
        Write8Bit(a, "old.bmp");
        Write8Bit(a, "..\\..\\etc\\passwd");
    });
}

struct OldCase {
    const char *name;
    // A function instead of ready bytes, so a project is built when its test runs and not while
    // the suite is being registered.
    std::function<QByteArray()> bytes;
    int kind;
    int backStitches;
    int thickness;
};

class OldForms : public ProjectTest, public ::testing::WithParamInterface<OldCase> {};

TEST_P(OldForms, OpenWithTheirFlossesKindsAndOneBaseLayer) {
    auto doc = ReadProjectBytes(GetParam().bytes());
    ASSERT_EQ(doc->m_params.FlossCount(), kColours);
    EXPECT_EQ(doc->m_params.flosses[1].red, 50);
    ASSERT_TRUE(doc->m_pStitchImage);
    // The middle byte holds the kind shifted up by one bit: 10 for kind 5 and 14 for kind 7.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 1), (std::array<uint8_t, 3>{2, uint8_t(GetParam().kind << 1), 0}));
    // The writers above store no layers. The reader has to make one itself, select it and give it
    // the same cells as the chart.
    ASSERT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 0);
    EXPECT_TRUE(SamePixels(doc->m_layers[0]->first.get(), doc->m_pStitchImage.get()));
    ASSERT_EQ(doc->m_backStitches.GetSize(), GetParam().backStitches);
    // The oldest cases have no back stitches, so At(0) would have nothing to return.
    if (GetParam().backStitches) {
        EXPECT_EQ(doc->m_backStitches.At(0).thickness, GetParam().thickness);
    }
    // Fails only when the path holds both parts. Oldest is the one writer that ends with such a
    // relative path, and the reader must not take it over as it stands.
    EXPECT_FALSE(doc->m_params.brandPath.contains(QStringLiteral("passwd")) &&
                 doc->m_params.brandPath.contains(QStringLiteral("..")));
}

INSTANTIATE_TEST_SUITE_P(Forms, OldForms,
                         ::testing::Values(OldCase{"Format20", [] { return Format20("LACEWYN20"); }, 5, 2, 3},
                                           OldCase{"Format30", [] { return Format30("Lacewyn30"); }, 5, 2, 1},
                                           OldCase{"Format30UpperCase", [] { return Format30("LACEWYN30"); },
                                                   5, 2, 1},
                                           OldCase{"OldestRaw", [] { return Oldest(false); }, 7, 0, 0},
                                           OldCase{"OldestCompressed", [] { return Oldest(true); }, 7, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The spelling of the magic decides how the data is read: the same bytes under "LACEWYN20" open in
// the suite above, while Format30 data opens under both of its spellings. The refusal must also
// name the file, here memory.cse.
TEST_F(OldForms, LowerCaseFormat20MagicOverFormat20DataFails) {
    try {
        ReadProjectBytes(Format20("lacewyn20"));
        FAIL() << "opened";
    } catch (const ProjectReadError &error) {
        EXPECT_NE(std::string(error.what()).find("memory.cse"), std::string::npos);
    }
}

// Sizes go 0, 7, 14 and so on, always below the full length, so the empty file is tried and the
// complete one is not. A failure prints the size at which it happened.
TEST_F(OldForms, EveryPrefixOfAnOldProjectIsRefused) {
    for (const QByteArray &bytes : {Format20("LACEWYN20"), Format30("Lacewyn30")})
        for (qsizetype size = 0; size < bytes.size(); size += 7)
            EXPECT_THROW(ReadProjectBytes(bytes.left(size)), ProjectReadError) << size;
}

// Regenerates the fuzz corpus: LACEWYN_CORPUS_DIR=fuzz/project_reader/corpus
// document_project_sanitize_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteFuzzSeeds'
TEST_F(OldForms, DISABLED_WriteFuzzSeeds) {
    const QString folder = qEnvironmentVariable("LACEWYN_CORPUS_DIR");
    ASSERT_FALSE(folder.isEmpty());
    auto project = SmallProject();
    VXRect rect{1, 0, 3, 2};
    project->m_selection = CreateRectFrg(&rect, 0);
    QByteArray blob;
    QBuffer buffer(&blob);
    buffer.open(QIODevice::WriteOnly);
    project->WriteSelectionAsProject(buffer);
    // Set after the blob has been written, so this picture can reach the "current" seed but not
    // the "blob" one.
    project->m_pPicture = NewGrid(WA_8BIT, 5, 3, 4);
    // The temporary grid lives until the end of the full expression, so the raw pointer stays
    // valid for the whole call of WriteWorkArea.
    const QByteArray stream = Store([](Archive &a) { WriteWorkArea(a, NewGrid(WA_RGB, 7, 2, 1).get()); });
    const std::pair<const char *, QByteArray> seeds[] = {
        {"current", ProjectBytes(*project)},       {"blob", blob},
        {"format20", Format20("LACEWYN20")},       {"format30", Format30("Lacewyn30")},
        {"format30-upper", Format30("LACEWYN30")}, {"oldest-raw", Oldest(false)},
        {"oldest-compressed", Oldest(true)},       {"lower-format20", Format20("lacewyn20")},
    };
    for (const auto &[name, bytes] : seeds) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first byte tells two kinds of seed apart: 0 stands before a whole project, 1 before
        // the bare work area stream written below.
        file.write(QByteArray(1, '\0') + bytes);
    }
    QFile file(folder + "/work-area-stream");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1, '\1') + stream);
}

} // namespace
} // namespace lacewyn::testing_support
