#pragma once
// Edge accessors: ramps and distances of rectangles, small circles and masks. Every accessor
// owns its smoothed mask and half-chord table, so accessors never disturb one another.
#include "record.h"

#include <memory>
#include <vector>

struct EdgeAccessor {
    int type = 0; // FRG_RECT, FRG_ELLIPSE (circles) or FRG_MASK
    FRAGMENT fragment = nullptr;
    VXRect bound{};
    // Masks only.
    VXRect rect{};
    bool maskInverted = false;
    std::vector<uint8_t> pixels;   // the mask's own values, row by row
    std::vector<uint8_t> smoothed; // the ramp, when made with a positive width
    std::vector<int> runFirst, runEnd;
    // Circles only: half chords for the diameter they were made for.
    std::vector<int> halfChord;
    int chordDiameter = 0x7FFF;

    EdgeAccessor() = default;
    EdgeAccessor(const EdgeAccessor &) = delete;
    EdgeAccessor &operator=(const EdgeAccessor &) = delete;
    ~EdgeAccessor() { DeleteFragment(fragment); }
};

namespace kvfrg {

// The accessor of the fragment's own type (rectangle, circle below 128 pixels, mask); null when
// its type has none.
std::unique_ptr<EdgeAccessor> MakeTypeAccessor(FRAGMENT f, int width);
// The mask accessor over a mask fragment, smoothed by width.
std::unique_ptr<EdgeAccessor> MakeMaskAccessor(FRAGMENT mask, int width);

} // namespace kvfrg
