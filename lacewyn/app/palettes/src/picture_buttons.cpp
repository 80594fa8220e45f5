/*
 * Lays out a table of picture buttons as a grid of checkable tool buttons in one exclusive
 * QButtonGroup, with the row's button id as the group id. A caller can therefore take the id from
 * a click and get its row back through FindRow. CheckOnly sets the shown choice from code without
 * raising signals.
 */
#include <lacewyn/palettes/floating_palette.h>
#include <lacewyn/palettes/picture_buttons.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>

#include <QSignalBlocker>
#include <QToolButton>

namespace lacewyn {

QButtonGroup *CreatePictureButtons(QWidget &parent, std::span<const PictureButtonRow> table,
                                   const PictureButtonLayout &layout,
                                   QIcon (*iconOf)(const PictureButtonRow &row)) {
    const DialogUnits units;
    auto *group = new QButtonGroup(&parent);
    group->setExclusive(true);
    const size_t perRow = layout.columns.size();
    for (size_t i = 0; i < table.size(); ++i) {
        const PictureButtonRow &row = table[i];
        auto *button = new QToolButton(&parent);
        button->setObjectName(QString::number(row.buttonId));
        button->setCheckable(true);
        button->setAutoRaise(false);
        // The grid fills left to right, then down: with five columns, entry 7 goes to column 2 of
        // row 1. The layout therefore needs at least one column and enough rows for the table.
        button->setGeometry(units.Rect(layout.columns[i % perRow], layout.rows[i / perRow], 16, 14));
        const QIcon icon = iconOf(row);
        if (icon.isNull())
            button->setText(QString::number(row.code));
        else
            button->setIcon(icon);
        button->setToolTip(ButtonTip(row));
        group->addButton(button, row.buttonId);
    }
    return group;
}

void CheckOnly(QButtonGroup &group, int id) {
    const QSignalBlocker blockGroup(&group);
    // An exclusive group refuses to uncheck its last checked button.
    group.setExclusive(false);
    for (QAbstractButton *button : group.buttons()) {
        const QSignalBlocker blockButton(button);
        // An id that no button has, such as -1, leaves the whole group unchecked.
        button->setChecked(group.id(button) == id);
    }
    group.setExclusive(true);
}

const PictureButtonRow *FindRow(std::span<const PictureButtonRow> table, int buttonId) {
    for (const PictureButtonRow &row : table)
        if (row.buttonId == buttonId)
            return &row;
    return nullptr;
}

QString ButtonTip(const PictureButtonRow &row) {
    // text ids: field 4 of the PictureButtonRow tables
    const QString prompt = App().LoadString(row.tipId);
    return FirstLine(prompt.isEmpty() ? QString::fromUtf8(row.tip) : prompt);
}

} // namespace lacewyn
