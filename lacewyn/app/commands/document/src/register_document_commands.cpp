/*
 * Adds a row to the command table for each document command id, routing its execution back to the
 * DocumentCommands object.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/document/document_commands.h>

namespace lacewyn {

using namespace document_commands;

// The callbacks hold commands by reference, so it must outlive their use through the table.
void RegisterDocumentCommands(CommandTable &table, DocumentCommands &commands) {
    for (int id : DocumentCommands::CommandIds()) {
        CommandRow row{.run = [&commands](int command) { commands.Run(command); }};
        if (id == kContinueWizard)
            row.service = [&commands] { return commands.CanContinueWizard(); };
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
