/*
 * Holds JPEG table bytes as readable hex text, and the converter that turns such text into raw
 * bytes. The constants stay text until a test passes them through Hex, so their blanks and line
 * splits have no meaning. Including the header matters here: its extern declarations give these
 * const objects external linkage, without which other test files could not link to them.
 */
#include "jpeg_bytes.h"

#include <cctype>

namespace render_test {

// Pairs digits across anything skipped, so "f f" and "ff" both give the byte 255. A last digit
// without a partner is dropped.
std::string Hex(std::string_view text) {
    std::string out;
    // -1 means no first digit is waiting; a plain 0 would not do, as it is a valid digit.
    int high = -1;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<char>(high << 4 | nibble));
            high = -1;
        }
    }
    return out;
}

const std::string_view kDhtDc0 = "ffc4001f 00 00010501010101010100000000000000 000102030405060708090a0b";
const std::string_view kDhtDc1 = "ffc4001f 01 00030101010101010101010000000000 000102030405060708090a0b";
const std::string_view kDhtAc0 =
    "ffc400b5 10 0002010303020403050504040000017d"
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a34"
    "35363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596"
    "9798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1"
    "f2f3f4f5f6f7f8f9fa";
const std::string_view kDhtAc1 =
    "ffc400b5 11 00020102040403040705040400010277"
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a26272829"
    "2a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a929394"
    "95969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9ea"
    "f2f3f4f5f6f7f8f9fa";

// (50 * base + 50) / 100 of the Annex K tables, read in zigzag order.
const std::string_view kDqtLuminance75 =
    "00 08 06 06 07 06 05 08 07 07 07 09 09 08 0a 0c 14 0d 0c 0b 0b 0c 19 12 13 0f 14 1d 1a 1f 1e 1d 1a"
    "1c 1c 20 24 2e 27 20 22 2c 23 1c 1c 28 37 29 2c 30 31 34 34 34 1f 27 39 3d 38 32 3c 2e 33 34 32";
const std::string_view kDqtChrominance75 =
    "01 09 09 09 0c 0b 0c 18 0d 0d 18 32 21 1c 21 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32"
    "32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32";

} // namespace render_test
