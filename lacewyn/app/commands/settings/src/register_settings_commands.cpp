/*
 * Enters the settings commands in a command table, with one shared handler that passes the id on
 * to Run. Insert Picture and Border also get the gate of the service they depend on.
 */
#include <lacewyn/command_ids.h>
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
    // Holds the commands by reference, so they must outlive the table's use of its rows.
    const CommandRow::Handler run = [&commands](int id) { commands.Run(id); };
    for (int id : SettingsCommands::CommandIds()) {
        // The first id of the stitch bar registers the whole range, so the others are skipped to
        // avoid entering them twice.
        if (id > kStitchBarFirst && id <= kStitchBarLast)
            continue;
        if (id == kStitchBarFirst) {
            table.RegisterRange(kStitchBarFirst, kStitchBarLast, {.run = run});
            continue;
        }
        CommandRow row{.run = run};
        if (id == kInsertPicture)
            row.service = services.GateFor<PictureFileService>();
        else if (id == kBorder)
            row.service = services.GateFor<PieceChooserService>();
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
