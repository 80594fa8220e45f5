/*
 * Turns text into work areas and fragments back into text. Both directions flip the rows, because
 * text starts at the top and work areas at the bottom.
 */
#include "wand_fixtures.h"

namespace lacewyn {

OwnedWorkArea PictureFromText(int type, const std::vector<std::string> &rows,
                              const std::function<uint32_t(char pixel, int c)> &colour) {
    const int height = int(rows.size());
    const int width = int(rows.front().size());
    OwnedWorkArea wa = MakeWorkArea(type, width, height);
    FillWorkArea(*wa,
                 [&](int x, int y, int c) { return colour(rows[size_t(height - 1 - y)][size_t(x)], c); });
    return wa;
}

std::vector<std::string> MaskAsText(FRAGMENT fragment, int width, int height) {
    std::vector<std::string> text(size_t(height), std::string(size_t(width), '.'));
    const VXRect whole{0, 0, width, height};
    const TestFragment mask(CreateMaskIndirect(fragment, &whole));
    // An empty answer has no rows, so it differs from any drawn expectation and the comparison
    // fails.
    if (!mask)
        return {};
    KvWA2000::WA *wa = GetMaskWA(mask.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (SampleAt(*wa, x, y) != 0)
                text[size_t(height - 1 - y)][size_t(x)] = '#';
    // Gives back the reference obtained from the mask, which is still alive here.
    wa->Release();
    return text;
}

} // namespace lacewyn
