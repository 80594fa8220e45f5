#pragma once
// The document's printed pages: chart, stitch-pattern and colour-block pages, the colour key and
// brand list pages, and the statistics the colour key is built from. Rectangles are in the
// painter's device units; grids are composed stitch grids (rows count up from the chart's bottom).
// Routines that only draw read the document; those that take it writable move the print
// bookkeeping (m_print) on or build the cell bitmaps they draw from.
#include <platform/win32/records.h>

class QPainter;

namespace KvWA2000 {
class ReadWA;
}

namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::print {

// The part of grid that the print page shows, as symbols (kind 1) or stitches (kind 2).
void DrawChartPage(CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid, int pagesPerSide, int kind,
                   const RECT &pageRect);
// The same on the device's page rectangle (actual size: the fabric's real size).
void PrintChartPage(CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid, int pagesPerSide,
                    int kind);
// The symbol chart of the document's stitch image at the "FIT" pages per side.
void PrintSymbolChartPage(CLacewyn40Doc &doc, QPainter &dc);

// The part of grid that the print page shows as colour blocks, with or without their symbols.
void DrawColorBlocksPage(const CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid,
                         int pagesPerSide, bool withSymbols, const RECT &pageRect);
void PrintColorBlocksPage(const CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid,
                          int pagesPerSide, bool withSymbols);

// The colour key page (or back-stitch key page) m_print.printPage inside rect; moves on to the
// next page and header page.
void DrawColorKey(CLacewyn40Doc &doc, QPainter &dc, const RECT &rect);
// The same inside the device's margins.
void PrintColorKeyPage(CLacewyn40Doc &doc, QPainter &dc);
// The page of m_print.printedBrand's flosses; moves on to the next page and header page.
void PrintBrandPage(CLacewyn40Doc &doc, QPainter &dc);

// Builds the colour key (the flosses in use and their stitch counts) and, with back stitches, the
// back-stitch key; answers the key's page count.
int CountColors(CLacewyn40Doc &doc, bool withBackStitches);
// The stitch kinds the chart uses, ascending, into m_print.stitchKindsInUse.
void GatherStitchKindsInUse(CLacewyn40Doc &doc);

} // namespace lacewyn::print
