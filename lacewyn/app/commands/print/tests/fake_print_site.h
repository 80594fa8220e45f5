#pragma once
// A print site for tests: dialogs run offscreen with a scripted answer, jobs print to PDF files,
// the preview paints into a PDF too and records what the rulers and bars were while it showed,
// and pop-ups record their items and choose one.
#include "support/pdf_tools.h"

#include <lacewyn/commands/print/print_site.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::print_site_testing {

using print::testing_support::PdfPages;
using print::testing_support::QpdfChecks;

class FakePrintSite : public PrintSite {
public:
    FakePrintSite();
    ~FakePrintSite() override;

    // Runs the dialog's initialisation, lets the test change it, then presses OK or Cancel.
    std::function<void(QDialog &)> edit;
    bool pressOk = true;
    // Null from JobPrinter: the print dialog was cancelled.
    bool cancelPrinter = false;
    // The preview window closes through its print button.
    bool printFromPreview = false;
    // The pop-up's item to choose; 0 chooses none.
    int popupChoice = 0;

    std::vector<QString> dialogs;         // class names, in order
    std::vector<std::vector<int>> popups; // command ids of each pop-up's items
    std::vector<QImage> written;
    int printersAsked = 0;
    int rulerUpdates = 0;
    int activations = 0;
    std::vector<bool> barStates; // every EnableBars
    struct PreviewSeen {
        int rulersShow;
        bool barsEnabled;
        int pages;
    };
    std::vector<PreviewSeen> previews;

    // The last job's or preview's PDF.
    QString JobPath() const;
    QString PreviewPath() const;

    void UpdateRulers() override { ++rulerUpdates; }
    void EnableBars(bool enable) override { barStates.push_back(enable); }
    void ActivateView() override { ++activations; }
    bool RunDialog(QDialog &dialog) override;
    void ShowPopup(QMenu &menu) override;
    bool WriteImageFile(const QImage &image) override;
    QPrinter *JobPrinter() override;
    bool RunPreview(const std::function<void(QPrinter &)> &paint) override;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QPrinter> printer_;
};

// A chart of width x height full cross stitches in the first `colours` of as many saturated flosses.
std::unique_ptr<CLacewyn40Doc> FilledChart(int width, int height, int colours);

} // namespace lacewyn::print_site_testing
