/*
 * Makes the adjusted picture that conversion works from. PreparePicture copies m_pPicture and
 * passes the copy through hand drawing, brightness and contrast, in that order, running a step
 * only if its option is non-zero. The steps come in as PictureFilters, so a caller can supply its
 * own. A null result means there was no picture or a requested step failed.
 */
#include <lacewyn/document/doc/picture_preparation.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/work_area_refs.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/picture/picture_adjust.h>

namespace lacewyn {

namespace {

// One slot for the whole process, built on first use, so it can be filled at any point of
// start-up.
std::function<KvWA2000::WA *(const KvWA2000::WA *)> &HandDrawSlot() {
    static std::function<KvWA2000::WA *(const KvWA2000::WA *)> filter;
    return filter;
}

// Takes over the caller's reference of a new work area.
} // namespace

// Replaces the earlier filter; an empty function removes it.
void SetHandDrawFilter(std::function<KvWA2000::WA *(const KvWA2000::WA *picture)> filter) {
    HandDrawSlot() = std::move(filter);
}

bool HandDrawFilterInstalled() {
    return static_cast<bool>(HandDrawSlot());
}

// The filters return raw pointers whose reference passes to the caller, hence the release() calls;
// PreparePicture adopts them.
PictureFilters DefaultPictureFilters() {
    PictureFilters filters;
    // Looks up the slot when run, so a filter installed after this call still counts.
    filters.handDraw = [](const KvWA2000::WA *picture) -> KvWA2000::WA * {
        const auto &filter = HandDrawSlot();
        return filter ? filter(picture) : nullptr;
    };
    filters.brightness = [](const KvWA2000::WA *picture, int step) {
        return AddBrightnessWA(picture, nullptr, 1, step).release();
    };
    filters.contrast = [](const KvWA2000::WA *picture, double amount) {
        return StretchContrastWA(picture, nullptr, 1, amount).release();
    };
    return filters;
}

WAPtr CLacewyn40Doc::PreparePicture() {
    return PreparePicture(DefaultPictureFilters());
}

WAPtr CLacewyn40Doc::PreparePicture(const PictureFilters &filters) {
    if (!m_pPicture)
        return {};
    const AppOptions &options = App().Options();
    // Each step's result replaces the previous copy, whose reference the holder drops; a step
    // that fails ends the preparation.
    WAPtr current = Adopt(new KvWA2000::WA(*m_pPicture, true));
    // A requested step without a filter gives null, so it counts as failed and is not skipped.
    if (options.preprocessHandDraw != 0)
        current = filters.handDraw ? Adopt(filters.handDraw(current.get())) : WAPtr();
    if (current && options.preprocessBrightness != 0)
        current = filters.brightness ? Adopt(filters.brightness(current.get(), options.preprocessBrightness))
                                     : WAPtr();
    // The option is scaled to a fraction: 25 gives 0.5.
    if (current && options.preprocessContrast != 0)
        current = filters.contrast ? Adopt(filters.contrast(current.get(), options.preprocessContrast / 50.0))
                                   : WAPtr();
    return current;
}

} // namespace lacewyn
