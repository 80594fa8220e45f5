// The decoder's pixels of fixed streams, pinned to the values it has always given: a faster
// path must hand out the very same rows and fail where it failed.
#include "lacewyn_test_paths.h"

#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Reduces the decoding of each fixture to one 64-bit hash and compares it with a recorded value.
// The table at the end supplies pairs of file and hash, and each pair becomes a test that loads
// the file, runs DecodedHash over its bytes and checks the result. The hash covers the reported
// size, the rows handed out and a closing word that tells a finished decode from one stopped by
// Pelcodo::Error. A change in the pixels, in the size or in the row at which decoding fails
// therefore shows up as a different number.
struct PinnedStream {
    const char *file; // under the test data, or the decoder's fuzz corpus for "corpus/..."
    std::uint64_t hash;
};

// GoogleTest finds this overload by argument lookup and names the file in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const PinnedStream &c, std::ostream *os) {
    *os << c.file;
}

std::string ReadFixture(const std::string &name) {
    const std::string corpus = "corpus/";
    // Searching backwards from position 0 can match at index 0 alone, so this tests for the
    // prefix. The prefix stays in the name and selects the corpus directory below
    // fuzz/jpeg_decoder.
    const std::string path = name.rfind(corpus, 0) == 0
                                 ? std::string(LACEWYN_TEST_DATA) + "/../../../../fuzz/jpeg_decoder/" + name
                                 : std::string(LACEWYN_TEST_DATA) + "/" + name;
    // A file that cannot be opened yields no characters, so the result is an empty string rather
    // than an error; the test checks for that.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a over every row handed out, then how the decoding ended.
std::uint64_t DecodedHash(const std::string &stream) {
    std::uint64_t hash = 14695981039346656037u;
    const auto add = [&hash](const void *data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // The xor comes before the multiplication, which is what makes this the 1a variant.
            // The product wraps modulo 2^64, as unsigned arithmetic defines.
            hash ^= static_cast<const std::uint8_t *>(data)[i];
            hash *= 1099511628211u;
        }
    };
    // Declared before the decoder so that it outlives it: deleting a decoder gives unread bytes
    // back to its source.
    ISSStreamMem source(stream.data(), stream.size());
    try {
        unsigned width = 0, height = 0;
        bool colour = false;
        // If creation throws, nothing has been hashed yet and just the word "error" goes in.
        // Streams refused at this point therefore share one hash, whatever their content.
        std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
            Pelcodo::CreateDecoder(&source, &width, &height, &colour, nullptr, nullptr, nullptr),
            Pelcodo::DeleteDecoder);
        // The size goes in as the raw bytes of an unsigned, so the pinned values depend on the
        // platform's byte order and integer width.
        add(&width, sizeof width);
        add(&height, sizeof height);
        // A row has three bytes a pixel in colour and one in grey: 33 colour pixels make 99 bytes.
        // Widening width first keeps the product in size_t.
        for (unsigned y = 0; y < height; ++y)
            add(decoder->ReadRow(), std::size_t{width} * (colour ? 3 : 1));
        add("end", 3);
    } catch (const Pelcodo::Error &) {
        // What was hashed before the failure stays in, so failing one row sooner or later changes
        // the value.
        add("error", 5);
    }
    return hash;
}

class DecoderPinnedPixels : public testing::TestWithParam<PinnedStream> {};

TEST_P(DecoderPinnedPixels, HandsOutTheSameRows) {
    const std::string stream = ReadFixture(GetParam().file);
    // Without this stop a missing fixture would be decoded as an empty stream and reported as a
    // wrong hash.
    ASSERT_FALSE(stream.empty()) << GetParam().file;
    // The message is evaluated on failure alone, so the second decoding costs nothing when the
    // test passes; it prints the new hash in the base the table uses.
    EXPECT_EQ(DecodedHash(stream), GetParam().hash) << std::hex << DecodedHash(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecoderPinnedPixels,
    testing::Values(
        PinnedStream{"photo_2x1_q92.jpg", 0x7368fa908e718579},
        PinnedStream{"photo_2x2_restart.jpg", 0x64e2708f909712fe},
        PinnedStream{"photo_1x1_q100.jpg", 0x378f280390ba0fe3},
        PinnedStream{"corpus/cjpeg_420.jpg", 0x98305d2a46f42004},
        PinnedStream{"corpus/cjpeg_444_restart.jpg", 0xd5a4551dbaff743f},
        PinnedStream{"corpus/cjpeg_grainy_2x1_restart.jpg", 0x0920771499adf7ce},
        PinnedStream{"corpus/cjpeg_grey_optimized.jpg", 0x5c3320640f7db954},
        PinnedStream{"corpus/cjpeg_progressive.jpg", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/cjpeg_rgb_adobe.jpg", 0x64ee0655935fc20c},
        PinnedStream{"corpus/fuzzed_064b71c570c6b89f7682c772040d610f66efeb4e", 0x919b3b2d639ed1d1},
        PinnedStream{"corpus/fuzzed_14afd3938a9143088e174d049f25d2aee1301fde", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_1c298c98292fe1fe4d81748ed85f6170a85a1186", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_282a11b584cc833ac84a341293cedee471240cf2", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_58acb1bef68e5424323e88dbcab48ae2c3869c92", 0xcd8c12c9a93d9f95},
        PinnedStream{"corpus/fuzzed_617453b9eb255938c03efc086f4bfa2e9d5d0448", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_654bd74930151dcd29d83252e5622bd003a01a47", 0x73411c16b819b731},
        PinnedStream{"corpus/fuzzed_681817bb6beedc4d6be3b9069214f97e66a77e60", 0x6f65f6d83dfd01d1},
        PinnedStream{"corpus/fuzzed_6cfa2f040f2297ac135da25a83db6a1405d6f2b1", 0x9bd5ab369bb52401},
        PinnedStream{"corpus/fuzzed_7b4c5369d598e9fc071d32259a9a94c4d5adc857", 0x172d34cb84a052a1},
        PinnedStream{"corpus/fuzzed_801e98cecabec3588015ac8a239ae8d4346938ac", 0x10bdcb377a209b81},
        PinnedStream{"corpus/fuzzed_97433b936f0cbbcf7d370c94ca5fb00519e8d76a", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_dec04f267b5f0b59ee3b7dba45b728277b11808a", 0x73411c16b819b731},
        PinnedStream{"corpus/fuzzed_e850b78fb9c7308fb24a41b93cf1480cc7c93da4", 0x73411c16b819b731},
        PinnedStream{"corpus/fuzzed_f8aeb284d5e1d402dc69301b68d4422bfca0dee7", 0x9f7452dd75d54d31},
        PinnedStream{"corpus/fuzzed_fecbfecfa0710d3da82402bc98e86c42175d32f2", 0x6f65f6d83dfd01d1},
        PinnedStream{"corpus/pelcodo_colour_33x17.jpg", 0x12445e50c3358b1b},
        PinnedStream{"corpus/pelcodo_colour_8x8_q100.jpg", 0x0bfd18cf7a8bcd79},
        PinnedStream{"corpus/pelcodo_grey_19x11.jpg", 0xeab750a071fa63ea}),
    [](const testing::TestParamInfo<PinnedStream> &info) {
        // GoogleTest accepts letters, digits and underscores in a name, so "corpus/cjpeg_420.jpg"
        // becomes "corpus_cjpeg_420_jpg". Files that differ in punctuation alone would collide.
        std::string name = info.param.file;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
