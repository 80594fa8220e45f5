/*
 * Runs a print or preview job in fixed steps: prepare the document, get a device from the site,
 * set the rulers and bars, draw the pages, then restore. The chosen mode stays in mode_ between
 * jobs, and the page choice is kept in the document's m_print. BeginPrinting must be matched by
 * EndPrinting, which puts the rulers option back and ends the document's job.
 */
#include <lacewyn/commands/print/print_driver.h>
#include <lacewyn/commands/print/print_site.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/dialogs/print_dialogs.h>

#include <QPrinter>

#include <algorithm>

namespace lacewyn {

bool PrintDriver::PreparePrinting(bool preview) {
    if (print::PreparePrintJob(doc_, mode_) == 0)
        return false;
    // A fit of zero or less counts as 1, which skips the range question. With a fit of 3 the
    // dialog is given a 3 by 3 range.
    const int pagesPerSide = std::max(1, App().Options().printFit);
    if (!print::IsChartPrintMode(mode_) || pagesPerSide == 1 || doc_.m_print.actualSize || preview)
        return true;
    CPrintRangeDlg range(pagesPerSide, pagesPerSide);
    range.onePage = doc_.m_print.onePage;
    if (!site_.RunDialog(range))
        return false;
    doc_.m_print.onePage = range.onePage;
    doc_.m_print.onePageRow = range.row;
    doc_.m_print.onePageColumn = range.column;
    return true;
}

void PrintDriver::BeginPrinting(bool preview) {
    AppOptions &options = App().Options();
    rulersBefore_ = options.rulersShow;
    if (preview && options.rulersShow) {
        options.rulersShow = 0;
        site_.UpdateRulers();
    }
    printing_ = true;
    if (preview)
        site_.EnableBars(false);
}

int PrintDriver::PrintPages(QPagedPaintDevice &device) {
    return print::PrintJobPages(doc_, mode_, device, print::BeginPrintJob(doc_, mode_, device));
}

void PrintDriver::EndPrinting(bool preview) {
    if (printing_) {
        printing_ = false;
        // The user's choice stands: a job never switches rulers on that were off before it.
        App().Options().rulersShow = rulersBefore_;
        site_.ActivateView();
        site_.UpdateRulers();
    }
    if (preview)
        site_.EnableBars(true);
    print::EndPrintJob(doc_);
}

int PrintDriver::Print(int mode) {
    mode_ = mode;
    if (!PreparePrinting(false))
        return 0;
    QPrinter *printer = site_.JobPrinter();
    if (!printer) {
        // PreparePrinting may have stored a one-page choice; ending the job here keeps it from
        // leaking into the next one.
        print::EndPrintJob(doc_);
        return 0;
    }
    BeginPrinting(false);
    const int printed = PrintPages(*printer);
    EndPrinting(false);
    return printed;
}

bool PrintDriver::Preview(int mode) {
    mode_ = mode;
    if (!PreparePrinting(true))
        return false;
    BeginPrinting(true);
    const bool printAsked = site_.RunPreview([this](QPrinter &printer) { PrintPages(printer); });
    EndPrinting(true);
    // Runs after EndPrinting, so the print job starts with rulers and bars restored, and can ask
    // for the page range that the preview skipped.
    if (printAsked)
        Print(mode_);
    return true;
}

int PrintDriver::PrintBrand(const QString &brandPath) {
    doc_.m_print.printedBrand = brandPath;
    return Print(print::PRINT_BRAND_LIST);
}

} // namespace lacewyn
