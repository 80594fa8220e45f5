// Storing a memory transfer's strips, against the plainest copies of the same bytes: a 4000 x 3000
// 16-bit RGB picture in 64 KB strips against an R/B word swap, and 8-bit RGB against
// QImage's RGB888 to BGR888 conversion. Runs alternate; each ratio is of the medians.
#include <lacewyn/input/twain_strips.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kRuns = 15, kStripBytes = 65536;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// Every strip of the picture stored; answers the seconds taken.
double StoreStrips(int bits, std::vector<uint8_t> &data) {
    TW_IMAGEINFO info{};
    info.ImageWidth = kWidth;
    info.ImageLength = kHeight;
    info.SamplesPerPixel = 3;
    info.BitsPerSample[0] = info.BitsPerSample[1] = info.BitsPerSample[2] = TW_INT16(bits);
    info.BitsPerPixel = TW_INT16(bits * 3);
    info.PixelType = TWPT_RGB;
    const auto start = std::chrono::steady_clock::now();
    const char *error = nullptr;
    auto store = lacewyn::TwainStripStore::Create(info, nullptr, true, &error);
    const int rowBytes = kWidth * bits * 3 / 8;
    const int rowsPerStrip = kStripBytes / rowBytes;
    for (int y = 0; store && y < kHeight; y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, kHeight - y);
        TW_IMAGEMEMXFER strip{};
        strip.BytesPerRow = TW_UINT32(rowBytes);
        strip.Columns = kWidth;
        strip.Rows = TW_UINT32(rows);
        strip.YOffset = TW_UINT32(y);
        strip.BytesWritten = TW_UINT32(rows * rowBytes);
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(rows * rowBytes),
                        data.data() + size_t(y) * rowBytes};
        if (store->Store(strip))
            std::fputs("a strip failed\n", stderr);
    }
    return Seconds(start);
}

double SwapWords(const std::vector<uint8_t> &data, std::vector<uint8_t> &out) {
    const auto start = std::chrono::steady_clock::now();
    const auto *from = reinterpret_cast<const uint16_t *>(data.data());
    auto *to = reinterpret_cast<uint16_t *>(out.data());
    for (size_t i = 0; i < size_t(kWidth) * kHeight * 3; i += 3) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
    }
    return Seconds(start);
}

double ConvertWithQt(const QImage &image) {
    const auto start = std::chrono::steady_clock::now();
    const QImage converted = image.convertToFormat(QImage::Format_BGR888);
    const double seconds = Seconds(start);
    return converted.isNull() ? 0 : seconds;
}

} // namespace

int main() {
    std::vector<uint8_t> wide(size_t(kWidth) * kHeight * 6), narrow(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = uint8_t(i * 31 + (i >> 12));
    std::memcpy(narrow.data(), wide.data(), narrow.size());
    std::vector<uint8_t> swapped(wide.size());
    const QImage image(narrow.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888);
    std::vector<double> strips16, swaps, strips8, qt;
    // Whichever of a pair runs second finds part of the shared source still in the cache, so the
    // pairs take turns going first.
    for (int run = 0; run < kRuns; ++run) {
        const bool storeFirst = run % 2 == 0;
        if (storeFirst)
            strips16.push_back(StoreStrips(16, wide));
        swaps.push_back(SwapWords(wide, swapped));
        if (!storeFirst)
            strips16.push_back(StoreStrips(16, wide));
        if (storeFirst)
            strips8.push_back(StoreStrips(8, narrow));
        qt.push_back(ConvertWithQt(image));
        if (!storeFirst)
            strips8.push_back(StoreStrips(8, narrow));
    }
    std::printf("16-bit RGB strips %.3f s, word swap %.3f s, ratio %.2f\n", Median(strips16), Median(swaps),
                Median(strips16) / Median(swaps));
    std::printf("8-bit RGB strips %.3f s, QImage BGR888 %.3f s, ratio %.2f\n", Median(strips8), Median(qt),
                Median(strips8) / Median(qt));
    return 0;
}
