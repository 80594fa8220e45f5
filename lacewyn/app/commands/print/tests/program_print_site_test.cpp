/*
 * Exercises the real print site with real Qt windows, driven by timers because a modal window
 * blocks the code that opened it. The timers fire inside the window's own event loop, look for the
 * active modal widget and close, accept or trigger it. The shared printer outlasts a single test,
 * so the fixture points it at a file beforehand and clears the name afterwards.
 */
#include "fake_print_site.h"
#include "program_print_site.h"
#include "support/print_fixtures.h"

#include <lacewyn/commands/print/print_driver.h>
#include <lacewyn/view/view_services.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using namespace print;
using namespace print_site_testing;

class BarsFrame : public ViewFrame {
public:
    void ShowRulers(bool) override {}
    void SetRulerMetrics(int, int, unsigned, int, double, int, int) override {}
    void SetRulerFactor(double) override {}
    void SetRulerOrigin(int, int) override {}
    void RedrawRulers() override {}
    void TrackRulerMarks(int, int) override {}
    void EnableBars(bool enable) override { barsEnabled = enable; }
    bool barsEnabled = true;
};

class ProgramPrintSiteTest : public ::testing::Test {
protected:
    ProgramPrintSiteTest() {
        QPrinter &shared = SharedPrinter();
        shared.setOutputFormat(QPrinter::PdfFormat);
        // With a file name set, JobPrinter returns at once; without one a print dialog would open
        // and wait for a user.
        shared.setOutputFileName(dir.filePath(QStringLiteral("shared.pdf")));
    }
    // The printer outlives the fixture, whose folder is deleted after this body, so the name must
    // not stay behind.
    ~ProgramPrintSiteTest() override { SharedPrinter().setOutputFileName({}); }

    print::testing_support::PrintTestApp app;
    QTemporaryDir dir;
    std::unique_ptr<CLacewyn40Doc> doc = FilledChart(60, 45, 12);
    QWidget window;
    BarsFrame frame;
    // A null view is allowed: the ruler update and the activation then do nothing.
    ProgramPrintSite site{nullptr, frame, window};
    PrintDriver driver{*doc, site};
};

TEST_F(ProgramPrintSiteTest, PrintsOnTheSharedPrinterWithoutAPrintDialog) {
    app.app.Options().printFit = 1;
    EXPECT_EQ(driver.Print(PRINT_SYMBOL_CHART), 1);
    EXPECT_EQ(PdfPages(SharedPrinter().outputFileName()), 1);
    EXPECT_TRUE(QpdfChecks(SharedPrinter().outputFileName()));
}

TEST_F(ProgramPrintSiteTest, PreviewWindowHidesRulersAndBarsUntilItCloses) {
    app.app.Options().printFit = 2;
    app.app.Options().rulersShow = 1;
    // Start values that the checks below reject, so the test fails if the timer never sees the
    // window.
    int rulersDuringPreview = -1;
    bool barsDuringPreview = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *preview = QApplication::activeModalWidget()) {
            rulersDuringPreview = app.app.Options().rulersShow;
            barsDuringPreview = frame.barsEnabled;
            preview->close();
        }
    });
    closer.start(50);
    EXPECT_TRUE(driver.Preview(PRINT_COLOR_BLOCKS));
    EXPECT_EQ(rulersDuringPreview, 0);
    EXPECT_FALSE(barsDuringPreview);
    EXPECT_EQ(app.app.Options().rulersShow, 1);
    EXPECT_TRUE(frame.barsEnabled);
    EXPECT_EQ(doc->m_print.pageCount, 4); // the preview laid the job out
}

// The preview window's print button closes the preview and prints its mode as the print
// command does: a multi-page chart asks which pages first.
TEST_F(ProgramPrintSiteTest, PreviewPrintButtonPrintsThroughTheRangeQuestion) {
    app.app.Options().printFit = 2;
    std::vector<QString> modals;
    QTimer driverOfModals;
    QObject::connect(&driverOfModals, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The timer fires again while a window is still open; skipping the class seen last keeps
        // one entry and one answer per window.
        if (!modal || (!modals.empty() && modals.back() == modal->metaObject()->className()))
            return;
        modals.push_back(modal->metaObject()->className());
        // Tested before QDialog, since the preview is a QDialog too and would otherwise just be
        // accepted.
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
            QAction *print = PreviewPrintAction(*preview);
            ASSERT_NE(print, nullptr);
            print->trigger();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->accept();
        }
    });
    driverOfModals.start(50);
    EXPECT_TRUE(driver.Preview(PRINT_SYMBOL_CHART));
    EXPECT_EQ(modals, (std::vector<QString>{"QPrintPreviewDialog", "lacewyn::CPrintRangeDlg"}));
    EXPECT_EQ(PdfPages(SharedPrinter().outputFileName()), 4);
    EXPECT_TRUE(frame.barsEnabled);
    EXPECT_EQ(driver.PrintMode(), PRINT_SYMBOL_CHART);
}

TEST(PrintSite, PrintDialogOnlyWithoutAPrinterOrFile) {
    QPrinter none;
    // Forces PDF output, so the result does not depend on whether the machine has a printer.
    none.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_TRUE(NeedsPrintDialog(none));
    QTemporaryDir dir;
    EXPECT_FALSE(NeedsPrintDialog(*NewPdfPrinter(dir.filePath("out.pdf"))));
}

} // namespace
} // namespace lacewyn
