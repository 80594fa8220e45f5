/*
 * Pins the archive's byte format by writing values into memory, comparing the hex and reading the
 * same bytes back. Store() runs a writing lambda over a fresh archive and Load() a reading one,
 * which answers true when no bytes are left over. Object tags depend on numbers handed out as the
 * archive goes, so a reader has to ask for the same classes in the order they were written.
 * Malformed input is given as hex and has to end in an ArchiveException.
 */
#include "archive_fixtures.h"

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::Hex;
using testing_support::Load;
using testing_support::Store;

TEST(Archive, NumbersAreLittleEndian) {
    const QByteArray bytes = Store([](Archive &a) {
        a.WriteInt32(-2);
        a.WriteUInt16(0x1234);
        a.WriteUInt8(7);
        a.WriteDouble(1.5);
    });
    EXPECT_EQ(bytes.toHex(), "feffffff341207000000000000f83f");
    EXPECT_TRUE(Load(bytes, [](Archive &a) {
        EXPECT_EQ(a.ReadInt32(), -2);
        EXPECT_EQ(a.ReadUInt16(), 0x1234);
        EXPECT_EQ(a.ReadUInt8(), 7);
        EXPECT_EQ(a.ReadDouble(), 1.5);
    }));
}

TEST(Archive, StringsTakeTheUnicodeFormAndEachLengthWidth) {
    struct Case {
        int length;
        const char *prefix;
    };
    // After the marker fffeff comes the length: one byte up to 254, ff and two bytes up to 0xFFFD,
    // then ffffff and four bytes. 0xFFFE already needs the four-byte form, because ff followed by
    // feff would repeat the marker itself.
    const Case cases[] = {{0, "fffeff00"},
                          {254, "fffefffe"},
                          {255, "fffeffffff00"},
                          {0xFFFD, "fffeffff fdff"},
                          {0xFFFE, "fffefffffffffeff0000"}};
    for (const Case &c : cases) {
        const QString text(c.length, QChar(0x00E9));
        const QByteArray bytes = Store([&](Archive &a) { a.WriteString(text); });
        const QByteArray prefix = Hex(QByteArray(c.prefix).replace(' ', "").constData());
        EXPECT_TRUE(bytes.startsWith(prefix)) << c.length << " " << bytes.left(12).toHex().constData();
        EXPECT_EQ(bytes.size(), prefix.size() + 2 * c.length);
        EXPECT_TRUE(Load(bytes, [&](Archive &a) { EXPECT_EQ(a.ReadString(), text); }));
    }
}

TEST(Archive, EightBitStringsAreWindows1252) {
    EXPECT_TRUE(Load(Hex("03"
                         "80e961"),
                     [](Archive &a) { EXPECT_EQ(a.ReadString(), QString::fromUtf8("€éa")); }));
    EXPECT_TRUE(Load(Hex("ff"
                         "0300"
                         "414243"),
                     [](Archive &a) { EXPECT_EQ(a.ReadString(), "ABC"); }));
}

TEST(Archive, CountsSwitchToThirtyTwoBits) {
    // 0xFFFF is the escape to four bytes, so as a count it has to use the long form itself, while
    // 0xFFFE still fits in two bytes.
    EXPECT_EQ(Store([](Archive &a) { a.WriteCount(0xFFFE); }).toHex(), "feff");
    EXPECT_EQ(Store([](Archive &a) { a.WriteCount(0xFFFF); }).toHex(), "ffffffff0000");
}

TEST(Archive, ClassesAndObjectsAreNumberedTogether) {
    const QByteArray bytes = Store([](Archive &a) {
        a.WriteObjectTag("CBackStitch"); // class 1, object 2
        a.WriteObjectTag("CBackStitch"); // object 3
        a.WriteObjectTag("CFrenchKnot"); // class 4, object 5
        a.WriteObjectTag("CFrenchKnot");
        a.WriteNullTag();
    });
    // A new class is ffff, schema 1, name length 11 and the name; a known one is its number with
    // 0x8000 set, so class 1 gives 0180 and class 4 gives 0480.
    EXPECT_EQ(bytes.toHex(), "ffff01000b00" + QByteArray("CBackStitch").toHex() + "0180" + "ffff01000b00" +
                                 QByteArray("CFrenchKnot").toHex() + "0480" + "0000");
    EXPECT_TRUE(Load(bytes, [](Archive &a) {
        a.ReadOwnedObjectTag("CBackStitch");
        a.ReadOwnedObjectTag("CBackStitch");
        a.ReadOwnedObjectTag("CFrenchKnot");
        a.ReadOwnedObjectTag("CFrenchKnot");
        // ReadObjectTag() reports the null tag as a result, where ReadOwnedObjectTag() throws
        // BadFormat for it.
        EXPECT_EQ(a.ReadObjectTag("CFrenchKnot"), Archive::ObjectTag::Null);
    }));
}

TEST(Archive, ClassNumbersAbove32766UseBigTags) {
    const QByteArray bytes = Store([](Archive &a) {
        for (int i = 0; i < 32767; ++i)
            a.WriteObjectTag("CFrenchKnot"); // indices up to 32768
        a.WriteObjectTag("CBackStitch");     // class 32769
        // A short tag has 15 bits for the number, and 32769 with 0x8000 set is 0x8001, the tag of
        // class 1. The big form is 0x7FFF and then the number in four bytes with the top bit set,
        // here 0x80008001.
        a.WriteObjectTag("CBackStitch");
    });
    // The second back stitch names class 32769 with the big tag.
    EXPECT_EQ(bytes.right(6).toHex(), "ff7f01800080");
    EXPECT_TRUE(Load(bytes, [](Archive &a) {
        for (int i = 0; i < 32767; ++i)
            a.ReadOwnedObjectTag("CFrenchKnot");
        a.ReadOwnedObjectTag("CBackStitch");
        a.ReadOwnedObjectTag("CBackStitch");
    }));
}

TEST(Archive, RefusesMalformedTags) {
    struct Case {
        const char *hex;
        ArchiveException::Cause cause;
    };
    const QByteArray stitchClass = "ffff01000b00" + QByteArray("CBackStitch").toHex();
    // The last case claims a name of 65535 bytes with none behind it. The answer is BadClass and
    // not EndOfFile, so the length is judged before the name is read.
    const Case cases[] = {
        {"0000", ArchiveException::BadFormat},                                 // null element
        {"0180", ArchiveException::BadIndex},                                  // unknown class
        {"ffff01000b00434261636b5374697463", ArchiveException::EndOfFile},     // name cut short
        {"ffff02000b00434261636b5374697463680a", ArchiveException::BadSchema}, // schema 2
        {"ffff01000b00434672656e63684b6e6f74", ArchiveException::BadClass},    // another class
        {"ffff0100ffff", ArchiveException::BadClass},                          // absurd name length
    };
    for (const Case &c : cases) {
        try {
            Load(Hex(c.hex), [](Archive &a) { a.ReadOwnedObjectTag("CBackStitch"); });
            ADD_FAILURE() << c.hex;
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.cause(), c.cause) << c.hex << ": " << e.what();
        }
    }
    // A back-reference to an earlier object inside an owning list.
    try {
        // The first tag makes class 1 and object 2, so 0200 is a plain index to that same object.
        // An owning list that took it would hold one stitch twice.
        Load(Hex((stitchClass + "0200").constData()), [](Archive &a) {
            a.ReadOwnedObjectTag("CBackStitch");
            a.ReadOwnedObjectTag("CBackStitch");
        });
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::BadFormat);
    }
}

TEST(Archive, LengthsBeyondTheDataAreRefusedBeforeAllocation) {
    EXPECT_THROW(Load(Hex("fffeffffffffffffff7f"), [](Archive &a) { a.ReadString(); }), ArchiveException);
    EXPECT_THROW(Load(Hex("ffffffffff7f0000"), [](Archive &a) { a.ReadCount(1); }), ArchiveException);
    // Three elements of at least two bytes need six, and three bytes remain.
    EXPECT_THROW(Load(Hex("0300aabbcc"), [](Archive &a) { a.ReadCount(2); }), ArchiveException);
}

TEST(Archive, WrongDirectionIsRefused) {
    // The cause names the mode the archive is in, not the call that was tried.
    try {
        Store([](Archive &a) { a.ReadInt32(); });
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::WriteOnly);
    }
    try {
        Load(QByteArray(), [](Archive &a) { a.WriteInt32(1); });
        ADD_FAILURE();
    } catch (const ArchiveException &e) {
        EXPECT_EQ(e.cause(), ArchiveException::ReadOnly);
    }
}

} // namespace
} // namespace lacewyn
