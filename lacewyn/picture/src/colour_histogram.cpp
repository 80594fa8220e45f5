/*
 * Counts a picture's colours into histogram bins and turns the fullest bins into palette entries.
 * ComputeColorHistogram walks the rows and hands each to a row counter; PickPopularColors then
 * uses up the bins, so they must be counted again before another pick. ComputeColorHistogram does
 * not clear the bins itself, so the caller prepares them.
 */
#include <lacewyn/picture/colour_histogram.h>

#include <platform/waitcursor/wait_cursor.h>

#include <algorithm>
#include <vector>

namespace lacewyn {

std::array<KDHISTOGRAMBOX, kKdMaxBoxes> HistogramBoxes{};

int AddRowToHistogram4096(const uint8_t *row, int width, KDHISTOGRAMDATA *histogram) {
    for (int x = 0; x < width; ++x, row += 3) {
        uint16_t &bin = histogram->bins[KDHistogramBin(row[2], row[1], row[0])];
        // Saturates at 65535; wrapping to 0 would make a very common colour look absent.
        if (bin < 0xFFFF)
            ++bin;
    }
    return 1;
}

int ComputeColorHistogram(const KvWA2000::ReadWA *picture, KDHISTOGRAMDATA *histogram, int ownBins) {
    if (!histogram || !histogram->bins || !picture)
        return 0;
    platform::WaitCursor wait;
    try {
        const int width = picture->GetW();
        const auto access = picture->GetReadAccess();
        std::vector<uint8_t> widened;
        for (int y = 0; y < picture->GetH(); ++y) {
            const uint8_t *row = access->GetReadRow(y);
            if (!row)
                return 0;
            // The row counters take three bytes per pixel, so each grey byte is tripled first. The
            // ownBins choice has no effect on grey pictures.
            if (picture->GetType() == WA_GRAY) {
                widened.resize(static_cast<size_t>(width) * 3);
                for (int x = 0; x < width; ++x)
                    std::fill_n(widened.begin() + 3 * x, 3, row[x]);
                KDGetRowStatistic(widened.data(), width, histogram);
            } else if (picture->GetType() == WA_RGB) {
                if (ownBins)
                    AddRowToHistogram4096(row, width, histogram);
                else
                    KDGetRowStatistic(row, width, histogram);
            }
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

void PickPopularColors(KDHISTOGRAMDATA *histogram, LOGPALETTE *out, PALETTEENTRY *table, int count) {
    platform::WaitCursor wait;
    count = std::clamp(count, 0, 256);
    // A table passed by the caller wins over the one inside out; whichever is used needs room for
    // count entries, at most 256.
    if (!table && out)
        table = out->palPalEntry;
    for (int i = 0; i < count && histogram && histogram->bins; ++i) {
        const uint16_t *bins = histogram->bins;
        // On a tie the lowest bin number wins, because max_element returns the first maximum.
        const int bin = static_cast<int>(std::max_element(bins, bins + kKdHistogramBins) - bins);
        // Each channel gets four bits of the bin number as its high nibble: bin 0xF21 gives red
        // 0x10, green 0x20 and blue 0xF0.
        if (table)
            table[i] = {static_cast<BYTE>((bin & 15) << 4), static_cast<BYTE>(((bin >> 4) & 15) << 4),
                        static_cast<BYTE>((bin >> 8) << 4), 0};
        // Emptying the bin lets the next pass find the next fullest. Once the bins are all zero,
        // the remaining picks are bin 0, which is black.
        histogram->bins[bin] = 0;
    }
    if (out) {
        out->palVersion = 0x300;
        out->palNumEntries = static_cast<WORD>(count);
    }
}

} // namespace lacewyn
