#pragma once
// "&Properties..." (kProperties): the about box for an empty document, the picture info while the
// initial picture is shown, else the stitchwork info.
#include <lacewyn/dialogs/sw_info_dlg.h>

#include <QString>

#include <optional>

namespace lacewyn {

class CLacewyn40Doc;

// What the picture info dialog is given.
struct PictureInfo {
    int width = 0;
    int height = 0;
    QString origin; // the source file, "Clipboard" or the TWAIN source
    QString unitLabel;
    std::optional<double> unitWidth;
    std::optional<double> unitHeight;
};

// The dialogs the command opens; the program runs the real ones, tests record.
class PropertiesDialogs {
public:
    virtual ~PropertiesDialogs() = default;
    virtual void ShowAbout() = 0;
    virtual void ShowPictureInfo(const PictureInfo &info) = 0;
    virtual void ShowStitchworkInfo(const StitchworkInfo &info) = 0;
};

[[gnu::visibility("default")]] PictureInfo GatherPictureInfo(const CLacewyn40Doc &doc, int units);
[[gnu::visibility("default")]] StitchworkInfo GatherStitchworkInfo(const CLacewyn40Doc &doc, int units);
// The command, with the preferred unit of the options.
[[gnu::visibility("default")]] void OnProperties(CLacewyn40Doc &doc, PropertiesDialogs &dialogs);

} // namespace lacewyn
