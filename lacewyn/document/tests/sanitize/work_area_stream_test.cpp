/*
 * Writes small images into archive bytes and reads them back, checking that WriteWorkArea,
 * ReadWorkArea and ReadWorkAreaRaw agree on the layout and that damaged input is refused. Images
 * come from MakeNoisy and are compared by SameRows, while Header builds just the three leading
 * integers so that a test can append bytes of its own. Store turns a writing callback into bytes
 * and Load runs a reading callback over them. A refusal has to surface as ArchiveException.
 */
#include "archive_fixtures.h"

#include <lacewyn/document/archive/work_area_stream.h>

#include <gtest/gtest.h>

#include <random>

namespace lacewyn {
namespace {

using testing_support::Load;
using testing_support::Store;

// The fixed seed makes a failure repeatable. Palette entry i is (i, 255 - i, 7), so entry 200 must
// read back as red 200 and green 55.
WAPtr MakeNoisy(int type, int width, int height, uint32_t seed) {
    std::vector<PALETTEENTRY> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    WAPtr wa(new KvWA2000::WA(type, width, height, palette.data(), false));
    std::mt19937 random(seed);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        // Fills the whole stored line, padding included, because SameRows compares that many
        // bytes.
        for (int x = 0; x < wa->GetBPLine(); ++x)
            row[x] = static_cast<uint8_t>(random());
    }
    return wa;
}

bool SameRows(const KvWA2000::ReadWA &a, const KvWA2000::ReadWA &b) {
    // Size and type come first, since the loop below uses a's height and line length for both
    // images. Palettes are not compared here.
    if (a.GetW() != b.GetW() || a.GetH() != b.GetH() || a.GetType() != b.GetType())
        return false;
    auto ra = a.GetReadAccess();
    auto rb = b.GetReadAccess();
    for (int y = 0; y < a.GetH(); ++y)
        if (std::memcmp(ra->GetReadRow(y), rb->GetReadRow(y), static_cast<size_t>(a.GetBPLine())) != 0)
            return false;
    return true;
}

// 4-bit images come back as 8-bit ones with their 16 colours (the project tests cover them).
TEST(WorkAreaStream, EveryTypeRoundTrips) {
    for (int type : {WA_1BIT, WA_8BIT, WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB}) {
        const WAPtr original = MakeNoisy(type, 37, 300, static_cast<uint32_t>(type));
        const QByteArray bytes = Store([&](Archive &a) { WriteWorkArea(a, original.get()); });
        WAPtr back;
        EXPECT_TRUE(Load(bytes, [&](Archive &a) { back = ReadWorkArea(a); }));
        ASSERT_TRUE(back) << type;
        EXPECT_TRUE(SameRows(*original, *back)) << type;
        if (type == WA_8BIT) {
            PALETTEENTRY entry{};
            back->GetPaletteEntries(200, 1, &entry);
            EXPECT_EQ(entry.peRed, 200);
            EXPECT_EQ(entry.peGreen, 55);
        }
    }
}

// A noisy four-byte row deflates to more than twice its size; every row must still be whole.
TEST(WorkAreaStream, NoisyNarrowRowsStayInTheirOwnChunk) {
    const WAPtr original = MakeNoisy(WA_RGB, 1, 64, 11);
    const QByteArray bytes = Store([&](Archive &a) { WriteWorkArea(a, original.get()); });
    WAPtr back;
    EXPECT_TRUE(Load(bytes, [&](Archive &a) { back = ReadWorkArea(a); }));
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameRows(*original, *back));
}

TEST(WorkAreaStream, NoWorkAreaIsThreeMinusOnes) {
    const QByteArray bytes = Store([](Archive &a) { WriteWorkArea(a, nullptr); });
    EXPECT_EQ(bytes.toHex(), "ffffffffffffffffffffffff");
    EXPECT_TRUE(Load(bytes, [](Archive &a) { EXPECT_FALSE(ReadWorkArea(a)); }));
}

QByteArray Header(int32_t w, int32_t h, int32_t type) {
    return Store([&](Archive &a) {
        a.WriteInt32(w);
        a.WriteInt32(h);
        a.WriteInt32(type);
    });
}

TEST(WorkAreaStream, RefusesBadHeadersAndChunks) {
    const WAPtr good = MakeNoisy(WA_RGB, 5, 3, 2);
    const QByteArray valid = Store([&](Archive &a) { WriteWorkArea(a, good.get()); });
    // Five 3-byte pixels pad to a 16-byte row, and the chunk claims 2 * 16 + 65 = 97 bytes. The
    // 200 bytes added next cover that length, so running out of data cannot be the cause of the
    // refusal.
    QByteArray longChunk = Header(5, 1, WA_RGB) + Store([](Archive &a) { a.WriteInt32(2 * 16 + 65); });
    longChunk += QByteArray(200, '\0');
    QByteArray corrupt = valid;
    // Steps over the 12-byte header and the 4-byte chunk length, then alters the third data byte
    // of the first chunk.
    corrupt[12 + 4 + 2] = static_cast<char>(corrupt[12 + 4 + 2] ^ 0x5A);
    // Minus ones in width and height alone are not the marker for no work area; the type must be
    // -1 too. In the 40000 by 40000 case each side is below 65536, but the rows would take 1.6
    // billion bytes.
    const QByteArray cases[] = {
        Header(0, 5, WA_RGB),
        Header(5, -1, WA_RGB),
        Header(5, 5, 3),
        Header(-1, -1, WA_RGB),
        Header(65536, 1, WA_GRAY),
        Header(40000, 40000, WA_GRAY),
        Header(5, 1000, WA_RGB) + QByteArray(100, '\0'), // rows cannot fit the bytes left
        longChunk,
        corrupt,
    };
    for (const QByteArray &bytes : cases)
        EXPECT_THROW(Load(bytes, [](Archive &a) { ReadWorkArea(a); }), ArchiveException)
            << bytes.toHex().constData();
}

TEST(WorkAreaStream, EveryCutIsAnError) {
    const WAPtr good = MakeNoisy(WA_8BIT, 9, 4, 5);
    const QByteArray valid = Store([&](Archive &a) { WriteWorkArea(a, good.get()); });
    // Stops one byte short of the full length, so even a missing last byte must throw.
    for (qsizetype cut = 0; cut < valid.size(); ++cut)
        EXPECT_THROW(Load(valid.left(cut), [](Archive &a) { ReadWorkArea(a); }), ArchiveException) << cut;
}

TEST(WorkAreaStream, RawRowsFollowTheHeader) {
    QByteArray bytes = Header(2, 2, WA_GRAY);
    // Two grey pixels pad to four bytes, so row 1 begins at 03 and its second pixel is 4. The
    // length is given because the literal contains zero bytes.
    bytes += QByteArray("\x01\x02\x00\x00\x03\x04\x00\x00", 8);
    WAPtr back;
    EXPECT_TRUE(Load(bytes, [&](Archive &a) { back = ReadWorkAreaRaw(a); }));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetReadAccess()->GetReadRow(1)[1], 4);
    // The byte cut off is only padding, yet the row still counts as incomplete.
    EXPECT_THROW(Load(bytes.left(bytes.size() - 1), [](Archive &a) { ReadWorkAreaRaw(a); }),
                 ArchiveException);
}

} // namespace
} // namespace lacewyn
