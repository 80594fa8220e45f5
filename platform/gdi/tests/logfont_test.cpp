/*
 * Checks the conversion between LOGFONTA and QFont in both directions. Records go through a font
 * and back and must keep height, weight, slant and face; a fully defaulted record and an overlong
 * family name cover the substitutions and the cut.
 */
#include <platform/gdi/logfont.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class LogFontPair : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static.
        static int argc = 1;
        static char name[] = "logfont-test";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
    static LOGFONTA Record(const char *face, LONG height, LONG weight, BYTE italic) {
        LOGFONTA record{};
        record.lfHeight = height;
        record.lfWeight = weight;
        record.lfItalic = italic;
        // Copies at most LF_FACESIZE - 1 bytes, so the zeroed last byte remains as the terminator.
        std::strncpy(record.lfFaceName, face, LF_FACESIZE - 1);
        return record;
    }
};

TEST_F(LogFontPair, ARecordComesBackThroughItsFont) {
    struct Row {
        const char *face;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    // All heights are negative, because a positive one would come back as a negative em size; -1
    // is the smallest.
    const Row rows[] = {
        {"Liberation Sans", -32, 400, 0}, {"DejaVu Serif", -11, 700, 1}, {"Liberation Mono", -1, 100, 0}};
    for (const Row &row : rows) {
        const LOGFONTA back = platform::LogFontFromFont(
            platform::FontFromLogFont(Record(row.face, row.height, row.weight, row.italic)));
        EXPECT_EQ(back.lfHeight, row.height) << row.face;
        EXPECT_EQ(back.lfWeight, row.weight) << row.face;
        EXPECT_EQ(back.lfItalic, row.italic) << row.face;
        EXPECT_STREQ(back.lfFaceName, row.face);
    }
}

TEST_F(LogFontPair, TheDesignsGuiFaceIsTheDefaultGuiFont) {
    // Height 0 and weight 0 ask for the defaults.
    const QFont font = platform::FontFromLogFont(Record("MS Sans Serif", 0, 0, 0));
    EXPECT_EQ(font.family(), platform::DefaultGuiFontName());
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(platform::DefaultGuiFontName().isEmpty());
}

TEST_F(LogFontPair, ALongFaceIsCutToTheRecord) {
    QFont font(QString(40, QChar('f')));
    font.setPointSize(12);
    const LOGFONTA record = platform::LogFontFromFont(font);
    EXPECT_EQ(std::strlen(record.lfFaceName), size_t(LF_FACESIZE - 1));
    // 12 points * 96 / 72 = 16 pixels, written as a negative em height.
    EXPECT_EQ(record.lfHeight, -16);
}

} // namespace
