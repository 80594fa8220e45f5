/*
 * Turns one or two ICC profile names and their intent codes into an lcms2 transform and runs
 * pixels and palettes through it. Set stores the settings and builds the transform that
 * TranslateStrip uses, while TranslatePalette builds a temporary one from the same settings. Both
 * work on four-byte pixels in blue, green, red order. A profile that cannot be opened or an
 * unknown intent yields no transform, and the colours then stay unchanged.
 */
#include "colour_profile.h"

#include <QStandardPaths>
#include <lcms2.h>
#include <memory>

namespace kvblit {

namespace {

// lcms2 allows profiles to be closed once a transform has been made from them, so BuildTransform
// can let its handles go on every return.
struct ProfileCloser {
    void operator()(void *p) const { cmsCloseProfile(p); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Colour management is available unless lcms2 cannot make a context.
cmsContext ModuleContext() {
    // Created on first use and kept for the life of the process.
    static cmsContext context = cmsCreateContext(nullptr, nullptr);
    return context;
}

ProfileHandle OpenProfile(const std::string &name) {
    const std::string path = ResolveProfilePath(name);
    if (path.empty())
        return nullptr;
    return ProfileHandle(cmsOpenProfileFromFileTHR(ModuleContext(), path.c_str(), "r"));
}

cmsHTRANSFORM BuildTransform(const std::string &first, const std::string &second, int intent,
                             int secondIntent, cmsUInt32Number format) {
    // A null context must stop here, since lcms2 would take it to mean its global context.
    if (!ModuleContext() || first.empty())
        return nullptr;
    ProfileHandle p1 = OpenProfile(first);
    if (!p1)
        return nullptr;
    ProfileHandle p2 = second.empty() ? nullptr : OpenProfile(second);
    if (!second.empty() && !p2)
        return nullptr;
    // Two profiles with an intent other than 8 are chained directly: pixels are read as being in
    // the second profile's space and converted to the first's, without sRGB. With intent 4 and
    // secondIntent 2, the second profile gets relative colorimetric and the first perceptual.
    if (p2 && intent != 8) {
        const int i2 = RenderingIntentOf(secondIntent), i1 = RenderingIntentOf(intent);
        if (i1 < 0 || i2 < 0)
            return nullptr;
        cmsHPROFILE profiles[2] = {p2.get(), p1.get()};
        cmsBool bpc[2] = {FALSE, FALSE};
        cmsUInt32Number intents[2] = {cmsUInt32Number(i2), cmsUInt32Number(i1)};
        cmsFloat64Number adaptation[2] = {0, 0};
        return cmsCreateExtendedTransform(ModuleContext(), 2, profiles, bpc, intents, adaptation, nullptr, 0,
                                          format, format, cmsFLAGS_COPY_ALPHA);
    }
    // Here the source is sRGB. A lone profile uses intent; with a second one, intent is 8 and
    // secondIntent applies, while the second profile is simulated as a proof on the first.
    const int i = RenderingIntentOf(second.empty() ? intent : secondIntent);
    if (i < 0)
        return nullptr;
    ProfileHandle srgb(cmsCreate_sRGBProfileTHR(ModuleContext()));
    if (p2)
        return cmsCreateProofingTransformTHR(ModuleContext(), srgb.get(), format, p1.get(), format, p2.get(),
                                             cmsUInt32Number(i), INTENT_ABSOLUTE_COLORIMETRIC,
                                             cmsFLAGS_SOFTPROOFING | cmsFLAGS_COPY_ALPHA);
    return cmsCreateTransformTHR(ModuleContext(), srgb.get(), format, p1.get(), format, cmsUInt32Number(i),
                                 cmsFLAGS_COPY_ALPHA);
}

} // namespace

// Codes are matched whole, not as bits, so 3 gives -1.
int RenderingIntentOf(int gamutMatch) {
    switch (gamutMatch) {
    case 4:
        return INTENT_PERCEPTUAL;
    case 2:
        return INTENT_RELATIVE_COLORIMETRIC;
    case 1:
        return INTENT_SATURATION;
    case 8:
        return INTENT_ABSOLUTE_COLORIMETRIC;
    default:
        return -1;
    }
}

// A name with a separator is returned without checking that it exists. A bare name that is not
// found gives an empty string, which OpenProfile turns into a null handle.
std::string ResolveProfilePath(const std::string &name) {
    if (name.find_first_of(":/\\") != std::string::npos)
        return name;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("color/icc/") + QString::fromStdString(name))
        .toStdString();
}

ColourProfile::~ColourProfile() {
    if (transform_)
        cmsDeleteTransform(transform_);
}

void ColourProfile::Set(const std::string &first, const std::string &second, int intent, int secondIntent) {
    first_ = first, second_ = second, intent_ = intent, secondIntent_ = secondIntent;
    if (transform_)
        cmsDeleteTransform(transform_);
    // A failed build leaves null here, so HasTransform turns false and the previous transform is
    // not used on.
    transform_ = BuildTransform(first, second, intent, secondIntent, TYPE_BGRA_8);
}

bool ColourProfile::TranslateStrip(const QImage &strip, int width, int height, QImage &out) const {
    if (!transform_)
        return false;
    // Going row by row respects each image's own row stride. out must already hold height rows of
    // at least width four-byte pixels.
    for (int y = 0; y < height; ++y)
        cmsDoTransform(transform_, strip.constScanLine(y), out.scanLine(y), cmsUInt32Number(width));
    return true;
}

void ColourProfile::TranslatePalette(std::vector<PALETTEENTRY> &entries) const {
    if (first_.empty() || entries.empty() || entries.size() > 256)
        return;
    cmsHTRANSFORM t = BuildTransform(first_, second_, intent_, secondIntent_, TYPE_BGRA_8);
    if (!t)
        return;
    // Entry i takes bytes 4i to 4i + 3, so entry 3 has blue at 12, green at 13 and red at 14. The
    // result overwrites the same buffer, and peFlags is never touched.
    std::vector<BYTE> quads(entries.size() * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        quads[i * 4] = entries[i].peBlue, quads[i * 4 + 1] = entries[i].peGreen;
        quads[i * 4 + 2] = entries[i].peRed, quads[i * 4 + 3] = 0;
    }
    cmsDoTransform(t, quads.data(), quads.data(), cmsUInt32Number(entries.size()));
    cmsDeleteTransform(t);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].peBlue = quads[i * 4], entries[i].peGreen = quads[i * 4 + 1],
        entries[i].peRed = quads[i * 4 + 2];
}

} // namespace kvblit
