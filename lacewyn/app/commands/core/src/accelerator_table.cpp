#include <lacewyn/command_ids.h>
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
    Accelerator{Qt::Key_Plus, kZoomIn},   // by the typed character
    Accelerator{Qt::Key_Minus, kZoomOut}, // likewise
    Accelerator{Ctrl | Qt::Key_A, kSelectAll},
    Accelerator{Ctrl | Qt::Key_C, kCopy},
    Accelerator{Ctrl | Qt::Key_I, kSelectInvert}, // never Paste Picture
    Accelerator{Ctrl | Qt::Key_N, kNewProject},
    Accelerator{Ctrl | Qt::Key_O, kOpenProject},
    Accelerator{Ctrl | Qt::Key_P, kPastePicture},
    Accelerator{Ctrl | Qt::Key_R, kSelectNone},
    Accelerator{Ctrl | Qt::Key_S, kSaveProject},
    Accelerator{Ctrl | Qt::Key_V, kPaste},
    Accelerator{Alt | Qt::Key_Backspace, kUndo},
    Accelerator{Shift | Qt::Key_Delete, kCut},
    Accelerator{Qt::Key_Escape, kEndTool},
    Accelerator{Qt::Key_F6, kNextPane},
    Accelerator{Shift | Qt::Key_F6, kPreviousPane},
    Accelerator{Ctrl | Qt::Key_Insert, kCopy},
    Accelerator{Shift | Qt::Key_Insert, kPaste},
    Accelerator{Ctrl | Qt::Key_X, kCut},
    Accelerator{Ctrl | Qt::Key_Y, kRedo},
    Accelerator{Ctrl | Qt::Key_Z, kUndo},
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
