/*
 * Runs whole reads through the public calls with a scripted converter as the source and a
 * recording sink as the target. The callbacks take their orders from one global script: Header
 * announces the picture, and Band then fills rows with their delivery number, so a row's content
 * tells when it was handed out. Tests alter the script or replace a callback, read, and check the
 * sink's rows and calls, the error reports and the clean-up count. The script also counts
 * delivered rows, so it must be reset before another read in the same test.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace imgxio::test {
namespace {

// What the scripted reader announces and how it hands out bands; the callbacks read it.
struct ReaderScript {
    // These defaults give a picture of 4 x 7, which bands of 3 rows do not divide evenly, so the
    // short last band is covered as well.
    int width = 4, height = 7;
    int bandMode = 1, rowOrder = 1, maxBandRows = 3, converterSetsRows = 0;
    // Progress through the picture, kept between Band calls; a stale value would make the next
    // read start in the middle or find nothing left.
    int delivered = 0;
    int badBandRows = 0;
} script;

// Announces 8-bit grey with one byte per pixel, so bytesPerLine equals the width and needs no
// padding.
int Header(ConvImageParams *p) {
    p->width = script.width;
    p->height = script.height;
    p->colorType = kColorGrey;
    p->bitsPerPixel = 8;
    p->planes = 1;
    p->bytesPerLine = script.width;
    p->packed = 1;
    p->bandMode = static_cast<uint16_t>(script.bandMode);
    p->rowOrder = static_cast<uint16_t>(script.rowOrder);
    p->converterSetsBandRows = static_cast<uint16_t>(script.converterSetsRows);
    p->maxBandRows = script.maxBandRows;
    p->resolutionUnit = 3;
    p->xResolution = p->yResolution = 118;
    return 0;
}

// Every row holds the number of rows delivered before it.
int Band(ConvImageParams *p, void *buffer) {
    auto *out = static_cast<uint8_t *>(buffer);
    const int left = script.height - script.delivered;
    // In this mode the reader itself says which rows a band holds and signals the end. With
    // rowsPerBand at 3 and 7 rows, the bands have 3, 3 and 1 rows.
    if (p->effectiveBandMode == 0) {
        if (left == 0)
            return kConvNoBandLeft;
        p->bandRows = std::min(p->rowsPerBand, left);
        // First rows are counted from the top: bottom-first order gives 6, 3, 0 and top-first 0,
        // 3, 6.
        p->bandFirstRow = script.rowOrder == 2 ? left - 1 : script.delivered;
    } else if (script.converterSetsRows) {
        // Here the reader overrides the band height, so 7 rows arrive as 2, 2, 2 and 1, fewer per
        // band than were asked for.
        p->bandRows = std::min(2, left);
    }
    if (script.badBandRows)
        p->bandRows = script.badBandRows;
    // Both limits apply, so no more than rowsPerBand rows are written. The counter is raised once
    // per row, which gives each row its own number.
    for (int k = 0; k < p->bandRows && k < p->rowsPerBand; ++k)
        std::memset(out + k * p->bytesPerLine, script.delivered++, static_cast<size_t>(p->bytesPerLine));
    return 0;
}

class ReadPipeline : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is global and outlives each test, so the previous test's changes are wiped
        // here.
        script = ReaderScript{};
        reader->readHeader = Header;
        reader->readBand = Band;
        UseConverters({reader.Path()});
        file = MakeTempDir() + "/picture.alpha";
        WriteText(file, "scripted");
    }
    int Read(int accepted = 0x7F, CProgress *progress = nullptr) {
        return ImExp_ReadFile(&sink, nullptr, file.c_str(), accepted, progress, nullptr, 0);
    }
    ScriptedModule reader{"scripted_alpha"};
    RecordingSink sink;
    CapturedReports reports;
    std::string file;
};

TEST_F(ReadPipeline, RowOrderLandsRowsInEveryBandVariant) {
    struct Variant {
        int bandMode, maxBandRows, converterSetsRows;
    } variants[] = {{1, 3, 0}, {1, 1, 0}, {0, 3, 0}, {0, 1, 0}, {1, 3, 1}, {3, 3, 0}};
    for (const Variant &v : variants)
        for (int order : {1, 2}) {
            // A fresh script puts delivered back to 0; otherwise the second read would find all 7
            // rows already handed out.
            script = ReaderScript{};
            script.bandMode = v.bandMode, script.maxBandRows = v.maxBandRows;
            script.converterSetsRows = v.converterSetsRows, script.rowOrder = order;
            sink = RecordingSink{};
            ASSERT_EQ(Read(), 1) << v.bandMode << "/" << v.maxBandRows << " order " << order;
            ASSERT_EQ(sink.rows.size(), 7u);
            for (int delivered = 0; delivered < 7; ++delivered) {
                // The sink numbers rows from the bottom. With order 2 the first row delivered
                // lands in row 0, with order 1 in row 6, however the bands were cut.
                int row = order == 2 ? delivered : 6 - delivered;
                EXPECT_EQ(sink.rows[row][0], delivered)
                    << v.bandMode << "/" << v.maxBandRows << " order " << order;
            }
        }
    EXPECT_TRUE(reports.entries.empty());
}

TEST_F(ReadPipeline, AnnouncesInOrderWithResolutionInInches) {
    ASSERT_EQ(Read(), 1);
    std::vector<std::string> head(sink.calls.begin(), sink.calls.begin() + 5);
    EXPECT_EQ(head,
              (std::vector<std::string>{"SetSize", "SetFormat", "SetAlpha", "SetPalette", "SetResolution"}));
    EXPECT_EQ(sink.format, kImExp8BitGrey);
    // The reader gives 118 dots per centimetre: 118 x 2.54 = 299.72, rounded to 300.
    EXPECT_EQ(sink.xDpi, 300);
    EXPECT_EQ(reader->cleanUpCalls, 1);
}

TEST_F(ReadPipeline, CancelAtFirstStepLeavesOneRowAndShowsNothing) {
    RecordingProgress progress;
    // Cancelling at the first step leaves one row in the sink although a band holds 3, so the
    // answer takes effect between rows. End and the clean-up must still come, and a cancel is not
    // reported as an error.
    progress.cancelAt = 0;
    EXPECT_EQ(Read(0x7F, &progress), 0);
    EXPECT_EQ(sink.rows.size(), 1u);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Begin", "Step", "End"}));
    EXPECT_TRUE(reports.entries.empty());
    EXPECT_EQ(reader->cleanUpCalls, 1);
}

TEST_F(ReadPipeline, RefusedSizeIsCode19AndCleansUp) {
    sink.refuseSize = 1;
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 19);
    EXPECT_EQ(reports.entries[0].text, "WA Failure");
    // Nothing may reach the sink after it refuses the size, yet the converter must still clean up
    // once.
    EXPECT_EQ(sink.calls, std::vector<std::string>{"SetSize"});
    EXPECT_EQ(reader->cleanUpCalls, 1);
}

TEST_F(ReadPipeline, BadAnnouncementIsCode4BeforeTheSinkSeesAnything) {
    reader->readHeader = [](ConvImageParams *p) {
        Header(p);
        // Depth and colour type contradict each other here, and this must be noticed before
        // SetSize is called.
        p->bitsPerPixel = 24; // 24 bits with grey
        return 0;
    };
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 4);
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(ReadPipeline, NoAcceptedFormatIsCode11) {
    // An 8-bit grey picture is not reduced to 1 bit, so accepting that format alone leaves nothing
    // to deliver.
    EXPECT_EQ(Read(kImExp1Bit), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].text, "Illegal conversion requested");
}

TEST_F(ReadPipeline, ConverterCodesAreTextedByTheConverter) {
    // A positive code from a callback belongs to the converter, so its own text is used, with the
    // code 20 put in for %d.
    reader->readHeader = [](ConvImageParams *) { return 20; };
    reader->errorText = "Scripted failure %d in %s";
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].text, "Scripted failure 20 in ");
}

TEST_F(ReadPipeline, MissingFileAndUnknownFormatNameTheFile) {
    file = MakeTempDir() + "/cat.bmp";
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].text, "Cannot open file cat.bmp");
    // The file now exists, so opening succeeds and the read gets as far as asking the converter,
    // whose check answers 0 for a file it does not know.
    WriteText(file, "x");
    reader->check = [](IOStream *) { return 0; };
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(reports.entries.size(), 2u);
    EXPECT_EQ(reports.entries[1].text, "Unknown image file format cat.bmp");
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(ReadPipeline, ThumbnailFitsTheBox) {
    script.width = 100, script.height = 50;
    struct Case {
        RECT box;
        // The tighter side sets the scale and the shape is kept: 100 x 50 in a box 64 wide gives
        // 64 x 32, and 10 wide gives 10 x 5. A box 1 wide would leave half a row, which must come
        // out as 1 and not 0.
        int width, height;
    } cases[] = {{{0, 0, 64, 64}, 64, 32}, {{0, 0, 10, 64}, 10, 5}, {{5, 5, 6, 300}, 1, 1}};
    for (const Case &c : cases) {
        script.delivered = 0;
        sink = RecordingSink{};
        ASSERT_EQ(ImExp_ReadThumb(&sink, nullptr, file.c_str(), &c.box), 1);
        EXPECT_EQ(sink.width, c.width);
        EXPECT_EQ(sink.height, c.height);
        // Thumbnails arrive in 24 bits although the source is 8-bit grey.
        EXPECT_EQ(sink.format, kImExp24Bit);
        EXPECT_EQ(static_cast<int>(sink.rows.size()), c.height);
    }
    // Copying char by char widens the path correctly as long as it is plain ASCII.
    std::wstring wide(file.begin(), file.end());
    RECT box{0, 0, 64, 64};
    script.delivered = 0;
    EXPECT_EQ(ImExp_ReadThumbW(&sink, nullptr, wide.c_str(), &box), 1);
}

// What a reader that reduces its picture was asked for.
struct ReducedAsk {
    int width = 0, height = 0;
} asked;

TEST_F(ReadPipeline, ThumbnailAsksTheReaderForTheFittedSizeAndShrinksWhatItGives) {
    script.width = 100, script.height = 50;
    asked = {};
    reader->requestReduced = [](ConvImageParams *p, int width, int height) {
        asked = {width, height};
        // The reader may answer with a size between the asked 64 x 32 and the full 100 x 50.
        // Changing the script as well makes Band deliver 40 rows of 80 bytes, matching what Header
        // announces.
        script.width = 80, script.height = 40;
        return Header(p);
    };
    RECT box{0, 0, 64, 64};
    ASSERT_EQ(ImExp_ReadThumb(&sink, nullptr, file.c_str(), &box), 1);
    EXPECT_EQ(asked.width, 64);
    EXPECT_EQ(asked.height, 32);
    ASSERT_EQ(sink.width, 64);
    ASSERT_EQ(sink.height, 32);
    ASSERT_EQ(sink.rows.size(), 32u);
    // Of the 40 rows given, the top one was delivered first and the second from the bottom is
    // the first to land in the bottom thumbnail row.
    EXPECT_EQ(sink.rows[31][0], 0);
    // Delivered row 39 is the real bottom row, but 38 arrives before it and shares its thumbnail
    // row, so the first to land is kept.
    EXPECT_EQ(sink.rows[0][0], 38);
    EXPECT_TRUE(reports.entries.empty());
    EXPECT_EQ(reader->cleanUpCalls, 1);

    // A whole read never asks.
    const int asks = reader->requestReducedCalls;
    sink = RecordingSink{};
    script = ReaderScript{};
    ASSERT_EQ(Read(), 1);
    EXPECT_EQ(reader->requestReducedCalls, asks);
    EXPECT_EQ(sink.height, 7);
}

TEST_F(ReadPipeline, AReducedPictureOutsideTheAskIsCode4) {
    struct Bad {
        const char *what;
        int (*reduce)(ConvImageParams *p, int width, int height);
    } cases[] = {{"larger than the whole picture",
                  [](ConvImageParams *p, int, int) {
                      p->width = 120, p->bytesPerLine = 120;
                      return 0;
                  }},
                 {"smaller than asked",
                  [](ConvImageParams *p, int, int) {
                      p->width = 30, p->height = 15, p->bytesPerLine = 30;
                      return 0;
                  }},
                 {"another colour type",
                  [](ConvImageParams *p, int, int) {
                      p->colorType = kColorGreyPalette;
                      return 0;
                  }},
                 {"rows too short", [](ConvImageParams *p, int, int) {
                      p->bytesPerLine = 1;
                      return 0;
                  }}};
    script.width = 100, script.height = 50;
    RECT box{0, 0, 64, 64};
    for (const Bad &c : cases) {
        reader->requestReduced = c.reduce;
        // Module, reports and sink are shared by the four cases, so the counts must start afresh
        // for the checks of exactly one report and one clean-up.
        reader->cleanUpCalls = 0;
        reports.entries.clear();
        sink = RecordingSink{};
        EXPECT_EQ(ImExp_ReadThumb(&sink, nullptr, file.c_str(), &box), 0) << c.what;
        ASSERT_EQ(reports.entries.size(), 1u) << c.what;
        EXPECT_EQ(reports.entries[0].code, 4) << c.what;
        EXPECT_TRUE(sink.calls.empty()) << c.what;
        EXPECT_EQ(reader->cleanUpCalls, 1) << c.what;
    }
}

TEST_F(ReadPipeline, ThumbnailOfAnEmptyBoxIsCode11) {
    // Left and right are both 10, so the box has no width, though it is 30 high.
    RECT box{10, 10, 10, 40};
    EXPECT_EQ(ImExp_ReadThumb(&sink, nullptr, file.c_str(), &box), 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 11);
}

} // namespace
} // namespace imgxio::test
