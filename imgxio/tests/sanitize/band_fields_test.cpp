// Band fields that converters set are outside data: bad ones end the operation with code 15,
// without overrun or endless loop.
#include "../support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace imgxio::test {
namespace {

// The current case is global because the callbacks below are plain functions with no argument to
// carry it. It must be set before the library is called.
struct BadBand {
    const char *name;
    int bandMode, maxBandRows, converterSetsRows;
    int first, rows; // what the reader writes into the band fields
} badBand;

// Declares a grey picture of 3 by 5 pixels with 3 bytes a row, so valid rows are 0 to 4.
int Header(ConvImageParams *p) {
    p->width = 3, p->height = 5, p->colorType = kColorGrey, p->bitsPerPixel = 8, p->planes = 1;
    p->bytesPerLine = 3, p->packed = 1, p->rowOrder = 1;
    p->bandMode = static_cast<uint16_t>(badBand.bandMode);
    p->maxBandRows = badBand.maxBandRows;
    p->converterSetsBandRows = static_cast<uint16_t>(badBand.converterSetsRows);
    return 0;
}

int Band(ConvImageParams *p, void *buffer) {
    // In effective band mode the row position handed in is kept; otherwise the bad one replaces
    // it.
    p->bandFirstRow = p->effectiveBandMode ? p->bandFirstRow : badBand.first;
    p->bandRows = badBand.rows;
    // Fills the planned band, not the claimed number of rows, so the reader stays within the
    // planned size even when it claims 3 rows of a 2-row band.
    std::memset(buffer, 7, static_cast<size_t>(p->rowsPerBand * p->bytesPerLine));
    return 0;
}

TEST(BandFields, BadReaderBandsAreCode15) {
    ScriptedModule reader("scripted_alpha");
    reader->readHeader = Header;
    reader->readBand = Band;
    UseConverters({reader.Path()});
    std::string file = MakeTempDir() + "/x.alpha";
    WriteText(file, "x");
    // First row 4 with 2 rows would end at 6, past the 5 rows of the picture. The last case
    // returns rows 0 to 4 on each call and so makes no progress.
    const BadBand cases[] = {
        {"no rows per band", 1, 0, 0, 0, 1},
        {"reader rows above the band", 1, 2, 1, 0, 3},
        {"reader rows of zero", 1, 2, 1, 0, 0},
        {"negative reader rows", 1, 2, 1, 0, -4},
        {"first row below the picture", 0, 2, 0, 5, 1},
        {"first row negative", 0, 2, 0, -1, 1},
        {"band past the bottom", 0, 2, 0, 4, 2},
        {"never ending", 0, 5, 0, 0, 5},
    };
    for (const BadBand &c : cases) {
        badBand = c;
        reader->cleanUpCalls = 0;
        CapturedReports reports;
        RecordingSink sink;
        EXPECT_EQ(ImExp_ReadFile(&sink, nullptr, file.c_str(), 0x7F, nullptr, nullptr, 0), 0) << c.name;
        ASSERT_EQ(reports.entries.size(), 1u) << c.name;
        EXPECT_EQ(reports.entries[0].code, 15) << c.name;
        // Clean-up has to run exactly once even though the read failed.
        EXPECT_EQ(reader->cleanUpCalls, 1) << c.name;
    }
}

// The setup already delivers bad values for the first band; WriterBand repeats them for the bands
// that follow.
int WriterSetup(ConvWriteParams *p) {
    p->bandMode = static_cast<uint16_t>(badBand.bandMode);
    p->maxBandRows = badBand.maxBandRows;
    p->converterSetsBandRows = static_cast<uint16_t>(badBand.converterSetsRows);
    p->bandFirstRow = badBand.first;
    p->bandRows = badBand.rows;
    return 0;
}

int WriterBand(ConvWriteParams *p, void *) {
    p->bandFirstRow = badBand.first;
    p->bandRows = badBand.rows;
    return 0;
}

TEST(BandFields, BadWriterBandsFailAndLeaveNoFile) {
    ScriptedModule writer("scripted_alpha");
    writer->wrSetup = WriterSetup;
    writer->wrBand = WriterBand;
    UseConverters({writer.Path()});
    const BadBand cases[] = {
        {"writer rows of zero", 1, 3, 1, 0, 0},
        {"writer rows above the band", 1, 2, 1, 0, 5},
        {"first row outside", 0, 2, 0, 9, 1},
        {"never ending", 0, 2, 0, 0, 2},
    };
    // Four rows of 6 bytes, which is two 24-bit pixels each. Row 9 therefore lies outside, and a
    // writer that keeps asking for rows 0 and 1 would not reach the end.
    std::vector<std::vector<uint8_t>> rows(4, std::vector<uint8_t>(6, 1));
    VectorSource source(kImExp24Bit, 2, rows);
    for (const BadBand &c : cases) {
        badBand = c;
        std::string dir = MakeTempDir();
        CapturedReports reports;
        int slot = 0;
        EXPECT_EQ(ImExp_WriteFile(&source, nullptr, (dir + "/x.alpha").c_str(), &slot, nullptr, nullptr, 1),
                  0)
            << c.name;
        ASSERT_EQ(reports.entries.size(), 1u) << c.name;
        EXPECT_EQ(reports.entries[0].code, 15) << c.name;
        // An empty text here means that no partly written data is left behind.
        EXPECT_EQ(ReadText(dir + "/x.alpha"), "") << c.name;
    }
    // A band limit of zero fails with code 9 instead of 15, so this case is kept out of the table.
    badBand = {"no rows", 1, 0, 1, 0, 1};
    CapturedReports reports;
    int slot = 0;
    EXPECT_EQ(
        ImExp_WriteFile(&source, nullptr, (MakeTempDir() + "/x.alpha").c_str(), &slot, nullptr, nullptr, 1),
        0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 9);
}

} // namespace
} // namespace imgxio::test
