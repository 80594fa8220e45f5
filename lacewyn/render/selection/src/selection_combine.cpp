/*
 * Joins a newly made shape to the earlier selection as the mode asks, and gives back the earlier
 * selection when a step fails.
 */
#include <lacewyn/render/selection/select_params.h>
#include <lacewyn/render/selection/selection_combine.h>

namespace lacewyn {

FragmentHandle CopyFragment(const FragmentMaker &maker, FRAGMENT fragment) {
    return FragmentHandle(fragment ? maker.copy(fragment) : nullptr);
}

FragmentHandle CombineSelection(const FragmentMaker &maker, int mode, FragmentHandle previous,
                                FragmentHandle shape) {
    // Without an earlier selection even subtract yields the shape itself.
    if (!previous || (mode != kModeAdd && mode != kModeSubtract))
        return shape;
    if (!shape)
        return previous;
    FragmentHandle complex;
    if (GetFragmentType(previous.get()) == FRG_COMPLEX) {
        // Appending to a copy keeps the previous selection whole should kvfrg refuse the shape.
        complex = CopyFragment(maker, previous.get());
    } else {
        // A plain selection is wrapped as the single item of a complex fragment, to which the
        // shape can then be appended.
        const FRGITEM item{kCombineAdd, previous.get()};
        complex.reset(maker.complex(1, &item));
    }
    if (!complex ||
        !maker.append(complex.get(), shape.get(), mode == kModeAdd ? kCombineAdd : kCombineSubtract))
        return previous;
    return complex;
}

} // namespace lacewyn
