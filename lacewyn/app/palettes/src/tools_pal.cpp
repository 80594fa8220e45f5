/*
 * Offers the drawing tools as a two-row grid of picture buttons and keeps the checked button in
 * step with the document's current tool. A click goes through the button id to its table row, and
 * from there either to the frame's active tool or, for the motif tool, to a command that may leave
 * the tool unchanged. SetCurrent works the other way, from tool code to button. The palette also
 * filters its buttons' events to repeat their tips in the status bar.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/tools_pal.h>

#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QAbstractButton>
#include <QEvent>

namespace lacewyn {

// Row order is the order on screen and need not follow the tool codes: text (19) stands before
// French knot (18). Lookups therefore search the table instead of indexing it.
const std::array<PictureButtonRow, 20> ToolButtonTable = {{
    {1226, 360, 0, kMoveLayers, "Set move layers mode"},
    {1238, 358, 1, kPen, "Pen Tool"},
    {1239, 356, 2, kLine, "Line Tool"},
    {1240, 357, 3, kRectangle, "Rectangle Tool"},
    {1241, 374, 4, kFilledRectangle, "Filled Rectangle Tool"},
    {1242, 355, 5, kEllipse, "Ellipse Tool"},
    {1243, 373, 6, kFilledEllipse, "Filled Ellipse Tool"},
    {1244, 351, 19, kAddText, "Add text"},
    {1255, 379, 18, kFrenchKnot, "French Knot Tool"},
    {1245, 399, 20, kMotifBrush, "Paint with motif"},
    {1246, 359, 9, kBackstitch, "Draw backstitch"},
    {1247, 352, 10, kShortBackstitch, "Draw short backstitch"},
    {1248, 353, 11, kDoubleBackstitch, "Draw double backstitch"},
    {1249, 354, 12, kShortDoubleBackstitch, "Draw short double backstitch"},
    {1250, 366, 13, kChangeThread, "Change thread"},
    {1251, 365, 14, kEraser, "Eraser"},
    {1252, 364, 15, kBackstitchEraser, "Delete Backstitch"},
    {1253, 363, 17, kThread, "Clear selected thread"},
    {1254, 380, 16, kFrenchKnotEraser, "Delete French Knot"},
    {1256, 368, 7, kPickColor, "Pick color from stitchwork"},
}};

namespace {

constexpr std::array kColumns{5, 20, 35, 50, 65, 80, 95, 110, 124, 138};
constexpr std::array kRows{7, 20};

// The skin's picture, else the picture of the same command on the main frame's bars.
QIcon ToolIcon(const PictureButtonRow &row) {
    QPixmap picture = App().LoadSkinBitmap(row.pictureId);
    // The row's tipId doubles as the command id for this lookup.
    if (picture.isNull())
        if (const std::optional<unsigned> bitmap = LookupCommandBitmap(static_cast<unsigned>(row.tipId)))
            picture = App().LoadSkinBitmap(static_cast<int>(*bitmap));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

} // namespace

CToolsPal::CToolsPal(CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag, QWidget *parent)
    : FloatingPalette(openFlag, kTemplateId, parent), doc_(doc), frame_(frame),
      buttons_(CreatePictureButtons(*this, ToolButtonTable, {kColumns, kRows}, &ToolIcon)) {
    setWindowTitle(QStringLiteral("Tools"));
    setFixedSize(DialogUnits().Size(156, 39));
    SetProfile({QStringLiteral("TOOLSPAL"), &AppOptions::palettesTools, QStringLiteral("TOOLS"), -1, -1});
    for (QAbstractButton *button : buttons_->buttons())
        button->installEventFilter(this);
    connect(buttons_, &QButtonGroup::idClicked, this, &CToolsPal::OnToolButton);
}

void CToolsPal::OnInitDialog() {
    FloatingPalette::OnInitDialog();
    if (doc_)
        SetCurrent(doc_->m_nTool);
}

QPoint CToolsPal::FirstStartPosition() const {
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::TopRight);
}

void CToolsPal::SetCurrent(int tool) {
    // Tool 14 gives button 1251, while a code without a row, such as 8, keeps -1 and clears the
    // group.
    int id = -1;
    for (const PictureButtonRow &row : ToolButtonTable)
        if (row.code == tool)
            id = row.buttonId;
    CheckOnly(*buttons_, id);
}

void CToolsPal::OnToolButton(int buttonId) {
    const PictureButtonRow *row = FindRow(ToolButtonTable, buttonId);
    if (!row)
        return;
    if (row->code == TOOL_MOTIF_STAMP) {
        if (buttons_->button(kMotifBrushButton)->isChecked())
            frame_.SendCommand(kMotifBrush);
        // The motif choice sets the tool only when a motif was chosen; show what it left.
        if (doc_)
            SetCurrent(doc_->m_nTool);
    } else {
        frame_.SetActiveTool(row->code);
    }
    // This runs after either branch has dealt with the new tool, so the reset, when it is needed,
    // comes last.
    if (frame_.ClearSelectDialogTool())
        frame_.ResetActiveTool();
}

bool CToolsPal::eventFilter(QObject *watched, QEvent *event) {
    // Status tips do not cross windows, so the tool tip goes to the main frame's status bar too.
    if (event->type() == QEvent::ToolTip)
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            if (const PictureButtonRow *row = FindRow(ToolButtonTable, buttons_->id(button)))
                App().SetStatusText(ButtonTip(*row));
    // The event is passed on whether or not a tip was found; a button outside the group has id -1,
    // which matches no row.
    return FloatingPalette::eventFilter(watched, event);
}

} // namespace lacewyn
