#pragma once
// The settings commands in the running program: registered in the main frame's command table,
// answered by the program's dialogs, with Select Type's kind shown in the stitch-type palette.
#include <lacewyn/commands/settings/program_settings_prompts.h>
#include <lacewyn/commands/settings/settings_commands.h>

namespace lacewyn {

class CMainFrame;
class FramePalettes;

class ProgramSettingsCommands {
public:
    ProgramSettingsCommands(CMainFrame &frame, CLacewyn40Doc &doc, ChartTools &tools, FramePalettes &palettes,
                            const ServiceRegistry &services, std::function<QString()> askProjectFile);

    SettingsCommands &Commands() { return commands_; }

private:
    ProgramSettingsPrompts prompts_;
    SettingsCommands commands_;
};

} // namespace lacewyn
