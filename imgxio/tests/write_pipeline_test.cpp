/*
 * Runs ImExp_WriteFile from a vector source through a scripted writer to a real file, then checks
 * both ends. The fixture registers the writer and gives the target a folder of its own;
 * WriterSetup and Band note what they receive in writerLog, which also carries the test's
 * instructions to them. Since those callbacks are plain functions, the log is a global and has to
 * be reset before a test sets it up. Failure cases also look at the captured reports and at what
 * is left in the folder.
 */
#include "support/test_support.h"

#include "../src/atomic_write.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>

namespace imgxio::test {
namespace {

// What the scripted writer received.
struct WriterLog {
    // -1 shows that WriterSetup was not reached.
    int colorType = -1, bits = -1, unit = -1, xRes = -1;
    std::vector<uint8_t> palette;
    std::vector<std::vector<uint8_t>> bands; // every band row, in the order received
    // Index of the band call to fail, counted from 0; -1 matches none.
    int failBandAt = -1;
    int bandCalls = 0;
    int bytesPerPixel = 0; // non-zero: the writer asks for this line length
    int bgr = 0;
} writerLog;

int WriterSetup(ConvWriteParams *p) {
    writerLog.colorType = p->colorType;
    writerLog.bits = p->bitsPerPixel;
    writerLog.unit = p->resolutionUnit;
    writerLog.xRes = p->xResolution;
    writerLog.palette.assign(p->palette, p->palette + 768);
    // Otherwise the line length stays as the pipeline set it, which the refused-alpha test depends
    // on.
    if (writerLog.bytesPerPixel)
        p->bytesPerLine = writerLog.bytesPerPixel * p->width;
    p->bgrOrder = writerLog.bgr;
    // Two rows at most, so a picture of three rows arrives in two calls, a full band and a partial
    // one.
    p->maxBandRows = 2;
    return 0;
}

int Band(ConvWriteParams *p, void *band) {
    // Compares the index before counting up, so failBandAt = 1 fails the second call. The failed
    // band is neither logged nor written.
    if (writerLog.bandCalls++ == writerLog.failBandAt)
        return 33;
    auto *in = static_cast<const uint8_t *>(band);
    for (int k = 0; k < p->bandRows; ++k)
        writerLog.bands.emplace_back(in + k * p->bytesPerLine, in + (k + 1) * p->bytesPerLine);
    // Two bytes per band, whatever its size, so the target's text tells how many bands were
    // written.
    uint8_t marker[] = {'o', 'k'};
    p->stream->Write(marker, 2);
    return 0;
}

std::vector<std::string> FolderEntries(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (dirent *e = ::readdir(d))
            if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2)
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

class WritePipeline : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is global and would otherwise carry over from the previous test. The module
        // needs no such step, as a new fixture, and with it a reset table, is made for each test.
        writerLog = WriterLog{};
        writer->wrSetup = WriterSetup;
        writer->wrBand = Band;
        UseConverters({writer.Path()});
        // A second folder, apart from the one holding CONVERT.INI, so that FolderEntries lists
        // just what the write left there.
        dir = MakeTempDir();
        target = dir + "/picture.alpha";
    }
    int Write(const CAbstractWriteWA &source, CProgress *progress = nullptr) {
        // Starts at a value other than 0, so the check below proves that the call set it, on
        // failure as well as on success.
        int slot = 5;
        int ok = ImExp_WriteFile(&source, nullptr, target.c_str(), &slot, progress, nullptr, 1);
        EXPECT_EQ(slot, 0);
        return ok;
    }
    ScriptedModule writer{"scripted_alpha"};
    // Declared after the module, so it is destroyed first and the reporter is gone before the
    // module is closed.
    CapturedReports reports;
    std::string dir, target;
};

VectorSource Rgb(int height) {
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < height; ++r)
        rows.push_back({1, 2, static_cast<uint8_t>(r), 4, 5, 6});
    return VectorSource(kImExp24Bit, 2, rows);
}

TEST_F(WritePipeline, WritesTopRowFirstIntoTheTarget) {
    VectorSource source = Rgb(3);
    ASSERT_EQ(Write(source), 1);
    ASSERT_EQ(writerLog.bands.size(), 3u);
    // The top row is r = 2: the source bytes 1, 2, 2, 4, 5, 6 come out with each pixel reversed.
    // The last band row is r = 0 and so starts with 0, 2, 1.
    EXPECT_EQ(writerLog.bands[0], (std::vector<uint8_t>{2, 2, 1, 6, 5, 4})); // top row, as RGB
    EXPECT_EQ(writerLog.bands[2][1], 2);
    EXPECT_EQ(writerLog.bands[2][2], 1);
    EXPECT_EQ(writerLog.bands[2][0], 0);
    // Three rows in bands of two make two calls, each adding its marker.
    EXPECT_EQ(ReadText(target), "okok");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"picture.alpha"});
    EXPECT_EQ(writer->wrCleanUpCalls, 1);
}

TEST_F(WritePipeline, ChoosesTheWrittenLayout) {
    struct Case {
        uint32_t writerFormats;
        int format, bits, expectedType, expectedBits;
    } cases[] = {
        {0x8000, kImExp16BitGrey, 2, 0, 16},
        {0x10000, kImExp16BitGrey, 2, 3, 48},
        {0x4 | 0x20, kImExp8BitGrey, 1, 0, 8},
        {0x20, kImExp1Bit, 1, 2, 8},
    };
    for (const Case &c : cases) {
        writerLog = WriterLog{};
        writer->info.writerFormats = c.writerFormats;
        // Loads the registry again after the change to info, so that the write is matched against
        // the new formats.
        UseConverters({writer.Path()});
        // 16 bytes are enough for eight pixels at the widest source depth used here, 16 bits; the
        // narrower formats use just the start of the row. As 1-bit pixels 0xF0 is four set and
        // four clear.
        VectorSource source(c.format, 8, {std::vector<uint8_t>(16, 0xF0)});
        ASSERT_EQ(Write(source), 1) << std::hex << c.writerFormats;
        EXPECT_EQ(writerLog.colorType, c.expectedType) << std::hex << c.writerFormats;
        EXPECT_EQ(writerLog.bits, c.expectedBits) << std::hex << c.writerFormats;
    }
    // The last case: a 1-bit source as an 8-bit palette of the whole ramp, pixels 0 or 255.
    EXPECT_EQ(writerLog.palette[1], 1);
    EXPECT_EQ(writerLog.palette[200], 200);
    EXPECT_EQ(writerLog.bands[0], (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 0}));
}

TEST_F(WritePipeline, AlphaGoesInFourBytesPerPixel) {
    writer->info.writerFormats = 0x200 | 0x800;
    UseConverters({writer.Path()});
    // Two pixels at 4 bytes make a line of 8, which leaves room for the alpha. The bits checked
    // below stay at 24, as they do not count it.
    writerLog.bytesPerPixel = 4;
    writerLog.bgr = 1;
    VectorSource source = Rgb(1);
    source.alphaRows = {{100, 200}};
    ASSERT_EQ(Write(source), 1);
    EXPECT_EQ(writerLog.colorType, 5);
    EXPECT_EQ(writerLog.bits, 24);
    EXPECT_EQ(writerLog.bands[0], (std::vector<uint8_t>{1, 2, 0, 100, 4, 5, 6, 200}));
}

TEST_F(WritePipeline, AlphaWriterThatForgetsTheAlphaInItsLineIsRefused) {
    writer->info.writerFormats = 0x200 | 0x800;
    UseConverters({writer.Path()});
    VectorSource source = Rgb(2);
    source.alphaRows = {{1, 2}, {3, 4}};
    // bytesPerPixel is still 0, so WriterSetup does not enlarge the line. The write must end with
    // one report and leave no file behind.
    EXPECT_EQ(Write(source), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 15);
    EXPECT_EQ(FolderEntries(dir).size(), 0u);
}

TEST_F(WritePipeline, IrregularGreyPaletteKeepsItsPaletteAtEightBits) {
    writer->info.writerFormats = 0x20;
    UseConverters({writer.Path()});
    VectorSource source(kImExp8BitIndexed, 3, {{0, 1, 255}});
    for (int i = 0; i < 256; ++i)
        std::memset(&source.palette[4 * i], 255 - i, 3); // an inverted ramp
    ASSERT_EQ(Write(source), 1);
    EXPECT_EQ(writerLog.colorType, 2);
    EXPECT_EQ(writerLog.palette[0], 255);
    // Also shows that the palette arrives as planes: if it were interleaved, byte 255 would belong
    // to entry 85 and hold 170.
    EXPECT_EQ(writerLog.palette[255], 0);
    EXPECT_EQ(writerLog.bands[0], (std::vector<uint8_t>{0, 1, 255}));
}

TEST_F(WritePipeline, ResolutionInCentimetres) {
    writer->info.writerResolution = kWrResCentimetre;
    UseConverters({writer.Path()});
    VectorSource source = Rgb(1);
    source.xDpi = source.yDpi = 300;
    ASSERT_EQ(Write(source), 1);
    EXPECT_EQ(writerLog.unit, 3);
    // 300 / 2.54 = 118.1, passed on as a whole number.
    EXPECT_EQ(writerLog.xRes, 118);
}

TEST_F(WritePipeline, FailuresLeaveTheOldTargetAndNoTemporaryFile) {
    WriteText(target, "old picture");
    VectorSource source = Rgb(3);
    // The first band has already been written when the second fails, so there is partial output to
    // discard. The old text must survive, and the writer's clean-up must still run once.
    writerLog.failBandAt = 1;
    EXPECT_EQ(Write(source), 0);
    EXPECT_EQ(ReadText(target), "old picture");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"picture.alpha"});
    EXPECT_EQ(writer->wrCleanUpCalls, 1);

    // Clears failBandAt as well, so this time all the bands succeed and the rename is the step
    // that fails.
    writerLog = WriterLog{};
    FailNextRenameForTests();
    EXPECT_EQ(Write(source), 0);
    EXPECT_EQ(ReadText(target), "old picture");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"picture.alpha"});
    ASSERT_EQ(reports.entries.size(), 2u);
    // The reports add up over both writes, so entry 0 belongs to the band failure and entry 1 to
    // the rename.
    EXPECT_EQ(reports.entries[1].text, "Disk full writing picture.alpha");
}

TEST_F(WritePipeline, NoWriterForTheNameIsCode20AndCreatesNothing) {
    target = dir + "/picture.beta";
    VectorSource source = Rgb(1);
    EXPECT_EQ(Write(source), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].text, "No Suitable Formats for Save");
    EXPECT_TRUE(FolderEntries(dir).empty());
}

TEST_F(WritePipeline, SourceWithoutPictureEndsQuietly) {
    // No rows means a height of 0, and the second source has the format value 3. Both must answer
    // 0 without a report, unlike the failures above.
    VectorSource source(kImExp24Bit, 2, {});
    EXPECT_EQ(Write(source), 0);
    VectorSource odd(3, 2, {{1, 2}});
    EXPECT_EQ(Write(odd), 0);
    EXPECT_TRUE(reports.entries.empty());
    EXPECT_TRUE(FolderEntries(dir).empty());
}

TEST_F(WritePipeline, CancelEndsWithoutMessage) {
    RecordingProgress progress;
    // Step answers 0 when the count reaches 1, before the three rows are done. End must still
    // follow Begin, and the unfinished file must be gone.
    progress.cancelAt = 1;
    VectorSource source = Rgb(3);
    EXPECT_EQ(Write(source, &progress), 0);
    EXPECT_EQ(progress.calls.front(), "Begin");
    EXPECT_EQ(progress.calls.back(), "End");
    EXPECT_TRUE(reports.entries.empty());
    EXPECT_TRUE(FolderEntries(dir).empty());
}

TEST_F(WritePipeline, FindWriterMatchesNameAndFormat) {
    VectorSource source = Rgb(1);
    EXPECT_EQ(FindWriter(&source, "x.alpha"), 1);
    EXPECT_EQ(FindWriter(&source, "x.beta"), 0);
    // Without a source the name alone decides, and the case of its extension does not matter.
    EXPECT_EQ(FindWriter(nullptr, "x.ALPHA"), 1);
    VectorSource grey16(kImExp16BitGrey, 1, {{0, 0}});
    // The name fits, but the default writerFormats of 0x200 does not serve 16-bit grey.
    EXPECT_EQ(FindWriter(&grey16, "x.alpha"), 0);
}

} // namespace
} // namespace imgxio::test
