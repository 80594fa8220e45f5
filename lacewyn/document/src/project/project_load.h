#pragma once
// Steps shared by the readers of every project form.
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

// Largest grid a project may hold, in cells.
inline constexpr int64_t kMaxGridCells = int64_t(1) << 26;

// Refuses, with ArchiveException, a loaded chart whose grids, cells, elements or layers do not
// fit together: wrong grid types or sizes, cells or elements naming a floss that does not exist.
void CheckLoadedChart(const CLacewyn40Doc &doc);
// The base layer of a project stored without layers: copies of the composed grids and elements,
// made current.
void AppendBaseLayerFromDocument(CLacewyn40Doc &doc);
// Points every back stitch and knot of the document and its layers at the document's flosses.
void ShareFlossArray(CLacewyn40Doc &doc);
void UpdateLayerThumbnails(CLacewyn40Doc &doc);

} // namespace lacewyn
