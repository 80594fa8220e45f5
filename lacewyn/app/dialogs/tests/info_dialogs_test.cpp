/*
 * Tests two small dialogs that exchange values through public members. The picture information
 * dialog just displays what is set before it is shown. The colour correction dialog also returns a
 * factor, which it replaces only if accept finds the typed text valid.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/colors_cor_dlg.h>
#include <lacewyn/dialogs/image_info_dlg.h>

#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

TEST(ImageInfoDlg, ShowsSizesUnitsAndSource) {
    DialogsContext app;
    CImageInfoDlg dlg;
    dlg.horzPixels = 640;
    dlg.vertPixels = 480;
    // 640 pixels at 72 per inch are 22.57777... cm, shown with six significant digits as 22.5778.
    dlg.horzSize = 640 * 2.54 / 72;
    dlg.vertSize = 6.666666666;
    dlg.horzUnit = dlg.vertUnit = QStringLiteral("centimeters");
    dlg.source = QStringLiteral("/pictures/rose.jpg");
    dlg.show();
    EXPECT_EQ(dlg.PixelsLabel(0).text(), QStringLiteral("640"));
    EXPECT_EQ(dlg.PixelsLabel(1).text(), QStringLiteral("480"));
    EXPECT_EQ(dlg.SizeLabel(0).text(), QStringLiteral("22.5778"));
    EXPECT_EQ(dlg.SizeLabel(1).text(), QStringLiteral("6.66667"));
    EXPECT_EQ(dlg.UnitLabel(1).text(), QStringLiteral("centimeters"));
    EXPECT_EQ(dlg.SourceLabel().text(), QStringLiteral("/pictures/rose.jpg"));
}

TEST(ColorsCorDlg, TakesAFactorWithinItsRange) {
    // 10000 is the highest factor taken and 10001 is refused. A refusal, also of an empty field,
    // keeps the factor at 100, leaves the dialog open and shows one message.
    const struct {
        const char *typed;
        int factor; // after the dialog
        bool accepted;
    } cases[] = {{"250", 250, true}, {"10000", 10000, true}, {"10001", 100, false}, {"", 100, false}};
    for (const auto &c : cases) {
        DialogsContext app;
        CColorsCorDlg dlg;
        dlg.factor = 100;
        dlg.show();
        EXPECT_EQ(dlg.FactorSpin().text(), QStringLiteral("100"));
        TypeInto(dlg.FactorSpin(), QString::fromLatin1(c.typed));
        dlg.accept();
        EXPECT_EQ(dlg.factor, c.factor);
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        EXPECT_EQ(app.ShownMessages().size(), c.accepted ? 0u : 1u);
    }
}

} // namespace
} // namespace lacewyn::test
