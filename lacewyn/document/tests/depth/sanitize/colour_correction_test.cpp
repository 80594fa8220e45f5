// The colour-correction record against a hand-made archive.
#include <lacewyn/document/depth/colour_correction.h>
#include <platform/archive/archive.h>

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Returns the raw bytes the archive produces for one record, with no file involved.
QByteArray Written(CColorCorrection &record) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive archive(buffer, Archive::Store);
    WriteColorCorrection(archive, record);
    return bytes;
}

// Takes the bytes by value because QBuffer needs an array it may modify. The result is null when
// the archive holds a null object, and a malformed archive throws through to the test.
std::unique_ptr<CColorCorrection> ReadBack(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive archive(buffer, Archive::Load);
    return ReadColorCorrection(archive);
}

// The new-class tag, schema 1, the name's length and the name.
const QByteArray kColourCorrectionTag = QByteArray::fromHex("ffff"
                                                            "0100"
                                                            "1000") +
                                        QByteArray("CColorCorrection");

TEST(ColourCorrectionRecord, WritesTheTagAndFiveLittleEndianIntegers) {
    CColorCorrection record;
    // The values show sign and byte order as well as both ends of the range: -2 is stored as fe ff
    // ff ff and 0x01020304 as 04 03 02 01.
    record.values = {1, -2, 0x01020304, INT32_MAX, INT32_MIN};
    const QByteArray expected = kColourCorrectionTag + QByteArray::fromHex("01000000"
                                                                           "feffffff"
                                                                           "04030201"
                                                                           "ffffff7f"
                                                                           "00000080");
    // Compared as hex so that a mismatch prints readably.
    EXPECT_EQ(Written(record).toHex(), expected.toHex());
    // Reads the hand-made bytes, not the writer's output, so a mistake shared by reader and writer
    // cannot cancel itself out.
    const auto back = ReadBack(expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->values, record.values);
}

TEST(ColourCorrectionRecord, ADefaultRecordWritesZeros) {
    CColorCorrection record;
    EXPECT_EQ(Written(record), kColourCorrectionTag + QByteArray(20, '\0'));
}

TEST(ColourCorrectionRecord, AnotherClassIsABadFormatAndANullObjectReadsAsNone) {
    // A well-formed tag with the right name length, 7, and a payload of the usual 20 bytes, so the
    // class name is what has to cause the refusal.
    const QByteArray other = QByteArray::fromHex("ffff"
                                                 "0100"
                                                 "0700") +
                             QByteArray("CLayers") + QByteArray(20, '\0');
    // Caught by hand because the cause matters too; ADD_FAILURE covers the case where nothing is
    // thrown.
    try {
        ReadBack(other);
        ADD_FAILURE() << "another class was read";
    } catch (const ArchiveException &error) {
        EXPECT_EQ(error.cause(), ArchiveException::BadFormat);
    }
    EXPECT_EQ(ReadBack(QByteArray::fromHex("0000")), nullptr);
    // One byte short of five 4-byte integers, so the last one cannot be completed.
    EXPECT_THROW(ReadBack(kColourCorrectionTag + QByteArray(19, '\0')), ArchiveException);
}

} // namespace
} // namespace lacewyn
