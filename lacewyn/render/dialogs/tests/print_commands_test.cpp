/*
 * Tests the print commands from the call to what reaches the host, with a fake host in place of
 * the real one. A command hands its dialog to FakeHost, which initialises it, applies the test's
 * edit and presses OK or Cancel. Pictures and brand paths are kept in the host, while options and
 * settings end up in the fixture's application context, where the tests read them. The edit and
 * the button must be set before the command runs.
 */
#include "../../print/tests/support/page_render.h"
#include "../../print/tests/support/print_fixtures.h"
#include "scripted_dialog.h"

#include <lacewyn/document/model/floss_brand.h>

#include <lacewyn/render/dialogs/print_commands.h>
#include <lacewyn/render/dialogs/print_dialog_math.h>
#include <lacewyn/render/dialogs/print_dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace lacewyn {
namespace {

using namespace print::testing_support;

class FakeHost : public PrintCommandHost {
public:
    // Runs the dialog's initialisation, lets the test change it, then presses OK or Cancel.
    std::function<void(QDialog &)> edit;
    bool pressOk = true;
    // Pictures in the order the commands wrote them; a cancelled dialog must leave this empty.
    std::vector<QImage> written;
    QStringList printedBrands;

    bool RunDialog(QDialog &dialog) override { return RunScriptedDialog(dialog, edit, pressOk); }
    bool WriteImageFile(const QImage &image) override {
        written.push_back(image);
        return true;
    }
    void PrintBrand(const QString &path) override { printedBrands << path; }
};

// The size typed in pixels, whatever the proportions made of it at the start.
void TypePixels(QDialog &dialog, const QString &width, const QString &height) {
    // The cast is unchecked, so this helper may serve only as the edit of a command that opens
    // CPrintToFile.
    auto &toFile = static_cast<CPrintToFile &>(dialog);
    toFile.ProportionsBox()->setChecked(false);
    // The unit comes before the texts because a click on a unit button rewrites both size fields
    // in the new unit.
    toFile.UnitButton(print::UNITS_PIXELS)->click();
    toFile.HorizontalEdit()->setText(width);
    toFile.VerticalEdit()->setText(height);
}

class PrintCommandsTest : public ::testing::Test {
protected:
    PrintTestApp app;
    FakeHost host;
};

TEST_F(PrintCommandsTest, PrintToFileInPictureModeWritesAWhitePicture) {
    auto doc = NewChartDoc(20, 20, SaturatedFlosses(3));
    FillChart(*doc, 3);
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    host.edit = [](QDialog &dialog) { TypePixels(dialog, "600", "800"); };
    PrintCommands(*doc, host).OnPrintToFile();
    ASSERT_EQ(host.written.size(), 1u);
    const QImage &image = host.written[0];
    EXPECT_EQ(image.size(), QSize(600, 800));
    // Every seventh pixel each way is checked, 86 by 115 samples of the 600 by 800 picture.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(PrintCommandsTest, PrintToFileDrawsInsideTheShrunkPage) {
    ChartOnlyOptions(app.app.Options());
    auto doc = NewChartDoc(20, 30, SaturatedFlosses(3));
    FillChart(*doc, 3);
    doc->m_nDisplayMode = DISPLAY_BLOCKS;
    host.edit = [](QDialog &dialog) { TypePixels(dialog, "600", "800"); };
    PrintCommands(*doc, host).OnPrintToFile();
    ASSERT_EQ(host.written.size(), 1u);
    const QImage &image = host.written[0];
    ASSERT_EQ(image.size(), QSize(600, 800));
    // Becomes true at the first pixel within the bounds that is not white. A blank picture would
    // pass all the margin checks and fail only on this.
    bool inside = false;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
            // The page edges with the half of a 2-pixel grid line that lies on them.
            if (x < 39 || x > 561 || y < 39 || y > 761)
                ASSERT_TRUE(white) << x << "," << y;
            else
                inside = inside || !white;
        }
    EXPECT_TRUE(inside);
    // Pressing OK also stores the size, so the typed width is found in the settings.
    EXPECT_EQ(app.app.Settings().GetProfileInt("PRINTTOFILE", "XSIZE", 0), 600);
}

TEST_F(PrintCommandsTest, CancelWritesNothing) {
    auto doc = NewChartDoc(5, 5, SaturatedFlosses(3));
    host.pressOk = false;
    PrintCommands(*doc, host).OnPrintToFile();
    PrintCommands(*doc, host).OnPrintColorKeyToFile();
    EXPECT_TRUE(host.written.empty());
    // The default of -1 comes back only if no entry was stored, which shows that Cancel leaves the
    // settings alone too.
    EXPECT_EQ(app.app.Settings().GetProfileInt("PRINTTOFILE", "XSIZE", -1), -1);
}

TEST_F(PrintCommandsTest, ColourKeyOfFiftyRowsOnOnePicture) {
    auto doc = NewChartDoc(10, 10, SaturatedFlosses(60));
    FillChart(*doc, 50);
    PrintCommands(*doc, host).OnPrintColorKeyToFile();
    // The document is made with 60 flosses but filled with 50, and the key gets 50 rows, so the
    // palette size does not decide.
    EXPECT_EQ(doc->m_print.keyRowsPerPage, 50);
    ASSERT_EQ(host.written.size(), 1u);
    EXPECT_EQ(host.written[0].width(), 2362);
}

TEST_F(PrintCommandsTest, PrintSetupWritesTheOptionsBack) {
    auto doc = NewChartDoc(10, 10, SaturatedFlosses(3));
    host.edit = [](QDialog &dialog) {
        auto &pages = static_cast<CNumPagesDlg &>(dialog);
        pages.PagesList()->setCurrentIndex(2);
        pages.MarkStepEdit()->setText(QStringLiteral("5"));
    };
    PrintCommands(*doc, host).OnPrintSetup();
    // The list counts from 0 and the option from 1, so index 2 is stored as 3.
    EXPECT_EQ(app.app.Options().printFit, 3);
    EXPECT_EQ(app.app.Options().printMarkEach, 5);
}

TEST_F(PrintCommandsTest, PrintBrandPrintsTheChosenFile) {
    auto doc = NewChartDoc(1, 1, SaturatedFlosses(1));
    const QString path = app.app.Folders().brand + "Some.dat";
    // The file must exist before the command runs, since the dialog lists the brand folder when it
    // is initialised. No edit is set, so the starting selection is what gets printed.
    CFlossBrand(SaturatedFlosses(3), QStringLiteral("Some")).Write(path);
    PrintCommands(*doc, host).OnPrintBrand();
    EXPECT_EQ(host.printedBrands, QStringList{path});
}

} // namespace
} // namespace lacewyn
