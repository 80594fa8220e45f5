/*
 * Checks the byte streams around the codec: what OSSStream writes to a FILE, what ISSStreamMem
 * hands out from memory, and how IStream refills, takes bytes back and copies itself. EncodeInto
 * drives a real coder into a sink, so written bytes, count and write failure are tested through
 * the coder's own calls. TrickleSource feeds a decoder in small portions, whose rows must match
 * those decoded from memory.
 */
#include "support/test_support.h"

#include <pelcodo/coder.h>
#include <pelcodo/decoder.h>
#include <streams/iss_stream_mem.h>
#include <streams/oss_stream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace render_test;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// The picture must have three channels, since row y is taken at y * width * 3. The coder is
// deleted on return, before the caller looks at the sink.
void EncodeInto(Pelcodo::OStream &sink, const NetpbmImage &picture) {
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, picture.width, picture.height, true, 75, true, true, 2, 300, 300),
        Pelcodo::DeleteCoder);
    for (int y = 0; y < picture.height; ++y)
        coder->WriteRow(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width * 3);
}

TEST(OSSStream, WritesTheStreamAndCountsIt) {
    TempDir dir;
    const NetpbmImage picture = SmoothPicture(90, 50, 3);
    // Declared between dir and sink, so the sink goes first, then the file is closed, and the
    // folder is removed last.
    FilePtr file(std::fopen((dir / "out.jpg").c_str(), "wb"), std::fclose);
    OSSStream sink(file.get());
    EncodeInto(sink, picture);
    // Finish flushed the file: its bytes are on disk before it is closed.
    const std::string onDisk = ReadFile(dir / "out.jpg");
    EXPECT_EQ(onDisk, Encode(picture));
    EXPECT_EQ(sink.Count(), onDisk.size());
}

TEST(OSSStream, AFullDiskThrows) {
    // /dev/full opens normally but fails writes for lack of space. The exception must leave
    // CreateCoder or WriteRow: one escaping while the unique_ptr deletes the coder would end the
    // program.
    FilePtr file(std::fopen("/dev/full", "wb"), std::fclose);
    ASSERT_TRUE(file);
    OSSStream sink(file.get());
    EXPECT_THROW(EncodeInto(sink, SmoothPicture(90, 50, 3)), Pelcodo::Error);
}

TEST(ISSStreamMem, CopiesWhatIsLeftAndAdvances) {
    const char block[] = "abcdefghij";
    ISSStreamMem stream(block, 10);
    unsigned char out[8];
    EXPECT_EQ(stream.ReadSource(out, 4), 4u);
    EXPECT_EQ(std::memcmp(out, "abcd", 4), 0);
    // Only 6 of the 10 bytes are left, so a request for 8 comes back short; the next one gives 0,
    // the sign of the end.
    EXPECT_EQ(stream.ReadSource(out, 8), 6u);
    EXPECT_EQ(std::memcmp(out, "efghij", 6), 0);
    EXPECT_EQ(stream.ReadSource(out, 8), 0u);
    EXPECT_EQ(stream.Offset(), 10u);
}

TEST(IStream, ReadsAcrossRefillsAndGivesBackFourBytesAfterOne) {
    std::string block(3000, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    ISSStreamMem stream(block.data(), block.size());
    EXPECT_THROW(stream.Unget(1), Pelcodo::Error) << "nothing read yet";
    std::string read(1024, '\0');
    ASSERT_EQ(stream.Read(read.data(), 1024), 1024u);
    EXPECT_EQ(stream.Get(), static_cast<unsigned char>(block[1024])); // refilled behind 4 spare bytes
    // Five bytes fit: the place of the one just read plus the 4 spare ones. They come back in
    // reverse, 0xA4 first.
    for (int i = 0; i < 5; ++i)
        stream.Unget(static_cast<std::uint8_t>(0xA0 + i));
    EXPECT_THROW(stream.Unget(0), Pelcodo::Error);
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(stream.Get(), 0xA0 + i);
    std::string rest(4000, '\0');
    // 1024 + 1 bytes of the block are consumed, so 1975 remain; the bytes given back and read
    // again do not count.
    EXPECT_EQ(stream.Read(rest.data(), 4000), 3000u - 1025u);
    EXPECT_EQ(rest.substr(0, 1975), block.substr(1025));
    EXPECT_EQ(stream.Get(), -1);
}

TEST(IStream, ACopyHoldsTheUnreadBytes) {
    const std::string block = "0123456789";
    ISSStreamMem stream(block.data(), block.size());
    EXPECT_EQ(stream.Get(), '0');
    ISSStreamMem copy(stream);
    std::string fromCopy(9, '\0');
    EXPECT_EQ(copy.Read(fromCopy.data(), 9), 9u);
    EXPECT_EQ(fromCopy, "123456789");
    EXPECT_EQ(stream.Get(), '1');
}

// A source that hands out at most a few bytes per call.
class TrickleSource final : public Pelcodo::IStream {
public:
    // Holds a reference, so the string must outlive the source.
    TrickleSource(const std::string &bytes, unsigned step) : bytes_(bytes), step_(step) {}
    unsigned ReadSource(unsigned char *destination, unsigned capacity) override {
        // at_ never passes the size, so the subtraction cannot wrap; at the end count is 0.
        const std::size_t count = std::min<std::size_t>({capacity, step_, bytes_.size() - at_});
        std::memcpy(destination, bytes_.data() + at_, count);
        at_ += count;
        return static_cast<unsigned>(count);
    }

private:
    const std::string &bytes_;
    unsigned step_;
    std::size_t at_ = 0;
};

class DecoderOverTrickle : public testing::TestWithParam<unsigned> {};

TEST_P(DecoderOverTrickle, ReadsTheSameRows) {
    TempDir dir;
    const std::string stream = EncodeWithCjpeg(dir, SmoothPicture(61, 35, 3), "-restart 1B");
    const NetpbmImage whole = Decode(stream);
    TrickleSource source(stream, GetParam());
    std::unique_ptr<Pelcodo::Decoder, void (*)(Pelcodo::Decoder *)> decoder(
        Pelcodo::CreateDecoder(&source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        Pelcodo::DeleteDecoder);
    for (int y = 0; y < 35; ++y)
        ASSERT_EQ(std::memcmp(decoder->ReadRow(), whole.pixels.data() + y * 61 * 3, 61 * 3), 0) << y;
}

// With a step of 1, each call delivers a single byte, so markers and coded data are split at every
// position.
INSTANTIATE_TEST_SUITE_P(Steps, DecoderOverTrickle, testing::Values(1u, 2u, 7u, 1000u));

} // namespace
