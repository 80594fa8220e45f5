/*
 * Checks the in-place conversion of big-endian bytes to native values. Each test converts a byte
 * array and copies it out with memcpy, which needs no alignment.
 */
#include <lacewyn/picture/big_endian.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(BigEndian, ThirtyTwoBitsReadMostSignificantFirst) {
    unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
    lacewyn::BigEndian32(bytes);
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    EXPECT_EQ(value, 0x12345678u);
}

// The neighbouring byte is checked too, since a swap of the wrong width or position would change
// it.
TEST(BigEndian, SixteenBitsAtAnUnalignedAddress) {
    unsigned char bytes[] = {0, 0xAB, 0xCD};
    lacewyn::BigEndian16(bytes + 1);
    uint16_t value = 0;
    std::memcpy(&value, bytes + 1, 2);
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_EQ(bytes[0], 0);
}

TEST(BigEndian, DoubleFromItsBigEndianBytes) {
    // 1.5 is 0x3FF8000000000000.
    unsigned char bytes[] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0};
    lacewyn::BigEndianDouble(bytes);
    double value = 0;
    std::memcpy(&value, bytes, 8);
    EXPECT_EQ(value, 1.5);
}

} // namespace
