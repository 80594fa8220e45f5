/*
 * Checks CombineSelection by comparing the pixels of its result with sets worked out separately.
 * One test runs through the table of modes, earlier selections and shapes; the other swaps a
 * FragmentMaker function for one that fails and expects the earlier selection back.
 */
#include "../selection_masks.h"

#include <lacewyn/render/selection/select_params.h>
#include <lacewyn/render/selection/selection_combine.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::Box;
using testing_support::PixelSet;
using testing_support::SelectedPixels;
using testing_support::Union;
using testing_support::Without;

enum class Previous { None, Plain, Complex };

constexpr VXRect kArea{0, 0, 12, 12};
// The two squares of 36 pixels share the four at 4 to 5 in both directions. Adding therefore gives
// 68 pixels and subtracting 32, so no two modes can be mistaken for each other.
constexpr VXRect kPrevious{0, 0, 6, 6};
constexpr VXRect kShape{4, 4, 6, 6};

FragmentHandle MakePrevious(Previous previous) {
    if (previous == Previous::None)
        return nullptr;
    FragmentHandle plain(CreateRectFrg(&kPrevious, 0));
    if (previous == Previous::Plain)
        return plain;
    // A complex fragment of this one item selects the same pixels as the plain one, so both kinds
    // share their expected results.
    const FRGITEM item{kCombineAdd, plain.get()};
    return FragmentHandle(CreateComplexFrg(1, &item));
}

FRAGMENT NoComplex(int, const FRGITEM *) {
    return nullptr;
}
int NoAppend(FRAGMENT, FRAGMENT, BITOP) {
    return 0;
}

TEST(CombineSelection, TableOfModePreviousAndShape) {
    const PixelSet previousPixels = Box(0, 0, 6, 6), shapePixels = Box(4, 4, 6, 6);
    for (const int mode : {kModeNew, kModeAdd, kModeSubtract})
        for (const Previous previous : {Previous::None, Previous::Plain, Previous::Complex})
            for (const bool made : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " previous " << int(previous) << " made " << made);
                FragmentHandle shape(made ? CreateRectFrg(&kShape, 0) : nullptr);
                const FragmentHandle result =
                    CombineSelection(FragmentMaker{}, mode, MakePrevious(previous), std::move(shape));
                PixelSet expected;
                // This case is tested first because the shape then stands alone, even when it is
                // missing and the result is empty.
                if (previous == Previous::None || mode == kModeNew)
                    expected = made ? shapePixels : PixelSet{};
                else if (!made)
                    expected = previousPixels; // a failed shape changes nothing
                else if (mode == kModeAdd)
                    expected = Union(previousPixels, shapePixels);
                else
                    expected = Without(previousPixels, shapePixels);
                EXPECT_EQ(SelectedPixels(result.get(), kArea), expected);
                // Only a combination that really took place has to be complex; in the other cases
                // an input comes back as it was.
                if (made && previous != Previous::None && mode != kModeNew) {
                    EXPECT_EQ(GetFragmentType(result.get()), FRG_COMPLEX);
                }
            }
}

TEST(CombineSelection, RefusedCombinationKeepsThePreviousSelection) {
    FragmentMaker noComplex;
    noComplex.complex = NoComplex;
    FragmentMaker noAppend;
    noAppend.append = NoAppend;
    // The failing complex maker is paired with a plain selection alone, since a complex one is
    // copied and never reaches that function.
    for (const auto &[maker, previous] :
         {std::pair{noComplex, Previous::Plain}, std::pair{noAppend, Previous::Plain},
          std::pair{noAppend, Previous::Complex}}) {
        const FragmentHandle result = CombineSelection(maker, kModeSubtract, MakePrevious(previous),
                                                       FragmentHandle(CreateRectFrg(&kShape, 0)));
        // A subtraction that slipped through would lack the four shared pixels.
        EXPECT_EQ(SelectedPixels(result.get(), kArea), Box(0, 0, 6, 6));
    }
}

} // namespace
} // namespace lacewyn
