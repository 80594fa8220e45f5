/*
 * Checks the key table for duplicates, then tests the keys end to end: recording handlers are
 * registered, the keys are bound to a shown window, synthetic key clicks are sent and the ids that
 * ran are compared. Registration comes before binding, and the window is shown and activated with
 * its events processed before a key is sent, since Qt gives shortcuts to the active window.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/accelerator_table.h>
#include <lacewyn/commands/command_table.h>

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace lacewyn {
namespace {

// A shown window whose table records every command the keys send.
class KeyedWindow {
public:
    KeyedWindow() {
        // Several keys may share a command, as Ctrl+C and Ctrl+Insert both send kCopy. Registering
        // an id twice throws, so only its first entry registers it.
        for (const Accelerator &entry : AcceleratorTable())
            if (!table.Has(entry.command))
                table.Register(entry.command, {.run = [this](int id) { sent.push_back(id); }});
        BindAccelerators(table, window);
        window.show();
        window.activateWindow();
        QCoreApplication::processEvents();
    }

    QMainWindow window;
    // Declared after the window, so the table is destroyed while the window it was given still
    // exists.
    CommandTable table{&window};
    std::vector<int> sent;
};

TEST(AcceleratorTable, NoKeyIsBoundTwice) {
    std::set<int> keys;
    for (const Accelerator &entry : AcceleratorTable())
        EXPECT_TRUE(keys.insert(entry.key.toCombined()).second)
            << QKeySequence(entry.key).toString().toStdString();
}

TEST(AcceleratorTable, CtrlISendsSelectInvertOnly) {
    KeyedWindow keyed;
    QTest::keyClick(&keyed.window, Qt::Key_I, Qt::ControlModifier);
    // Comparing the whole vector also catches a key that sends a second command.
    EXPECT_EQ(keyed.sent, (std::vector<int>{kSelectInvert}));
}

TEST(AcceleratorTable, KeysSendTheirCommands) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_P, Qt::ControlModifier, kPastePicture}, {Qt::Key_Insert, Qt::ControlModifier, kCopy},
        {Qt::Key_C, Qt::ControlModifier, kCopy},         {Qt::Key_Backspace, Qt::AltModifier, kUndo},
        {Qt::Key_Z, Qt::ControlModifier, kUndo},         {Qt::Key_Escape, Qt::NoModifier, kEndTool},
        {Qt::Key_F6, Qt::ShiftModifier, kPreviousPane},  {Qt::Key_Plus, Qt::NoModifier, kZoomIn},
        {Qt::Key_Plus, Qt::KeypadModifier, kZoomIn},     {Qt::Key_Minus, Qt::KeypadModifier, kZoomOut},
        {Qt::Key_Minus, Qt::NoModifier, kZoomOut},       {Qt::Key_Delete, Qt::ShiftModifier, kCut},
    };
    for (const auto &c : cases) {
        // A fresh window for each case keeps earlier keys out of sent.
        KeyedWindow keyed;
        QTest::keyClick(&keyed.window, c.key, c.modifiers);
        EXPECT_EQ(keyed.sent, (std::vector<int>{c.command}))
            << QKeySequence(c.modifiers | c.key).toString().toStdString();
    }
}

TEST(AcceleratorTable, KeyOfADisabledCommandRunsNothing) {
    bool allowed = false;
    QMainWindow window;
    CommandTable table(&window);
    std::vector<int> sent;
    table.Register(kSaveProject,
                   {.run = [&](int id) { sent.push_back(id); }, .enabled = [&](int) { return allowed; }});
    BindAccelerators(table, window);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    // Even an action that a stale pass left enabled asks the rule again.
    table.FindAction(kSaveProject)->setEnabled(true);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sent.empty());

    allowed = true;
    // Qt gives no shortcut to a disabled action, so the pass brings the action in line with the
    // new rule before the key is sent.
    table.UpdateAll();
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(sent, (std::vector<int>{kSaveProject}));
}

} // namespace
} // namespace lacewyn
