/*
 * Shows the stitch kinds as a five by five grid of picture buttons and writes the chosen kind into
 * the stitch parameters it was given. A click is turned from button id into table row, stored in
 * drawStitch and reported to the frame. In the other direction SetCurrent marks the button of a
 * given kind without changing the parameters or telling the frame.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/stitchs_pal.h>

#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/model/stitch_params.h>

#include <QPixmap>

namespace lacewyn {

// Kind 13's prompt misnames it "bottom right"; its row carries the right text and no prompt id.
const std::array<PictureButtonRow, 25> StitchTypeButtonTable = {{
    {1307, 249, 0, kStitchBarFirst, "Full stitch"},
    {1308, 253, 1, kStitchBarFirst + 1, "1/2 stitch left"},
    {1309, 258, 2, kStitchBarFirst + 2, "1/2 stitch right"},
    {1310, 262, 3, kStitchBarFirst + 3, "2/4 stitch top"},
    {1311, 264, 4, kStitchBarFirst + 4, "2/4 stitch right"},
    {1312, 265, 5, kStitchBarFirst + 5, "2/4 stitch bottom"},
    {1313, 267, 6, kStitchBarFirst + 6, "2/4 stitch left"},
    {1314, 290, 7, kStitchBarFirst + 7, "1/4 stitch top left"},
    {1315, 291, 8, kStitchBarFirst + 8, "1/4 stitch top right"},
    {1316, 292, 9, kStitchBarFirst + 9, "1/4 stitch bottom left"},
    {1317, 293, 10, kStitchBarFirst + 10, "1/4 stitch bottom right"},
    {1318, 207, 11, kStitchBarFirst + 11, "3/4 stitch top right"},
    {1319, 202, 12, kStitchBarFirst + 12, "3/4 stitch bottom right"},
    {1320, 205, 13, 0, "3/4 stitch bottom left"},
    {1321, 200, 14, kStitchBarFirst + 14, "3/4 stitch top left"},
    {1322, 311, 15, kStitchBarFirst + 15, "1/2 stitch top"},
    {1323, 310, 16, kStitchBarFirst + 16, "1/2 stitch bottom"},
    {1324, 309, 17, kStitchBarFirst + 17, "2/2 stitch horizontal"},
    {1325, 341, 18, kStitchBarFirst + 18, "1/2 stitch vertical left"},
    {1326, 340, 19, kStitchBarFirst + 19, "1/2 stitch vertical right"},
    {1327, 312, 20, kStitchBarFirst + 20, "2/2 stitch vertical"},
    {1328, 349, 21, kStitchBarFirst + 21, "V stitch/nV stitch"},
    {1329, 347, 22, kStitchBarFirst + 22, "V stitch left"},
    {1330, 348, 23, kStitchBarFirst + 23, "V stitch fliped"},
    {1331, 346, 24, kStitchBarFirst + 24, "V stitch right"},
}};

namespace {

// Five columns by five rows give exactly the 25 places the table needs, in dialog units; a longer
// table needs another row here and a taller window.
constexpr std::array kColumns{5, 20, 35, 50, 65};
constexpr std::array kRows{7, 20, 33, 46, 59};

// The stitch kind's own cell picture, as the chart draws it.
QIcon StitchIcon(const PictureButtonRow &row) {
    const QPixmap skin = App().LoadSkinBitmap(row.pictureId);
    if (!skin.isNull())
        return QIcon(skin);
    // Without a skin bitmap the picture is made from the kind itself; a null icon makes
    // CreatePictureButtons show the kind's number as text.
    const QImage picture = StitchKindPicture(row.code);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

} // namespace

CStitchsPal::CStitchsPal(CStitchParams *params, PaletteFrame &frame, bool *openFlag, QWidget *parent)
    : FloatingPalette(openFlag, kTemplateId, parent), params_(params), frame_(frame),
      buttons_(CreatePictureButtons(*this, StitchTypeButtonTable, {kColumns, kRows}, &StitchIcon)) {
    setWindowTitle(QStringLiteral("Stitch type"));
    setFixedSize(DialogUnits().Size(83, 73));
    SetProfile(
        {QStringLiteral("STITCHSSPAL"), &AppOptions::palettesStitches, QStringLiteral("STITCHES"), -1, -1});
    connect(buttons_, &QButtonGroup::idClicked, this, &CStitchsPal::OnStitchButton);
}

void CStitchsPal::OnInitDialog() {
    FloatingPalette::OnInitDialog();
    // Without parameters -1 is passed, so no button is checked.
    SetCurrent(params_ ? params_->drawStitch : -1);
}

QPoint CStitchsPal::FirstStartPosition() const {
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::TopLeft);
}

void CStitchsPal::SetCurrent(int kind) {
    current_ = kind;
    // The kind is used directly as the table index, so entry n must keep code n: kind 13 finds
    // button 1320. A kind outside 0 to 24 gives id -1, which clears the group.
    const bool inTable = kind >= 0 && kind < static_cast<int>(StitchTypeButtonTable.size());
    CheckOnly(*buttons_, inTable ? StitchTypeButtonTable[static_cast<size_t>(kind)].buttonId : -1);
}

void CStitchsPal::OnStitchButton(int buttonId) {
    const PictureButtonRow *row = FindRow(StitchTypeButtonTable, buttonId);
    if (!row)
        return;
    current_ = row->code;
    if (params_)
        params_->drawStitch = row->code;
    // Called after drawStitch is written, so a frame that reads the parameters here finds the new
    // kind.
    frame_.UpdateCurrentColor();
}

} // namespace lacewyn
