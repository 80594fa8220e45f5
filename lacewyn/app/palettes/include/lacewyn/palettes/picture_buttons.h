#pragma once
// The push-like picture buttons of the stitch-type and tools palettes: checkable tool buttons in
// one exclusive group that keep their control ids as group ids.
#include <QButtonGroup>
#include <QIcon>
#include <QString>

#include <span>

class QWidget;

namespace lacewyn {

struct PictureButtonRow {
    int buttonId;
    int pictureId;
    int code;        // the stitch kind or tool code the button chooses
    int tipId;       // the command whose prompt is the tool tip
    const char *tip; // the tool-tip text, used when the string table lacks the prompt
};

// Buttons of 16 x 14 dialog units at the template's columns and rows, filled row by row.
struct PictureButtonLayout {
    std::span<const int> columns;
    std::span<const int> rows;
};

// Creates the buttons as children of parent; the group is a child of parent too.
QButtonGroup *CreatePictureButtons(QWidget &parent, std::span<const PictureButtonRow> table,
                                   const PictureButtonLayout &layout,
                                   QIcon (*iconOf)(const PictureButtonRow &row));
// Checks the button with id, or none when no button has it; emits nothing.
void CheckOnly(QButtonGroup &group, int id);
// The row of a button id, or null.
const PictureButtonRow *FindRow(std::span<const PictureButtonRow> table, int buttonId);
// The prompt of the row's command up to its first line break.
QString ButtonTip(const PictureButtonRow &row);

} // namespace lacewyn
