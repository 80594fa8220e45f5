/*
 * Tests the print dialogs directly, without showing them or going through the commands. A test
 * sets the public members that a caller would fill, calls OnInitDialog, changes the controls and
 * calls accept, then reads the members, the texts and the dialog result. Members have to be set
 * before OnInitDialog, which carries them into the controls. Refused input is recognised by a
 * result other than Accepted. Captions are built from the string table of the fixture's
 * application context.
 */
#include <lacewyn/render/dialogs/print_dialog_math.h>
#include <lacewyn/render/dialogs/print_dialogs.h>

#include <lacewyn/document/model/floss_brand.h>

#include <platform/testing/test_application.h>
#include <testing/test_appcontext.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// The initialiser runs before main, so the environment is registered before any test starts.
// Nothing reads the pointer afterwards.
[[maybe_unused]] const auto *const kPrintDialogsTestApplication =
    platform::testing::AddApplicationEnvironment<QApplication>("print_dialogs_tests");

class PrintDialogsTest : public ::testing::Test {
protected:
    // Declared before the scope object that refers to it, so it is built first and destroyed last.
    // The expected captions further down depend on these format strings.
    TestAppContext app{kStandardLook,
                       {{12, "&All %d pages"},
                        {139, "Grid step of printed pattern approx. %.2f cm"},
                        {142, "Grid step of printed pattern approx. %.2f in"}}};
    ScopedApp scoped{app};
};

// Imitates a user typing. In Qt, setText does not emit textEdited, so the signal is sent by hand
// after the text is in place.
void Type(QLineEdit *field, const QString &text) {
    field->setText(text);
    emit field->textEdited(text);
}

TEST_F(PrintDialogsTest, KeyPictureSizeFollowsResolutionAndRows) {
    // Thirty more rows add 708 pixels of height, 23.6 a row on average, while the width stays the
    // same.
    for (const auto &[rows, height] : {std::pair{10, 3012}, std::pair{40, 3720}}) {
        CPrintToFile dialog;
        dialog.keyMode = 1;
        dialog.keyRows = rows;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.horizontalSize, 2362);
        EXPECT_EQ(dialog.verticalSize, height);
        EXPECT_FALSE(dialog.HorizontalEdit()->isEnabled());
    }
}

TEST_F(PrintDialogsTest, SizesShownInInchesThenCentimetres) {
    CPrintToFile dialog;
    dialog.correctProportions = 0;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.HorizontalEdit()->text(), "2.67");
    EXPECT_EQ(dialog.VerticalEdit()->text(), "2.00");
    dialog.UnitButton(1)->click();
    EXPECT_EQ(dialog.units, 1);
    EXPECT_FALSE(dialog.UnitButton(0)->isChecked());
    // The conversion starts from the unrounded size: 2.67 times 2.54 would show as 6.78, not 6.77.
    EXPECT_EQ(dialog.HorizontalEdit()->text(), "6.77");
    EXPECT_EQ(dialog.VerticalEdit()->text(), "5.08");
}

TEST_F(PrintDialogsTest, ProportionsFollowTheFieldBeingTyped) {
    CPrintToFile dialog;
    // The chart is twice as high as wide, so a typed width of 500 gives a height of 1000, and a
    // typed height of 500 gives a width of 250.
    dialog.chartWidth = 100;
    dialog.chartHeight = 200;
    dialog.units = print::UNITS_PIXELS;
    dialog.OnInitDialog();
    Type(dialog.HorizontalEdit(), "500");
    EXPECT_EQ(dialog.VerticalEdit()->text(), "1000");
    // The field typed last leads, even though the other one led a moment ago.
    Type(dialog.VerticalEdit(), "500");
    EXPECT_EQ(dialog.HorizontalEdit()->text(), "250");
}

TEST_F(PrintDialogsTest, ResolutionOfZeroOrLettersLeavesTheSizes) {
    // Neither text gives a usable number of pixels per inch, so the sizes must stay as they were
    // instead of being divided by it.
    for (const char *text : {"0", "abc"}) {
        CPrintToFile dialog;
        dialog.correctProportions = 0;
        dialog.OnInitDialog();
        dialog.ResolutionBox()->setEditText(QString::fromLatin1(text));
        EXPECT_EQ(dialog.HorizontalEdit()->text(), "2.67") << text;
        EXPECT_EQ(dialog.VerticalEdit()->text(), "2.00") << text;
    }
    CPrintToFile dialog;
    dialog.correctProportions = 0;
    dialog.OnInitDialog();
    dialog.ResolutionBox()->setEditText(QStringLiteral("100"));
    // A usable resolution keeps the pixels and changes the inches: 800 pixels at 100 per inch are
    // 8.00.
    EXPECT_EQ(dialog.HorizontalEdit()->text(), "8.00");
}

TEST_F(PrintDialogsTest, PictureSidesOutsideTheRangeAreRefused) {
    for (const char *side : {"0", "-5", "100000"}) {
        CPrintToFile dialog;
        dialog.units = print::UNITS_PIXELS;
        dialog.correctProportions = 0;
        dialog.OnInitDialog();
        dialog.HorizontalEdit()->setText(QString::fromLatin1(side));
        dialog.accept();
        // A new QDialog has a result other than Accepted, so this holds as long as accept refuses
        // to close it.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << side;
    }
    // One message for each refused side; counted before the last dialog, which must pass.
    EXPECT_EQ(app.ShownMessages().size(), 3u);
    // The counterpart with untouched sizes, which shows that the refusals come from the typed
    // sides.
    CPrintToFile dialog;
    dialog.OnInitDialog();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialogsTest, MarkStepOutsideOneTo500IsRefused) {
    // The two refused values lie just outside the limits, one below 1 and one above 500.
    for (const auto &[text, accepted] : {std::pair{"0", false}, {"501", false}, {"12", true}}) {
        CNumPagesDlg dialog(0, 0, 0, 552, 552);
        // Reports no printer, so the result does not depend on the printers of the machine running
        // the test.
        dialog.printerCaps = [] { return std::optional<print::DeviceCaps>(); };
        dialog.OnInitDialog();
        dialog.MarkStepEdit()->setText(QString::fromLatin1(text));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted) << text;
    }
}

TEST_F(PrintDialogsTest, ActualSizeNeedingTwelvePagesSelectsNothing) {
    CNumPagesDlg dialog(1200, 100, 0, 1000, 1000); // a stitch a millimetre
    dialog.printerCaps = [] {
        // The sheet is 1000 by 2000 pixels on 100 by 200 mm. At 1 mm a stitch, 1200 columns need
        // 12 sheets across and 100 rows fit on one.
        return std::optional<print::DeviceCaps>({1000, 2000, 100, 200, 254, 254, 0, 0});
    };
    dialog.actualSize = 1;
    dialog.pagesIndex = 0;
    dialog.OnInitDialog();
    // Initialisation replaces the index 0 set above with no selection.
    EXPECT_EQ(dialog.PagesList()->currentIndex(), -1);
    EXPECT_FALSE(dialog.PagesList()->isEnabled());
    EXPECT_EQ(dialog.gridStepText, "Grid step of printed pattern approx. 0.10 cm");
}

TEST_F(PrintDialogsTest, GridStepEstimateUsesThePartsCells) {
    const print::DeviceCaps caps{4800, 6600, 406, 559, 600, 600, 0, 0};
    // 100 columns and 200 rows: cells of 33 pixels.
    EXPECT_EQ(print::GridStepEstimate(caps, 100, 200, 0, 0),
              QString::asprintf("Grid step of printed pattern approx. %.2f cm", 33 * 406.0 / 4800 / 10));
    EXPECT_EQ(print::GridStepEstimate(caps, 2, 2, 2, 0), QString()); // parts of no cells
    // No value at all is a different answer from the empty text above, which is a value.
    EXPECT_FALSE(print::GridStepEstimate(caps, 100, 200, 0, 2).has_value());
}

TEST_F(PrintDialogsTest, NoPrinterLeavesTheEstimate) {
    CNumPagesDlg dialog(100, 100, 0, 552, 552);
    dialog.printerCaps = [] { return std::optional<print::DeviceCaps>(); };
    // A marker set beforehand: it would be gone if initialisation overwrote or cleared the text
    // without a printer.
    dialog.gridStepText = QStringLiteral("kept");
    dialog.pagesIndex = 0;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.gridStepText, "kept");
}

TEST_F(PrintDialogsTest, PrintRangeCaptionAndOnePagePosition) {
    CPrintRangeDlg dialog(3, 3);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.AllButton()->text(), "&All 9 pages");
    // isVisibleTo asks whether the field would show if the dialog did; isVisible would be false
    // for every field of a dialog that is never shown.
    EXPECT_FALSE(dialog.RowEdit()->isVisibleTo(&dialog));
    // Clicking the chosen button again keeps it chosen.
    dialog.AllButton()->click();
    EXPECT_EQ(dialog.onePage, 0);
    EXPECT_TRUE(dialog.AllButton()->isChecked());
    dialog.OneButton()->click();
    dialog.OneButton()->click();
    EXPECT_EQ(dialog.onePage, 1);
    EXPECT_FALSE(dialog.AllButton()->isChecked());
    EXPECT_TRUE(dialog.RowEdit()->isVisibleTo(&dialog));
    // The dialog was made for 3 by 3 pages, so row 4 is refused and the dialog stays usable for a
    // second try.
    dialog.RowEdit()->setText(QStringLiteral("4"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.RowEdit()->setText(QStringLiteral("2"));
    dialog.ColumnEdit()->setText(QStringLiteral("3"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.row, 2);
    EXPECT_EQ(dialog.column, 3);
}

TEST_F(PrintDialogsTest, BrandListSortedAndUnreadableFilesLeftOut) {
    CPrintBrandDlg empty;
    empty.OnInitDialog();
    EXPECT_EQ(empty.BrandList()->count(), 0);
    EXPECT_EQ(empty.selection, -1);

    const QString folder = app.Folders().brand;
    const FlossArray one{CFlossColor{"B", {}, "Red", 1, -1, 200, 0, 0}};
    // Written in reverse order of name, so a list in order of creation would not pass for a sorted
    // one.
    CFlossBrand(one, QStringLiteral("Zeta")).Write(folder + "zeta.dat");
    CFlossBrand(one, QStringLiteral("Alpha")).Write(folder + "alpha.dat");
    QFile broken(folder + "broken.dat");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(5 * 1024 * 1024, 'x'));
    broken.close();
    CPrintBrandDlg dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.BrandList()->count(), 2);
    EXPECT_EQ(dialog.BrandList()->itemText(0), "Alpha");
    dialog.BrandList()->setCurrentIndex(1);
    dialog.accept();
    // Index 1 must lead to the file of the second name shown, so the paths have to follow the
    // sorted names.
    EXPECT_EQ(dialog.chosenPath, folder + "zeta.dat");
}

} // namespace
} // namespace lacewyn
