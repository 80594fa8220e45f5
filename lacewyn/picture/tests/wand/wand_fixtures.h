#pragma once
// Pictures drawn as text for the wand's tests and the masks it answers, read back as text.
#include "../picture_fixtures.h"

#include <kvfrg/kvfrg.h>

#include <memory>
#include <string>
#include <vector>

namespace lacewyn {

struct FragmentDeleterForTests {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using TestFragment = std::unique_ptr<FrgRecord, FragmentDeleterForTests>;

// Rows as text, the top row first; each character is one pixel whose value comes from `colour`
// (channel c, blue first for colour types).
OwnedWorkArea PictureFromText(int type, const std::vector<std::string> &rows,
                              const std::function<uint32_t(char pixel, int c)> &colour);
// The fragment's pixels over width x height as text, top row first: '#' selected, '.' not.
std::vector<std::string> MaskAsText(FRAGMENT fragment, int width, int height);

} // namespace lacewyn
