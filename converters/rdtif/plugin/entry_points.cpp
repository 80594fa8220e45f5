// The converter's exported entry points: each runs the core inside one guard that turns every
// failure into a result code.
#include "entry_points.h"

#include "byte_source.h"
#include "error_text.h"
#include "failure.h"
#include "image_info.h"
#include "read_session.h"
#include "stream_source.h"
#include "tag_listing.h"
#include "tiff_file.h"
#include "windows_entry.h"

#include <companion_module.h>

#include <imgxio/convert.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The tag and value of the last refusal, for the text imgxio asks for right after it.
struct LastFailure {
    // Zero stands for success in guarded, so a fresh record names no refusal.
    int code = 0;
    uint16_t tag = 0;
    uint32_t value = 0;
};
// Kept per thread, so reads running side by side do not overwrite each other's record. The text
// must therefore be asked for on the thread that got the code.
thread_local LastFailure lastFailure;

// Runs work and returns 0, or the code for whatever it threw, so that no exception crosses the C
// interface. Work reports a refusal by throwing, usually through rdtif::fail. The Failure branch
// is the one that updates lastFailure; the other branches leave the earlier record standing, which
// is why readers of it compare the code first.
template <class Work> int guarded(Work &&work) {
    try {
        work();
        return 0;
    } catch (const rdtif::Failure &f) {
        lastFailure = {f.code(), f.tag(), f.value()};
        return f.code();
    } catch (const IOStreamException &) {
        return rdtif::kUnexpectedEof;
    } catch (const std::bad_alloc &) {
        return rdtif::kOutOfMemory;
    } catch (...) {
        return rdtif::kUnknownError;
    }
}

// Cuts text to size - 1 bytes and zeroes the rest, so the field ends in a terminator and keeps no
// old bytes. With a size of 8, "TIFF" copies 4 bytes and clears 4. The size must be at least 1,
// since size - 1 is unsigned and would wrap.
void copyText(char *to, size_t size, const char *text) {
    const size_t n = std::min(size - 1, std::strlen(text));
    std::memcpy(to, text, n);
    std::memset(to + n, 0, size - n);
}

// The windows' module, loaded only to show one; only a widget application can show them.
converters::CompanionModule &windowsModule() {
    static converters::CompanionModule module("rdtif_windows.so");
    return module;
}

// Asks the meta-object by class name, which also accepts subclasses and needs QtCore alone, not
// the widgets library. Without an application object, instance() is null and the answer is false.
bool canShowWindows() {
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->inherits("QApplication");
}

// Gives back the session that RDReadHeader stored. Null params and a missing session both end in a
// refusal, so callers run this inside guarded and before they touch params themselves.
rdtif::ReadSession *session(ConvImageParams *params) {
    auto *s = params ? static_cast<rdtif::ReadSession *>(params->converterState) : nullptr;
    if (!s)
        rdtif::fail(rdtif::kUnknownError);
    return s;
}

} // namespace

RDTIF_EXPORT uint32_t ConvGetVersion() {
    return 0x00010300;
}

RDTIF_EXPORT void ConvGetDllInfo(ConvDllInfo *info, const char *) {
    if (!info)
        return;
    // The plug-in test pins the combined value at 0x35, so a change of flags has to be made there
    // too.
    info->capabilities = kConvReader | kConvAbout | kConvProbe | kConvMultiImage;
    copyText(info->description, sizeof info->description, "TIFF Import Filter");
    copyText(info->filterName, sizeof info->filterName, "TIFF Files");
    copyText(info->extensionMask, sizeof info->extensionMask, "*.TIF");
}

RDTIF_EXPORT int ConvAbout(void *owner) {
    if (!canShowWindows())
        return 0;
    // A function that cannot be found just leaves the box unshown; the result is 0 either way.
    if (const auto show = windowsModule().Find<RdtifShowAboutFn>("RdtifShowAbout"))
        show(owner);
    return 0;
}

// Returns the length without the terminator. The caller's buffer must hold kConvErrorTextSize
// bytes, the limit handed to errorText.
RDTIF_EXPORT int ConvGetErrorString(int code, const char *fileTitle, const char *, char *text) {
    if (!text)
        return 0;
    // The recorded tag and value belong to one code. If the last refusal was 27 and the text for
    // 23 is wanted, zeros are used instead of 27's details.
    const LastFailure named = lastFailure.code == code ? lastFailure : LastFailure{};
    const std::string message = rdtif::errorText(code, named.tag, named.value, fileTitle, kConvErrorTextSize);
    std::memcpy(text, message.c_str(), message.size() + 1);
    return int(message.size());
}

// Answers 1 for yes and 0 for no, the reverse of the result codes. Opening a TiffFile is the whole
// test, so a file whose compression is refused later still passes here.
RDTIF_EXPORT int RDCheckFile(IOStream *source, const char *) {
    if (!source)
        return 0;
    return guarded([&] {
               rdtif::StreamSource bytes(*source);
               rdtif::TiffFile file(bytes);
           }) == 0
               ? 1
               : 0;
}

// count is written after countImages has returned, so a refusal leaves the caller's value as it
// was. firstOnly may be null.
RDTIF_EXPORT int RDGetImageCount(IOStream *source, const char *, int *count, int *firstOnly) {
    return guarded([&] {
        if (!source || !count)
            rdtif::fail(rdtif::kUnknownError);
        rdtif::StreamSource bytes(*source);
        *count = rdtif::countImages(bytes);
        if (firstOnly)
            *firstOnly = 0;
    });
}

RDTIF_EXPORT int RDGetImageInfo(IOStream *source, int image, const char *, ConvImageInfo *info) {
    return guarded([&] {
        if (!source || !info)
            rdtif::fail(rdtif::kUnknownError);
        rdtif::StreamSource bytes(*source);
        rdtif::TiffFile file(bytes);
        // Describing comes before the first write to info, so a refused image index or a damaged
        // file leaves info untouched.
        const rdtif::ImageInfo described = rdtif::describeImage(file, image);
        copyText(info->formatName, sizeof info->formatName, "TIFF");
        copyText(info->compression, sizeof info->compression, described.compressionName.c_str());
        info->width = int32_t(described.width);
        info->height = int32_t(described.height);
        info->colorKind = described.colourKind;
        info->bitsPerPixel = described.bits;
        info->resolutionUnit = described.resolutionUnit;
        info->xResolution = int32_t(described.xResolution);
        info->yResolution = int32_t(described.yResolution);
        info->hasDetails = 1;
    });
}

// The code from guarded is dropped on purpose of the interface here: the result is 0 whether the
// window was shown, could not be shown or the listing failed.
RDTIF_EXPORT int RDShowDetails(void *owner, IOStream *source, const char *, ConvImageInfo *info) {
    guarded([&] {
        if (!source)
            return;
        rdtif::StreamSource bytes(*source);
        // strnlen stops at the end of the field, so a title that fills it without a terminator is
        // not read past.
        const std::string title =
            info ? std::string(info->fileTitle, strnlen(info->fileTitle, sizeof info->fileTitle))
                 : std::string();
        const auto listing = rdtif::buildTagListing(bytes, title);
        if (!listing || !canShowWindows())
            return;
        // The text belongs to listing, which dies when this lambda returns, so show has to be
        // finished with the pointer by then.
        if (const auto show = windowsModule().Find<RdtifShowDetailsFn>("RdtifShowDetails"))
            show(owner, listing->c_str());
    });
    return 0;
}

RDTIF_EXPORT int RDReadHeader(ConvImageParams *params, char **, int) {
    return guarded([&] {
        if (!params || !params->stream)
            rdtif::fail(rdtif::kUnknownError);
        // Without a palette pointer from the caller, the session gets the array inside params,
        // which must then outlive its use by the session.
        uint8_t *palette = params->palette ? params->palette : params->palettePlanes;
        // The unique_ptr owns the session until the last statement, so a throw on the way destroys
        // it and leaves converterState alone. The image index is narrowed to its low 16 bits as a
        // signed number: 65535 becomes -1.
        auto created =
            std::make_unique<rdtif::ReadSession>(std::make_unique<rdtif::StreamSource>(*params->stream),
                                                 int(int16_t(params->imageIndex)), palette);
        const rdtif::Announcement &a = created->announcement();
        params->width = int32_t(a.width);
        params->height = int32_t(a.height);
        params->colorType = a.colourType;
        params->bitsPerPixel = a.bitsPerPixel;
        params->planes = 1;
        params->bytesPerLine = int32_t(a.bytesPerLine);
        params->packed = 1;
        params->invertedGrey = 0;
        params->bgrOrder = 0;
        params->totalBits = a.allSampleBits;
        params->resolutionUnit = a.resolutionUnit;
        params->xResolution = int32_t(a.xResolution);
        params->yResolution = int32_t(a.yResolution);
        // The caller picks the band height, up to maxBandRows, and hands it back in rowsPerBand
        // for RDSetupReading.
        params->bandMode = kConvBandsByImgxio;
        params->rowOrder = kConvTopRowFirst;
        params->converterSetsBandRows = 0;
        params->maxBandRows = int32_t(a.maxBandRows);
        // Ownership passes to params here; RDCleanUp is what deletes the session.
        params->converterState = created.release();
    });
}

RDTIF_EXPORT int RDSetupReading(ConvImageParams *params) {
    return guarded([&] {
        rdtif::ReadSession *s = session(params);
        // Tested while still signed, because -1 cast to uint32_t would ask for 4294967295 rows.
        if (params->rowsPerBand <= 0)
            rdtif::fail(rdtif::kUnknownError);
        s->setup(uint32_t(params->rowsPerBand));
    });
}

RDTIF_EXPORT int RDReadBand(ConvImageParams *params, void *buffer) {
    return guarded([&] {
        rdtif::ReadSession *s = session(params);
        // First row 0 is valid, but a band needs at least one row. Both are checked before the
        // casts make them unsigned.
        if (!buffer || params->bandFirstRow < 0 || params->bandRows <= 0)
            rdtif::fail(rdtif::kUnknownError);
        s->readBand(uint32_t(params->bandFirstRow), uint32_t(params->bandRows),
                    static_cast<uint8_t *>(buffer));
    });
}

// Deleting a null state does nothing, and the state is cleared afterwards, so this may follow a
// failed header or be called twice.
RDTIF_EXPORT void RDCleanUp(ConvImageParams *params) {
    if (!params)
        return;
    delete static_cast<rdtif::ReadSession *>(params->converterState);
    params->converterState = nullptr;
}
