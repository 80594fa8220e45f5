#pragma once
// Puts a rendered strip on a device: through the painter on true-colour devices, or written
// pixel by pixel into the image of a palette or low-colour display.
#include "base_context.h"

#include <QImage>
#include <kvblit/kvdc.h>

namespace kvblit {

// Maps every palette entry to an entry of a palette display's table. In the foreground the
// free (unreserved) entries are claimed in order; in the background, and once no free entry is
// left, the nearest entry is taken.
std::vector<uint8_t> RealizeOnDisplay(QImage &display, int reserved, const std::vector<QRgb> &colours,
                                      bool foreground);
// The nearest entry of a colour table (lowest index on ties).
int NearestInTable(const QVector<QRgb> &table, QRgb colour);

// Draws the strip (width x height, shown over target) on dc; smooth = area averaging when shrinking.
void DrawStrip(KvDC &dc, const QImage &strip, int width, int height, const QRect &target, bool reduced,
               int forceBackground);

} // namespace kvblit
