/*
 * Draws a colour chart into a new WA_RGB work area: hue runs down the rows, and each row goes from
 * black to the full colour at mid-width, then fades towards white. It returns null if the area
 * cannot be made or access to it throws.
 */
#include "lacewyn/picture/hue_spectrum.h"

#include "lacewyn/picture/hue_models.h"
#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

OwnedWorkArea HueSpectrumWA(int width, int height) {
    OwnedWorkArea wa(NewWorkArea(WA_RGB, width, height, nullptr));
    if (!wa)
        return nullptr;
    try {
        const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = wa->GetAccess();
        const int half = width / 2;
        for (int y = 0; y < height; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            // y stays below height, so the hue stays below 1536 and HsvToRgbFull accepts it.
            const int hue = static_cast<int>(int64_t{y} * 1536 / height);
            for (int x = 0; x < width; ++x) {
                const bool left = x < half;
                // At width 512 the last column gives 255 - 255 * 511 / 512 = 1, just short of
                // white.
                const int sat = left ? 255 : 255 - static_cast<int>(int64_t{x - half} * 511 / width);
                const int value = left ? static_cast<int>(int64_t{x} * 512 / width) : 255;
                int r = 0, g = 0, b = 0;
                HsvToRgbFull(hue, sat, value, &r, &g, &b);
                // Bytes are stored blue first.
                row[3 * x] = static_cast<uint8_t>(b);
                row[3 * x + 1] = static_cast<uint8_t>(g);
                row[3 * x + 2] = static_cast<uint8_t>(r);
            }
        }
    } catch (const KvWA2000::Except &) {
        return nullptr;
    }
    return wa;
}

} // namespace lacewyn
