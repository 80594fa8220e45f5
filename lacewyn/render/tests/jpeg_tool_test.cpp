// The command-line tool decodes a picture row by row and refuses one over its limit before
// anything is allocated for it, also under a memory limit far below what the header claims.
#include "support/test_support.h"
#include "lacewyn_test_paths.h"

#include <pelcodo/coder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace render_test {
namespace {

const std::string kJpegTool = std::string(LACEWYN_BIN_DIR) + "/lacewyn-jpegtool";

// A small picture whose frame header claims width × height instead.
std::string JpegClaimingSize(unsigned width, unsigned height) {
    std::string stream = Encode(FlatPicture(16, 16, {40, 80, 120}));
    const std::size_t frame = stream.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    stream[frame + 5] = static_cast<char>(height >> 8), stream[frame + 6] = static_cast<char>(height);
    stream[frame + 7] = static_cast<char>(width >> 8), stream[frame + 8] = static_cast<char>(width);
    return stream;
}

// Runs the tool's decode under an address-space limit; answers its exit status.
int DecodeWithMemoryLimit(const TempDir &dir, const std::filesystem::path &in,
                          const std::filesystem::path &out, int limitMegabytes) {
    return Run("ulimit -v " + std::to_string(limitMegabytes * 1024) + " && " + Quote(kJpegTool) + " decode " +
               Quote(in) + " " + Quote(out) + " 2>" + Quote(dir / "stderr.txt"));
}

TEST(JpegTool, HeaderClaimingAHugePictureIsRefusedBeforeAnyAllocation) {
    TempDir dir;
    WriteFile(dir / "huge.jpg", JpegClaimingSize(65535, 65535));
    EXPECT_NE(DecodeWithMemoryLimit(dir, dir / "huge.jpg", dir / "huge.ppm", 256), 0);
    EXPECT_EQ(ReadFile(dir / "stderr.txt"), "lacewyn-jpegtool: picture too large\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.ppm"));
    EXPECT_THROW(Decode(JpegClaimingSize(65535, 65535)), PictureTooLarge);
}

TEST(JpegTool, DecodesAPictureLargerThanItsMemoryRowByRow) {
    // 8192 × 6144 colour is 144 MiB of samples, decoded within a 96 MiB address space.
    const int width = 8192, height = 6144;
    RecordingSink sink;
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, width, height, true, 75, true, true, 2, 300, 300), Pelcodo::DeleteCoder);
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 0x7F);
    for (int y = 0; y < height; ++y)
        coder->WriteRow(row.data());
    coder.reset();
    TempDir dir;
    WriteFile(dir / "large.jpg", sink.bytes);
    ASSERT_EQ(DecodeWithMemoryLimit(dir, dir / "large.jpg", dir / "large.ppm", 96), 0)
        << ReadFile(dir / "stderr.txt");
    const std::string header = "P6\n8192 6144\n255\n";
    EXPECT_EQ(std::filesystem::file_size(dir / "large.ppm"),
              header.size() + std::uintmax_t(width) * height * 3);
    std::string start(header.size(), '\0');
    std::ifstream(dir / "large.ppm", std::ios::binary)
        .read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, header);
}

} // namespace
} // namespace render_test
