/*
 * Gathers the figures for the Properties command and decides which dialog shows them. OnProperties
 * picks the dialog from what the document holds and displays, and the two gather functions fill a
 * plain record for it. Physical sizes stay empty when the preferred unit is neither centimetres
 * nor inches.
 */
#include <lacewyn/dialogs/preferred_units.h>
#include <lacewyn/dialogs/properties_command.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/palettes/palette_texts.h>

#include <cmath>

namespace lacewyn {

namespace {

constexpr int kDefaultResolution = 72;

// Cut, not rounded, to two decimals.
std::optional<double> CutToHundredths(std::optional<double> value) {
    // An empty value passes through. Otherwise 12.349 becomes 1234.9, is cut to 1234 and gives
    // 12.34.
    if (!value)
        return std::nullopt;
    return std::trunc(*value * 100.0) / 100.0;
}

std::optional<double> PixelsInUnit(int pixels, int resolution, int units) {
    return InPreferredUnit(pixels * 2.54 / resolution, units);
}

} // namespace

// Dereferences m_pPicture without a test, so the document must have a picture; OnProperties checks
// that before the call.
PictureInfo GatherPictureInfo(const CLacewyn40Doc &doc, int units) {
    PictureInfo info;
    const KvWA2000::WA &picture = *doc.m_pPicture;
    info.width = picture.GetW();
    info.height = picture.GetH();
    switch (doc.m_nPictureOrigin) {
    case PICTURE_FROM_CLIPBOARD:
        info.origin = PaletteText(IDS_CLIPBOARD);
        break;
    case PICTURE_FROM_TWAIN:
        info.origin = doc.m_strTwainSource;
        break;
    default:
        info.origin = doc.m_strPicturePath;
        break;
    }
    int dpiX = 0, dpiY = 0;
    picture.GetDPI(&dpiX, &dpiY);
    info.unitLabel = PreferredUnitLabel(units);
    // Each axis falls back to the default on its own when its resolution is not positive, which
    // also keeps the division from 0.
    info.unitWidth = PixelsInUnit(info.width, dpiX > 0 ? dpiX : kDefaultResolution, units);
    info.unitHeight = PixelsInUnit(info.height, dpiY > 0 ? dpiY : kDefaultResolution, units);
    return info;
}

StitchworkInfo GatherStitchworkInfo(const CLacewyn40Doc &doc, int units) {
    StitchworkInfo info;
    info.width = static_cast<unsigned>(doc.m_pStitchImage->GetW());
    info.height = static_cast<unsigned>(doc.m_pStitchImage->GetH());
    info.unitLabel = PreferredUnitLabel(units);
    // A fabric count of 0 arrives here as an empty length and stays empty.
    auto inUnit = [units](std::optional<double> centimetres) {
        return CutToHundredths(centimetres ? InPreferredUnit(*centimetres, units) : std::nullopt);
    };
    info.unitWidth = inUnit(StitchesToCentimetres(static_cast<int>(info.width), doc.m_params.fabricAcross));
    info.unitHeight = inUnit(StitchesToCentimetres(static_cast<int>(info.height), doc.m_params.fabricDown));
    doc.CountUsedFlossesAndBrands(&info.usedColors, &info.brands);
    return info;
}

// A picture is described only while it is the displayed view; in other modes the stitch image
// comes first. With a picture, another mode and no stitch image, no dialog opens.
void OnProperties(CLacewyn40Doc &doc, PropertiesDialogs &dialogs) {
    const int units = App().Options().prefUnits;
    if (!doc.m_pPicture && !doc.m_pStitchImage)
        dialogs.ShowAbout();
    else if (doc.m_pPicture && doc.m_nDisplayMode == DISPLAY_PICTURE)
        dialogs.ShowPictureInfo(GatherPictureInfo(doc, units));
    else if (doc.m_pStitchImage)
        dialogs.ShowStitchworkInfo(GatherStitchworkInfo(doc, units));
}

} // namespace lacewyn
