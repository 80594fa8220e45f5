#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/file_commands.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

using namespace file_commands;

namespace {

CommandRow::Gate GateOf(int id, const ServiceRegistry &services) {
    switch (id) {
    case ID_PICTURE_FROM_DISK:
        return services.GateFor<PictureFileService>();
    case ID_PICTURE_FROM_SCANNER:
    case ID_PICTURE_FROM_OTHER_TWAIN:
        return services.GateFor<TwainAcquisitionService>();
    case ID_PICTURE_FROM_CAMERA:
        return services.GateFor<CameraCardService>();
    case ID_TWAIN_SETTINGS:
        return services.GateFor<TwainSettingsService>();
    default:
        return {};
    }
}

} // namespace

void RegisterFileCommands(CommandTable &table, FileCommands &commands, const ServiceRegistry &services) {
    for (int id : FileCommands::Ids())
        table.Register(id, {.run = [&commands](int command) { commands.Run(command); },
                            .service = GateOf(id, services)});
}

} // namespace lacewyn
