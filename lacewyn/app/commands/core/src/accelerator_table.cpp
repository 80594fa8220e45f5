#include <lacewyn/commands/accelerator_table.h>

#include <lacewyn/commands/command_table.h>

#include <QWidget>

#include <array>
#include <map>

namespace lacewyn {

namespace {

constexpr Qt::KeyboardModifier Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier Alt = Qt::AltModifier;

const std::array kAccelerators{
    Accelerator{Qt::Key_Plus, 32866},            // Zoom In, by the typed character
    Accelerator{Qt::Key_Minus, 32865},           // Zoom Out, likewise
    Accelerator{Ctrl | Qt::Key_A, 32781},        // Select All
    Accelerator{Ctrl | Qt::Key_C, 57634},        // Copy
    Accelerator{Ctrl | Qt::Key_I, 32783},        // Select Invert (never Paste Picture)
    Accelerator{Ctrl | Qt::Key_N, 57600},        // New Project
    Accelerator{Ctrl | Qt::Key_O, 57601},        // Open Project
    Accelerator{Ctrl | Qt::Key_P, 32784},        // Paste Picture
    Accelerator{Ctrl | Qt::Key_R, 32782},        // Select None
    Accelerator{Ctrl | Qt::Key_S, 57603},        // Save Project
    Accelerator{Ctrl | Qt::Key_V, 57637},        // Paste
    Accelerator{Alt | Qt::Key_Backspace, 57643}, // Undo
    Accelerator{Shift | Qt::Key_Delete, 57635},  // Cut
    Accelerator{Qt::Key_Escape, 33179},          // ends the current editing tool
    Accelerator{Qt::Key_F6, 57680},              // next pane
    Accelerator{Shift | Qt::Key_F6, 57681},      // previous pane
    Accelerator{Ctrl | Qt::Key_Insert, 57634},   // Copy
    Accelerator{Shift | Qt::Key_Insert, 57637},  // Paste
    Accelerator{Ctrl | Qt::Key_X, 57635},        // Cut
    Accelerator{Ctrl | Qt::Key_Y, 57644},        // Redo
    Accelerator{Ctrl | Qt::Key_Z, 57643},        // Undo
};

} // namespace

std::span<const Accelerator> AcceleratorTable() {
    return kAccelerators;
}

void BindAccelerators(CommandTable &table, QWidget &window) {
    std::map<int, QList<QKeySequence>> keysOf;
    // One sequence per key: Qt matches the keypad's "+" and "-" to the typed characters itself, and a
    // second, keypad-only sequence could match the same press and make it ambiguous.
    for (const Accelerator &entry : kAccelerators)
        keysOf[entry.command].append(QKeySequence(entry.key));
    for (const auto &[command, keys] : keysOf) {
        QAction *action = table.Action(command);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
}

} // namespace lacewyn
