/*
 * Runs all 16777216 colours through the HSV pair, the HLS pair and the pair that follows the
 * current hue model. Each trip must keep hue, saturation and channels within their limits. HSV
 * must also return the largest channel exactly, whereas HLS is held only to the range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lacewyn/picture/hue_models.h"

namespace lacewyn {

namespace {

// Every 8-bit colour through both models and back: outputs stay in range and the largest channel
// returns exactly. Run under UBSan this also proves the integer arithmetic free of overflow.
TEST(HueRoundTrip, EveryEightBitColourComesBackInRange) {
    int failures = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const int max = std::max({r, g, b});
                // The outputs start at -1, outside the accepted ranges, so one that is never
                // written counts as a failure.
                int hue = -1, sat = -1, value = -1;
                RgbToHsv(r, g, b, &hue, &sat, &value);
                uint16_t r16 = 0, g16 = 0, b16 = 0;
                HsvToRgb(hue, sat, value, &r16, &g16, &b16);
                const bool hsvOk = hue >= 0 && hue < 1536 && sat >= 0 && sat <= 256 && value == max &&
                                   std::max({r16, g16, b16}) == max;

                int light = -1, hr = -1, hg = -1, hb = -1;
                RgbToHls(r, g, b, &hue, &sat, &light);
                HlsToRgb(hue, sat, light, &hr, &hg, &hb);
                const bool hlsOk = hue >= 0 && hue < 1536 && sat >= 0 && sat <= 256 && light >= 0 &&
                                   light <= 255 && std::min({hr, hg, hb}) >= 0 &&
                                   std::max({hr, hg, hb}) <= 255;

                // The third value is lightness or brightness depending on CurrentHueModel, so the
                // exact maximum is required only when the model is not HLS.
                int third = -1, mr = -1, mg = -1, mb = -1;
                RgbToHsvOrHls(r, g, b, &hue, &sat, &third);
                HsvOrHlsToRgb(hue, sat, third, &mr, &mg, &mb);
                const bool mixedOk = std::min({mr, mg, mb}) >= 0 && std::max({mr, mg, mb}) <= 255 &&
                                     (CurrentHueModel() == HueModel::Hls || std::max({mr, mg, mb}) == max);
                // The counter moves only for a failing colour, and only the first five are
                // printed, to keep a broken conversion from flooding the log.
                if (!(hsvOk && hlsOk && mixedOk) && ++failures <= 5)
                    ADD_FAILURE() << "colour " << r << ", " << g << ", " << b;
            }
    EXPECT_EQ(failures, 0);
}

} // namespace

} // namespace lacewyn
