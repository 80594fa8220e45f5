#pragma once
// Filling many small window strips with the painter's pattern brush through a map of covered
// pixels: one image draw per band of rows in place of one fill per strip, with the same pixels.
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kvfrg {

class StripCoverage {
public:
    // Null unless drawing the covered pixels gives exactly what filling every strip gives: a
    // raster image in a 32-bit format, an opaque pattern brush, plain copying and whole-pixel
    // translation only.
    static std::unique_ptr<StripCoverage> For(const QPainter &painter);

    void Add(const QRect &strip) {
        // Strips come proper, and bounds_ is proper or null.
        const int left = std::max(strip.left(), bounds_.left()),
                  right = std::min(strip.right(), bounds_.right());
        const int top = std::max(strip.top(), bounds_.top()),
                  bottom = std::min(strip.bottom(), bounds_.bottom());
        if (left > right || top > bottom)
            return;
        const std::size_t width = std::size_t(bounds_.width()), count = std::size_t(right - left + 1);
        uint8_t *row = covered_.data() + std::size_t(top - bounds_.top()) * width + (left - bounds_.left());
        for (int y = top; y <= bottom; ++y, row += width) {
            if (count == 1)
                *row = 1;
            else
                std::memset(row, 1, count);
        }
    }
    void Paint(QPainter &painter) const;

private:
    explicit StripCoverage(const QRect &bounds);

    QRect bounds_; // everything the painter can reach, in its logical coordinates
    std::vector<uint8_t> covered_;
};

} // namespace kvfrg
