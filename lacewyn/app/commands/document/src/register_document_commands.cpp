#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/document/document_commands.h>

namespace lacewyn {

using namespace document_commands;

bool DocumentCommands::HasCheckRule(int id) {
    for (const ToolCommand &c : kToolCommands)
        if (c.id == id)
            return true;
    return (id >= ID_PEN_WIDTH_1 && id <= ID_PEN_WIDTH_10) || id == ID_MOVE_LAYERS || id == ID_PEN_ROUND ||
           id == ID_PEN_SQUARE || id == ID_AS_DIGITS || id == ID_AS_SYMBOLS;
}

void RegisterDocumentCommands(CommandTable &table, DocumentCommands &commands) {
    for (int id : DocumentCommands::CommandIds()) {
        CommandRow row{.run = [&commands](int command) { commands.Run(command); },
                       .enabled = [&commands](int command) { return commands.Update(command)->enabled; }};
        if (DocumentCommands::HasCheckRule(id))
            row.checked = [&commands](int command) { return commands.Update(command)->checked; };
        table.Register(id, std::move(row));
    }
}

} // namespace lacewyn
