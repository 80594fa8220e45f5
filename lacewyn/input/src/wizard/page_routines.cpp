/*
 * Connects the button ids of the picture pages to the functions that change a picture. Each
 * routine is stored on the page under its id, and the page later calls it with its current
 * picture, itself as parent and its After view. Small adapters give functions with shorter
 * parameter lists that common signature.
 */
#include "page_routines.h"

#include <lacewyn/input/wizard_picture_pages.h>
#include <lacewyn/picture/dialogs/picture_commands.h>
#include <lacewyn/picture/picture_adjust.h>
#include <lacewyn/picture/tool_filters.h>

namespace lacewyn {

namespace page_routines_detail {

// A routine that takes only the picture.
template <OwnedWorkArea (*Routine)(const KvWA2000::WA *)> PagePictureRoutine Plain() {
    // The function is a template argument, so the lambda captures nothing and just ignores both
    // widgets.
    return [](const KvWA2000::WA *picture, QWidget &, QWidget &) { return Routine(picture); };
}

// A routine over the whole picture, with no selection.
template <OwnedWorkArea (*Routine)(const KvWA2000::WA *, const SelectionShape *)> PagePictureRoutine Whole() {
    return [](const KvWA2000::WA *picture, QWidget &, QWidget &) { return Routine(picture, nullptr); };
}

} // namespace page_routines_detail

using page_routines_detail::Plain;
using page_routines_detail::Whole;

void SetAdjustRoutines(CWizardPicturePage &page) {
    page.SetRoutine(kLeft90Id, Plain<&RotateLeft90WA>());
    page.SetRoutine(kRight90Id, Plain<&RotateRight90WA>());
    // Written out because this routine needs the parent widget, which Plain would discard.
    page.SetRoutine(kByDegreeId, [](const KvWA2000::WA *picture, QWidget &parent, QWidget &) {
        return RotateByDegreeWA(picture, &parent);
    });
    page.SetRoutine(kFlipHorizontalId, Plain<&FlipHorizontalWA>());
    page.SetRoutine(kFlipVerticalId, Plain<&FlipVerticalWA>());
    page.SetRoutine(kFlipBothId, Plain<&FlipBothWA>());
}

void SetFilterRoutines(CWizardPicturePage &page) {
    // Passes null for the selection, as Whole does, but also needs the After view and the parent.
    page.SetRoutine(kSmartTuneId, [](const KvWA2000::WA *picture, QWidget &parent, QWidget &preview) {
        return SmartTuneWA(picture, nullptr, &preview, &parent);
    });
    page.SetRoutine(kLighterId, Whole<&LighterWA>());
    page.SetRoutine(kDarkerId, Whole<&DarkerWA>());
    page.SetRoutine(kMoreContrastId, Whole<&MoreContrastWA>());
    page.SetRoutine(kLessContrastId, Whole<&LessContrastWA>());
    // The cast picks the overload that takes only the picture, the signature Plain requires.
    page.SetRoutine(kSharpenId, Plain<static_cast<OwnedWorkArea (*)(const KvWA2000::WA *)>(&SharpenWA)>());
    page.SetRoutine(kSmoothId, Plain<static_cast<OwnedWorkArea (*)(const KvWA2000::WA *)>(&SmoothWA)>());
    page.SetRoutine(kPosterizeId, [](const KvWA2000::WA *picture, QWidget &parent, QWidget &preview) {
        return PosterizeWA(picture, nullptr, &preview, &parent);
    });
    page.SetRoutine(kReduceColorsId, [](const KvWA2000::WA *picture, QWidget &parent, QWidget &) {
        return ReduceColorsWA(picture, nullptr, &parent);
    });
    page.SetRoutine(kHandDrawId, Plain<static_cast<OwnedWorkArea (*)(const KvWA2000::WA *)>(&HandDrawWA)>());
}

} // namespace lacewyn
