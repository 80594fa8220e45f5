/*
 * Converts between device dots, pixels, centimetres and inches for the print dialogs. The
 * functions keep no state; StepText turns both kinds of grid step into text using the
 * application's string resources. The size functions form a pair, one reading a field into pixels
 * and the other writing pixels back as text.
 */
#include <lacewyn/render/dialogs/print_dialog_math.h>

#include <lacewyn/appcontext.h>

#include <algorithm>
#include <cmath>

namespace lacewyn::print {

namespace {

constexpr int IDS_STEP_CM = 139;
constexpr int IDS_STEP_INCH = 142;

std::optional<QString> StepText(double centimetres, int units) {
    if (units == 0)
        return QString::asprintf(App().LoadString(IDS_STEP_CM).toUtf8().constData(), centimetres);
    if (units == 1)
        return QString::asprintf(App().LoadString(IDS_STEP_INCH).toUtf8().constData(), centimetres / 2.54);
    return std::nullopt;
}

} // namespace

std::optional<QString> GridStepEstimate(const DeviceCaps &caps, int width, int height, int pagesIndex,
                                        int units) {
    if (width <= 0 || height <= 0)
        return QString();
    int64_t availWidth = caps.horzRes - 4 * caps.offsetX;
    int64_t availHeight = caps.vertRes - 8 * caps.offsetY;
    // Cross-multiplying compares the two shapes without a division. An area of 4000 by 6000 dots
    // with a 200 by 100 chart gives 400000 against 1200000, so the width limits and the height
    // becomes 4000 * 100 / 200 = 2000.
    if (availWidth * height > availHeight * width)
        availWidth = availHeight * width / height;
    else
        availHeight = availWidth * height / width;
    const int n = pagesIndex + 1;
    const int columns = width / std::max(1, n), rows = height / std::max(1, n);
    if (columns <= 0 || rows <= 0 || availWidth <= 0 || availHeight <= 0 || caps.horzRes <= 0)
        return QString(); // parts without cells have no step
    // The smaller whole-dot size fits in both directions. A cell of 20 dots on a device 200 mm and
    // 4000 dots wide is 1 mm, passed on as 0.1 cm.
    const int64_t cell = std::min(availHeight / rows, availWidth / columns);
    return StepText(static_cast<double>(cell) * caps.horzSize / caps.horzRes / 10.0, units);
}

int ActualSizePagesForDialog(const DeviceCaps &caps, int width, int height, int fabricAcross,
                             int fabricDown) {
    return ActualSizePagesPerSide(caps, width, height, fabricAcross, fabricDown);
}

std::optional<QString> ActualSizeStepText(int fabricAcross, int units) {
    // A count of 500 gives 100 / 500 = 0.2 cm; counts below 1 are treated as 1 to avoid dividing
    // by zero.
    return StepText(100.0 / std::max(1, fabricAcross), units);
}

std::optional<int> SizeTextToPixels(const QString &text, int units, int resolution) {
    bool ok = false;
    if (units == UNITS_PIXELS) {
        const int pixels = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(pixels) : std::nullopt;
    }
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double pixels = units == UNITS_INCHES ? value * resolution : value * resolution / 2.54;
    // Rounds to the nearest pixel: 10.16 cm at 300 dpi is 1200. The clamp precedes the cast
    // because converting a double beyond the int range is undefined.
    return static_cast<int>(std::clamp(std::floor(pixels + 0.5), -1e9, 1e9));
}

QString PixelsToSizeText(int pixels, int units, int resolution) {
    if (units == UNITS_PIXELS || resolution == 0)
        return QString::asprintf("%d", pixels);
    if (units == UNITS_INCHES)
        return QString::asprintf("%.2f", static_cast<double>(pixels) / resolution);
    // Two decimals can lose pixels on the way back: 1000 pixels at 300 dpi shows as 3.33 inches,
    // which reads as 999.
    return QString::asprintf("%.2f", pixels * 2.54 / resolution);
}

QSize KeyPictureSize(int r, int keyRows) {
    const int width = static_cast<int>(std::floor(r * 20 / 2.54 + 0.5));
    // At 300 dpi, 10 rows count as 32, so the height is 24 + 1.5 = 25.5 cm, or 3012 pixels.
    const int height =
        static_cast<int>(std::floor(std::max(keyRows, 32) * 0.75 * r / 2.54 + r * 1.5 / 2.54 + 0.5));
    return {width, height};
}

int ResolutionFromText(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace lacewyn::print
