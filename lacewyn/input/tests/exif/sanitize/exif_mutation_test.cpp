// Broken EXIF data of every kind: each entry point answers without reading or writing outside
// its buffers (run under ASan and UBSan).
#include "exif_fixtures.h"
#include "exif_operations.h"

#include <gtest/gtest.h>

using namespace exiftest;

namespace {

std::vector<QByteArray> Seeds() {
    const QByteArray thumbnail = SolidJpeg(16, 12, 10, 20, 30);
    std::vector<QByteArray> seeds;
    for (const bool bigEndian : {false, true}) {
        const Layout layout{{Ascii(271, "Acme"), Short(274, 6)},
                            {Rational(33434, {1, 250}), Undefined(37500, thumbnail), Long(40962, 16)},
                            {Ascii(1, "N"), Rational(2, {1, 1, 2, 1, 3, 1})},
                            {Short(259, 6)},
                            thumbnail};
        const QByteArray tiff = BuildTiff(bigEndian, layout);
        seeds.push_back(JpegWithExif(tiff));
        seeds.push_back(tiff);
    }
    return seeds;
}

} // namespace

TEST(ExifMutations, TruncationsAreRefused) {
    for (const QByteArray &seed : Seeds())
        for (qsizetype length = 0; length < seed.size(); length += length < 64 ? 1 : 7)
            RunExifOperations(seed.left(length));
}

TEST(ExifMutations, OffsetsAndCountsOutOfRange) {
    const std::uint32_t values[] = {0, 1, 8, 0x7FFF, 0xFFFF, 0xFFFFFFF0u, 0xFFFFFFFFu};
    for (const QByteArray &seed : Seeds()) {
        // Every 32-bit and 16-bit position of the EXIF area, set to each awkward value.
        const qsizetype end = std::min<qsizetype>(seed.size(), 400);
        for (qsizetype at = 0; at + 4 <= end; at += 2)
            for (const std::uint32_t value : values) {
                QByteArray mutated = seed;
                for (int b = 0; b < 4; ++b)
                    mutated[at + b] = static_cast<char>(value >> (8 * b));
                RunExifOperations(mutated);
            }
    }
}

TEST(ExifMutations, DirectoriesPointingAtThemselvesAreWalkedOnce) {
    for (const bool bigEndian : {false, true}) {
        QByteArray tiff =
            BuildTiff(bigEndian, {{Ascii(271, "A")}, {Short(37385, 1)}, {}, {Short(259, 6)}, {}});
        // IFD0's next pointer, and the EXIF pointer, back at IFD0.
        auto *data = reinterpret_cast<std::uint8_t *>(tiff.data());
        const std::uint16_t count = ExifGet16(data + 8, bigEndian);
        ExifPut32(data + 8 + 2 + 12 * count, 8, bigEndian);
        for (int i = 0; i < count; ++i)
            if (ExifGet16(data + 10 + 12 * i, bigEndian) == 34665)
                ExifPut32(data + 10 + 12 * i + 8, 8, bigEndian);
        RunExifOperations(JpegWithExif(tiff));
        RunExifOperations(tiff);
    }
}
