/*
 * Exercises the reading and writing of brand files, UTF-16 text with a PAINT= header line followed
 * by comma-separated lines of name, number, red, green and blue. Shipped files have to survive a
 * read and a write byte for byte, while small texts made in memory probe what the parser tolerates
 * and what it refuses. Failures come as FileException, and a failed write has to leave the earlier
 * file as it was.
 */
#include <lacewyn/document/model/floss_brand.h>

#include "lacewyn_test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lacewyn {
namespace {

QByteArray Utf16(const QString &text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // A function with a return value can't use ASSERT_TRUE, so after a failed open it goes on and
    // returns empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(CFlossBrand, ShippedBrandsReadAndWriteBackUnchanged) {
    struct Case {
        const char *file;
        const char *name;
        int count;
    };
    const Case cases[] = {
        {"Anchor.dat", "Anchor", 445}, {"DMC.dat", "DMC", 454}, {"Madeira.dat", "Madeira", 369}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = QStringLiteral(LACEWYN_BIN_DIR "/") + c.file;
        const CFlossBrand brand(path);
        EXPECT_EQ(brand.Name(), c.name);
        EXPECT_EQ(brand.Count(), c.count);
        EXPECT_EQ(brand.Flosses().front().brandPath, path);
        const QString copy = dir.filePath(c.file);
        brand.Write(copy);
        EXPECT_EQ(ReadAll(copy), ReadAll(path)) << c.file;
    }
}

TEST(CFlossBrand, EdgeCasesOfTheFormat) {
    struct Case {
        QString text;
        bool oddByte;
        std::vector<std::tuple<QString, int, int, int, int>> flosses;
    };
    // Colours keep their low byte: 300 becomes 44, -1 becomes 255 and 256 becomes 0. Numbers past
    // the int range are clamped first, so -99999999999 becomes -2147483648 with the low byte 0,
    // where plain truncation would give 1. An empty number counts as -1, and a line with four
    // fields is dropped without disturbing the next.
    const std::vector<Case> cases = {
        {"PAINT=T\r\n\r\nWhite,1,255,255,255\r\nBlack,-1,0,0,0\r\n",
         false,
         {{"White", 1, 255, 255, 255}, {"Black", -1, 0, 0, 0}}},
        {"PAINT=T\r\n\r\nNone,,1,2,3\r\n", false, {{"None", -1, 1, 2, 3}}},
        {"PAINT=T\r\n\r\nWrap,7,300,-1,256\r\n", false, {{"Wrap", 7, 44, 255, 0}}},
        {"PAINT=T\r\nDirect,2,1,2,3\r\n", false, {{"Direct", 2, 1, 2, 3}}},
        {"PAINT=T\r\n\r\nLast,3,4,5,6", false, {{"Last", 3, 4, 5, 6}}},
        {"PAINT=T\r\n\r\nShort,1,2,3\r\nNext,9,8,7,6\r\n", false, {{"Next", 9, 8, 7, 6}}},
        {"PAINT=T\r\n\r\n  Sp ,  +12x,99999999999,-99999999999, 5 z\r\n", false, {{"  Sp ", 12, 255, 0, 5}}},
        {"PAINT=T\r\n\r\nOdd,1,2,3,4\r\n", true, {{"Odd", 1, 2, 3, 4}}},
        {"PAINT=T\r\n\r\n\r\n\r\n", false, {}},
    };
    for (const Case &c : cases) {
        QByteArray bytes = Utf16(c.text);
        if (c.oddByte)
            bytes += 'X';
        const CFlossBrand brand = CFlossBrand::FromBytes(bytes, "b.dat");
        EXPECT_EQ(brand.Name(), "T");
        ASSERT_EQ(brand.Count(), static_cast<int>(c.flosses.size())) << c.text.toStdString();
        for (size_t i = 0; i < c.flosses.size(); ++i) {
            const CFlossColor &f = brand.Flosses()[i];
            EXPECT_EQ(std::make_tuple(f.name, f.number, int(f.red), int(f.green), int(f.blue)), c.flosses[i]);
            EXPECT_EQ(f.brandName, "T");
            EXPECT_EQ(f.symbol, -1);
        }
    }
}

TEST(CFlossBrand, RefusesWhatIsNotABrandFile) {
    // The header has to begin with PAINT, hold its = on the same line and end with a line break,
    // though the last floss line may lack one.
    const QString texts[] = {"BRAND=T\r\n\r\n", "PAINT T\r\n", "PAINT=T", "PAINT\r\n=T\r\n", ""};
    for (const QString &text : texts) {
        try {
            CFlossBrand::FromBytes(Utf16(text), "b.dat");
            ADD_FAILURE() << text.toStdString();
        } catch (const FileException &e) {
            EXPECT_EQ(e.cause(), FileException::InvalidFile);
        }
    }
    EXPECT_THROW(CFlossBrand::FromBytes(QByteArray(kMaxBrandFileBytes + 2, 'A'), "b.dat"), FileException);
    try {
        CFlossBrand("/nonexistent/folder/none.dat");
        ADD_FAILURE();
    } catch (const FileException &e) {
        EXPECT_EQ(e.cause(), FileException::FileNotFound);
    }
}

TEST(CFlossBrand, WriteRefusesBadNamesAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Old.dat");
    const FlossArray good = {CFlossColor{"X", "", "White", 1, -1, 255, 255, 255}};
    CFlossBrand(good, "Old").Write(path);
    const QByteArray before = ReadAll(path);
    EXPECT_EQ(CFlossBrand(path).Count(), 1);

    // A comma or line break inside a floss name would be read back as the end of a field or line.
    // The brand name is held to the same rule.
    for (const QString &bad : {QString("a,b"), QString("a\rb"), QString("a\nb")}) {
        FlossArray flosses = good;
        flosses[0].name = bad;
        EXPECT_THROW(CFlossBrand(flosses, "New").Write(path), FileException);
        EXPECT_THROW(CFlossBrand(good, bad).Write(path), FileException);
        EXPECT_EQ(ReadAll(path), before);
    }
    // A folder nobody may write to: the write fails and the old file stays whole.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    // Root may write in spite of the mode bits, so the check is skipped there.
    if (!QFileInfo(dir.path()).isWritable()) {
        EXPECT_THROW(CFlossBrand(FlossArray(300, good[0]), "New").Write(path), FileException);
        EXPECT_EQ(ReadAll(path), before);
        // The one entry is Old.dat; hidden names are counted so that a leftover temporary file
        // would show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // Without write permission on the folder, QTemporaryDir couldn't remove its content at the
    // end.
    chmod(QFile::encodeName(dir.path()).constData(), 0755);
}

} // namespace
} // namespace lacewyn
