// The shell's utility routines: paths, extension tests, the file-list block, folders and
// files, drives, clocks, the multiplication table, text width and image metadata.
#include "shellnet_test_support.h"

#include <lacewyn/shellutil/cpu_clock.h>
#include <lacewyn/shellutil/default_gui_font.h>
#include <lacewyn/shellutil/file_list_block.h>
#include <lacewyn/shellutil/image_metadata.h>
#include <lacewyn/shellutil/multiply_table.h>
#include <lacewyn/shellutil/shell_paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace lacewyn {
namespace {

TEST(ShellPaths, SeparatorIsAppendedAndRemovedOnce) {
    struct Case {
        const char *path;
        const char *appended;
        const char *removed;
    } const cases[] = {
        {"/home/dir", "/home/dir/", "/home/dir"},
        {"/home/dir/", "/home/dir/", "/home/dir"},
        {"", "/", ""},
        {"/", "/", ""},
        {"name", "name/", "name"},
    };
    // Each case runs through the QString and the char buffer overloads, which have to agree. The
    // root "/" loses its only separator and becomes empty, and an empty path gains one and becomes
    // the root.
    for (const Case &c : cases) {
        QString path = QString::fromUtf8(c.path);
        AppendBackslash(path);
        EXPECT_EQ(path, QString::fromUtf8(c.appended)) << c.path;
        path = QString::fromUtf8(c.path);
        RemoveTrailingBackslash(path);
        EXPECT_EQ(path, QString::fromUtf8(c.removed)) << c.path;

        // The longest result, "/home/dir/", takes 11 bytes with its terminator, so the buffer size
        // does not affect these cases.
        char buffer[16];
        std::strcpy(buffer, c.path);
        EXPECT_TRUE(AppendBackslash(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.appended);
        std::strcpy(buffer, c.path);
        RemoveTrailingBackslash(buffer);
        EXPECT_STREQ(buffer, c.removed);
    }
    // Four characters and the terminator fill all five bytes. One more separator would not fit, so
    // the call answers false and leaves the text untouched.
    char full[5] = "abcd";
    EXPECT_FALSE(AppendBackslash(full, sizeof full));
    EXPECT_STREQ(full, "abcd");
    EXPECT_FALSE(AppendBackslash(nullptr, 4));
}

TEST(ShellPaths, ExtensionTestsIgnoreCase) {
    struct Case {
        const char *path;
        bool tifOrJpg;
        bool jpg;
    } const cases[] = {
        {"/a/photo.JPG", true, true}, {"photo.jpg", true, true}, {"scan.Tif", true, false},
        {"scan.tiff", false, false},  {"a.jpg/b", false, false}, {"/a.b/c", false, false},
        {"jpg", false, false},        {".jpg", true, true},      {"x.jpeg", false, false},
    };
    // What counts is the text after the last dot of the file name: "a.jpg/b" has its dot in a
    // folder, "jpg" has none, and ".jpg" passes without a base name. The four-letter forms "tiff"
    // and "jpeg" are not accepted.
    for (const Case &c : cases) {
        EXPECT_EQ(IsTifOrJpg(QString::fromUtf8(c.path)), c.tifOrJpg) << c.path;
        EXPECT_EQ(IsJpgPath(QString::fromUtf8(c.path)), c.jpg) << c.path;
    }
    // An empty list answers false, although no entry in it breaks the condition. Callers can take
    // true to mean that there is at least one file.
    EXPECT_FALSE(AllTifOrJpg({}));
    EXPECT_TRUE(AllTifOrJpg({"a.jpg", "b.TIF"}));
    EXPECT_FALSE(AllTifOrJpg({"a.jpg", "b.png"}));
}

// The block starts with a four-byte count. Each entry is a four-byte value followed by the path in
// two-byte units, in a field of fixed size. An empty list gives an empty block and not a count of
// zero.
TEST(FileListBlock, HoldsCountThenValueAndPathPerEntry) {
    EXPECT_TRUE(MakeFileListBlock({}, 5).empty());
    // The 258 letters take units 0 to 257, so the surrogate pair would fall on units 258 and 259.
    const QString longPath = QString(258, u'a') + QChar(0xD83D) + QChar(0xDE00) + "tail";
    const auto block = MakeFileListBlock({"/a/\u00e9.jpg", longPath}, -2);
    ASSERT_EQ(block.size(), 4 + 2 * kFileListEntryBytes);
    EXPECT_EQ(block[0], 2);
    // Or-ing the bytes checks in one step that they are all zero, which makes the count
    // little-endian.
    EXPECT_EQ(block[1] | block[2] | block[3], 0);
    const uint8_t *first = block.data() + 4;
    // The value -2 in little-endian two's complement.
    EXPECT_EQ(std::memcmp(first, "\xfe\xff\xff\xff", 4), 0);
    EXPECT_EQ(first[4], '/');
    EXPECT_EQ(first[4 + 2 * 3], 0xe9);
    EXPECT_EQ(first[4 + 2 * 8] | first[5 + 2 * 8], 0); // terminated, rest zero
    const uint8_t *second = first + kFileListEntryBytes;
    // 258 units fit and the pair does not: cut before it, never inside it.
    EXPECT_EQ(second[4 + 2 * 257], 'a');
    EXPECT_EQ(second[4 + 2 * 258] | second[5 + 2 * 258], 0);
    EXPECT_EQ(second[4 + 2 * 259] | second[5 + 2 * 259], 0);
}

TEST(ShellFiles, DeletesFilesSizesAndRenames) {
    QTemporaryDir dir;
    test::WriteAll(dir.filePath("a.jpg"), "12345");
    test::WriteAll(dir.filePath(".hidden"), "x");
    test::WriteAll(dir.filePath("locked.tif"), "y");
    // A read-only file has to be deleted along with the rest.
    QFile::setPermissions(dir.filePath("locked.tif"), QFileDevice::ReadOwner);
    QDir(dir.path()).mkdir("sub");
    test::WriteAll(dir.filePath("sub/keep"), "z");

    EXPECT_EQ(GetFileSize64(dir.filePath("a.jpg")), 5);
    // A missing file and a folder both answer 0, so this result cannot be told apart from that of
    // an empty file.
    EXPECT_EQ(GetFileSize64(dir.filePath("missing")), 0);
    EXPECT_EQ(GetFileSize64(dir.filePath("sub")), 0);

    QString path = dir.filePath("a.jpg");
    // The new name is given without an extension. The old one is kept, and the caller's path is
    // updated to the new file.
    EXPECT_TRUE(RenameFileInFolder(path, "renamed"));
    EXPECT_EQ(path, dir.filePath("renamed.jpg"));
    EXPECT_TRUE(QFileInfo::exists(path));
    test::WriteAll(dir.filePath("taken.jpg"), "t");
    // The three refusals are a name already in use once ".jpg" is added, a name that contains a
    // separator, and an empty name. Each leaves the path as it was.
    EXPECT_FALSE(RenameFileInFolder(path, "taken"));
    EXPECT_FALSE(RenameFileInFolder(path, "a/b"));
    EXPECT_FALSE(RenameFileInFolder(path, ""));
    EXPECT_EQ(path, dir.filePath("renamed.jpg"));

    // The four are renamed.jpg, taken.jpg, .hidden and locked.tif. The subfolder and its content
    // stay.
    EXPECT_EQ(DeleteFilesInFolder(dir.path()), 4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"sub"});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("sub/keep")));
}

TEST(ShellDrives, KindsAndSameVolume) {
    QTemporaryDir dir;
    EXPECT_NE(GetDriveKind(dir.path()), 2);
    EXPECT_EQ(GetDriveKind("//server/share"), 0);
    EXPECT_TRUE(IsSameDrive(dir.filePath("a"), dir.filePath("b")));
    // On Linux /proc is a file system of its own, so it cannot share a volume with the temporary
    // folder.
    EXPECT_FALSE(IsSameDrive(dir.path(), "/proc/self"));
}

TEST(ShellClock, CountsCyclesAndWaits) {
    // An exception from the measured function does not reach the caller but becomes -1, a value no
    // real count can have.
    EXPECT_EQ(CyclesDuring([](int) { throw std::runtime_error("x"); }, 1), -1);
    int seen = 0;
    // The argument after the function is handed on to it, which the check on seen confirms.
    EXPECT_GE(CyclesDuring([&](int n) { seen = n; }, 7), 0);
    EXPECT_EQ(seen, 7);
    const auto start = std::chrono::steady_clock::now();
    BusyWaitMs(10);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    CpuClock clock;
    clock.MeasureCpuClock();
    EXPECT_GT(clock.Mhz(), 0);
}

TEST(MultiplyTable, BothFillsGiveTheProducts) {
    FillMultiplyTable16();
    MultiplyTable16 plain{};
    FillMultiplyTable16Plain(plain);
    const MultiplyTable16 &table = GlobalMultiplyTable16();
    // The table is a reference to an array, so this compares the contents of all the rows at once,
    // with the plain fill as the reference.
    EXPECT_EQ(std::memcmp(table, plain, sizeof plain), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(table[0][i], 0);
        EXPECT_EQ(table[i][0], 0);
    }
    EXPECT_EQ(table[15][15], 225);
    EXPECT_EQ(table[3][7], 21);
}

TEST(ShellText, WidthFollowsTheWidestLine) {
    test::GuiApp();
    // A widget is needed for its font, which is why the GUI application is created first.
    QWidget window;
    EXPECT_EQ(GetTextWidth(window, ""), 0);
    EXPECT_GT(GetTextWidth(window, "WW"), GetTextWidth(window, "W"));
    // A line break starts a new line and does not add to the width, so the shorter second line
    // changes nothing.
    EXPECT_EQ(GetTextWidth(window, "WW\nW"), GetTextWidth(window, "WW"));
    EXPECT_FALSE(GetDefaultGuiFontName().isEmpty());
}

TEST(ImageMetadata, DescriptionComesFromTiffTag270) {
    test::GuiApp();
    const QString convert = QStandardPaths::findExecutable("convert");
    const QString tiffset = QStandardPaths::findExecutable("tiffset");
    if (convert.isEmpty() || tiffset.isEmpty())
        GTEST_SKIP() << "ImageMagick and libtiff-tools are needed";
    QTemporaryDir dir;
    // The upper-case extension also checks that the reader ignores case.
    const QString tif = dir.filePath("scan.TIF");
    ASSERT_EQ(QProcess::execute(convert, {"-size", "4x4", "xc:red", "-compress", "none", tif}), 0);
    ASSERT_EQ(QProcess::execute(tiffset, {"-s", "270", "Rose garden", tif}), 0);
    EXPECT_EQ(GetImageDescription(tif).toStdString(), "Rose garden");
    const QString png = dir.filePath("scan.png");
    // The copy still holds the same TIFF bytes and description, so the empty answer below comes
    // from the file's extension.
    QFile::copy(tif, png);
    EXPECT_EQ(GetImageDescription(png), "");
    EXPECT_EQ(GetImageDescription(dir.filePath("missing.jpg")), "");
    EXPECT_EQ(GetImageDescription(dir.filePath("missing.tif")), "");
    test::WriteAll(dir.filePath("fake.tif"), "not a tiff at all");
    EXPECT_EQ(GetImageDescription(dir.filePath("fake.tif")), "");
    std::time_t date = 0;
    // The file has a description but yields no date, so the one does not imply the other.
    EXPECT_FALSE(GetImageDate(tif, date));
}

TEST(ImageMetadata, ExifDatesAreCheckedFieldByField) {
    struct Case {
        const char *text;
        bool valid;
    } const cases[] = {
        {"2024:02:29 13:05:09", true},
        {"1970:01:01 12:00:00", true},
        {"3000:12:31 23:59:59", true},
        {"1969:12:31 23:59:59", false},
        {"3001:01:01 00:00:00", false},
        {"2024:13:01 00:00:00", false},
        {"2024:00:01 00:00:00", false},
        {"2024:01:32 00:00:00", false},
        {"2024:01:01 24:00:00", false},
        {"2024:01:01 00:60:00", false},
        {"2024:01:01 00:00:60", false},
        {"    :  :     :  :  ", false},
        {"", false},
        {"99999999999:1:1 1:1:1", false},
    };
    // Years run from 1970 to 3000, and second 60 is refused even though leap seconds exist. A
    // field of eleven digits does not fit an int and has to be refused, not wrapped into range.
    for (const Case &c : cases)
        EXPECT_EQ(ParseExifDateTime(QString::fromLatin1(c.text)).has_value(), c.valid) << c.text;
    // The text is taken as local time, so it is read back with localtime_r and the result does not
    // depend on the time zone. The leap day must not roll over to 1 March. tm_year counts from
    // 1900, so 2024 is 124.
    const auto time = ParseExifDateTime("2024:02:29 13:05:09");
    ASSERT_TRUE(time);
    std::tm local{};
    localtime_r(&*time, &local);
    EXPECT_EQ(local.tm_year, 124);
    EXPECT_EQ(local.tm_mday, 29);
    EXPECT_EQ(local.tm_sec, 9);
}

} // namespace
} // namespace lacewyn
