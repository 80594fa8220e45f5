// The settings commands in the running program: the frame's actions run them, the stitch-type
// bar included, and Border waits for the piece chooser.
#include "program_frame_test.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/program_settings_prompts.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/commands/settings/settings_commands.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QAction>
#include <QApplication>

namespace lacewyn::test {
namespace {

using namespace settings_commands;

using ProgramSettingsWiringTest = ProgramFrameTest;

TEST_F(ProgramSettingsWiringTest, TheFramesActionsRunTheSettingsCommands) {
    CMainFrame &frame = StartProgram();
    CommandTable &table = frame.Commands();
    Chart(*app_->Document());
    table.UpdateAll();
    ChartTools tools(*app_->Document());
    ProgramSettingsPrompts prompts(&frame, {});
    const ServiceRegistry noServices;
    SettingsCommands listed(*app_->Document(), tools, prompts, noServices);
    for (int id : RegisteredIds(listed.Registrations()))
        EXPECT_TRUE(table.State(id).present) << id;

    QAction *button = table.Action(33150);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(app_->Document()->m_params.drawStitch, 9);
    table.UpdateAll();
    EXPECT_TRUE(button->isChecked());

    // No piece chooser is part of the program yet: Border stays visible and disabled.
    auto *shell = dynamic_cast<MainFrameShell *>(app_->Frame());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(table.State(kBorder).enabled, shell->Services().Has<PieceChooserService>());
    Finish();
}

} // namespace
} // namespace lacewyn::test
