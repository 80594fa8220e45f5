#pragma once
// A context's colour profile: one or two ICC profiles turned into an lcms2 transform applied to
// every 24-bit strip and every palette before it is shown.
#include <QImage>
#include <platform/win32/records.h>
#include <string>
#include <vector>

namespace kvblit {

// The rendering intent for a gamut-match code, or -1 when the code means no transform.
int RenderingIntentOf(int gamutMatch);
// A bare name (no ':', '/' or '\\') is looked up in the system colour-profile folders.
std::string ResolveProfilePath(const std::string &name);

class ColourProfile {
public:
    ColourProfile() = default;
    ColourProfile(const ColourProfile &) = delete;
    ColourProfile &operator=(const ColourProfile &) = delete;
    ~ColourProfile();

    void Set(const std::string &first, const std::string &second, int intent, int secondIntent);
    bool HasTransform() const { return transform_ != nullptr; }
    // Translates width x height pixels of an RGB32 image into out; false leaves out untouched.
    bool TranslateStrip(const QImage &strip, int width, int height, QImage &out) const;
    void TranslatePalette(std::vector<PALETTEENTRY> &entries) const;

private:
    std::string first_;
    std::string second_;
    int intent_ = 4;
    int secondIntent_ = 4;
    void *transform_ = nullptr;
};

} // namespace kvblit
