#pragma once
// The view's printing: the print mode, and the driver that prepares, begins, prints and ends a
// print job or a print preview through the document's page routines.
//
//   PrintDriver driver(doc, site);
//   driver.Print(print::PRINT_COLOR_KEY);    // the key on the default printer
//   driver.Preview(print::PRINT_SYMBOL_CHART); // the chart in the preview window
//
// A preview hides the rulers and disables the bars while it is shown; after every job and
// preview the rulers show again as RULERS/SHOW said before it.
#include <lacewyn/render/print/print_job.h>

#include <QString>

class QPaintDevice;

namespace lacewyn {

class CLacewyn40Doc;
class PrintSite;

class PrintDriver {
public:
    PrintDriver(CLacewyn40Doc &doc, PrintSite &site) : doc_(doc), site_(site) {}

    // The mode of the last print or preview; the symbol chart before the first.
    int PrintMode() const { return mode_; }
    // Set while a job or a preview runs.
    bool IsPrinting() const { return printing_; }

    // Sets the mode and prints on the job's printer; answers the pages printed (0: none, also
    // when the range question or the print dialog was cancelled).
    int Print(int mode);
    // Sets the mode and shows the preview; false when there was nothing to show. The preview's
    // print button prints the previewed mode as Print does.
    bool Preview(int mode);
    // The brand file's colour list (mode 5).
    int PrintBrand(const QString &brandPath);

    // The driver's steps, in the order a job runs them.
    // Works out what can be known before the printer and, for a multi-page chart printed (not
    // previewed) at its fitted size, asks which pages. False: no job.
    bool PreparePrinting(bool preview);
    // Hides the rulers in a preview and disables the bars; marks the job as running.
    void BeginPrinting(bool preview);
    // The page count on the device, then every page drawn on it; answers the pages drawn.
    int PrintPages(QPagedPaintDevice &device);
    // Rulers back as they were, bars enabled again, one-page mode left.
    void EndPrinting(bool preview);

private:
    CLacewyn40Doc &doc_;
    PrintSite &site_;
    int mode_ = print::PRINT_SYMBOL_CHART;
    bool printing_ = false;
    int rulersBefore_ = 1;
};

} // namespace lacewyn
