#pragma once
// Pages drawn into pictures instead of onto a printer: the current chart view and the colour
// key, on white 96-dpi images with a 12-point "Arial" page font.
#include <QImage>
#include <QSize>

namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::print {

// A white 96-dpi picture; null when it cannot be allocated.
QImage NewExportPicture(QSize size);
// The chart in the document's display mode, one page per side, inside the picture shrunk by
// min(width, height) / 15 on every side; display mode 0 leaves the picture white.
QImage RenderChartPicture(CLacewyn40Doc &doc, QSize size);
// Builds the key list for one page of all its rows; answers the row count.
int PrepareColorKeyPicture(CLacewyn40Doc &doc);
// The colour key inside the picture shrunk by min(width, height) / 25.
QImage RenderColorKeyPicture(CLacewyn40Doc &doc, QSize size);

} // namespace lacewyn::print
