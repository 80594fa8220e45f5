#pragma once
// The arithmetic behind the print dialogs: the printed grid step estimate, the pages an actual
// size print needs, and the picture sizes of "Print to file".
#include <lacewyn/render/print/page_model.h>

#include <QSize>
#include <QString>

#include <optional>

namespace lacewyn::print {

// The grid step text of "How to print" for pagesIndex + 1 pages per side (units 0 cm, 1 in;
// other units: nullopt, the text stays). Empty when the chart or its parts have no cells.
std::optional<QString> GridStepEstimate(const DeviceCaps &caps, int width, int height, int pagesIndex,
                                        int units);
// Pages per side of an actual-size print and the one-stitch grid step text.
int ActualSizePagesForDialog(const DeviceCaps &caps, int width, int height, int fabricAcross, int fabricDown);
std::optional<QString> ActualSizeStepText(int fabricAcross, int units);

// "Print to file" units.
enum FileUnits : int { UNITS_INCHES = 0, UNITS_CM = 1, UNITS_PIXELS = 2 };
// A size text read into pixels; nullopt when the text is no number.
std::optional<int> SizeTextToPixels(const QString &text, int units, int resolution);
QString PixelsToSizeText(int pixels, int units, int resolution);
// The colour key picture: 20 cm across, 0.75 cm a row (at least 32 rows) and 1.5 cm down.
QSize KeyPictureSize(int resolution, int keyRows);
// The resolution text read as an integer; 0 for text that is no number.
int ResolutionFromText(const QString &text);
inline constexpr int kMaxPictureSide = 32767;

} // namespace lacewyn::print
