/*
 * Checks the publish dialog without showing it: the tests set members, call OnInitDialog and
 * accept directly, and find the controls by their numbers. The printer is replaced through
 * printerCaps, so the results do not depend on the machine. The last test goes through
 * OnPublishPdf, whose callback plays the user, and compares the settings after a cancel and after
 * a confirmation.
 */
#include "support/print_fixtures.h"

#include <lacewyn/render/publish/print_to_pdf_dialog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using namespace print::testing_support;

// The expectations below take 406 / 4800 as the millimetres of one pixel: 33 pixels are 2.79 mm,
// shown as 0.28 cm or 0.11 in, and 66 pixels are 0.56 cm.
const print::DeviceCaps kPrinter{4800, 6600, 406, 559, 600, 600, 0, 0};

QLabel *StepLabel(QDialog &dialog) {
    return dialog.findChild<QLabel *>(QStringLiteral("1001"));
}

class PrintToPdfDialogTest : public ::testing::Test {
protected:
    PrintTestApp app;
};

TEST_F(PrintToPdfDialogTest, GridStepFollowsThePagesChoice) {
    struct Case {
        int width, height, units, pagesIndex;
        bool printer;
        QString text;
    };
    // A marker that no estimate gives, which tells a text left alone from one that was cleared.
    const QString kept = QStringLiteral("kept");
    const Case cases[] = {
        // 100 x 200 stitches on one page: cells of 33 printer pixels.
        {100, 200, 0, 0, true,
         QString::asprintf("Grid step of printed pattern approx. %.2f cm", 33 * 406.0 / 4800 / 10)},
        {100, 200, 1, 0, true,
         QString::asprintf("Grid step of printed pattern approx. %.2f in", 33 * 406.0 / 4800 / 10 / 2.54)},
        // 2 x 2 pages: 50 x 100 stitches a page, cells of 66 pixels.
        {100, 200, 0, 1, true,
         QString::asprintf("Grid step of printed pattern approx. %.2f cm", 66 * 406.0 / 4800 / 10)},
        {0, 0, 0, 0, true, QString()}, // no chart
        {2, 2, 0, 2, true, QString()}, // pages without stitches
        {100, 200, 2, 0, true, kept},  // stitches unit
        {100, 200, 0, 0, false, kept}, // no default printer
    };
    for (const Case &c : cases) {
        CPrintToPdfDlg dialog(c.width, c.height, c.units);
        dialog.printerCaps = [&c] { return c.printer ? std::optional(kPrinter) : std::nullopt; };
        // Set before OnInitDialog, which shows this text and then runs the estimate over it.
        dialog.gridStepText = kept;
        dialog.pagesIndex = c.pagesIndex;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.gridStepText, c.text) << c.width << " " << c.units << " " << c.pagesIndex;
        EXPECT_EQ(StepLabel(dialog)->text(), c.text);
    }
}

TEST_F(PrintToPdfDialogTest, MarkStepOutsideItsRangeIsRefused) {
    CPrintToPdfDlg dialog(10, 10, 0);
    // An empty function leaves the estimate out, as the chart here is not of size zero and would
    // otherwise ask for a printer.
    dialog.printerCaps = {};
    dialog.OnInitDialog();
    // One below the range, one above it, and no number at all.
    for (const char *text : {"0", "501", "x"}) {
        dialog.MarkStepEdit()->setText(QString::fromLatin1(text));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << text;
    }
    // The upper limit itself is still accepted.
    dialog.MarkStepEdit()->setText(QStringLiteral("500"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.markStep, 500u);
}

TEST_F(PrintToPdfDialogTest, CommandFillsFromSettingsAndWritesThemBack) {
    auto doc = NewChartDoc(30, 20, SaturatedFlosses(3));
    AppOptions &o = App().Options();
    o.printFit = 3;
    o.printMarkEach = 7;
    o.printGrid = 0;
    o.strPrintName = QStringLiteral("Jane");
    bool ran = false;
    OnPublishPdf(*doc, [&](QDialog &d) {
        // The cast holds because OnPublishPdf passes its own CPrintToPdfDlg to the callback.
        auto &dialog = static_cast<CPrintToPdfDlg &>(d);
        dialog.printerCaps = {};
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.chartWidth, 30);
        EXPECT_EQ(dialog.PagesList()->currentIndex(), 2);
        EXPECT_EQ(dialog.MarkStepEdit()->text(), QStringLiteral("7"));
        EXPECT_EQ(dialog.advanced.nameText, QStringLiteral("Jane"));
        // The include choices start checked every time.
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("1353"))->isChecked());
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("1351"))->isChecked());
        // Only the widgets change here; without accept the members keep the values from the
        // settings.
        dialog.PagesList()->setCurrentIndex(4);
        dialog.MarkStepEdit()->setText(QStringLiteral("12"));
        dialog.findChild<QCheckBox *>(QStringLiteral("1205"))->setChecked(true);
        ran = true;
        return false; // cancelled: nothing is written
    });
    // Without this the checks inside the callback could be skipped unnoticed.
    ASSERT_TRUE(ran);
    EXPECT_EQ(o.printFit, 3);
    EXPECT_EQ(o.printMarkEach, 7);

    OnPublishPdf(*doc, [&](QDialog &d) {
        auto &dialog = static_cast<CPrintToPdfDlg &>(d);
        dialog.printerCaps = {};
        dialog.OnInitDialog();
        dialog.PagesList()->setCurrentIndex(4);
        dialog.MarkStepEdit()->setText(QStringLiteral("12"));
        dialog.findChild<QCheckBox *>(QStringLiteral("1205"))->setChecked(true);
        // Copies the widgets into the members, which are what OnPublishPdf writes back: index 4
        // becomes printFit 5.
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    // The export itself ends at the file dialog, which the quiet stand-in cancels.
    EXPECT_EQ(o.printFit, 5);
    EXPECT_EQ(o.printMarkEach, 12);
    EXPECT_EQ(o.printGrid, 1);
    // The name was read into the dialog's advanced values and came back unchanged, though the
    // Advanced button was never used.
    EXPECT_EQ(o.strPrintName, QStringLiteral("Jane"));
}

} // namespace
} // namespace lacewyn
