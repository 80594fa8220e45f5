/*
 * Compares the wand's contiguous selection with a simple breadth-first flood on 200 random grey
 * pictures of up to 70 by 40 pixels. The similar pixels come from the wand's own non-contiguous
 * mode at the same seed and tolerance. The test therefore checks how pixels are connected, not how
 * colours are compared.
 */
#include "../wand_fixtures.h"

#include <lacewyn/picture/magic_wand.h>

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace lacewyn {
namespace {

using Text = std::vector<std::string>;

// The similar pixels reached from the seed by a plain breadth-first walk over the eight neighbours.
Text NaiveFlood(const Text &similar, int seedX, int seedYFromTop) {
    const int height = int(similar.size()), width = int(similar.front().size());
    Text reached(size_t(height), std::string(size_t(width), '.'));
    // A seed that is not similar reaches nothing, so the answer is all dots.
    if (similar[size_t(seedYFromTop)][size_t(seedX)] != '#')
        return reached;
    std::deque<std::pair<int, int>> queue{{seedX, seedYFromTop}};
    reached[size_t(seedYFromTop)][size_t(seedX)] = '#';
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                if (similar[size_t(ny)][size_t(nx)] == '#' && reached[size_t(ny)][size_t(nx)] == '.') {
                    // Marking a pixel when it is queued, not when it is taken out, lets it enter
                    // the queue only once. It also makes the step with dx = dy = 0 harmless.
                    reached[size_t(ny)][size_t(nx)] = '#';
                    queue.emplace_back(nx, ny);
                }
            }
    }
    return reached;
}

TEST(WandFloodProperty, ContiguousRegionEqualsNaiveFloodOfTheSimilarPixels) {
    // The fixed seed repeats the same pictures on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int trial = 0; trial < 200; ++trial) {
        const int width = 1 + int(random() % 70), height = 1 + int(random() % 40);
        // Few grey levels, so regions are large and winding.
        Text picture(size_t(height), std::string(size_t(width), 'a'));
        for (std::string &row : picture)
            for (char &pixel : row)
                pixel = char('a' + random() % 3);
        const OwnedWorkArea wa =
            PictureFromText(WA_GRAY, picture, [](char p, int) { return uint32_t(p - 'a') * 10; });
        // The levels are 0, 10 and 20, so tolerance 5 makes only equal levels similar.
        const int x = int(random() % uint32_t(width)), y = int(random() % uint32_t(height));
        const WandParams contiguous{1, 5, 0, 0xFFFF}, everywhere{0, 5, 0, 0xFFFF};
        const TestFragment region(MagicWandSelect(wa.get(), nullptr, contiguous, x, y));
        const TestFragment similar(MagicWandSelect(wa.get(), nullptr, everywhere, x, y));
        ASSERT_NE(region, nullptr);
        ASSERT_NE(similar, nullptr);
        // The wand counts y from the bottom and the text from the top, hence height - 1 - y for
        // the naive walk.
        EXPECT_EQ(MaskAsText(region.get(), width, height),
                  NaiveFlood(MaskAsText(similar.get(), width, height), x, height - 1 - y))
            << "trial " << trial;
    }
}

} // namespace
} // namespace lacewyn
