#pragma once
// Small documents for the dialogs that work on the chart: a picture, flosses and a base layer.
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QByteArray>

#include <memory>

namespace lacewyn::test {

// A document with count flosses (greys from black), a base layer of width x height composed
// into the stitch image, and a width x height picture of a left-to-right grey ramp.
std::unique_ptr<CLacewyn40Doc> NewChartDocument(int width, int height, int flossCount);
// The layer as the project file stores it.
QByteArray SerialisedLayer(CLayer &layer);
// The stitch image's bytes, row by row.
QByteArray StitchImageBytes(const CLacewyn40Doc &doc);

} // namespace lacewyn::test
