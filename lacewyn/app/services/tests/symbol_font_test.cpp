/*
 * Checks the chart symbol font in three ways: by drawing its glyphs and comparing pixels, by
 * reading the name table from the file's bytes, and by building the font twice and comparing the
 * results. The drawing tests share a fixture that loads the font once, while the file tests need
 * no application. Further tests check which families the digit font and the default GUI font
 * resolve to.
 */
#include "services_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/services/symbol_font.h>
#include <lacewyn/shellutil/default_gui_font.h>

#include <lacewyn/appcontext.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

namespace lacewyn {
namespace {

const QString kFontFolder = QStringLiteral(LACEWYN_BIN_DIR "/");

// The codes the chart symbol table uses, each once.
std::set<int> SymbolCodes() {
    const ChartSymbolTable table = BuildChartSymbolTable();
    return {table.begin(), table.end()};
}

// One symbol drawn as a bare glyph, unhinted and unantialiased at chart size: no shaping, so
// the soft hyphen (0xAD) shows like any other code.
QImage Render(char16_t code) {
    // NoFontMerging keeps Qt from borrowing a missing glyph from another font, which would hide a
    // gap. Without antialiasing a pixel is plain ink or background, so the pixel counts below are
    // clear-cut. The glyph's baseline starts at (4, 18) in the 24 by 24 image.
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QString::fromLatin1(kSymbolFontFamily));
    font.setPixelSize(16);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    const QRawFont raw = QRawFont::fromFont(font);
    const QVector<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(code)));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions({QPointF(4, 18)});
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(0, 0), run);
    return image;
}

// Both images must have the same size, because b is read at the coordinates of a.
int DifferentPixels(const QImage &a, const QImage &b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class SymbolFontTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, and the application must exist before a font can be
    // registered with Qt.
    static void SetUpTestSuite() {
        test::GuiApp();
        ASSERT_TRUE(LoadChartSymbolFont(kFontFolder));
    }
};

TEST_F(SymbolFontTest, EveryCodeInksAloneAndNoTwoLookAlike) {
    std::vector<QImage> images;
    QImage blank(24, 24, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (const int code : SymbolCodes()) {
        images.push_back(Render(static_cast<char16_t>(code)));
        // More than 8 inked pixels are required, so an empty glyph or a mere speck fails.
        EXPECT_GT(DifferentPixels(images.back(), blank), 8) << "code " << code;
    }
    // Starts at 576, the largest difference two images of this size can have, and ends as the
    // difference of the most similar pair. That pair must still differ in 32 pixels.
    int closest = 24 * 24;
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            closest = std::min(closest, DifferentPixels(images[i], images[j]));
    EXPECT_GE(closest, 32);
}

TEST_F(SymbolFontTest, IsTheFamilyLoaded) {
    // QRawFont names the font that was really picked, so a silent substitute would show up here.
    EXPECT_EQ(QRawFont::fromFont(QFont(QString::fromLatin1(kSymbolFontFamily))).familyName(), "VXStitch");
}

TEST_F(SymbolFontTest, ArialResolvesToLiberationSans) {
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(kDigitFontFamily))).family(), "Liberation Sans");
}

// The suite has already loaded the font, so the answer must depend on the file in the given folder
// and not on the family being known to Qt.
TEST_F(SymbolFontTest, MissingFontIsReported) {
    QTemporaryDir empty;
    EXPECT_FALSE(LoadChartSymbolFont(empty.path() + "/"));
}

// The name records of a TrueType file, by name id (Windows Unicode records only).
std::map<int, QString> NameRecords(const QByteArray &font) {
    // Expects a complete font file, as the offsets found in it are followed as they are. If an id
    // occurs in several Windows records, the last one stays.
    std::map<int, QString> names;
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(font.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(font.constData() + at); };
    for (int table = 0, count = u16(4); table < count; ++table) {
        // Directory entries of 16 bytes follow a 12-byte header, so table 2 is described at byte
        // 44 and its offset stands 8 bytes further, at 52.
        const qsizetype record = 12 + 16 * table;
        if (font.mid(record, 4) != "name")
            continue;
        const qsizetype base = u32(record + 8);
        // Text positions count from the string area, whose own offset counts from the start of the
        // name table.
        const qsizetype strings = base + u16(base + 4);
        for (int i = 0, n = u16(base + 2); i < n; ++i) {
            const qsizetype r = base + 6 + 12 * i;
            // Platform 3 is Windows, whose names are big-endian UTF-16; the loop below depends on
            // that when it takes two bytes for each character.
            if (u16(r) != 3)
                continue;
            QString text;
            for (qsizetype at = strings + u16(r + 10), end = at + u16(r + 8); at < end; at += 2)
                text += QChar(u16(at));
            names[u16(r + 6)] = text;
        }
    }
    return names;
}

TEST(SymbolFontFileTest, NamesKeepTheNoticeButNeverTheSourceName) {
    const QByteArray font = test::ReadAll(kFontFolder + kSymbolFontFile);
    ASSERT_GT(font.size(), 12);
    const auto names = NameRecords(font);
    ASSERT_TRUE(names.contains(1));
    EXPECT_EQ(names.at(1), "VXStitch");
    for (const int id : {1, 3, 4, 6})
        for (const char *word : {"Bitstream", "Vera", "DejaVu"})
            EXPECT_FALSE(names.at(id).contains(word, Qt::CaseInsensitive)) << id << " " << word;
    EXPECT_TRUE(names.at(0).contains("Bitstream"));
    EXPECT_TRUE(names.at(13).contains("Bitstream Vera"));
    EXPECT_FALSE(test::ReadAll(kFontFolder + "VXStitch-LICENSE.txt").isEmpty());
}

// Both runs get the same inputs and differ only in the output names, so a time stamp or an
// unstable order in the build would show as a difference. The last comparison ties the font in the
// program folder to the present sources.
TEST(SymbolFontFileTest, TwoBuildsAreIdentical) {
    QTemporaryDir dir;
    const QString sources = QStringLiteral(LACEWYN_FONT_SOURCES "/");
    for (const char *name : {"a", "b"}) {
        const int status = QProcess::execute(
            QStringLiteral(LACEWYN_FONT_PYTHON),
            {sources + "build_symbol_font.py", sources + "symbols.tsv", QStringLiteral(LACEWYN_DEJAVU_SANS),
             dir.filePath(name + QString(".ttf")), dir.filePath(name + QString(".txt"))});
        ASSERT_EQ(status, 0);
    }
    EXPECT_EQ(test::ReadAll(dir.filePath("a.ttf")), test::ReadAll(dir.filePath("b.ttf")));
    EXPECT_EQ(test::ReadAll(dir.filePath("a.ttf")), test::ReadAll(kFontFolder + kSymbolFontFile));
}

TEST(DefaultGuiFontTest, AnswersTheResolvedGeneralFont) {
    test::GuiApp();
    const QString name = GetDefaultGuiFontName();
    EXPECT_FALSE(name.isEmpty());
    // The expected name is the family the system font resolves to, which can differ from the
    // family it asks for.
    EXPECT_EQ(name, QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
}

} // namespace
} // namespace lacewyn
