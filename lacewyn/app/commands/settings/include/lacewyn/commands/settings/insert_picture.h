#pragma once
// A picture written into the base layer over the selection, cell by cell as the nearest floss.
#include <kvwa/kvwa.h>

#include <QRect>
#include <QSize>

namespace lacewyn {

class CLacewyn40Doc;
struct ChartSelection;

// The part of box (cells, rows counted from the bottom) the picture covers. Keeping proportions
// narrows the box to the picture's aspect, the spare (w - w') / 2 going to the left or below;
// otherwise the picture is stretched over the whole box. Empty for an empty picture.
QRect FitPictureBox(const QRect &box, QSize picture, bool keepProportions);

// Every cell of the base layer inside the fitted box and the chart that the selection selects
// becomes the nearest floss of its picture pixel with the drawing stitch kind. Picture rows
// count from the bottom, like chart rows, so the picture lands upright. Answers the number of
// cells written; 0 without a base layer.
long long InsertPictureIntoBaseLayer(CLacewyn40Doc &doc, const KvWA2000::ReadWA &picture,
                                     const ChartSelection &selection, bool keepProportions);

} // namespace lacewyn
