/*
 * Checks the stored records of flosses, back stitches and knots against bytes put together by
 * hand, so a change in field order or width shows even when writing and reading still agree. One
 * Serialize() handles both directions and follows the mode of the archive. The arrays begin with a
 * two-byte count and tag their elements, with a class header before the first of a class.
 */
#include "archive_fixtures.h"

#include <lacewyn/document/model/stitch_elements.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::Hex;
using testing_support::Load;
using testing_support::Store;

// The length goes into a single byte, so texts must stay at or below 254 UTF-16 units. The
// characters are copied as they lie in memory, which gives the record's low-byte-first order on a
// little-endian machine.
QByteArray Utf16String(const char16_t *text, int length) {
    QByteArray bytes = Hex("fffeff");
    bytes += static_cast<char>(length);
    bytes += QByteArray(reinterpret_cast<const char *>(text), 2 * length);
    return bytes;
}

TEST(ElementRecords, FlossRecordMatchesHandMadeBytes) {
    const CFlossColor floss{u"Ünï"_qs, "/d/X.dat", u"Crème"_qs, -1, 17, 0xFF, 0x80, 0x01};
    const QByteArray expected = Utf16String(u"Ünï", 3) + Utf16String(u"/d/X.dat", 8) +
                                Utf16String(u"Crème", 5) +
                                Hex("ffffffff"
                                    "ff8001");
    EXPECT_EQ(Store([&](Archive &a) { CFlossColor(floss).Serialize(a); }).toHex(), expected.toHex());
    CFlossColor back;
    EXPECT_TRUE(Load(expected, [&](Archive &a) { back.Serialize(a); }));
    // Holds although floss.symbol is 17 and back.symbol is -1: equality leaves the symbol out,
    // which is why the next line checks it by itself.
    EXPECT_EQ(back, floss);
    EXPECT_EQ(back.symbol, -1); // not part of the record
}

TEST(ElementRecords, BackStitchArrayCurrentAndOldForms) {
    CBSObArray stitches;
    stitches.AddUnique(std::make_unique<CBackStitch>(1, 2, 3, 4, 5, 2, nullptr));
    stitches.AddUnique(std::make_unique<CBackStitch>(-1, 0, 0, 0, -1, 1, nullptr));
    const QByteArray classTag = Hex("ffff01000b00") + QByteArray("CBackStitch");
    const QByteArray expected = Hex("0200") + classTag +
                                Hex("01000000"
                                    "02000000"
                                    "03000000"
                                    "04000000"
                                    "05000000"
                                    "02000000") +
                                Hex("0180") +
                                Hex("ffffffff"
                                    "00000000"
                                    "00000000"
                                    "00000000"
                                    "ffffffff"
                                    "01000000");
    EXPECT_EQ(Store([&](Archive &a) { stitches.Serialize(a); }).toHex(), expected.toHex());

    // The old form has five numbers per stitch and no thickness, which loading sets to 1. The
    // class tag is the same in both forms, so the caller has to pass BackStitchForm::Old.
    const QByteArray old = Hex("0100") + classTag +
                           Hex("07000000"
                               "08000000"
                               "09000000"
                               "0a000000"
                               "03000000");
    CBSObArray back;
    EXPECT_TRUE(Load(old, [&](Archive &a) { back.Serialize(a, BackStitchForm::Old); }));
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.At(0).x2, 9);
    EXPECT_EQ(back.At(0).floss, 3);
    EXPECT_EQ(back.At(0).thickness, 1);
}

TEST(ElementRecords, KnotArrayRoundTrips) {
    CFKObArray knots;
    knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 2, 9, nullptr));
    const QByteArray bytes = Store([&](Archive &a) { knots.Serialize(a); });
    EXPECT_EQ(bytes.toHex(), (Hex("0100ffff01000b00") + QByteArray("CFrenchKnot") +
                              Hex("03000000"
                                  "05000000"
                                  "02000000"
                                  "09000000"))
                                 .toHex());
    CFKObArray back;
    EXPECT_TRUE(Load(bytes, [&](Archive &a) { back.Serialize(a); }));
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.At(0).value, 9);
}

// A record cut at any byte ends with the end-of-file error and no partial array.
TEST(ElementRecords, EveryCutGivesEndOfFile) {
    CBSObArray stitches;
    for (int i = 0; i < 3; ++i)
        stitches.AddUnique(std::make_unique<CBackStitch>(i, 0, i + 1, 1, i, 1, nullptr));
    CFKObArray knots;
    knots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 0, 1, nullptr));
    CFlossColor floss{"B", "P", "N", 3, 0, 1, 2, 3};
    const QByteArray bytes = Store([&](Archive &a) {
        stitches.Serialize(a);
        knots.Serialize(a);
        floss.Serialize(a);
    });
    // Cutting right after the first count leaves three stitches promised and no data, and that too
    // has to be EndOfFile. The loop stops below bytes.size(), since the whole record is valid.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        try {
            Load(bytes.left(cut), [](Archive &a) {
                // The reading order must match the writing order, because the arrays share the
                // archive's numbering: CBackStitch is class 1 with objects 2 to 4, so CFrenchKnot
                // becomes class 5.
                CBSObArray s;
                s.Serialize(a);
                CFKObArray k;
                k.Serialize(a);
                CFlossColor f;
                f.Serialize(a);
            });
            ADD_FAILURE() << "cut at " << cut << " accepted";
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.cause(), ArchiveException::EndOfFile) << cut;
        }
    }
}

} // namespace
} // namespace lacewyn
