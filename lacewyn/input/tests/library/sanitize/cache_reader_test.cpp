// The thumbnail cache file is outside data: every cut and every bad field ends the reading at
// the record it damages, keeping the records before it.
#include "../library_fixtures.h"

#include <lacewyn/input/library/thumbnail_cache.h>

#include <QBuffer>

#include <functional>
#include <utility>

namespace lacewyn::library_testing {
namespace {

constexpr int kDibLengthOffset = 4 + 16; // after the path: picture flag and size rectangle

// The two ways in: a device, whose pictures are copied, and the bytes of a whole file, which the
// pictures share after the caller's copy is gone.
enum class Source { Device, SharedBytes };

// Each test in this class runs once per Source, so a rule that holds for only one way of reading
// shows up as a failure of that instance alone.
class CacheReaderTest : public ::testing::TestWithParam<Source> {
protected:
    // Two project items; ends[i] is where record i ends.
    QByteArray TwoItems(std::vector<qsizetype> &ends) const {
        // Each record is written as the map key, then the object's class, then the object, whose
        // first field repeats the path. ends is taken after each whole record, so a file cut at
        // exactly ends[0] still holds the first one.
        CacheBytes out;
        out.Count(2);
        out.String(first).NewClass("CPaletteItem");
        ProjectRecord(out, first, 2, 1, FlossDib(115, 57));
        ends.push_back(out.Size());
        // The class name is spelt out once; the second item refers to it by number 1, the first
        // number given out. Damage to the first class record would therefore touch both items.
        out.String(second).ClassRef(1);
        ProjectRecord(out, second, 200, 100, FlossDib(115, 57));
        ends.push_back(out.Size());
        return out.Bytes();
    }

    // The bytes come in by value so that this function decides how long they live. Neither the
    // buffer nor the parameter outlasts the call, so the pictures in the cache must hold their
    // data by themselves when the tests look at them afterwards.
    static CacheReadResult ReadAll(QByteArray bytes, ThumbnailCache &cache) {
        // The exchange leaves the parameter empty and hands its share of the bytes to the cache.
        // When the caller passed a temporary, nothing but the cache's items keeps those bytes
        // alive after the return.
        if (GetParam() == Source::SharedBytes)
            return cache.Read(std::exchange(bytes, {}));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return cache.Read(buffer);
    }

    // Makes a copy from pointer and size, so pictures read from a device and pictures sharing the
    // file's bytes compare with FlossDib in the same way.
    static QByteArray PictureOf(const CPaletteItem &item) {
        return QByteArray(reinterpret_cast<const char *>(item.dib.data()),
                          static_cast<qsizetype>(item.dib.size()));
    }

    // Both paths have 14 characters, so each takes 4 + 2 * 14 = 32 bytes in the file. The offsets
    // below use size() and follow if the paths change.
    const QString first = QStringLiteral("/library/a.cse"), second = QStringLiteral("/library/b.cse");
};

TEST_P(CacheReaderTest, EveryPrefixKeepsTheRecordsBeforeTheCut) {
    std::vector<qsizetype> ends;
    const QByteArray whole = TwoItems(ends);
    const QByteArray picture = FlossDib(115, 57);
    // Runs from the empty file up to and including the whole one, with a new cache each time so
    // that no item carries over from a longer or shorter cut.
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        ThumbnailCache cache;
        const CacheReadResult read = ReadAll(whole.left(length), cache);
        // Counts the records that lie wholly inside the prefix: 0 below ends[0], 1 from ends[0] up
        // to one byte before ends[1], and 2 at the full length.
        const int expected =
            static_cast<int>(std::ranges::count_if(ends, [&](qsizetype end) { return end <= length; }));
        ASSERT_EQ(read.items, expected) << length;
        // A cut exactly between the records is still incomplete, because the count at the front
        // promises two.
        ASSERT_EQ(read.complete, length == whole.size()) << length;
        if (expected > 0) {
            ASSERT_NE(cache.Find(first), nullptr);
            ASSERT_EQ(PictureOf(*cache.Find(first)), picture) << length;
        }
        // A cut file leaves the cache marked as changed, which is what gets a damaged file
        // replaced at the next write; an intact one must not cause a write.
        ASSERT_EQ(cache.Changed(), length != whole.size()) << length;
    }
}

TEST_P(CacheReaderTest, BadRecordsAreRefused) {
    // The path's record starts after the count, the key and the class record.
    const qsizetype recordStart = 2 + (4 + 2 * first.size()) + (6 + 12);
    const qsizetype afterPath = recordStart + 4 + 2 * first.size();
    // For the 14-character path the record starts at 2 + 32 + 18 = 52 and its path ends at 84,
    // which puts the DIB length at 104 and the DIB header at 108. Width, height, bit count and
    // compression then follow at 4, 8, 14 and 16 bytes into the header.
    const qsizetype header = afterPath + kDibLengthOffset + 4;
    const auto put32 = [](QByteArray &bytes, qsizetype at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
    };
    const auto put16 = [](QByteArray &bytes, qsizetype at, uint16_t value) {
        std::memcpy(bytes.data() + at, &value, 2);
    };
    // A damage works on its own copy of the good file and keeps all other fields in place. Only
    // the map count case changes the length: it swaps the two-byte count for the long form, a
    // 0xFFFF mark followed by four bytes.
    struct Case {
        const char *what;
        std::function<QByteArray(QByteArray)> damage;
    } const cases[] = {
        {"DIB length 0",
         [&](QByteArray b) {
             put32(b, afterPath + kDibLengthOffset, 0);
             return b;
         }},
        {"DIB length 29706",
         [&](QByteArray b) {
             put32(b, afterPath + kDibLengthOffset, 29706);
             return b;
         }},
        {"DIB length 0x7FFFFFFF",
         [&](QByteArray b) {
             put32(b, afterPath + kDibLengthOffset, 0x7FFFFFFF);
             return b;
         }},
        {"width 116",
         [&](QByteArray b) {
             put32(b, header + 4, 116);
             return b;
         }},
        {"height 0",
         [&](QByteArray b) {
             put32(b, header + 8, 0);
             return b;
         }},
        {"8 bits",
         [&](QByteArray b) {
             put16(b, header + 14, 8);
             return b;
         }},
        {"header size 12",
         [&](QByteArray b) {
             put32(b, header, 12);
             return b;
         }},
        {"compressed",
         [&](QByteArray b) {
             put32(b, header + 16, 1);
             return b;
         }},
        {"picture flag 2",
         [&](QByteArray b) {
             put32(b, afterPath, 2);
             return b;
         }},
        {"map count 0xFFFFFFFF",
         [&](QByteArray b) { return QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF", 6) + b.mid(2); }},
        {"foreign class", [&](QByteArray b) { return b.replace("CPaletteItem", "CPaletteIteZ"); }},
        {"key is not the item's path", [&](QByteArray b) { return b.replace(recordStart + 4, 2, "x\0", 2); }},
    };
    CacheBytes one;
    one.Count(1).String(first).NewClass("CPaletteItem");
    ProjectRecord(one, first, 2, 1, FlossDib(115, 57));
    {
        // The undamaged file has to give its item first; otherwise the refusals below could come
        // from a wrongly built file and prove nothing.
        ThumbnailCache cache;
        ASSERT_EQ(ReadAll(one.Bytes(), cache).items, 1);
    }
    for (const Case &c : cases) {
        ThumbnailCache cache;
        const CacheReadResult read = ReadAll(c.damage(one.Bytes()), cache);
        EXPECT_EQ(read.items, 0) << c.what;
        EXPECT_FALSE(read.complete) << c.what;
    }
}

TEST_P(CacheReaderTest, ABadSecondRecordKeepsTheFirst) {
    std::vector<qsizetype> ends;
    // The second record begins at ends[0] with a 32-byte key, a 2-byte class reference and a
    // 32-byte path, so its DIB length lies 86 bytes further on.
    QByteArray bytes = TwoItems(ends);
    // The second record's DIB length.
    const qsizetype secondLength =
        ends[0] + (4 + 2 * second.size()) + 2 + (4 + 2 * second.size()) + kDibLengthOffset;
    const uint32_t bad = 0;
    std::memcpy(bytes.data() + secondLength, &bad, 4);
    ThumbnailCache cache;
    EXPECT_EQ(ReadAll(bytes, cache).items, 1);
    EXPECT_NE(cache.Find(first), nullptr);
    EXPECT_EQ(cache.Find(second), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothSources, CacheReaderTest, ::testing::Values(Source::Device, Source::SharedBytes),
                         [](const auto &info) {
                             return info.param == Source::Device ? "Device" : "SharedBytes";
                         });

} // namespace
} // namespace lacewyn::library_testing
