/*
 * Turns positive ratios into short display text, and gives an empty string when either part is
 * zero or negative.
 */
#include <lacewyn/input/codec_loader.h>

#include <cstdio>

std::string FormatExposureTime(int64_t numerator, int64_t denominator) {
    if (numerator <= 0 || denominator <= 0)
        return {};
    // Only shared factors of ten are removed: 10/1250 becomes 1/125, while 2/4 stays 2/4.
    while (numerator % 10 == 0 && denominator % 10 == 0) {
        numerator /= 10;
        denominator /= 10;
    }
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string FormatFNumber(int64_t numerator, int64_t denominator) {
    if (numerator <= 0 || denominator <= 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.2g",
                  static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}
