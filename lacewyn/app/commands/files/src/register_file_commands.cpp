/*
 * Enters the file commands in the command table. They share one form of handler, which passes the
 * id on to FileCommands::Run, and differ in the gate GateOf picks. The handlers keep a reference
 * to the FileCommands object, so it must live as long as they can be called.
 */
#include <lacewyn/command_ids.h>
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
    case kPictureFromDisk:
        return services.GateFor<PictureFileService>();
    case kPictureFromScanner:
    case kPictureFromOtherTwain:
        return services.GateFor<TwainAcquisitionService>();
    case kPictureFromCamera:
        return services.GateFor<CameraCardService>();
    case kTwainSettings:
        return services.GateFor<TwainSettingsService>();
    // Save, Save As and paste depend on no service and get an empty gate.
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
