#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/commands/settings/settings_commands.h>

namespace lacewyn {

using namespace settings_commands;

void RegisterSettingsCommands(CommandTable &table, SettingsCommands &commands,
                              const ServiceRegistry &services) {
    const CommandRow::Handler run = [&commands](int id) { commands.Run(id); };
    for (int id : SettingsCommands::CommandIds()) {
        if (id > ID_STITCH_BAR_FIRST && id <= ID_STITCH_BAR_LAST)
            continue;
        if (id == ID_STITCH_BAR_FIRST) {
            table.RegisterRange(ID_STITCH_BAR_FIRST, ID_STITCH_BAR_LAST, {.run = run});
            continue;
        }
        CommandRow row{.run = run};
        if (id == ID_INSERT_PICTURE)
            row.service = services.GateFor<PictureFileService>();
        else if (id == ID_BORDER)
            row.service = services.GateFor<PieceChooserService>();
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
