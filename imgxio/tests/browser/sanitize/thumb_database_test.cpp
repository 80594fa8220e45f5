/*
 * Exercises the thumbnail database and the picture sink CReadWA without any real pictures. A
 * hand-made byte sequence is loaded into a map, stored again and compared, which pins the format
 * in both directions. The same bytes are then cut short or altered to show that a damaged file
 * yields no entries rather than some of them. The file tests add permissions and failing paths,
 * and the last test feeds rows straight into the sink and looks at its memory.
 */
#include "../../../src/read_wa.h"
#include "../../../src/thumb_database.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace imgxio::test {
namespace {

// Two entries made by hand: "/a" without thumbnail, then "/b" with a 1 x 1 blue one.
QByteArray TwoEntries() {
    // The layout is fixed by position, and the damage test below patches it by offset, so
    // inserting or removing a byte here shifts those offsets too. The second entry refers back to
    // the class declared by the first and therefore carries no class name.
    const uint8_t bytes[] = {
        0x02, 0x00,                                                           // count
        0x02, '/',  'a',                                                      // key
        0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00,                                   // new class, schema 1, 12
        'C',  'P',  'a',  'l',  'e',  't',  't',  'e',  'I',  't',  'e', 'm', //
        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08,                       // time, low half first
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                       // 0 x 0: no DIB
        0x02, '/',  'b',                                                      //
        0x01, 0x80,                                                           // the class again
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                       // time
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                       // 1 x 1
        40,   0,    0,    0,    1,    0,    0,    0,    1,    0,    0,   0,   1,    0,    24, 0, // header
        0,    0,    0,    0,    4,    0,    0,    0,    0x13, 0x0B, 0,   0,   0x13, 0x0B, 0,  0,
        0,    0,    0,    0,    0,    0,    0,    0, //
        0xFF, 0x00, 0x00, 0x00,                      // blue, padding
    };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// The array is taken by value because QBuffer needs a pointer to a modifiable one, even for
// reading.
ThumbDatabase::Map LoadBytes(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ThumbDatabase::Load(buffer);
}

// The buffer writes straight into the local array, which is declared first so that it outlives the
// buffer.
QByteArray StoreBytes(const ThumbDatabase::Map &entries) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ThumbDatabase::Store(buffer, entries);
    return bytes;
}

TEST(ThumbDatabase, TwoEntriesLoadAndStoreByteForByte) {
    const ThumbDatabase::Map entries = LoadBytes(TwoEntries());
    ASSERT_EQ(entries.size(), 2u);
    const CPaletteItem &a = *entries.at("/a");
    // The time is two little-endian halves: 11 22 33 44 gives the low half 0x44332211, and 55 66
    // 77 08 the high half 0x08776655.
    EXPECT_EQ(a.fileTime, 0x0877665544332211u);
    EXPECT_FALSE(a.HasThumbnail());
    const CPaletteItem &b = *entries.at("/b");
    EXPECT_EQ(b.fileTime, 0x0000000200000001u);
    ASSERT_TRUE(b.HasThumbnail());
    // DIB pixels are stored blue, green, red, so FF 00 00 is opaque blue in Qt's ARGB value.
    EXPECT_EQ(b.Thumbnail().pixel(0, 0), 0xFF0000FFu);
    const QByteArray stored = StoreBytes(entries);
    EXPECT_EQ(stored, TwoEntries());
    EXPECT_EQ(stored.mid(0, 2), QByteArray("\x02\x00", 2));
}

TEST(ThumbDatabase, KeyLengthsAndCountsTakeTheirLongForms) {
    // A length up to 254 takes one byte. From 255 on, an FF byte announces 16 bits, and from 65534
    // on, FF FF FF announces 32 bits; 65534 would fit in 16 bits but already takes the longer
    // form. The arrays state their sizes because the prefixes contain zero bytes.
    const std::pair<size_t, QByteArray> keys[] = {
        {254, QByteArray("\xFE", 1)},
        {255, QByteArray("\xFF\xFF\x00", 3)},
        {65533, QByteArray("\xFF\xFD\xFF", 3)},
        {65534, QByteArray("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const auto &[length, prefix] : keys) {
        ThumbDatabase::Map entries;
        entries[std::string(length, 'k')] = std::make_unique<CPaletteItem>();
        const QByteArray stored = StoreBytes(entries);
        // The first two bytes are the entry count, so the key's length prefix starts at offset 2.
        EXPECT_EQ(stored.mid(2, prefix.size()), prefix) << length;
        const ThumbDatabase::Map loaded = LoadBytes(stored);
        ASSERT_EQ(loaded.size(), 1u) << length;
        EXPECT_EQ(loaded.begin()->first.size(), length);
    }
    // The count has its own long form: 65535 is written as FF FF followed by the 32-bit value.
    ThumbDatabase::Map many;
    for (int i = 0; i < 65535; ++i)
        many[std::to_string(i)] = std::make_unique<CPaletteItem>();
    const QByteArray stored = StoreBytes(many);
    EXPECT_EQ(stored.left(6), QByteArray("\xFF\xFF\xFF\xFF\x00\x00", 6));
    EXPECT_EQ(LoadBytes(stored).size(), 65535u);
}

TEST(ThumbDatabase, CutAndDamagedFilesGiveAnEmptyMap) {
    const QByteArray whole = TwoEntries();
    // Loading is all or nothing: from 39 bytes on, the entry "/a" is complete, yet the map must
    // still be empty.
    for (qsizetype n = 0; n < whole.size(); ++n)
        EXPECT_TRUE(LoadBytes(whole.left(n)).empty()) << n;
    // Offset 0 turns the count into 112, more than the 104 bytes present. Offset 56 is the low
    // byte of the second entry's height, 74 the bit count in its DIB header, and 11 the first
    // letter of the class name.
    struct Damage {
        qsizetype at;
        char value;
    };
    // Count beyond the bytes, a 121-high thumbnail, a header of 32 bits, a foreign class.
    for (const Damage d : {Damage{0, '\x70'}, Damage{56, 121}, Damage{74, 32}, Damage{11, 'X'}}) {
        QByteArray bad = whole;
        bad[d.at] = d.value;
        EXPECT_TRUE(LoadBytes(bad).empty()) << d.at;
    }
}

TEST(ThumbDatabase, SavedFilesAreTheUsersAloneAndFailuresKeepTheOldOne) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/VXBRWS.TMP";
    WriteText(path, "old");
    ::chmod(path.c_str(), 0644);
    const ThumbDatabase::Map entries = LoadBytes(TwoEntries());
    // Saving over a file with mode 0644 must end in 0600, so the old file's permissions must not
    // carry over.
    ASSERT_TRUE(ThumbDatabase::SaveFile(path, entries));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ThumbDatabase::LoadFile(path).size(), 2u);
    WriteText(dir + "/file", "x");
    // A path below a regular file cannot be created, which makes the save fail whatever rights the
    // test runs with.
    EXPECT_FALSE(ThumbDatabase::SaveFile(dir + "/file/VXBRWS.TMP", entries));
    EXPECT_TRUE(ThumbDatabase::LoadFile(dir + "/missing").empty());
}

TEST(CReadWA, RowsOutsideThePictureAndOtherFormatsAreRefused) {
    CReadWA sink;
    sink.SetSize(0, 0, 3, 2);
    sink.SetFormat(0, 0, kImExp24Bit);
    const uint8_t row[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // PutRow answers 0 for a row it took and 1 for one it refused; with a height of 2 the valid
    // rows are 0 and 1.
    EXPECT_EQ(sink.PutRow(0, 0, 1, row), 0);
    EXPECT_EQ(sink.PutRow(0, 0, 2, row), 1);
    EXPECT_EQ(sink.PutRow(0, 0, -1, row), 1);
    ASSERT_EQ(sink.Stride(), 12u);
    // Three pixels of 3 bytes make 9, rounded up to a stride of 12; the three padding bytes must
    // be zero.
    EXPECT_EQ(std::vector<uint8_t>(sink.Row(1), sink.Row(1) + 12),
              std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
    CReadWA grey;
    grey.SetSize(0, 0, 3, 2);
    grey.SetFormat(0, 0, kImExp8BitGrey);
    EXPECT_EQ(grey.PutRow(0, 0, 0, row), 1);
    EXPECT_FALSE(grey.HasPicture());
    CReadWA huge;
    // Width times height times 3 is about 1.4e19 bytes, beyond a signed 64-bit number, so the size
    // must be refused and not wrapped to a small one.
    huge.SetSize(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    huge.SetFormat(0, 0, kImExp24Bit);
    EXPECT_EQ(huge.PutRow(0, 0, 0, row), 1);
}

} // namespace
} // namespace imgxio::test
