#pragma once
// The view's print driver: the page count of each print mode, the page routine of each page,
// and a whole job on a paged device; and the printer the application prints to.
#include <QString>

#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;
class QPrinter;

namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::print {

enum PrintMode : int {
    PRINT_SYMBOL_CHART = 0,
    PRINT_STITCH_PATTERN = 1,
    PRINT_COLOR_KEY = 2,
    PRINT_COLOR_BLOCKS = 3,
    PRINT_COLOR_BLOCKS_SYMBOLS = 4,
    PRINT_BRAND_LIST = 5,
};

// The symbol chart, stitch pattern and colour block modes: their pages show parts of the chart.
bool IsChartPrintMode(int mode);
// The job's page count as far as it is known before a printer is chosen: the colour key's and the
// brand list's; 1 for the chart modes while there is a chart (their count comes when printing
// begins). 0 means there is nothing to print.
int PreparePrintJob(CLacewyn40Doc &doc, int mode);
// Sets the document's page count and header page count for the mode on the device (actual size
// writes its pages per side back to the "FIT" option; one-page mode gives one page). Answers the
// page count; 0 means there is nothing to print.
int BeginPrintJob(CLacewyn40Doc &doc, int mode, const QPaintDevice &device);
// Draws page (1-based) of the job with the page font selected.
void PrintJobPage(CLacewyn40Doc &doc, QPainter &dc, int mode, int page);
// Pages 1 to pages of the job, one device page each, on a device that has not begun yet. Answers
// the pages drawn.
int PrintJobPages(CLacewyn40Doc &doc, int mode, QPagedPaintDevice &device, int pages);
// Leaves one-page mode.
void EndPrintJob(CLacewyn40Doc &doc);
// The whole job, one device page per page. Answers the pages printed; 0 when nothing was.
int PrintDocument(CLacewyn40Doc &doc, int mode, QPagedPaintDevice &device);

// The application's printer, shared by Page Setup and every print command.
QPrinter &SharedPrinter();
// A printer writing a PDF file: A4, the resolution given, 10-mm margins (tests and tools).
std::unique_ptr<QPrinter> NewPdfPrinter(const QString &path, int dpi = 300);

} // namespace lacewyn::print
