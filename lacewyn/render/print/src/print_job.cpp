/*
 * Runs print jobs from page count to last page. PrintDocument calls BeginPrintJob to count pages
 * and fill the print state, PrintJobPages to draw them, and EndPrintJob to clear the one-page
 * choice. The steps share the document's print state and the printFit option, so the order
 * matters.
 */
#include <lacewyn/render/print/print_job.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/device_caps.h>
#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/page_model.h>

#include <platform/gdi/gdi.h>

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace lacewyn::print {

bool IsChartPrintMode(int mode) {
    return mode == PRINT_SYMBOL_CHART || mode == PRINT_STITCH_PATTERN || mode == PRINT_COLOR_BLOCKS ||
           mode == PRINT_COLOR_BLOCKS_SYMBOLS;
}

namespace {

int ChartJobPages(CLacewyn40Doc &doc, const QPaintDevice &device) {
    const KvWA2000::WA *grid = doc.StitchImage();
    if (!grid)
        return 0;
    AppOptions &options = App().Options();
    PrintState &state = doc.m_print;
    const CStitchParams &params = doc.Params();
    // Actual size overwrites the application's printFit, which PrintJobPage reads again for the
    // pages, so counting and drawing agree on the split.
    if (state.actualSize)
        options.printFit = ActualSizePagesPerSide(DeviceCapsOf(device), grid->GetW(), grid->GetH(),
                                                  params.fabricAcross, params.fabricDown);
    const int pagesPerSide = std::max(1, options.printFit);
    if (state.onePage && pagesPerSide != 1 && !state.actualSize) {
        // Row and column count from 1: row 2, column 1 at 3 per side is page 4.
        state.printPage = state.headerPage = pagesPerSide * (state.onePageRow - 1) + state.onePageColumn;
        return 1;
    }
    // The kinds must be gathered before the count, which multiplies by their number in separate
    // mode.
    GatherStitchKindsInUse(doc);
    return ChartPageCount(pagesPerSide, options.printSeparate != 0,
                          static_cast<int>(state.stitchKindsInUse.size()));
}

int BrandJobPages(CLacewyn40Doc &doc) {
    doc.m_print.keyRowsPerPage = kKeyRowsPerPage;
    try {
        doc.m_print.keyRowCount = CFlossBrand(doc.m_print.printedBrand).Count();
    } catch (const std::exception &) {
        // A brand that cannot be loaded counts as empty, giving a job of 0 pages.
        doc.m_print.keyRowCount = 0;
    }
    return KeyPagesFor(doc.m_print.keyRowCount, kKeyRowsPerPage);
}

} // namespace

// For chart modes this tells only whether there is a grid to print; the real count needs a device
// and comes from BeginPrintJob.
int PreparePrintJob(CLacewyn40Doc &doc, int mode) {
    if (IsChartPrintMode(mode))
        return doc.StitchImage() ? 1 : 0;
    if (mode == PRINT_COLOR_KEY)
        return doc.StitchImage() ? CountColors(doc, true) : 0;
    if (mode == PRINT_BRAND_LIST)
        return BrandJobPages(doc);
    return 0;
}

int BeginPrintJob(CLacewyn40Doc &doc, int mode, const QPaintDevice &device) {
    const int pages = IsChartPrintMode(mode) ? ChartJobPages(doc, device) : PreparePrintJob(doc, mode);
    doc.m_print.pageCount = doc.m_print.headerPageCount = pages;
    // A single chosen page still states the size of the full chart: at 3 per side its header
    // counts 9 pages while the job has 1. printFit is read after ChartJobPages, which may have
    // changed it.
    if (doc.m_print.onePage && IsChartPrintMode(mode) && pages == 1)
        doc.m_print.headerPageCount =
            std::max(1, App().Options().printFit) * std::max(1, App().Options().printFit);
    return pages;
}

void PrintJobPage(CLacewyn40Doc &doc, QPainter &dc, int mode, int page) {
    // When ChartJobPages has picked one page of a larger chart, the loop's page 1 must not replace
    // that number.
    if (!doc.m_print.onePage || !IsChartPrintMode(mode))
        doc.m_print.printPage = doc.m_print.headerPage = page;
    // Selected anew for every page, so a font left by the previous page does not change the
    // header's size.
    dc.setFont(platform::pointFont(QStringLiteral("Arial"), 80, *dc.device()));
    const int pagesPerSide = std::max(1, App().Options().printFit);
    switch (mode) {
    case PRINT_SYMBOL_CHART:
        PrintSymbolChartPage(doc, dc);
        break;
    case PRINT_STITCH_PATTERN:
        PrintChartPage(doc, dc, doc.StitchImage(), pagesPerSide, 2);
        break;
    case PRINT_COLOR_KEY:
        PrintColorKeyPage(doc, dc);
        break;
    case PRINT_COLOR_BLOCKS:
        PrintColorBlocksPage(doc, dc, doc.StitchImage(), pagesPerSide, false);
        break;
    case PRINT_COLOR_BLOCKS_SYMBOLS:
        PrintColorBlocksPage(doc, dc, doc.StitchImage(), pagesPerSide, true);
        break;
    case PRINT_BRAND_LIST:
        PrintBrandPage(doc, dc);
        break;
    default:
        break;
    }
}

// Without this reset the next chart job would again be limited to one page.
void EndPrintJob(CLacewyn40Doc &doc) {
    doc.m_print.onePage = false;
    doc.m_print.onePageRow = doc.m_print.onePageColumn = 1;
}

// Returns the pages drawn, which is fewer than asked if the device refuses a new one. With 0 pages
// the painter is never opened on the device.
int PrintJobPages(CLacewyn40Doc &doc, int mode, QPagedPaintDevice &device, int pages) {
    int printed = 0;
    QPainter dc;
    if (pages > 0 && dc.begin(&device)) {
        for (int page = 1; page <= pages; ++page) {
            // Opening the painter already starts the first page, so a new one is requested only
            // from page 2 on.
            if (page > 1 && !device.newPage())
                break;
            PrintJobPage(doc, dc, mode, page);
            ++printed;
        }
        dc.end();
    }
    return printed;
}

int PrintDocument(CLacewyn40Doc &doc, int mode, QPagedPaintDevice &device) {
    const int printed = PrintJobPages(doc, mode, device, BeginPrintJob(doc, mode, device));
    EndPrintJob(doc);
    return printed;
}

// Created on the first call and kept until the program ends, so settings made on it carry over to
// later jobs.
QPrinter &SharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// The caller owns this separate printer, so PDF settings do not touch the shared one.
std::unique_ptr<QPrinter> NewPdfPrinter(const QString &path, int dpi) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    return printer;
}

} // namespace lacewyn::print
