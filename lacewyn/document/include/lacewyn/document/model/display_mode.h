#pragma once
// What the view and the printed chart show of a pattern.

namespace lacewyn {

enum DisplayMode : int {
    DISPLAY_PICTURE = 0,
    DISPLAY_SYMBOLS = 1,
    DISPLAY_STITCHES = 2,
    DISPLAY_BLOCKS = 3,
    DISPLAY_BLOCKS_SYMBOLS = 4,
};

} // namespace lacewyn
