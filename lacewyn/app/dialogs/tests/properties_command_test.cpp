/*
 * Tests the properties command, which picks one of three dialogs from the state of the document
 * and fills in its data. A recording implementation of the dialog interface catches that data, so
 * nothing is shown and the values can be checked directly. The fixture supplies the document, and
 * each test puts it into the wanted state before calling OnProperties. The last test checks how
 * the stitchwork dialog puts such data into its controls.
 */
#include "stitch_dialogs_test_support.h"

#include <lacewyn/dialogs/properties_command.h>

#include <QComboBox>

namespace lacewyn::test {
namespace {

// The optionals stay empty until their method is called, which also shows which dialog was not
// opened. A later call overwrites the earlier data.
class RecordingDialogs : public PropertiesDialogs {
public:
    void ShowAbout() override { ++abouts; }
    void ShowPictureInfo(const PictureInfo &info) override { picture = info; }
    void ShowStitchworkInfo(const StitchworkInfo &info) override { stitchwork = info; }

    int abouts = 0;
    std::optional<PictureInfo> picture;
    std::optional<StitchworkInfo> stitchwork;
};

using PropertiesTest = StitchDialogTest;

TEST_F(PropertiesTest, AnEmptyDocumentOpensTheAboutBox) {
    RecordingDialogs dialogs;
    OnProperties(*doc, dialogs);
    EXPECT_EQ(dialogs.abouts, 1);
    EXPECT_FALSE(dialogs.picture || dialogs.stitchwork);
}

TEST_F(PropertiesTest, TheInitialPictureShowsItsSizeInTheUnit) {
    // At the fallback of 72 pixels per inch, 144 pixels are 2 inches, or 5.08 cm.
    doc->m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, 144, 72, nullptr, false));
    int oldX = 0, oldY = 0;
    // A resolution of zero stands for none. The last two arguments receive the old values, which
    // are not used here.
    doc->m_pPicture->SetDPI(0, 0, &oldX, &oldY);
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    doc->m_nPictureOrigin = PICTURE_FROM_CLIPBOARD;
    RecordingDialogs dialogs;
    OnProperties(*doc, dialogs); // no resolution: 72 per inch
    ASSERT_TRUE(dialogs.picture);
    EXPECT_EQ(dialogs.picture->width, 144);
    EXPECT_EQ(dialogs.picture->origin, "Clipboard");
    EXPECT_EQ(dialogs.picture->unitLabel, "centimeters");
    EXPECT_DOUBLE_EQ(*dialogs.picture->unitWidth, 5.08);

    app.Options().prefUnits = 1;
    doc->m_nPictureOrigin = PICTURE_FROM_FILE;
    doc->m_strPicturePath = QStringLiteral("/pictures/rose.png");
    // With 144 pixels per inch and inches preferred, the height of 72 pixels becomes 0.5.
    doc->m_pPicture->SetDPI(144, 144, &oldX, &oldY);
    OnProperties(*doc, dialogs);
    EXPECT_EQ(dialogs.picture->origin, "/pictures/rose.png");
    EXPECT_DOUBLE_EQ(*dialogs.picture->unitHeight, 0.5);
}

TEST_F(PropertiesTest, TheChartShowsSizesCutToHundredths) {
    MakeChart(276, 100);
    // The count is per metre, so 100 stitches make 100 / 300 * 100 = 33.33 cm. The width keeps its
    // default count: 276 stitches at 552 per metre are 50 cm.
    doc->m_params.fabricDown = 300; // 33.333... cm
    RecordingDialogs dialogs;
    OnProperties(*doc, dialogs);
    ASSERT_TRUE(dialogs.stitchwork);
    EXPECT_EQ(dialogs.stitchwork->width, 276u);
    EXPECT_EQ(DialogFloat(dialogs.stitchwork->unitWidth), "50");
    EXPECT_EQ(DialogFloat(dialogs.stitchwork->unitHeight), "33.33");
    // The new chart has a floss list but no stitches, so no colour counts as used.
    EXPECT_EQ(dialogs.stitchwork->usedColors, 0);

    // Unit 2 has no length to convert to, so both the label and the size are blank.
    app.Options().prefUnits = 2;
    OnProperties(*doc, dialogs);
    EXPECT_EQ(dialogs.stitchwork->unitLabel, "");
    EXPECT_EQ(DialogFloat(dialogs.stitchwork->unitWidth), "");
}

TEST_F(PropertiesTest, StitchworkInfoListsTheBrandsAndSelectsTheFirst) {
    CSWInfoDlg dlg;
    dlg.info.width = 276;
    dlg.info.unitWidth = 50.0;
    dlg.info.unitLabel = QStringLiteral("centimeters");
    dlg.info.usedColors = 4;
    dlg.info.brands = {QStringLiteral("Basic"), QStringLiteral("Silk")};
    // Called directly to fill the controls from info, so info must be complete before this line.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Text(1194), "50");
    EXPECT_EQ(dlg.Text(1188), "276");
    EXPECT_EQ(dlg.Text(1161), "centimeters");
    EXPECT_EQ(dlg.Text(1202), "4");
    EXPECT_EQ(dlg.Brands().count(), 2);
    EXPECT_EQ(dlg.Brands().currentText(), "Basic");
}

} // namespace
} // namespace lacewyn::test
