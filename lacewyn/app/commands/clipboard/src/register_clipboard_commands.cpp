/*
 * Fills a command table with one row per clipboard command id, all running through
 * ClipboardCommands::Run, and ties the four library commands to the dialog service they need.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_command_ids.h>
#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/clipboard/piece_services.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

using namespace clipboard_commands;

void RegisterClipboardCommands(CommandTable &table, ClipboardCommands &commands,
                               const ServiceRegistry &services) {
    for (int id : ClipboardCommands::CommandIds()) {
        // The row keeps a reference to commands, which must therefore outlive the table; Run picks
        // the handler by the id passed in.
        CommandRow row{.run = [&commands](int command) { commands.Run(command); }};
        if (id == kSelectionByBlackwork || id == kMotifBrush)
            row.service = services.GateFor<PieceChooserService>();
        else if (id == kSaveAsBlackwork || id == kSaveAsMotif)
            row.service = services.GateFor<PieceSaveNameService>();
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
