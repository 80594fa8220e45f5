#pragma once
// The program's keys: one table from key to command, bound to the command table's actions on
// the main window. Nothing else in the program calls setShortcut. A key is bound to one command
// only (a key bound twice is ambiguous and would fire nothing), so Ctrl+I selects the inverse
// and pasting a picture keeps Ctrl+P.
#include <QKeySequence>

#include <span>

class QWidget;

namespace lacewyn {

class CommandTable;

struct Accelerator {
    QKeyCombination key;
    int command;
};

// The table in the program's order.
__attribute__((visibility("default"))) std::span<const Accelerator> AcceleratorTable();

// Gives every command of the table its keys and adds the actions to window, so they work whether
// or not a menu shows them.
__attribute__((visibility("default"))) void BindAccelerators(CommandTable &table, QWidget &window);

} // namespace lacewyn
