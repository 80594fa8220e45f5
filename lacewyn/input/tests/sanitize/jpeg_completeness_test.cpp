/*
 * Checks the completeness functions against JPEGs that cjpeg makes while the test runs, and
 * against data that is no JPEG. Each test parameter is a string of cjpeg options; the file made
 * from it is cut and extended, in memory and on disk. Two questions are kept apart: whether the
 * picture data is complete, where trailing bytes do no harm, and whether the file's very last
 * bytes are the end marker, where they do.
 */
#include <lacewyn/input/jpeg_completeness.h>

#include "picture_fixtures.h"

#include <gtest/gtest.h>

using namespace picturefiles::test;

namespace {

std::span<const uint8_t> Bytes(const QByteArray &data) {
    return {reinterpret_cast<const uint8_t *>(data.constData()), static_cast<size_t>(data.size())};
}

class JpegCompleteness : public ::testing::TestWithParam<const char *> {};

// Baseline, progressive and restart-marked JPEGs from cjpeg, whole and cut.
TEST_P(JpegCompleteness, WholeFilesPassAndEveryCutFails) {
    PictureEnvironment env;
    TestPicture(40, 30).save(env.Path("source.ppm"));
    // The empty parameter yields no options at all, which makes cjpeg write its default baseline
    // file.
    QStringList arguments = QString(GetParam()).split(' ', Qt::SkipEmptyParts);
    arguments << "-outfile" << env.Path("made.jpg") << env.Path("source.ppm");
    ASSERT_TRUE(RunTool("cjpeg", arguments));
    const QByteArray whole = ReadBytes(env.Path("made.jpg"));
    EXPECT_TRUE(lacewyn::input::JpegDataComplete(Bytes(whole)));
    // The tail is 13 characters plus FF DA, the marker that starts a scan; after the end of the
    // picture it must not count as an unfinished scan.
    EXPECT_TRUE(lacewyn::input::JpegDataComplete(Bytes(whole + QByteArray("trailing data\xff\xda", 15))));
    // Cuts begin at 2 so that the start marker FF D8 remains; empty data would count as complete.
    for (qsizetype cut = 2; cut < whole.size(); cut += 7)
        EXPECT_FALSE(lacewyn::input::JpegDataComplete(Bytes(whole.left(cut)))) << "cut at " << cut;
    // The last two bytes are the end marker FF D9, so this file lacks nothing else.
    WriteBytes(env.Path("cut.jpg"), whole.left(whole.size() - 2));
    EXPECT_FALSE(lacewyn::input::JpegFileComplete(env.Path("cut.jpg")));
    EXPECT_TRUE(lacewyn::input::JpegFileComplete(env.Path("made.jpg")));
    WriteBytes(env.Path("trailing.jpg"), whole + "trailing");
    const struct {
        const char *file;
        bool endsWithEndMarker;
    } ends[] = {{"made.jpg", true}, {"cut.jpg", false}, {"trailing.jpg", false}, {"no-such.jpg", false}};
    for (const auto &e : ends)
        EXPECT_EQ(lacewyn::input::JpegFileEndsWithEndMarker(env.Path(e.file)), e.endsWithEndMarker) << e.file;
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegCompleteness, ::testing::Values("", "-progressive", "-restart 1"));

TEST(JpegCompletenessOther, NonJpegDataIsLeftToTheReaders) {
    EXPECT_TRUE(lacewyn::input::JpegDataComplete({}));
    EXPECT_TRUE(lacewyn::input::JpegDataComplete(Bytes(QByteArray("\x89PNG", 4))));
    EXPECT_TRUE(lacewyn::input::JpegFileComplete("/no/such/file.jpg"));
    // A segment's length counts its own two bytes, so the length 1 given here is impossible and
    // the data counts as incomplete.
    EXPECT_FALSE(lacewyn::input::JpegDataComplete(Bytes(QByteArray("\xff\xd8\xff\xe0\x00\x01", 6))));
}

} // namespace
