#pragma once
// Drawing support for the chart tools: the pen brush, the quarter-ellipse plotter and two small
// cell-analysis routines.
#include <cstdint>

namespace lacewyn {

// Called once per plotted point with the caller's data.
using PlotCallback = void (*)(int x, int y, void *data);

// Paints one brush stamp of the document (a CLacewyn40Doc*) around chart cell (x, y) into the
// current layer through m_pLayerPix and m_pLayerPix2; valid only while a drawing tool holds them.
void StampBrushCallback(int x, int y, void *document);

// Walks the quarter ellipse from (x0, y0) to (x2, y2) bounded by the corner (x1, y1), calling
// back once per new point; points more than a cell apart are joined. Answers 1.
int PlotEllipse(int x0, int y0, int x1, int y1, int x2, int y2, PlotCallback callback, void *data);

// The quarter opposite the uncovered one when exactly three quarters are covered with one floss,
// else -1.
int FindThreeQuarterStitch(const int covered[4], const int flosses[4]);

// Which corner of an empty centre the 255 bytes of a 3 x 3 neighbourhood (row by row) weigh
// towards: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right; -1 for a set centre or too
// little weight.
int ClassifyNeighbourhood(const uint8_t bytes[9]);

} // namespace lacewyn
