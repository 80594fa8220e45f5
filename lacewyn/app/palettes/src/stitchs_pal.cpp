#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/stitchs_pal.h>

#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/model/stitch_params.h>

#include <QPixmap>

namespace lacewyn {

// Kind 13's prompt misnames it "bottom right"; its row carries the right text and no prompt id.
const std::array<PictureButtonRow, 25> StitchTypeButtonTable = {{
    {1307, 249, 0, 33141, "Full stitch"},
    {1308, 253, 1, 33142, "1/2 stitch left"},
    {1309, 258, 2, 33143, "1/2 stitch right"},
    {1310, 262, 3, 33144, "2/4 stitch top"},
    {1311, 264, 4, 33145, "2/4 stitch right"},
    {1312, 265, 5, 33146, "2/4 stitch bottom"},
    {1313, 267, 6, 33147, "2/4 stitch left"},
    {1314, 290, 7, 33148, "1/4 stitch top left"},
    {1315, 291, 8, 33149, "1/4 stitch top right"},
    {1316, 292, 9, 33150, "1/4 stitch bottom left"},
    {1317, 293, 10, 33151, "1/4 stitch bottom right"},
    {1318, 207, 11, 33152, "3/4 stitch top right"},
    {1319, 202, 12, 33153, "3/4 stitch bottom right"},
    {1320, 205, 13, 0, "3/4 stitch bottom left"},
    {1321, 200, 14, 33155, "3/4 stitch top left"},
    {1322, 311, 15, 33156, "1/2 stitch top"},
    {1323, 310, 16, 33157, "1/2 stitch bottom"},
    {1324, 309, 17, 33158, "2/2 stitch horizontal"},
    {1325, 341, 18, 33159, "1/2 stitch vertical left"},
    {1326, 340, 19, 33160, "1/2 stitch vertical right"},
    {1327, 312, 20, 33161, "2/2 stitch vertical"},
    {1328, 349, 21, 33162, "V stitch/nV stitch"},
    {1329, 347, 22, 33163, "V stitch left"},
    {1330, 348, 23, 33164, "V stitch fliped"},
    {1331, 346, 24, 33165, "V stitch right"},
}};

namespace {

constexpr std::array kColumns{5, 20, 35, 50, 65};
constexpr std::array kRows{7, 20, 33, 46, 59};

// The stitch kind's own cell picture, as the chart draws it.
QIcon StitchIcon(const PictureButtonRow &row) {
    const QPixmap skin = App().LoadSkinBitmap(row.pictureId);
    if (!skin.isNull())
        return QIcon(skin);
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
    SetCurrent(params_ ? params_->drawStitch : -1);
}

QPoint CStitchsPal::FirstStartPosition() const {
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::TopLeft);
}

void CStitchsPal::SetCurrent(int kind) {
    current_ = kind;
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
    frame_.UpdateCurrentColor();
}

} // namespace lacewyn
