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

// Draws the strip (width x height) 1:1 over target on dc.
void DrawStrip(KvDC &dc, const QImage &strip, int width, int height, const QRect &target,
               int forceBackground);
// The pixels of target (logical coordinates) on dc as an RGB32 image sharing the device's memory,
// when dc paints on a true-colour image with a whole-pixel translation, full opacity and no
// clipping inside target: rows written there are what drawing the strip would have put there.
// Else a null image.
QImage DeviceWindow(const KvDC &dc, const QRect &target);

} // namespace kvblit
