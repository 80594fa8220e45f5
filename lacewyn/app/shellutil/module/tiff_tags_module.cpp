// The TIFF tag reader module: libtiff behind one exported function.
#include <lacewyn/shellutil/tiff_tags_module.h>

#include <tiffio.h>

#include <memory>

namespace {

// The nonzero return tells libtiff the message is dealt with, so its global handlers print nothing
// when a file is not a TIFF.
int QuietTiffMessage(TIFF *, void *, const char *, const char *, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
struct TiffOptionsFreer {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) bool
LacewynTiffDescription(const char *path, void (*take)(void *context, const char *text), void *context) {
    static_assert(std::is_same_v<decltype(LacewynTiffDescription), lacewyn::TiffDescriptionFunction>);
    if (!path || !take)
        return false;
    std::unique_ptr<TIFFOpenOptions, TiffOptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options)
        return false;
    // Both handlers go in before the open, because opening a file that is no TIFF already raises
    // an error.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &QuietTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &QuietTiffMessage, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpenExt(path, "r", options.get()));
    const char *description = nullptr;
    if (!tiff || TIFFGetField(tiff.get(), TIFFTAG_IMAGEDESCRIPTION, &description) != 1 || !description)
        return false;
    // The text belongs to the open TIFF handle, which closes on return, so take must copy what it
    // wants to keep during this call.
    take(context, description);
    return true;
}
